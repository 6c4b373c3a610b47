/*
 * Builds the option dialog for importing measurements and reads the user's choices back. There are
 * radio buttons for 4, 8 or 12 receiver channels, a choice of how a CSV file names its electrodes
 * (shown only for CSV input), and spin boxes for electrode distance and tolerance. The constructor
 * seeds every control from the initial options. `options()` starts from a copy of those options
 * and overwrites only the fields the controls edit, so the format and any other field pass through
 * unchanged. Button-group ids carry the values themselves: the channel count, and the `CsvMatch`
 * value cast to int.
 */
#include "app/importoptionsdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A metre spin box with three decimals, steps of 0.1 and a range from `minimum` to 1000. The value
// is set after the range, so Qt clamps it: an initial spacing of 0 shows as 0.01.
QDoubleSpinBox* metresBox(const QString& objectName, double value, double minimum)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(objectName);
    box->setDecimals(3);
    box->setRange(minimum, 1000.0);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" m"));
    box->setValue(value);
    return box;
}

}  // namespace

ImportOptionsDialog::ImportOptionsDialog(const QString& title,
                                         const qv::ImportOptions& initial,
                                         QWidget* parent)
    : QDialog(parent), initial_(initial)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* channelRow = new QHBoxLayout;
    channels_ = new QButtonGroup(this);
    // Each button's id is its channel count, so `checkedId()` yields the count directly. An
    // initial count other than 4, 8 or 12 leaves no button checked.
    for (int count : {4, 8, 12}) {
        auto* button = new QRadioButton(QString::number(count));
        button->setObjectName(QStringLiteral("importChannels%1").arg(count));
        button->setChecked(initial.channels == count);
        channels_->addButton(button, count);
        channelRow->addWidget(button);
    }
    form->addRow(QStringLiteral("Receiver channels:"), channelRow);

    auto* matchColumn = new QVBoxLayout;
    match_ = new QButtonGroup(this);
    const std::pair<qv::CsvMatch, QString> matches[] = {
        {qv::CsvMatch::Ids, QStringLiteral("Electrode ids of the Spread file (a, b, m, n)")},
        {qv::CsvMatch::Positions, QStringLiteral("Positions in metres (a_x, b_x, m_x, n_x)")}};
    for (const auto& [match, text] : matches) {
        auto* button = new QRadioButton(text);
        button->setObjectName(match == qv::CsvMatch::Ids ? QStringLiteral("importByIds")
                                                         : QStringLiteral("importByPositions"));
        // `Auto` has no button of its own and starts on the ids choice.
        button->setChecked(initial.match == match
                           || (initial.match == qv::CsvMatch::Auto && match == qv::CsvMatch::Ids));
        match_->addButton(button, static_cast<int>(match));
        matchColumn->addWidget(button);
    }
    // For other formats the match buttons are hidden and their row is never added to the form.
    const bool csv = initial.format == qv::ImportFormat::Csv;
    if (csv)
        form->addRow(QStringLiteral("Electrodes named by:"), matchColumn);
    else
        for (QAbstractButton* button : match_->buttons())
            button->hide();

    spacing_ = metresBox(QStringLiteral("importSpacing"), initial.spacing, 0.01);
    tolerance_ = metresBox(QStringLiteral("importTolerance"), initial.tolerance, 0.0);
    form->addRow(QStringLiteral("Electrode distance:"), spacing_);
    form->addRow(QStringLiteral("Position tolerance:"), tolerance_);
    // The distance and tolerance apply to every non-CSV file, but to a CSV file only when
    // positions are chosen. The rule runs once here for the initial state and again on each click
    // of a match button.
    const auto positionsUsed = [this, csv] {
        const bool used = !csv || match_->checkedId() == static_cast<int>(qv::CsvMatch::Positions);
        spacing_->setEnabled(used);
        tolerance_->setEnabled(used);
    };
    connect(match_, &QButtonGroup::idClicked, this, positionsUsed);
    positionsUsed();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

qv::ImportOptions ImportOptionsDialog::options() const
{
    qv::ImportOptions options = initial_;
    // `checkedId()` is -1 when no button is checked, which then falls back to 12 channels.
    options.channels = channels_->checkedId() > 0 ? channels_->checkedId() : 12;
    // The match is read only for CSV, so other formats keep the initial match, `Auto` included.
    if (options.format == qv::ImportFormat::Csv)
        options.match = static_cast<qv::CsvMatch>(match_->checkedId());
    options.spacing = spacing_->value();
    options.tolerance = tolerance_->value();
    return options;
}
