/*
 * Builds the statistics panel from fixed text tables: five statistics lines, a row of four timing
 * entries and a row of four exclusive channel buttons. User actions leave as signals only: an edit
 * of an entry, a key release in an entry, and a button click. The panel changes no model itself.
 * showModel copies the model's values back into the widgets, so after each signal the main window
 * updates the model and then refreshes the panel.
 */
#include "app/modeltext.h"
#include "app/statisticspanel.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/entrywidth.h"
#include "app/overviewtab.h"
#include "app/statisticlabel.h"

namespace {

// Width of each timing entry, counted in characters by setWidthInCharacters.
constexpr int timingEntryWidth = 4;

struct LineText {
    const char* objectName;
    const char* caption;
};

// The order here matches the accessors in the header: index 0 is currentinjectionstats and index 4
// is ipexecutiontime.
constexpr std::array<LineText, 5> lineTexts{{
    {"currentinjectionstats", "Amount of current injections in protocol: "},
    {"datapointstats", "Amount of data points in protocol: "},
    {"averagetxrx", "Average amount of data points pr. current injection: "},
    {"executiontime", "Estimated execution time of protocol in RES Measure Mode: "},
    {"ipexecutiontime", "Estimated execution time of protocol in IP Measure Mode: "},
}};

struct TimingText {
    const char* objectName;
    const char* caption;
};

// The order must match the Timing enum, because the entry index is cast straight to Timing in the
// constructor.
constexpr std::array<TimingText, 4> timingTexts{{
    {"stackamountEntry", "Amount of Stacks: "},
    {"acqtimeEntry", "Acquisition Time (in seconds): "},
    {"delaytimeEntry", "Delay Time (in seconds): "},
    {"ipofftimeEntry", "IP off time (in seconds): "},
}};

struct ChannelChoice {
    int channeltype;
    const char* text;
};

// Each channeltype is both the button's id in the group and part of its object name, e.g. 4 gives
// "channeltype4Button".
constexpr std::array<ChannelChoice, 4> channelChoices{{
    {0, "No Splittings"},
    {4, "4-Channel Instrument"},
    {8, "8-Channel Instrument"},
    {12, "12-Channel Instrument"},
}};


// A row whose items keep their natural size and stand together in the middle.
QHBoxLayout* centredRow(QVBoxLayout* column, int spacing)
{
    // Only the leading stretch is added here. Each caller appends its items and then a trailing
    // stretch, which centres the row.
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addStretch();
    column->addLayout(row);
    return row;
}

}  // namespace

StatisticsPanel::StatisticsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // The five lines stand one under the other with their captions aligned on the left.
    auto* linesFrame = new QFrame(this);
    linesFrame->setObjectName(QStringLiteral("statisticsLines"));
    auto* lines = new QVBoxLayout(linesFrame);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    for (std::size_t i = 0; i < lineTexts.size(); ++i) {
        lines_[i] = new statisticLabel(linesFrame, QString::fromLatin1(lineTexts[i].caption));
        lines_[i]->setObjectName(QString::fromLatin1(lineTexts[i].objectName));
        lines->addWidget(lines_[i]);
    }
    // Values start in one column, with room for "Not Available", so that the block neither
    // looks ragged nor moves when values appear.
    int captionWidth = 0;
    for (const statisticLabel* line : lines_)
        captionWidth = std::max(captionWidth, line->captionLabel()->sizeHint().width());
    // Measured with the first value label's font, which is then used for all five.
    const int valueWidth =
        lines_[0]->valueLabel()->fontMetrics().horizontalAdvance(QStringLiteral("Not Available"));
    for (statisticLabel* line : lines_) {
        line->captionLabel()->setMinimumWidth(captionWidth);
        line->valueLabel()->setMinimumWidth(valueWidth);
    }
    QHBoxLayout* linesRow = centredRow(column, 0);
    linesRow->addWidget(linesFrame);
    linesRow->addStretch();
    column->addSpacing(8);

    QHBoxLayout* timingRow = centredRow(column, 4);
    for (std::size_t i = 0; i < timingTexts.size(); ++i) {
        auto* caption = new QLabel(QString::fromLatin1(timingTexts[i].caption), this);
        auto* entry = new QLineEdit(this);
        entry->setObjectName(QString::fromLatin1(timingTexts[i].objectName));
        setWidthInCharacters(entry, timingEntryWidth);
        caption->setBuddy(entry);
        // The panel filters the entries' events so that eventFilter can report key releases.
        entry->installEventFilter(this);
        // Example: i = 2 gives Timing::DelayTime, the third entry in the table.
        const auto timing = static_cast<Timing>(i);
        // textEdited fires only for user edits, not for setText, so showModel's refresh emits
        // nothing back.
        connect(entry, &QLineEdit::textEdited, this,
                [this, timing](const QString& text) { Q_EMIT timingEdited(timing, text); });
        timingEntries_[i] = entry;
        if (i > 0)
            timingRow->addSpacing(12);
        timingRow->addWidget(caption);
        timingRow->addWidget(entry);
    }
    timingRow->addStretch();
    column->addSpacing(8);

    auto* splittings =
        new QLabel(QStringLiteral("Compute estimated current injection splittings for:"), this);
    column->addWidget(splittings, 0, Qt::AlignHCenter);

    channelButtons_ = new QButtonGroup(this);
    // Exclusive, so checking one button unchecks the previous one.
    channelButtons_->setExclusive(true);
    QHBoxLayout* buttonRow = centredRow(column, 6);
    for (const ChannelChoice& choice : channelChoices) {
        auto* button = new QPushButton(QString::fromLatin1(choice.text), this);
        button->setObjectName(QStringLiteral("channeltype%1Button").arg(choice.channeltype));
        button->setCheckable(true);
        channelButtons_->addButton(button, choice.channeltype);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();
    // idClicked gives the button's id, which is its channeltype: 0, 4, 8 or 12.
    connect(channelButtons_, &QButtonGroup::idClicked, this,
            [this](int channeltype) { Q_EMIT channelTypeChosen(channeltype); });
}

void StatisticsPanel::showModel(const qv::GUIdata& model)
{
    const qv::ProtocolStatistics& values = model.statistics;
    currentinjectionstats()->set(fromModel(values.currentinjectionstats));
    datapointstats()->set(fromModel(values.datapointstats));
    averagetxrx()->set(fromModel(values.averagetxrx));
    executiontime()->set(fromModel(values.executiontime));
    ipexecutiontime()->set(fromModel(values.ipexecutiontime));

    showText(timingEntry(Timing::Stacks), fromModel(model.stackamount));
    showText(timingEntry(Timing::AcquisitionTime), fromModel(model.acqtime));
    showText(timingEntry(Timing::DelayTime), fromModel(model.delaytime));
    showText(timingEntry(Timing::IpOffTime), fromModel(model.ipofftime));

    // button() gives null for a channeltype not in the table. Then no button is changed, and an
    // earlier check stays.
    if (QAbstractButton* chosen = channelButtons_->button(model.channeltype))
        chosen->setChecked(true);
}

QLineEdit* StatisticsPanel::timingEntry(Timing timing) const
{
    // Indexes by the enum's value, which the constructor's cast keeps in line with the entry
    // order.
    return timingEntries_[static_cast<std::size_t>(timing)];
}

QPushButton* StatisticsPanel::channelButton(int channeltype) const
{
    // Null when no button has that channeltype.
    return qobject_cast<QPushButton*>(channelButtons_->button(channeltype));
}

bool StatisticsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Any key released in one of the four entries emits the signal, including keys that change no
    // text. The event still goes on to the base filter and the entry.
    if (event->type() == QEvent::KeyRelease
        && std::find(timingEntries_.begin(), timingEntries_.end(), watched) != timingEntries_.end())
        Q_EMIT timingKeyReleased();
    return QWidget::eventFilter(watched, event);
}
