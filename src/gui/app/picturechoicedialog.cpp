/*
 * Builds the picture-export pop-up: a combo box with three formats and two pixel spin boxes in a
 * form, above Ok and Cancel. Each format item carries its enum value as an int in its item data.
 * choice() casts that data back and pairs it with the two spin-box values. Beyond the spin boxes'
 * ranges the dialog does not check the answer.
 */
#include "app/picturechoicedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// setRange must come before setValue, because the spin box starts with a range of 0 to 99 and
// setValue clamps into whatever range is set. A starting value outside minimum to
// maximumPictureSide is pulled to the nearer end.
QSpinBox* sideBox(int minimum, int value)
{
    auto* box = new QSpinBox;
    box->setRange(minimum, qv::maximumPictureSide);
    box->setSuffix(QStringLiteral(" px"));
    box->setValue(value);
    return box;
}

}  // namespace

PictureChoiceDialog::PictureChoiceDialog(const QString& title,
                                         const PictureChoice& initial,
                                         QWidget* parent)
    : QDialog(parent),
      format_(new QComboBox),
      width_(sideBox(qv::minimumPictureSize.width, initial.size.width)),
      height_(sideBox(qv::minimumPictureSize.height, initial.size.height))
{
    setWindowTitle(title);
    format_->setObjectName(QStringLiteral("pictureFormat"));
    width_->setObjectName(QStringLiteral("pictureWidth"));
    height_->setObjectName(QStringLiteral("pictureHeight"));
    format_->addItem(QStringLiteral("PNG picture"), static_cast<int>(qv::PictureFormat::Png));
    format_->addItem(QStringLiteral("SVG drawing"), static_cast<int>(qv::PictureFormat::Svg));
    format_->addItem(QStringLiteral("PDF document"), static_cast<int>(qv::PictureFormat::Pdf));
    // The starting format is found by its enum value, not by its position, so the order of the
    // items above can change freely.
    format_->setCurrentIndex(format_->findData(static_cast<int>(initial.format)));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format"), format_);
    form->addRow(QStringLiteral("Width"), width_);
    form->addRow(QStringLiteral("Height"), height_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // SetFixedSize gives the dialog exactly its layout's size and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PictureChoice PictureChoiceDialog::choice() const
{
    return {static_cast<qv::PictureFormat>(format_->currentData().toInt()),
            {width_->value(), height_->value()}};
}
