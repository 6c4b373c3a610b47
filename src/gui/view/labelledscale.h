#pragma once

#include <QFrame>

#include <functional>

#include "generation/scalestate.h"

class QLabel;
class QSlider;

// A plain slider of the generation dialog: its label, the value it holds above it, and the
// slider itself, over a model's scale state.
class LabelledScale : public QFrame {
    Q_OBJECT
public:
    using Command = std::function<void(double)>;

    LabelledScale(const QString& label, int length, Command command, QWidget* parent = nullptr);

    double get() const { return state_.value(); }
    // Moves the slider as the user does, running the command.
    void set(double value);
    // Takes ends and value from the model without running the command.
    void showState(const qv::ScaleState& state);

    QSlider* slider() const { return slider_; }
    QLabel* label() const { return label_; }
    QLabel* valueLabel() const { return value_; }

private:
    int positionOf(double value) const;

    qv::ScaleState state_;
    Command command_;
    QLabel* label_;
    QLabel* value_;
    QSlider* slider_;
};
