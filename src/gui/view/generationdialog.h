#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "design/generationdialogmodel.h"
#include "design/restrictedselection.h"
#include "generation/blockgrid.h"
#include "generation/configuration.h"

class DialogProgress;
class LabelledScale;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QPushButton;
class ScaleandEntry;

namespace qv {
class GUIdata;
class VisualModel;
}  // namespace qv

// The window in which the user narrows the configurations of one standard array, looks at them
// on the design view ("Show") and adds them ("Apply"). It binds its widgets to a
// `qv::GenerationDialogModel`, computes on the design view's model and tells the view what to
// draw through its signals. It deletes itself when closed.
class GenerationDialog : public QDialog {
    Q_OBJECT
public:
    // Opens for the array on the current view of `view`: generates the array without limits
    // first (`openingGeneration`).
    GenerationDialog(qv::GUIdata& guidata,
                     qv::VisualModel& view,
                     const std::string& arrayName,
                     QWidget* parent = nullptr);
    ~GenerationDialog() override;

    const qv::GenerationDialogModel& model() const { return model_; }

    // The flows behind the buttons.
    void showrestricted();
    void applywidgets();
    void stopcomputations();
    void closepopup();
    // Escape runs Cancel.
    void reject() override;

    QPushButton* showButton() const { return show_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* countLabel() const { return count_; }

Q_SIGNALS:
    // Pending points to draw over the view's data points (empty: none).
    void pendingPointsChanged(const std::vector<qv::Configuration>& pending);
    // The block grid to draw, tagged "blocks" (empty: remove the drawn blocks).
    void blockGridChanged(const qv::BlockGrid& grid);
    // The selection was added to the view: reset it, redraw, refresh the statistics and enable
    // the view's controls.
    void applied();
    // The window closed without adding anything (Cancel, the close box, or a stopped Apply):
    // reset the view and enable its controls.
    void closedWithoutApply();
    // The channel choice shared with the overview changed.
    void channeltypeChanged(int channeltype);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void refresh();
    void afterChange(bool gridChanged = false);
    void togglegrid();
    void setChanneltype(int channels);
    qv::SelectionContext selectionContext();
    qv::RestrictionResult computeSelection();
    void finish(bool added);

    qv::GUIdata& guidata_;
    qv::VisualModel& view_;
    qv::GenerationDialogModel model_;
    bool dostop_ = false;
    bool closing_ = false;
    bool finished_ = false;

    std::vector<QCheckBox*> cableChecks_;
    ScaleandEntry* bottomThreshold_ = nullptr;
    ScaleandEntry* topThreshold_ = nullptr;
    LabelledScale* minA_ = nullptr;
    LabelledScale* maxA_ = nullptr;
    LabelledScale* minN_ = nullptr;
    LabelledScale* maxN_ = nullptr;
    LabelledScale* midpointShift_ = nullptr;
    LabelledScale* maxS_ = nullptr;
    LabelledScale* maxT_ = nullptr;
    QCheckBox* limitBlocks_ = nullptr;
    QCheckBox* existingTxOnly_ = nullptr;
    QCheckBox* reciprocals_ = nullptr;
    ScaleandEntry* baseWidth_ = nullptr;
    ScaleandEntry* baseHeight_ = nullptr;
    ScaleandEntry* widthIncrease_ = nullptr;
    ScaleandEntry* heightIncrease_ = nullptr;
    LabelledScale* capacity_ = nullptr;
    ScaleandEntry* countScale_ = nullptr;
    QButtonGroup* channelButtons_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::unique_ptr<DialogProgress> progress_;
};
