// The design view's current view as a picture for export, drawn from the same display lists as
// the screen at the picture's size.

#include "view/visual.h"

#include <QPainter>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "export/picturelayout.h"
#include "view/axes.h"
#include "view/electrodestrips.h"
#include "view/pointdrawing.h"
#include "view/pointlayer.h"
#include "view/viewframe.h"

namespace {

struct ViewLists {
    qv::DisplayList points;
    qv::DisplayList depthAxis;
    std::vector<qv::DisplayList> strips;
    std::vector<qv::DisplayList> axes;
};

void take(ViewLists& lists, qv::StripPicture picture)
{
    lists.strips.push_back(std::move(picture.strip));
    lists.axes.push_back(std::move(picture.axis));
}

void paintCanvas(QPainter& painter, const QRectF& target, const QColor& background,
                 const qv::DisplayList& list)
{
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, background);
    DisplayListScene scene;
    // Drawn once and thrown away: no index to build.
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene.show(list);
    scene.render(&painter, target, QRectF(QPointF(0, 0), target.size()), Qt::IgnoreAspectRatio);
    painter.restore();
}

}  // namespace

void Visual::paintPicture(QPainter& painter, const qv::PictureSize& size) const
{
    const qv::ViewAddress view = model_.curshow;
    const qv::PictureLayout layout = qv::pictureLayout(view.kind, size);
    // Drawing recomputes factors and coordinates in the model it is given; the screen's model
    // keeps whatever its own drawing left there.
    qv::VisualModel drawn = model_;
    ViewLists lists;
    qv::EarthPointsRequest points;
    points.area = layout.area;
    points.show = view;
    lists.points = qv::layerItems(qv::drawearthpoints(drawn, points));
    switch (view.kind) {
        case qv::ViewKind::Surface:
            lists.depthAxis = qv::drawdepthaxis(drawn, layout.area);
            take(lists, qv::drawsinglespears(drawn, master_.spread, layout.area));
            break;
        case qv::ViewKind::Borehole:
            take(lists, qv::drawborelogsingle(drawn, master_.spread, view.index, layout.area));
            break;
        case qv::ViewKind::BoreholePair: {
            qv::PairStripPicture pair =
                qv::drawboreboresingle(drawn, master_.spread, view.index, layout.area);
            take(lists, std::move(pair.left));
            take(lists, std::move(pair.right));
            break;
        }
    }

    for (const qv::PlacedCanvas& canvas : layout.canvases) {
        const auto index = static_cast<std::size_t>(canvas.index);
        const qv::DisplayList* list = nullptr;
        switch (canvas.role) {
            case qv::CanvasRole::Main:
                list = &lists.points;
                break;
            case qv::CanvasRole::DepthAxis:
                list = &lists.depthAxis;
                break;
            case qv::CanvasRole::Strip:
                list = index < lists.strips.size() ? &lists.strips[index] : nullptr;
                break;
            case qv::CanvasRole::Axis:
                list = index < lists.axes.size() ? &lists.axes[index] : nullptr;
                break;
        }
        paintCanvas(painter,
                    QRectF(canvas.x, canvas.y, canvas.size.width, canvas.size.height),
                    canvasBackground(canvas.role), list ? *list : qv::DisplayList{});
    }
}
