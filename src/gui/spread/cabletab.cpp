/*
 * Shows one cable as a tab: the borehole slider, a scrolling column of slot lines and a control
 * row. Every user change goes through edit, which records it as an undoable spread edit named
 * after the cable and then emits edited. refresh grows or shrinks the lines to the cable's slot
 * count and writes only the values that differ from the copy kept in ShownLine. Once detach sets
 * cable_ to null, the handlers and refresh return early; refreshLine and refreshControls assume it
 * is set.
 */
#include "spread/cabletab.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "app/entrywidth.h"
#include "app/spreadedit.h"
#include "common/numbertext.h"

namespace {

// Fixed pixel width of the borehole slider.
constexpr int sliderLength = 400;
// Top of the slider range and the clamp applied to the cable's own slot limit.
constexpr int maximumBoreholeSlots = 32;

QString fromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

// The trailing return covers a value outside the three enumerators.
double coordinate(const qv::Coordinates& xyz, qv::CoordinateAxis axis)
{
    switch (axis) {
        case qv::CoordinateAxis::X:
            return xyz.x;
        case qv::CoordinateAxis::Y:
            return xyz.y;
        case qv::CoordinateAxis::Z:
            return xyz.z;
    }
    return 0.0;
}

// The axis as the Edit menu names a typed coordinate.
const char* coordinateName(qv::CoordinateAxis axis)
{
    // Z falls through to the shared return, so any other value is also named "Z".
    switch (axis) {
        case qv::CoordinateAxis::X:
            return "X";
        case qv::CoordinateAxis::Y:
            return "Y";
        case qv::CoordinateAxis::Z:
            break;
    }
    return "Z";
}

// Writes a value into a widget only when it differs from what the widget shows already.
template <typename T, typename Show>
void showIfChanged(std::optional<T>& shown, const T& value, Show show)
{
    // An empty optional means nothing was shown yet, so the first call always writes. With shown
    // empty and value 2.5, shown becomes 2.5 and show runs; a second call with 2.5 returns at
    // once.
    if (shown && *shown == value)
        return;
    shown = value;
    show(value);
}

}  // namespace

CableTab::CableTab(qv::GUIdata& app, qv::cableclass& cable, QWidget* parent)
    : QWidget(parent), app_(app), spread_(app.spread), cable_(&cable), borehole_(cable.borehole)
{
    // widgets builds the empty frame and refresh then adds one line per slot, so the tab shows the
    // cable from the start.
    widgets();
    refresh();
}

template <typename Edit>
void CableTab::edit(const std::string& name, Edit&& edit)
{
    // The cable's name is copied before the edit runs, so the action's label is built from the
    // cable as it was.
    const std::string cable = cable_->name;
    // An edit that returns nothing always counts as a change and emits edited; an edit that
    // returns a value emits only when recordSpreadEdit answers true.
    if constexpr (std::is_void_v<std::invoke_result_t<Edit>>) {
        qv::recordSpreadEdit(app_, name + " of " + cable, std::forward<Edit>(edit));
    } else {
        if (!qv::recordSpreadEdit(app_, name + " of " + cable, std::forward<Edit>(edit)))
            return;
    }
    Q_EMIT edited();
}

CableTab::~CableTab() = default;

QPushButton* CableTab::toggleButton(qv::ToggleKind kind) const
{
    switch (kind) {
        case qv::ToggleKind::All:
            return toggleAll_;
        case qv::ToggleKind::Odd:
            return toggleOdd_;
        case qv::ToggleKind::Even:
            return toggleEven_;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void CableTab::widgets()
{
    // Every line has the same widths, so they are measured once and the columns line up.
    QLineEdit probeEntry;
    // A throwaway entry measures four characters; that width is reused for every coordinate and
    // address entry and for the slider's value label.
    setWidthInCharacters(&probeEntry, 4);
    entryWidth_ = probeEntry.minimumWidth();
    // The check box is sized for the overlap label, so every line's activity check keeps the same
    // width whatever label it shows.
    activeCheckWidth_ = QCheckBox(QString::fromLatin1(qv::overlapSlotLabel)).sizeHint().width();

    auto* outer = new QVBoxLayout(this);

    // borehole_ is fixed at construction; for other cables boreholeSlider_ stays null, which
    // refreshControls tests.
    if (borehole_) {
        outer->addWidget(new QLabel(QStringLiteral("Amount of Electrodes on borehole cable")));
        auto* sliderRow = new QHBoxLayout;
        boreholeSlider_ = new QSlider(Qt::Horizontal);
        boreholeSlider_->setObjectName(QStringLiteral("boreholeSlider"));
        boreholeSlider_->setFixedWidth(sliderLength);
        boreholeSlider_->setRange(1, maximumBoreholeSlots);
        // A click on the groove moves the slider by one slot.
        boreholeSlider_->setPageStep(1);
        boreholeSliderValue_ = new QLabel;
        boreholeSliderValue_->setMinimumWidth(entryWidth_);
        sliderRow->addWidget(boreholeSlider_);
        sliderRow->addWidget(boreholeSliderValue_);
        sliderRow->addStretch(1);
        outer->addLayout(sliderRow);
        // Each value change, a drag included, becomes one recorded edit; refreshControls blocks
        // this signal when it sets the value itself.
        connect(boreholeSlider_, &QSlider::valueChanged, this,
                [this](int amount) { alterboreholeamount(amount); });
    }

    outer->addWidget(new QLabel(QStringLiteral("Active Electrodes")));

    // Up to 32 lines: they scroll when the window is too low for them.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("slotLines"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* linesWidget = new QWidget;
    linesLayout_ = new QVBoxLayout(linesWidget);
    linesLayout_->setContentsMargins(0, 0, 0, 0);
    linesLayout_->setSpacing(2);
    // This stretch sits after the lines and packs them at the top; addelectrodeline inserts each
    // new line before it.
    linesLayout_->addStretch(1);
    scroll->setWidget(linesWidget);
    // Stretch factor 1 gives the scroll area all spare height.
    outer->addWidget(scroll, 1);

    auto* controls = new QHBoxLayout;
    const auto addToggle = [&](const QString& text, const QString& name, qv::ToggleKind kind) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        // kind is captured by value, so each button toggles its own set of slots.
        connect(button, &QPushButton::clicked, this, [this, kind] { toggle(kind); });
        controls->addWidget(button);
        return button;
    };
    toggleAll_ = addToggle(QStringLiteral("Toggle All Electrodes"),
                           QStringLiteral("toggleAllButton"), qv::ToggleKind::All);
    toggleOdd_ = addToggle(QStringLiteral("Toggle Odd Electrodes"),
                           QStringLiteral("toggleOddButton"), qv::ToggleKind::Odd);
    toggleEven_ = addToggle(QStringLiteral("Toggle Even Electrodes"),
                            QStringLiteral("toggleEvenButton"), qv::ToggleKind::Even);
    backwardsCheck_ = new QCheckBox(QStringLiteral("Cable backwards"));
    backwardsCheck_->setObjectName(QStringLiteral("backwardsCheck"));
    // clicked fires only on user clicks, not on setChecked, so refreshControls never records an
    // edit here.
    connect(backwardsCheck_, &QCheckBox::clicked, this, [this] {
        if (!cable_)
            return;
        edit("Cable Backwards", [this] { qv::clickBackwardsCheck(spread_, *cable_); });
    });
    overlapCheck_ = new QCheckBox(QStringLiteral("Connecting electrode overlap"));
    overlapCheck_->setObjectName(QStringLiteral("overlapCheck"));
    connect(overlapCheck_, &QCheckBox::clicked, this, [this] {
        if (!cable_)
            return;
        edit("Connecting Electrode Overlap", [this] { qv::clickOverlapCheck(spread_, *cable_); });
    });
    controls->addWidget(backwardsCheck_);
    controls->addWidget(overlapCheck_);
    controls->addStretch(1);
    outer->addLayout(controls);
}

QLineEdit* CableTab::coordinateEntry(int slot, qv::CoordinateAxis axis)
{
    auto* entry = new QLineEdit;
    entry->setFixedWidth(entryWidth_);
    // The line is looked up in lines_ on every call rather than held as a reference, since lines_
    // can reallocate as lines are added.
    const auto shownValue = [this, slot, axis]() -> std::optional<double>& {
        ShownLine& line = lines_[static_cast<std::size_t>(slot)];
        switch (axis) {
            case qv::CoordinateAxis::X:
                return line.x;
            case qv::CoordinateAxis::Y:
                return line.y;
            case qv::CoordinateAxis::Z:
                break;
        }
        return line.z;
    };
    // A typed coordinate reaches the model when the editing is finished (Return or leaving the
    // entry), and only when the whole text is a finite number; half-typed text never does. The
    // entry then shows what the model holds.
    connect(entry, &QLineEdit::editingFinished, this, [this, slot, axis, entry, shownValue] {
        // Ignores an entry whose slot the cable or the line list no longer holds, as after a
        // shrink that has not been refreshed yet.
        if (!cable_ || slot >= lineCount() || slot >= cable_->slotCount())
            return;
        const std::string text = entry->text().toStdString();
        const std::string name =
            std::string(coordinateName(axis)) + " of Electrode " + std::to_string(slot + 1);
        qv::cableclass* cable = cable_;
        // typeCoordinate's answer decides whether the edit is recorded and edited emitted.
        edit(name,
             [cable, slot, axis, &text] { return qv::typeCoordinate(*cable, slot, axis, text); });
        // cable_ is checked again because the edit returns through edited to code outside the tab.
        if (!cable_)
            return;
        // The entry is rewritten from the model even when the text was refused, so refused text is
        // replaced by the stored value; shownValue is updated to match, so refreshLine does not
        // write it again.
        const double value = coordinate(cable_->xyz(slot), axis);
        entry->setText(fromModel(qv::formatReal(value)));
        shownValue() = value;
    });
    return entry;
}

void CableTab::addelectrodeline()
{
    // Lines are only added and removed at the end, so the new line's position is its slot and line
    // k always shows slot k.
    const int slot = lineCount();
    SlotLine line;
    auto* frame = new QFrame;
    line.frame = frame;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    line.active = new QCheckBox;
    line.active->setFixedWidth(activeCheckWidth_);
    // The handler keeps its slot number for the line's whole life, which holds because lines go
    // only from the end.
    connect(line.active, &QCheckBox::clicked, this, [this, slot](bool checked) {
        if (!cable_ || slot >= cable_->slotCount())
            return;
        // The name follows the new state and counts from 1: checking the box of slot 3 is recorded
        // as "Activate Electrode 4".
        edit((checked ? "Activate Electrode " : "Deactivate Electrode ") + std::to_string(slot + 1),
             [this, slot, checked] { cable_->setElectrodebool(slot, checked); });
    });
    row->addWidget(line.active);

    const auto addEntry = [&](const QString& caption, QLineEdit* entry) {
        row->addWidget(new QLabel(caption));
        row->addWidget(entry);
        return entry;
    };
    line.x = addEntry(QStringLiteral("-- X: "), coordinateEntry(slot, qv::CoordinateAxis::X));
    line.y = addEntry(QStringLiteral("-- Y: "), coordinateEntry(slot, qv::CoordinateAxis::Y));
    // Only borehole tabs get a Z entry; w.z stays null otherwise, and refreshLine tests for it.
    if (borehole_)
        line.z = addEntry(QStringLiteral("-- Z: "), coordinateEntry(slot, qv::CoordinateAxis::Z));
    // Addresses come from the address passes alone; the entry only shows the slot's address.
    auto* address = new QLineEdit;
    address->setReadOnly(true);
    address->setFixedWidth(entryWidth_);
    line.address = addEntry(QStringLiteral("-- Switch Address: "), address);

    line.es = new QCheckBox(QStringLiteral("Electrode connected to ES"));
    connect(line.es, &QCheckBox::clicked, this, [this, slot](bool checked) {
        if (!cable_ || slot >= cable_->slotCount())
            return;
        edit("ES Connection of Electrode " + std::to_string(slot + 1),
             [this, slot, checked] { cable_->setElectrodeones(slot, checked); });
    });
    row->addWidget(line.es);
    row->addStretch(1);

    // The stretch below the lines stays last.
    linesLayout_->insertWidget(slot, frame);
    // The new ShownLine starts with empty optionals, so the next refreshLine writes every value.
    lines_.push_back(ShownLine{.widgets = line});
}

void CableTab::deleteelectrodeline()
{
    if (lines_.empty())
        return;
    // The frame is taken before pop_back destroys the entry that holds it.
    QWidget* frame = lines_.back().widgets.frame;
    lines_.pop_back();
    linesLayout_->removeWidget(frame);
    // Hiding keeps the frame out of sight until deleteLater frees it.
    frame->hide();
    frame->deleteLater();
}

void CableTab::alterboreholeamount(int amount)
{
    if (!cable_)
        return;
    // The slider's value goes to the rule as it is; refreshControls then sets range and value from
    // the cable.
    edit("Borehole Electrodes",
         [this, amount] { qv::alterboreholeamount(spread_, *cable_, amount); });
}

void CableTab::toggle(qv::ToggleKind kind)
{
    if (!cable_)
        return;
    const char* name = kind == qv::ToggleKind::All   ? "Toggle All Electrodes"
                       : kind == qv::ToggleKind::Odd ? "Toggle Odd Electrodes"
                                                     : "Toggle Even Electrodes";
    edit(name, [this, kind] { qv::toggle(*cable_, kind); });
}

void CableTab::refresh()
{
    if (!cable_)
        return;
    // The line count is brought to the slot count before any line is refreshed. With 8 lines and 5
    // slots, three calls remove the lines of electrodes 8, 7 and 6.
    while (lineCount() < cable_->slotCount())
        addelectrodeline();
    while (lineCount() > cable_->slotCount())
        deleteelectrodeline();
    for (int k = 0; k < lineCount(); ++k)
        refreshLine(k);
    refreshControls();
}

void CableTab::refreshLine(int k)
{
    // Assumes cable_ is set and k lies within both lines_ and the cable's slots.
    ShownLine& line = lines_[static_cast<std::size_t>(k)];
    const SlotLine& w = line.widgets;
    const qv::ElectrodeSlot& slot = cable_->slot(k);

    // The label has no optional; it is compared with the last text written.
    if (line.label != slot.electrodetext) {
        line.label = slot.electrodetext;
        w.active->setText(fromModel(line.label));
    }
    showIfChanged(line.active, slot.electrodebool, [&](bool on) { w.active->setChecked(on); });
    const auto showCoordinate = [](QLineEdit* entry) {
        return [entry](double value) { entry->setText(fromModel(qv::formatReal(value))); };
    };
    showIfChanged(line.x, slot.xyz.x, showCoordinate(w.x));
    showIfChanged(line.y, slot.xyz.y, showCoordinate(w.y));
    if (w.z)
        showIfChanged(line.z, slot.xyz.z, showCoordinate(w.z));
    // The entry cannot be typed into, so it shows the address itself: the display copy falls
    // behind wherever a rule sets the address alone (the half-activation rule, the overlap shift).
    showIfChanged(line.address, slot.switchaddress,
                  [&](int address) { w.address->setText(fromModel(qv::formatInteger(address))); });
    showIfChanged(line.es, slot.electrodeones, [&](bool on) { w.es->setChecked(on); });

    // The overlap slot and a locked cable keep the check box and the entries closed.
    showIfChanged(line.open, cable_->slotOpen(k), [&](bool open) {
        // A null w.z, as on a surface cable, is skipped.
        for (QWidget* widget : {static_cast<QWidget*>(w.active), static_cast<QWidget*>(w.x),
                                static_cast<QWidget*>(w.y), static_cast<QWidget*>(w.z),
                                static_cast<QWidget*>(w.address)})
            if (widget)
                widget->setEnabled(open);
    });
    // Whether ES checks are open comes from the cable as a whole, but the last state is kept per
    // line.
    showIfChanged(line.esOpen, cable_->esChecksEnabled(),
                  [&](bool open) { w.es->setEnabled(open); });
}

void CableTab::refreshControls()
{
    // One flag from the cable opens or closes the slider, the toggles and the backwards check; the
    // overlap check has a rule of its own.
    const bool open = !cable_->widgetsDisabled();
    if (boreholeSlider_) {
        // valueChanged is blocked while range and value are set, so a refresh never records a
        // borehole edit.
        const QSignalBlocker blocker(boreholeSlider_);
        // The limit keeps a side of the main unit from overflowing; a cable that already holds
        // more slots than the limit can still shrink.
        const int limit = std::clamp(cable_->boreholeslotlimit, 1, maximumBoreholeSlots);
        // With a limit of 16 and 20 slots the range is 1 to 20, so the value fits and can only
        // move down; with 10 slots it is 1 to 16.
        boreholeSlider_->setRange(1, std::max(limit, cable_->slotCount()));
        boreholeSlider_->setValue(cable_->slotCount());
        boreholeSlider_->setEnabled(open);
        boreholeSliderValue_->setText(QString::number(cable_->slotCount()));
    }
    for (QPushButton* button : {toggleAll_, toggleOdd_, toggleEven_})
        button->setEnabled(open);
    // setChecked does not emit clicked, so showing the model's state records no edit.
    backwardsCheck_->setChecked(cable_->backwards());
    backwardsCheck_->setEnabled(open);
    overlapCheck_->setChecked(cable_->overlapbool());
    overlapCheck_->setEnabled(cable_->overlapCheckEnabled());
}
