/*
 * Maps the slider's integer positions onto the values of a `qv::ScaleState`: position p stands for
 * the lower end plus p steps of the state's resolution. A move by the user goes through `set`,
 * which stores the value in the state and hands the state's value to the command. `showState`
 * loads a state from the model and updates slider and text with the slider's signals blocked, so
 * the command does not run.
 */
#include "view/labelledscale.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"

LabelledScale::LabelledScale(const QString& label, int length, Command command, QWidget* parent)
    : QFrame(parent),
      command_(std::move(command)),
      label_(new QLabel(label, this)),
      value_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this))
{
    slider_->setMinimumWidth(std::min(length, 200));
    slider_->setProperty("length", length);
    value_->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(value_);
    column->addWidget(slider_);
    column->addWidget(label_);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // The lower of the two ends, so reversed ends still count up from the low side: with ends
        // 10 and 0 and resolution 0.5, position 4 gives 2.0.
        const double low = std::min(state_.from(), state_.to());
        set(low + position * state_.resolution());
    });
}

int LabelledScale::positionOf(double value) const
{
    // With a resolution of zero or less, every value maps to position 0 and nothing is divided.
    if (state_.resolution() <= 0.0)
        return 0;
    return static_cast<int>(
        std::lround((value - std::min(state_.from(), state_.to())) / state_.resolution()));
}

void LabelledScale::set(double value)
{
    state_.set(value);
    // The command gets what the state holds after `set`, not the argument.
    if (command_)
        command_(state_.value());
}

void LabelledScale::showState(const qv::ScaleState& state)
{
    state_ = state;
    // Without the blocker, setRange and setValue would emit valueChanged, call `set` and run the
    // command.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(0, positionOf(std::max(state_.from(), state_.to())));
    slider_->setValue(positionOf(state_.value()));
    const double value = state_.value();
    // Whole values show as integers: 3.0 goes through formatInteger, 2.5 through formatReal.
    value_->setText(QString::fromStdString(
        value == std::floor(value) ? qv::formatInteger(static_cast<long long>(value))
                                   : qv::formatReal(value)));
}
