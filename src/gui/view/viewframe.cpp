/*
 * Builds the canvases of one design view, lays them out by the view's kind and sizes them all from
 * one pseudosection size. The constructor creates each canvas at 1 by 1 and puts two point layers
 * on the main canvas's scene. setCanvasSizes must run before the canvas sizes or areaHeight mean
 * anything. The kind kept in view_ lets sizing and areaHeight follow the layout the constructor
 * chose.
 */
#include "view/viewframe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "canvas/displaylistscene.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvases.h"
#include "view/viewcanvas.h"

namespace {


// A row with no margins or spacing whose SetFixedSize constraint makes its widget exactly as large
// as the canvases it holds.
QHBoxLayout* row(QWidget* parent)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

}  // namespace

QColor canvasBackground(qv::CanvasRole role)
{
    // Main canvases are grey and strips black; both axis roles fall through to the light grey
    // below.
    switch (role) {
        case qv::CanvasRole::Main:
            return DisplayListScene::colour("grey");
        case qv::CanvasRole::Strip:
            return Qt::black;
        case qv::CanvasRole::Axis:
        case qv::CanvasRole::DepthAxis:
            break;
    }
    return DisplayListScene::colour("#dadada");
}

ViewFrame::ViewFrame(const qv::ViewAddress& view, QWidget* parent) : QWidget(parent), view_(view)
{
    // Each canvas is a child of the frame, so the frame deletes it.
    const auto canvas = [this](const QString& name, qv::CanvasRole role) {
        return new ViewCanvas(name, canvasBackground(role), this);
    };
    switch (view.kind) {
        case qv::ViewKind::Surface: {
            setObjectName(QStringLiteral("visualandvertical"));
            QHBoxLayout* layout = row(this);
            depthAxis_ = canvas(QStringLiteral("verticalaxis"), qv::CanvasRole::DepthAxis);
            auto* earthandaxis = new QVBoxLayout;
            earthandaxis->setSpacing(0);
            strips_.push_back(canvas(QStringLiteral("spearcanvas"), qv::CanvasRole::Strip));
            axes_.push_back(canvas(QStringLiteral("horizontalaxis"), qv::CanvasRole::Axis));
            main_ = canvas(QStringLiteral("earth"), qv::CanvasRole::Main);
            earthandaxis->addWidget(strips_[0]);
            earthandaxis->addWidget(axes_[0]);
            earthandaxis->addWidget(main_);
            layout->addWidget(depthAxis_);
            layout->addLayout(earthandaxis);
            break;
        }
        case qv::ViewKind::Borehole: {
            setObjectName(QStringLiteral("borelogwidget%1").arg(view.index));
            QHBoxLayout* layout = row(this);
            main_ = canvas(QStringLiteral("borelogmain"), qv::CanvasRole::Main);
            axes_.push_back(canvas(QStringLiteral("borelogaxis"), qv::CanvasRole::Axis));
            strips_.push_back(canvas(QStringLiteral("borelogstrip"), qv::CanvasRole::Strip));
            layout->addWidget(main_);
            layout->addWidget(axes_[0]);
            layout->addWidget(strips_[0]);
            break;
        }
        case qv::ViewKind::BoreholePair: {
            setObjectName(QStringLiteral("boreborewidget%1").arg(view.index));
            QHBoxLayout* layout = row(this);
            strips_.push_back(canvas(QStringLiteral("boreborestripleft"), qv::CanvasRole::Strip));
            axes_.push_back(canvas(QStringLiteral("boreboreaxisleft"), qv::CanvasRole::Axis));
            main_ = canvas(QStringLiteral("boreboremain"), qv::CanvasRole::Main);
            axes_.push_back(canvas(QStringLiteral("boreboreaxisright"), qv::CanvasRole::Axis));
            strips_.push_back(canvas(QStringLiteral("boreborestripright"), qv::CanvasRole::Strip));
            layout->addWidget(strips_[0]);
            layout->addWidget(axes_[0]);
            layout->addWidget(main_);
            layout->addWidget(axes_[1]);
            layout->addWidget(strips_[1]);
            break;
        }
    }
    points_ = new PointLayerItem;
    pending_ = new PointLayerItem;
    // Pending points get z value 1, above the data points' default 0, so they are drawn over them
    // where both overlap.
    pending_->setZValue(1);
    // Once added, the scene owns both layers.
    main_->displayScene()->addItem(points_);
    main_->displayScene()->addItem(pending_);
}

void ViewFrame::setCanvasSizes(int earthh, int earthw)
{
    const qv::ViewCanvases sizes = qv::viewCanvases(
        view_.kind, {static_cast<double>(earthh), static_cast<double>(earthw)});
    const auto apply = [](ViewCanvas* canvas, const qv::CanvasSize& size) {
        // Each computed size is truncated to whole pixels (99.7 becomes 99), and setCanvasSize
        // then raises anything under 1 to 1.
        canvas->setCanvasSize(static_cast<int>(size.width), static_cast<int>(size.height));
    };
    apply(main_, sizes.main);
    for (ViewCanvas* strip : strips_)
        apply(strip, sizes.strip);
    for (ViewCanvas* axis : axes_)
        apply(axis, sizes.axis);
    // Only the surface view has a depth axis.
    if (depthAxis_)
        apply(depthAxis_, sizes.depthAxis);
    // The frame takes the size of its fixed-size layout once the canvases have changed.
    adjustSize();
}

int ViewFrame::areaHeight() const
{
    if (view_.kind == qv::ViewKind::Surface)
        return depthAxis_->canvasHeight();
    return main_->canvasHeight();
}
