#include "view/viewframe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "canvas/displaylistscene.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvases.h"
#include "view/viewcanvas.h"

namespace {

const QColor axisBackground = DisplayListScene::colour("#dadada");
const QColor pointBackground = DisplayListScene::colour("grey");


QHBoxLayout* row(QWidget* parent)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

}  // namespace

ViewFrame::ViewFrame(const qv::ViewAddress& view, QWidget* parent) : QWidget(parent), view_(view)
{
    const auto canvas = [this](const QString& name, const QColor& background) {
        return new ViewCanvas(name, background, this);
    };
    switch (view.kind) {
        case qv::ViewKind::Surface: {
            setObjectName(QStringLiteral("visualandvertical"));
            QHBoxLayout* layout = row(this);
            depthAxis_ = canvas(QStringLiteral("verticalaxis"), axisBackground);
            auto* earthandaxis = new QVBoxLayout;
            earthandaxis->setSpacing(0);
            strips_.push_back(canvas(QStringLiteral("spearcanvas"), Qt::black));
            axes_.push_back(canvas(QStringLiteral("horizontalaxis"), axisBackground));
            main_ = canvas(QStringLiteral("earth"), pointBackground);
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
            main_ = canvas(QStringLiteral("borelogmain"), pointBackground);
            axes_.push_back(canvas(QStringLiteral("borelogaxis"), axisBackground));
            strips_.push_back(canvas(QStringLiteral("borelogstrip"), Qt::black));
            layout->addWidget(main_);
            layout->addWidget(axes_[0]);
            layout->addWidget(strips_[0]);
            break;
        }
        case qv::ViewKind::BoreholePair: {
            setObjectName(QStringLiteral("boreborewidget%1").arg(view.index));
            QHBoxLayout* layout = row(this);
            strips_.push_back(canvas(QStringLiteral("boreborestripleft"), Qt::black));
            axes_.push_back(canvas(QStringLiteral("boreboreaxisleft"), axisBackground));
            main_ = canvas(QStringLiteral("boreboremain"), pointBackground);
            axes_.push_back(canvas(QStringLiteral("boreboreaxisright"), axisBackground));
            strips_.push_back(canvas(QStringLiteral("boreborestripright"), Qt::black));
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
    pending_->setZValue(1);
    main_->displayScene()->addItem(points_);
    main_->displayScene()->addItem(pending_);
}

void ViewFrame::setCanvasSizes(int earthh, int earthw)
{
    const qv::ViewCanvases sizes = qv::viewCanvases(
        view_.kind, {static_cast<double>(earthh), static_cast<double>(earthw)});
    const auto apply = [](ViewCanvas* canvas, const qv::CanvasSize& size) {
        canvas->setCanvasSize(static_cast<int>(size.width), static_cast<int>(size.height));
    };
    apply(main_, sizes.main);
    for (ViewCanvas* strip : strips_)
        apply(strip, sizes.strip);
    for (ViewCanvas* axis : axes_)
        apply(axis, sizes.axis);
    if (depthAxis_)
        apply(depthAxis_, sizes.depthAxis);
    adjustSize();
}

int ViewFrame::areaHeight() const
{
    if (view_.kind == qv::ViewKind::Surface)
        return depthAxis_->canvasHeight();
    return main_->canvasHeight();
}
