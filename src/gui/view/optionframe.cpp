/*
 * Builds the two-row option bar and offers setters that change its boxes without sending their
 * signals. Each row has a stretch at both ends, so its widgets stay centred, and
 * `addTrailingWidget` inserts before the closing stretch. Only textActivated, which comes from the
 * user's choice, is passed on as `showingChosen` or `arrayChosen`. Programmatic changes run under
 * a `QSignalBlocker` on the box.
 */
#include "view/optionframe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "view/viewcanvas.h"

namespace {

// A read-only box as wide as `characters` digits of its font.
QComboBox* fixedBox(const QString& objectName, int characters)
{
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setEditable(false);
    // The size hint is computed for `characters` characters whatever the entries are, and the
    // width is then fixed to it, so the box does not grow or shrink when its entries change.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(characters);
    box->setFixedWidth(box->sizeHint().width());
    return box;
}

QLabel* label(const QString& objectName, const QString& text)
{
    auto* shown = new QLabel(text);
    shown->setObjectName(objectName);
    return shown;
}

}  // namespace

OptionFrame::OptionFrame(const std::vector<std::string>& showlist,
                         bool withBoreholes,
                         QWidget* parent)
    : QFrame(parent), row_(new QHBoxLayout), factorRow_(new QHBoxLayout)
{
    setObjectName(QStringLiteral("optionframe"));
    // Two rows keep the bar within a small window: the choices and buttons above, the colour
    // bar of the geometric factors below.
    auto* rows = new QVBoxLayout(this);
    // Margins and spacing of 2 keep the bar thin above the view.
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    rows->addLayout(row_);
    rows->addLayout(factorRow_);
    // The leading stretches; the closing ones are added after the widgets, so the two together
    // centre each row.
    row_->addStretch(1);
    factorRow_->addStretch(1);

    boreextras_ = label(QStringLiteral("boreextras"), QStringLiteral("Showing "));
    boreshow_ = fixedBox(QStringLiteral("boreshow"), 22);
    for (const std::string& entry : showlist)
        boreshow_->addItem(QString::fromStdString(entry));
    // Without boreholes the label and box are hidden but still built and filled, so `showingBox`
    // and `showEntry` keep working.
    boreextras_->setVisible(withBoreholes);
    boreshow_->setVisible(withBoreholes);

    selecttext_ = label(QStringLiteral("selecttext"), QStringLiteral("Add points of type "));
    newprotocoldata_ = fixedBox(QStringLiteral("newprotocoldata"), 15);
    geometricmin_ = label(QStringLiteral("geometricmin"), QStringLiteral("Geometric Factors: "));
    geometricscale_ = new ViewCanvas(QStringLiteral("geometricscale"), Qt::black);
    // The colour bar is 255 by 10.
    geometricscale_->setCanvasSize(255, 10);
    // The maximum label stays empty until `showFactors` sets it.
    geometricmax_ = label(QStringLiteral("geometricmax"), QString());
    finalizebutton_ = new QPushButton(QStringLiteral("Finalize Data Generation"));
    finalizebutton_->setObjectName(QStringLiteral("finalizebutton"));
    saveprotocol_ = new QPushButton(QStringLiteral("Save Protocol"));
    saveprotocol_->setObjectName(QStringLiteral("saveprotocol"));

    for (QWidget* widget :
         {static_cast<QWidget*>(boreextras_), static_cast<QWidget*>(boreshow_),
          static_cast<QWidget*>(selecttext_), static_cast<QWidget*>(newprotocoldata_),
          static_cast<QWidget*>(finalizebutton_), static_cast<QWidget*>(saveprotocol_)})
        row_->addWidget(widget, 0, Qt::AlignVCenter);
    for (QWidget* widget :
         {static_cast<QWidget*>(geometricmin_), static_cast<QWidget*>(geometricscale_),
          static_cast<QWidget*>(geometricmax_)})
        factorRow_->addWidget(widget, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    factorRow_->addStretch(1);

    // textActivated also fires when the entry already shown is chosen again; currentIndexChanged
    // would not.
    connect(boreshow_, &QComboBox::textActivated, this, &OptionFrame::showingChosen);
    connect(newprotocoldata_, &QComboBox::textActivated, this, &OptionFrame::arrayChosen);
}

void OptionFrame::setArrayEntries(const std::vector<std::string>& entries)
{
    // Clearing, adding and selecting would each make the box send its own signals; the blocker
    // keeps it silent while it is rebuilt.
    const QSignalBlocker quiet(newprotocoldata_);
    newprotocoldata_->clear();
    for (const std::string& entry : entries)
        newprotocoldata_->addItem(QString::fromStdString(entry));
    // With an empty list there is nothing to select and the box stays without a current entry.
    newprotocoldata_->setCurrentIndex(0);
}

void OptionFrame::showArray(const QString& name)
{
    const QSignalBlocker quiet(newprotocoldata_);
    // findText gives -1 for a name the box doesn't hold; clamping to 0 shows the first entry
    // instead.
    newprotocoldata_->setCurrentIndex(std::max(0, newprotocoldata_->findText(name)));
}

void OptionFrame::showEntry(const QString& entry)
{
    const QSignalBlocker quiet(boreshow_);
    boreshow_->setCurrentIndex(std::max(0, boreshow_->findText(entry)));
}

void OptionFrame::showFactors(const std::string& minimum, const std::string& maximum)
{
    geometricmin_->setText(QString::fromStdString(minimum));
    geometricmax_->setText(QString::fromStdString(maximum));
}

// Only these three are hidden; the "Showing" box and "Save Protocol" stay.
void OptionFrame::hideGenerationControls()
{
    selecttext_->hide();
    newprotocoldata_->hide();
    finalizebutton_->hide();
}

void OptionFrame::showGenerationControls()
{
    selecttext_->show();
    newprotocoldata_->show();
    finalizebutton_->show();
}

// Inserting at count - 1 puts the widget just before the closing stretch: with the two stretches
// and six widgets, count is 8 and the widget goes to index 7, and later calls again land before
// the stretch.
void OptionFrame::addTrailingWidget(QWidget* widget)
{
    // Before the closing stretch, so that the row stays centred.
    row_->insertWidget(row_->count() - 1, widget, 0, Qt::AlignVCenter);
}
