#include "spread/layoutcanvas.h"

#include <QMouseEvent>

#include "canvas/canvasview.h"
#include "canvas/displaylistscene.h"

LayoutCanvas::LayoutCanvas(const QString& objectName, const QColor& background, QWidget* parent)
    : QGraphicsView(parent), scene_(new DisplayListScene(this))
{
    setUpCanvasView(*this, scene_, objectName, background);
    setRenderHint(QPainter::Antialiasing);
}

void LayoutCanvas::setCanvasSize(int width, int height)
{
    setFixedSize(width, height);
    setSceneRect(0, 0, width, height);
}

void LayoutCanvas::mousePressEvent(QMouseEvent* event)
{
    // The menus are built from the model, not from the scene's items: the scene is redrawn by
    // whatever the menu does, so no item may hold the mouse meanwhile.
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(mapToScene(event->position().toPoint()), event->globalPosition().toPoint());
    event->accept();
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
