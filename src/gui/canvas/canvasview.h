#pragma once

class QColor;
class QGraphicsScene;
class QGraphicsView;
class QString;

// Sets a view up as one of the program's drawing canvases: no frame or scroll bars, the scene's
// origin in the top left corner, the given background, and no item interaction (the canvases
// route the mouse themselves).
void setUpCanvasView(QGraphicsView& view, QGraphicsScene* scene, const QString& objectName,
                     const QColor& background);
