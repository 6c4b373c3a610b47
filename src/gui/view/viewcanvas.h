#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <QGraphicsView>

#include "common/displaylist.h"

class DisplayListScene;
class QGraphicsItem;

// A canvas of the protocol design view: a fixed-size view whose scene coordinates are its pixels,
// top-left at 0, 0. Presses, motion with a button held and releases are reported with the scene
// point and the screen point; the view itself decides what lies under the pointer.
class ViewCanvas : public QGraphicsView {
    Q_OBJECT
public:
    ViewCanvas(const QString& objectName, const QColor& background, QWidget* parent = nullptr);

    DisplayListScene* displayScene() const { return scene_; }
    void setCanvasSize(int width, int height);
    int canvasWidth() const { return width_; }
    int canvasHeight() const { return height_; }

    // Shows a display list as the canvas's own drawing (its named groups stay).
    void showList(qv::DisplayList items);
    const qv::DisplayList& list() const { return list_; }
    // The topmost item of the shown list within a pixel of a scene point, as its list position.
    std::optional<std::size_t> listItemAt(QPointF point) const;
    // Fill of a shown list item, as drawn from now on ("" restores the list's own fill).
    void setItemFill(std::size_t index, const std::string& fill);
    // The fill a shown list item has now.
    QColor itemFill(std::size_t index) const;
    // The topmost display-list item of a group under a scene point, as its list position.
    std::optional<std::size_t> groupItemAt(const QString& group, QPointF point) const;

Q_SIGNALS:
    void pressed(const QPointF& scenePoint, const QPoint& globalPoint, Qt::MouseButton button);
    void dragged(const QPointF& scenePoint);
    void released(const QPointF& scenePoint, const QPoint& globalPoint, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<std::size_t> itemAt(const QString& group, QPointF point) const;

    DisplayListScene* scene_;
    qv::DisplayList list_;
    int width_ = 0;
    int height_ = 0;
};
