#pragma once

#include <QGraphicsView>

class DisplayListScene;

// A canvas of the Surface Layout tab: a fixed-size view whose scene coordinates are its pixels,
// top-left at 0, 0. Mouse button 1 is reported with the scene point and the screen point.
class LayoutCanvas : public QGraphicsView {
    Q_OBJECT
public:
    LayoutCanvas(const QString& objectName, const QColor& background, QWidget* parent = nullptr);

    DisplayListScene* displayScene() const { return scene_; }
    // Sets the canvas size in pixels.
    void setCanvasSize(int width, int height);

Q_SIGNALS:
    void clicked(const QPointF& scenePoint, const QPoint& globalPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DisplayListScene* scene_;
};
