/*
 * Builds the overview tab as one top-to-bottom column. The column holds a centred row with the two
 * shortcut buttons, then four captioned entries for the spread's and the protocol's names and
 * descriptions, then an area holding the statistics panel. Each entry comes from addLabelledEntry,
 * which pairs it with its caption as a buddy and sizes it in characters. The tab only builds its
 * widgets and hands them out through its getters; callers fill them, and showText leaves an entry
 * alone when its text is already equal.
 */
#include "app/overviewtab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/entrywidth.h"
#include "app/statisticspanel.h"

namespace {

// Widths in characters for the two kinds of entry, handed by addLabelledEntry to
// setWidthInCharacters.
constexpr int nameWidth = 20;
constexpr int descriptionWidth = 60;

}  // namespace

OverviewTab::OverviewTab(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Overview"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->setSpacing(4);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(12);
    workOnProtocol_ = new QPushButton(QStringLiteral("Work on Protocol"));
    workOnProtocol_->setObjectName(QStringLiteral("workOnProtocolButton"));
    workOnSpread_ = new QPushButton(QStringLiteral("Work on Spread"));
    workOnSpread_->setObjectName(QStringLiteral("workOnSpreadButton"));
    // A stretch on each side keeps the two buttons together in the middle however wide the tab
    // becomes.
    buttonRow->addStretch();
    buttonRow->addWidget(workOnProtocol_);
    buttonRow->addWidget(workOnSpread_);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addSpacing(12);

    spreadName_ = addLabelledEntry(layout, QStringLiteral("Spread Name"),
                                   QStringLiteral("spreadNameEntry"), nameWidth);
    spreadDescription_ =
        addLabelledEntry(layout, QStringLiteral("Spread Description"),
                         QStringLiteral("spreadDescriptionEntry"), descriptionWidth);
    protocolName_ = addLabelledEntry(layout, QStringLiteral("Protocol Name"),
                                     QStringLiteral("protocolNameEntry"), nameWidth);
    protocolDescription_ =
        addLabelledEntry(layout, QStringLiteral("Protocol Description"),
                         QStringLiteral("protocolDescriptionEntry"), descriptionWidth);

    layout->addSpacing(8);
    // The area has no margins of its own, so the panel and anything else placed in it line up with
    // the rest of the column.
    statisticsArea_ = new QWidget;
    statisticsArea_->setObjectName(QStringLiteral("statisticsArea"));
    auto* statisticsLayout = new QVBoxLayout(statisticsArea_);
    statisticsLayout->setContentsMargins(0, 0, 0, 0);
    statisticsPanel_ = new StatisticsPanel(statisticsArea_);
    statisticsLayout->addWidget(statisticsPanel_);
    layout->addWidget(statisticsArea_);
    // The final stretch takes any spare height, so the content stays at the top of the tab.
    layout->addStretch();
}

QLineEdit* OverviewTab::addLabelledEntry(QVBoxLayout* layout,
                                         const QString& caption,
                                         const QString& objectName,
                                         int widthInCharacters)
{
    auto* label = new QLabel(caption);
    auto* entry = new QLineEdit;
    entry->setObjectName(objectName);
    setWidthInCharacters(entry, widthInCharacters);
    label->setBuddy(entry);
    // Caption and entry are both centred, and the 8 pixels after each pair separate it from the
    // next pair.
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(entry, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    return entry;
}

void showText(QLineEdit* entry, const QString& text)
{
    // Skipping setText for an equal text also keeps the selection, the undo history and the
    // modified flag, all of which QLineEdit::setText clears or resets.
    if (entry->text() != text)
        entry->setText(text);
}
