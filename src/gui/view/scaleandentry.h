#pragma once

#include <QFrame>

#include <functional>

#include "generation/scalestate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// A slider with an entry box beside it: moving the slider writes its value into the entry, and
// Return in the entry or "Update Scale" moves the slider to the entry's number (text that is no
// number is ignored). The slider rounds to its resolution and keeps between its ends.
class ScaleandEntry : public QFrame {
    Q_OBJECT
public:
    using Command = std::function<void(double)>;

    ScaleandEntry(QWidget* parent = nullptr,
                  const QString& label = {},
                  int length = 600,
                  double from_ = 0.0,
                  double to = 1.0,
                  double resolution = 0.01,
                  Command command = {});

    double get() const { return state_.value(); }
    // Sets the slider and the entry and runs the command, as a move of the slider does.
    void set(double value);
    // Takes new ends and value from the model without running the command.
    void showState(const qv::ScaleState& state);
    void configure(Command command) { command_ = std::move(command); }
    // Reads the entry: a number moves the slider there, other text is ignored.
    void updatescale();

    QSlider* slider() const { return slider_; }
    QLineEdit* entry() const { return entry_; }
    QPushButton* updateButton() const { return update_; }
    QLabel* label() const { return label_; }

private:
    void sliderMoved(int position);
    void showValue();
    int positionOf(double value) const;

    qv::ScaleState state_;
    Command command_;
    QLabel* label_;
    QSlider* slider_;
    QLineEdit* entry_;
    QPushButton* update_;
    bool showing_ = false;
};
