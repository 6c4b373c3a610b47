/*
 * Keeps a slider and an entry box showing one qv::ScaleState, the slider counting whole resolution
 * steps up from the lower end. A slider move or set() stores the new value, rewrites the entry and
 * runs the command. Return or "Update Scale" goes through updatescale() to set(). showState()
 * takes a value from the model with the slider's signals blocked, so the command does not run.
 */
#include "view/scaleandentry.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"

ScaleandEntry::ScaleandEntry(QWidget* parent,
                             const QString& label,
                             int length,
                             double from_,
                             double to,
                             double resolution,
                             Command command)
    : QFrame(parent),
      state_(from_, to, resolution, from_),
      command_(std::move(command)),
      label_(new QLabel(label, this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      entry_(new QLineEdit(this)),
      update_(new QPushButton(QStringLiteral("Update Scale"), this))
{
    // The slider asks for its length but gives way on a small screen.
    slider_->setMinimumWidth(std::min(length, 260));
    // The minimum width lets the slider shrink to 260 pixels on a small screen, while this resize
    // asks for the full length.
    slider_->resize(length, slider_->sizeHint().height());
    slider_->setProperty("length", length);
    // The entry is wide enough for eight digits of the current font plus 12 pixels.
    entry_->setFixedWidth(entry_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);

    auto* sliderColumn = new QVBoxLayout;
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    sliderColumn->setSpacing(0);
    sliderColumn->addWidget(label_);
    sliderColumn->addWidget(slider_);
    label_->setVisible(!label.isEmpty());

    auto* entryColumn = new QVBoxLayout;
    entryColumn->setContentsMargins(0, 0, 0, 0);
    entryColumn->setSpacing(0);
    entryColumn->addWidget(entry_);
    entryColumn->addWidget(update_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(sliderColumn, 1);
    row->addLayout(entryColumn);

    connect(slider_, &QSlider::valueChanged, this, &ScaleandEntry::sliderMoved);
    connect(entry_, &QLineEdit::returnPressed, this, &ScaleandEntry::updatescale);
    connect(update_, &QPushButton::clicked, this, &ScaleandEntry::updatescale);
    showState(state_);
}

// Counts steps from the lower end whichever way round from and to are given. With from 0, to 1 and
// resolution 0.01, the value 0.37 gives lround(37) = 37. A resolution of zero or less puts
// everything at 0.
int ScaleandEntry::positionOf(double value) const
{
    if (state_.resolution() <= 0.0)
        return 0;
    return static_cast<int>(std::lround((value - std::min(state_.from(), state_.to()))
                                        / state_.resolution()));
}

void ScaleandEntry::showValue()
{
    const double value = state_.value();
    // With resolution 1, the value 3.0 shows as "3". With resolution 0.5 it goes through
    // formatReal.
    const bool whole = state_.resolution() >= 1.0 && value == std::floor(value);
    entry_->setText(QString::fromStdString(
        whole ? qv::formatInteger(static_cast<long long>(value)) : qv::formatReal(value)));
}

void ScaleandEntry::showState(const qv::ScaleState& state)
{
    state_ = state;
    // Blocking stops setRange and setValue from reaching sliderMoved, which would run the command
    // for a change that came from the model.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(0, positionOf(std::max(state_.from(), state_.to())));
    slider_->setValue(positionOf(state_.value()));
    showValue();
}

void ScaleandEntry::sliderMoved(int position)
{
    const double low = std::min(state_.from(), state_.to());
    // With from 5, to 1 and resolution 0.5, position 3 gives 1 + 3 × 0.5 = 2.5. Position 0 is
    // always the lower end.
    state_.set(low + position * state_.resolution());
    showValue();
    if (command_)
        command_(state_.value());
}

void ScaleandEntry::set(double value)
{
    state_.set(value);
    {
        // Blocked so the command runs once, below, and not a second time through sliderMoved.
        const QSignalBlocker blocker(slider_);
        slider_->setValue(positionOf(state_.value()));
    }
    showValue();
    if (command_)
        command_(state_.value());
}

void ScaleandEntry::updatescale()
{
    bool isNumber = false;
    const double value = entry_->text().trimmed().toDouble(&isNumber);
    // Text that is no number, infinite or NaN changes nothing and stays in the entry as typed.
    if (!isNumber || !std::isfinite(value))
        return;
    set(value);
}
