/*
 * Builds one statistics line as a frame holding a caption label and a value label side by side. A
 * trailing stretch keeps both labels to the left. get and set read and write only the value
 * label's text, while the caption stays as constructed.
 */
#include "app/statisticlabel.h"

#include <QHBoxLayout>
#include <QLabel>

statisticLabel::statisticLabel(QWidget* parent, const QString& caption, const QString& value)
    : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    // Zero margins and spacing let lines stacked by the panel line up exactly.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("caption"));
    value_ = new QLabel(value, this);
    value_->setObjectName(QStringLiteral("value"));
    // Counts and times are copied into reports now and then.
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(caption_);
    layout->addWidget(value_);
    layout->addStretch();
}

QString statisticLabel::get() const
{
    return value_->text();
}

void statisticLabel::set(const QString& value)
{
    value_->setText(value);
}
