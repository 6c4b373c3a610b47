#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "spread/cabletabrules.h"

namespace qv {
class GUIdata;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The tab of one cable: the borehole slider (borehole cables only), one line per slot and the row
// of toggle buttons and option checks. Every edit goes to the model through a core setter or
// rule and is reported by `edited`; `refresh` then brings the widgets in line with the model,
// touching only what changed.
class CableTab : public QWidget {
    Q_OBJECT
public:
    // The widgets of one slot line, left to right.
    struct SlotLine {
        QWidget* frame = nullptr;
        QCheckBox* active = nullptr;
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
        QLineEdit* z = nullptr;  // borehole cables only
        QLineEdit* address = nullptr;
        QCheckBox* es = nullptr;
    };

    CableTab(qv::GUIdata& app, qv::cableclass& cable, QWidget* parent = nullptr);
    ~CableTab() override;

    const qv::cableclass* cable() const { return cable_; }
    bool isBoreholeTab() const { return borehole_; }
    // The cable is gone: the tab no longer reads or writes it.
    void detach() { cable_ = nullptr; }

    void refresh();

    int lineCount() const { return static_cast<int>(lines_.size()); }
    const SlotLine& line(int k) const { return lines_[static_cast<std::size_t>(k)].widgets; }
    QSlider* boreholeSlider() const { return boreholeSlider_; }
    QPushButton* toggleButton(qv::ToggleKind kind) const;
    QCheckBox* backwardsCheck() const { return backwardsCheck_; }
    QCheckBox* overlapCheck() const { return overlapCheck_; }

Q_SIGNALS:
    void edited();

private:
    // What a line shows now, so that a refresh writes only what the model changed.
    struct ShownLine {
        SlotLine widgets;
        std::string label;
        std::optional<double> x, y, z;
        std::optional<int> address;
        std::optional<bool> active, es, open, esOpen;
    };

    void widgets();
    void addelectrodeline();
    void deleteelectrodeline();
    void alterboreholeamount(int amount);
    void toggle(qv::ToggleKind kind);
    QLineEdit* coordinateEntry(int slot, qv::CoordinateAxis axis);
    void refreshLine(int k);
    void refreshControls();

    // Runs a change of the cable as an action that can be undone; `edit` may answer whether it
    // changed anything.
    template <typename Edit>
    void edit(const std::string& name, Edit&& edit);

    qv::GUIdata& app_;
    qv::Spread& spread_;
    qv::cableclass* cable_;
    const bool borehole_;

    QSlider* boreholeSlider_ = nullptr;
    QLabel* boreholeSliderValue_ = nullptr;
    QVBoxLayout* linesLayout_ = nullptr;
    std::vector<ShownLine> lines_;
    QPushButton* toggleAll_ = nullptr;
    QPushButton* toggleOdd_ = nullptr;
    QPushButton* toggleEven_ = nullptr;
    QCheckBox* backwardsCheck_ = nullptr;
    QCheckBox* overlapCheck_ = nullptr;
    int entryWidth_ = 0;
    int activeCheckWidth_ = 0;
};
