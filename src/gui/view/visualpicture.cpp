// The design view's current view as a picture for export, drawn from the same display lists as
// the screen at the picture's size.

#include "view/visual.h"

#include <memory>

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "export/picturelayout.h"
#include "export/picturepoints.h"
#include "view/axes.h"
#include "view/electrodestrips.h"
#include "view/eventpump.h"
#include "view/pointdrawing.h"
#include "view/pointlayer.h"
#include "view/progressthrottle.h"
#include "view/viewframe.h"

namespace {

struct ViewLists {
    qv::PointLayer points;
    qv::DisplayList depthAxis;
    std::vector<qv::DisplayList> strips;
    std::vector<qv::DisplayList> axes;
};

void take(ViewLists& lists, qv::StripPicture picture)
{
    lists.strips.push_back(std::move(picture.strip));
    lists.axes.push_back(std::move(picture.axis));
}

// Each item is made as the screen's canvas makes it and painted where the canvas would show it,
// in the list's order; a scene around them would only add its bookkeeping. The window is served
// between items at a bounded rate.
void paintItem(QPainter& painter, const qv::CanvasItem& item, qv::ProgressThrottle& progress)
{
    static const QStyleOptionGraphicsItem option;
    const std::unique_ptr<QGraphicsItem> shown(DisplayListScene::makeItem(item));
    if (shown) {
        painter.save();
        painter.translate(shown->pos());
        shown->paint(&painter, &option, nullptr);
        painter.restore();
    }
    progress.step();
}

template <class PaintItems>
void paintCanvas(QPainter& painter,
                 const QRectF& target,
                 const QColor& background,
                 const PaintItems& paintItems)
{
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, background);
    painter.translate(target.topLeft());
    paintItems();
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
    lists.points = qv::drawearthpoints(drawn, points);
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

    EventPump pump;
    qv::ProgressThrottle progress(&pump);
    for (const qv::PlacedCanvas& canvas : layout.canvases) {
        const QRectF target(canvas.x, canvas.y, canvas.size.width, canvas.size.height);
        const QColor background = canvasBackground(canvas.role);
        if (canvas.role == qv::CanvasRole::Main) {
            // One shape at a time, and none that a later point hides: a protocol of millions of
            // points is drawn in the memory of its layer.
            paintCanvas(painter, target, background, [&] {
                for (const std::size_t n : qv::paintedPoints(lists.points))
                    paintItem(painter, qv::layerItem(lists.points, n), progress);
            });
            continue;
        }
        const auto index = static_cast<std::size_t>(canvas.index);
        const qv::DisplayList* list = nullptr;
        switch (canvas.role) {
            case qv::CanvasRole::Main:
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
        paintCanvas(painter, target, background, [&] {
            if (list)
                for (const qv::CanvasItem& item : *list)
                    paintItem(painter, item, progress);
        });
    }
}
