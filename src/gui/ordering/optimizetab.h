#pragma once

#include <functional>
#include <memory>

#include <QFrame>

#include "app/guidata.h"

class QLabel;
class QListWidget;
class QPoint;
class QProgressBar;
class QPushButton;
class QSlider;

namespace qv {
class RandomSource;
}

// The "Rollalong Gap Optimization" tab: the first-run and second-run lists with the gap of every
// entry, the "Accepted Gap Length" slider, the start and stop buttons of the order optimiser with
// its progress, and the hand exchange of two entries from either list's context menu. The rules
// live in core (ordering/); the tab shows the model and routes the user's actions to them.
class OptimizeTab : public QFrame {
    Q_OBJECT
public:
    explicit OptimizeTab(qv::GUIdata& model, QWidget* parent = nullptr);
    ~OptimizeTab() override;

    // Called with false when the optimiser starts and with true when it stops: the widgets of
    // the protocol design view are disabled while the optimiser runs.
    void setProtocolViewEnabler(std::function<void(bool enabled)> enable);
    // Called after the tab changed the dataset's order (a hand exchange, an optimiser result).
    void setDatasetReorderedHook(std::function<void()> hook);
    // The optimiser's random source. The tab starts with one seeded by the system.
    void setRandomSource(std::unique_ptr<qv::RandomSource> random);

    // --- Operations on the model, each followed by the matching refresh ------------------------
    // The dataset becomes the start part followed by the end part; unstarred entries and gap
    // lists follow. The lists are not redrawn: `writequality` does that.
    void startendtoset();
    // Fills both lists from the model.
    void writequality();
    // Splits the dataset again, then `startendtoset` and `writequality`. The flows that change
    // the dataset call this.
    void newdataset();
    // The lists and the quality show the state's split as it is.
    void datasetShown();
    // Exchanges two entries by list position (`nostar`: positions of the second-run list) and
    // refreshes; exchanges that are not allowed are ignored.
    void swapdataset(long long e1, long long e2, bool nostar);
    // "Start Gap Optimization": runs the optimiser until "Stop Optimization", then shows the best
    // order found.
    void startmonte();
    // "Stop Optimization", and the end of every run: back to the idle state.
    void schedulestop();
    // Lists, slider and buttons from the model.
    void refreshFromModel();
    // "Start Gap Optimization" is open only while the optimiser is idle and the dataset holds
    // something to reorder.
    void refreshStartButton();
    // Makes each list ask for as many lines as it holds (after a Protocol file was opened).
    void fitListsToLines();

    // The context menu of `list` at `position` (viewport coordinates).
    void listedit(QListWidget* list, const QPoint& position);

    QListWidget* firstRunList() const;
    QListWidget* secondRunList() const;
    QSlider* gapSlider() const { return gapSlider_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* qualityLabel() const { return quality_; }
    QLabel* iterationsLabel() const { return iterations_; }

private:
    class RunList;
    class RunProgress;

    void setRunning(bool running);
    bool somethingToOptimize() const;
    void openSwapWindow(long long index, bool nostar);
    void datasetReordered();

    qv::GUIdata& model_;
    std::unique_ptr<qv::RandomSource> random_;
    std::function<void(bool)> enableProtocolView_;
    std::function<void()> datasetReorderedHook_;

    RunList* firstRun_ = nullptr;
    RunList* secondRun_ = nullptr;
    QSlider* gapSlider_ = nullptr;
    QLabel* gapValue_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* quality_ = nullptr;
    QLabel* iterations_ = nullptr;
};
