/*
 * A QGraphicsView canvas that shows a display list as the named group "list" of its own scene and
 * finds the topmost item of any group near a point. It recolours items of that list and turns
 * mouse presses, left-button drags and releases into signals. Call showList before setItemFill,
 * which falls back on the stored list.
 */
#include "view/viewcanvas.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsItem>
#include <QMouseEvent>

#include "canvas/canvasview.h"
#include "canvas/displaylistscene.h"

ViewCanvas::ViewCanvas(const QString& objectName, const QColor& background, QWidget* parent)
    : QGraphicsView(parent), scene_(new DisplayListScene(this))
{
    setUpCanvasView(*this, scene_, objectName, background);
    // Only the changed parts are painted again: a drawn band must not repaint every point.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // Starts at 1 by 1, so the fixed size and the scene rect agree before the first real sizing.
    setCanvasSize(1, 1);
}

void ViewCanvas::setCanvasSize(int width, int height)
{
    // Sizes below 1 become 1: setCanvasSize(0, -5) gives a 1 by 1 canvas.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    setFixedSize(width_, height_);
    setSceneRect(0, 0, width_, height_);
}

namespace {

const QString ownList = QStringLiteral("list");

}  // namespace

void ViewCanvas::showList(qv::DisplayList items)
{
    // The list is kept so that setItemFill can restore an item's own fill by its position.
    list_ = std::move(items);
    scene_->showGroup(ownList, list_);
}

std::optional<std::size_t> ViewCanvas::listItemAt(QPointF point) const
{
    return itemAt(ownList, point);
}

void ViewCanvas::setItemFill(std::size_t index, const std::string& fill)
{
    auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(scene_->groupItem(ownList, index));
    // Nothing happens for an item that is not a shape, or for an index past the stored list.
    if (!shape || index >= list_.size())
        return;
    // An empty fill falls back to the list's own fill; if that is empty too, the item is drawn
    // unfilled.
    const std::string& shown = fill.empty() ? list_[index].fill : fill;
    shape->setBrush(shown.empty() ? QBrush(Qt::NoBrush) : QBrush(DisplayListScene::colour(shown)));
}

QColor ViewCanvas::itemFill(std::size_t index) const
{
    auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(scene_->groupItem(ownList, index));
    // An invalid QColor when the index has no shape item.
    return shape ? shape->brush().color() : QColor();
}

std::optional<std::size_t> ViewCanvas::groupItemAt(const QString& group, QPointF point) const
{
    return itemAt(group, point);
}

std::optional<std::size_t> ViewCanvas::itemAt(const QString& group, QPointF point) const
{
    // Items a pixel away still count, as on a canvas that finds the item under the pointer.
    const QRectF near(point - QPointF(1, 1), QSizeF(2, 2));
    // Descending order puts the topmost item first, so the first match of the group wins; point
    // (10, 10) searches the rect from (9, 9) to (11, 11).
    const QList<QGraphicsItem*> found =
        scene_->items(near, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : found)
        if (item->data(DisplayListScene::groupKey).toString() == group)
            return static_cast<std::size_t>(item->data(DisplayListScene::indexKey).toULongLong());
    return std::nullopt;
}

void ViewCanvas::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed(mapToScene(event->position().toPoint()), event->globalPosition().toPoint(),
                   event->button());
    event->accept();
}

void ViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Motion without the left button held is accepted but not reported.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT dragged(mapToScene(event->position().toPoint()));
    event->accept();
}

void ViewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT released(mapToScene(event->position().toPoint()), event->globalPosition().toPoint(),
                    event->button());
    event->accept();
}

void ViewCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick double click has come as a press of its own already.
    event->accept();
}
