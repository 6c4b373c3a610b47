// The pictures of the design view: data points, pending points, electrode strips with their axes,
// the depth axis, the remote boxes and the colour bar, each drawn from the core's display lists.

#include "view/visual.h"

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "view/axes.h"
#include "view/electrodedistancepanel.h"
#include "view/electrodestrips.h"
#include "view/eventpump.h"
#include "view/factorcolour.h"
#include "view/optionframe.h"
#include "view/pointdrawing.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"

namespace {

// Gives the canvas's current width and height as the size that a point layer is laid out against
// in setLayer.
QSizeF sizeOf(const ViewCanvas* canvas)
{
    return QSizeF(canvas->canvasWidth(), canvas->canvasHeight());
}

}  // namespace

// Builds the view extent from the master's earthh and earthw, passed in that order, so points,
// axes, strips and the resolution cells all share one area.
qv::ViewArea Visual::area() const
{
    return {static_cast<double>(master_.earthh), static_cast<double>(master_.earthw)};
}

void Visual::drawColourBar()
{
    optionframe_->colourBar()->showList(qv::drawgeometricscale());
}

// Points are drawn before the strips, and viewDrawn is emitted only once both are shown, so a
// listener always sees a complete view.
void Visual::drawview(const qv::ViewAddress& view)
{
    drawpoints(view);
    drawelectrodes(view);
    Q_EMIT viewDrawn(view);
}

void Visual::drawpoints(const qv::ViewAddress& view)
{
    ViewFrame* frame = frameOf(view);
    if (!frame)
        return;
    // The guard is held for the whole drawing, and the same pump is given to the core's point
    // drawing and to the layer, so the window keeps being served while long point lists are built
    // and laid out.
    const DrawingGuard guard(*this);
    EventPump pump;
    qv::EarthPointsRequest request;
    request.area = area();
    request.show = view;
    request.progress = &pump;
    frame->points()->setLayer(qv::drawearthpoints(model_, request), sizeOf(frame->mainCanvas()),
                              &pump);
    // Only the surface view has a depth axis; borehole views leave theirs untouched.
    if (view.kind == qv::ViewKind::Surface)
        frame->depthAxis()->showList(qv::drawdepthaxis(model_, area()));
    // Drawing recomputes the factors in model_, so the range is shown only after the new points
    // exist.
    showFactorRange();
    // The overlay is refreshed only on the surface view once it has been switched on;
    // drawResolution recomputes its cells only when the surface configurations changed, so a
    // redraw for a new window size only maps them anew.
    if (view.kind == qv::ViewKind::Surface && resolutionShown_)
        drawResolution();
}

void Visual::drawelectrodes(const qv::ViewAddress& view)
{
    ViewFrame* frame = frameOf(view);
    if (!frame)
        return;
    // Surface and single-borehole views fill strip and axis 0; a borehole pair fills 0 with its
    // left side and 1 with its right, so the frame must hold two strips and two axes for that
    // kind.
    switch (view.kind) {
        case qv::ViewKind::Surface: {
            // The remote C2 and P2 boxes belong only to the surface view.
            drawc2p2();
            const qv::StripPicture picture = qv::drawsinglespears(model_, master_.spread, area());
            frame->strips()[0]->showList(picture.strip);
            frame->axes()[0]->showList(picture.axis);
            break;
        }
        case qv::ViewKind::Borehole: {
            const qv::StripPicture picture =
                qv::drawborelogsingle(model_, master_.spread, view.index, area());
            frame->strips()[0]->showList(picture.strip);
            frame->axes()[0]->showList(picture.axis);
            break;
        }
        case qv::ViewKind::BoreholePair: {
            const qv::PairStripPicture picture =
                qv::drawboreboresingle(model_, master_.spread, view.index, area());
            frame->strips()[0]->showList(picture.left.strip);
            frame->axes()[0]->showList(picture.left.axis);
            frame->strips()[1]->showList(picture.right.strip);
            frame->axes()[1]->showList(picture.right.axis);
            break;
        }
    }
}

// The core is asked for the whole strip picture and only its axis is kept, so the strips keep the
// fills that applyHighlight gave them.
void Visual::drawaxes(const qv::ViewAddress& view)
{
    ViewFrame* frame = frameOf(view);
    if (!frame)
        return;
    // Only the axes follow the electrode distance; the strips keep their colours.
    switch (view.kind) {
        case qv::ViewKind::Surface:
            frame->depthAxis()->showList(qv::drawdepthaxis(model_, area()));
            frame->axes()[0]->showList(qv::drawsinglespears(model_, master_.spread, area()).axis);
            break;
        case qv::ViewKind::Borehole:
            frame->axes()[0]->showList(
                qv::drawborelogsingle(model_, master_.spread, view.index, area()).axis);
            break;
        case qv::ViewKind::BoreholePair: {
            const qv::PairStripPicture picture =
                qv::drawboreboresingle(model_, master_.spread, view.index, area());
            frame->axes()[0]->showList(picture.left.axis);
            frame->axes()[1]->showList(picture.right.axis);
            break;
        }
    }
}

void Visual::drawc2p2()
{
    // Either remote box may be absent from the electrode distance panel; a null box is skipped.
    if (ViewCanvas* box = electrodelenframe_->c2Box())
        box->showList(qv::drawc2box());
    if (ViewCanvas* box = electrodelenframe_->p2Box())
        box->showList(qv::drawp2box());
}

void Visual::drawPending(const PendingDrawing& how)
{
    // Pending points are always drawn into the current frame, whichever view it shows.
    ViewFrame* frame = currentFrame();
    if (!frame)
        return;
    const DrawingGuard guard(*this);
    EventPump pump;
    qv::DataBuildRequest request;
    request.area = area();
    request.shadeorig = how.shadeorig;
    request.drawpoints = how.drawpoints;
    request.forceredraw = how.forceredraw;
    request.updatetempcoords = how.updatetempcoords;
    request.grayout = how.grayout;
    request.progress = &pump;
    qv::DataBuildPicture picture = qv::drawdatabuild(model_, request);
    // When the core returns no points the existing point layer is left as it is and only the
    // pending layer changes.
    if (picture.points)
        frame->points()->setLayer(std::move(*picture.points), sizeOf(frame->mainCanvas()), &pump);
    // The check is on the frame having a depth axis rather than on the view kind, unlike
    // drawpoints.
    if (frame->depthAxis())
        frame->depthAxis()->showList(qv::drawdepthaxis(model_, area()));
    // Every point of the layer is blackened, including any just set above.
    if (picture.grayout)
        frame->points()->setAllLooks(qv::PointLook::Blackened);
    // The pending layer is replaced on each call, with whatever temporary items the core built,
    // possibly none.
    frame->pending()->setLayer(std::move(picture.temporary), sizeOf(frame->mainCanvas()), &pump);
    showFactorRange();
}

void Visual::clearPending()
{
    // Pending points are cleared in every frame, not just the current one.
    for (ViewFrame* frame : frames_)
        frame->pending()->clear();
}
