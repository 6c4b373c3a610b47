/*
 * Sizes a line edit from the advance of the digit zero times a count, adds text margins and a
 * small padding, then lets the style add its frame.
 */
#include "app/entrywidth.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

void setWidthInCharacters(QLineEdit* entry, int characters)
{
    const QFontMetrics metrics(entry->font());
    // With 60 characters and a zero 7 pixels wide, the text alone takes 420 pixels.
    const int textWidth = metrics.horizontalAdvance(QLatin1Char('0')) * characters;
    // The frame and the text margins come on top of the text itself.
    QStyleOptionFrame option;
    option.initFrom(entry);
    const QMargins margins = entry->textMargins();
    const QSize contents(textWidth + margins.left() + margins.right() + 4,
                         entry->sizeHint().height());
    const QSize full =
        entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, entry);
    entry->setFixedWidth(full.width());
}
