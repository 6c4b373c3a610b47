#pragma once

#include <vector>

#include <QColor>
#include <QWidget>

#include "export/picturelayout.h"
#include "view/showlist.h"

class PointLayerItem;

// The background of each kind of canvas of the design view.
QColor canvasBackground(qv::CanvasRole role);
class ViewCanvas;

// The canvases of one view of the design view, in their frame:
// - surface view: the depth axis on the left, then the electrode strip, the metre axis and the
//   pseudosection canvas one under the other;
// - single-borehole view: the main canvas, the borehole's axis and its electrode strip, left to
//   right;
// - borehole-pair view: the left borehole's strip and axis, the main canvas, the right borehole's
//   axis and strip.
// The main canvas holds the data points as one layer and the pending points as another; everything
// else drawn on it goes into named groups of its scene.
class ViewFrame : public QWidget {
    Q_OBJECT
public:
    ViewFrame(const qv::ViewAddress& view, QWidget* parent = nullptr);

    const qv::ViewAddress& view() const { return view_; }
    ViewCanvas* mainCanvas() const { return main_; }
    // The surface view's depth axis; none for the borehole views.
    ViewCanvas* depthAxis() const { return depthAxis_; }
    // Strips and axes: one of each for the surface and single-borehole views, the left and the
    // right borehole's for a pair view.
    const std::vector<ViewCanvas*>& strips() const { return strips_; }
    const std::vector<ViewCanvas*>& axes() const { return axes_; }
    PointLayerItem* points() const { return points_; }
    PointLayerItem* pending() const { return pending_; }

    // Sizes every canvas from the pseudosection size of the design view.
    void setCanvasSizes(int earthh, int earthw);
    // The whole frame's height, which the surface view's depth axis spans.
    int areaHeight() const;

private:
    qv::ViewAddress view_;
    ViewCanvas* main_ = nullptr;
    ViewCanvas* depthAxis_ = nullptr;
    std::vector<ViewCanvas*> strips_;
    std::vector<ViewCanvas*> axes_;
    PointLayerItem* points_ = nullptr;
    PointLayerItem* pending_ = nullptr;
};
