#pragma once

#include <QFrame>

class QLabel;
class QSlider;
class ViewCanvas;

// The panel at the right of the design view: the boxes of the remote C2 and P2 electrodes (only
// when the spread has them), the turned caption "Electrode distance (m)" and the slider of the
// electrode distance, 0.1 to 30.0 m in steps of 0.1.
class ElectrodeDistancePanel : public QFrame {
    Q_OBJECT
public:
    ElectrodeDistancePanel(bool remotec2, bool remotep2, double distance, QWidget* parent = nullptr);

    // The boxes; none without that remote electrode.
    ViewCanvas* c2Box() const { return c2canvas_; }
    ViewCanvas* p2Box() const { return p2canvas_; }
    QSlider* slider() const { return electrodelenwidget_; }

    double distance() const;
    // Moves the slider without reporting a move.
    void showDistance(double distance);

    static constexpr int stepsPerMetre = 10;

Q_SIGNALS:
    void distanceMoved(double distance);

private:
    ViewCanvas* c2canvas_ = nullptr;
    ViewCanvas* p2canvas_ = nullptr;
    QSlider* electrodelenwidget_;
    QLabel* value_;
};
