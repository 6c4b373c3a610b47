/*
 * Applies one fixed set of view settings in a single call, so every canvas shows its scene the
 * same way: anchored at the top left, unframed, without scroll bars, and ignoring item clicks.
 */
#include "canvas/canvasview.h"

#include <QGraphicsView>

void setUpCanvasView(QGraphicsView& view, QGraphicsScene* scene, const QString& objectName,
                     const QColor& background)
{
    view.setObjectName(objectName);
    view.setScene(scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setBackgroundBrush(background);
    view.setInteractive(false);
}
