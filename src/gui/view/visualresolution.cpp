// The "Resolution" overlay of the design view: the section's cells under the surface view's
// points, in the colours and with the status text the core gives for the protocol as it stands.

#include "view/visual.h"

#include <QApplication>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "resolution/resolutiondrawing.h"
#include "view/eventpump.h"
#include "view/optionframe.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"

void Visual::showResolution(bool shown)
{
    resolutionShown_ = shown;
    if (shown) {
        drawResolution();
        return;
    }
    resolution_.reset();
    resolutionConfigs_.clear();
    if (ViewFrame* frame = frameOf(qv::ViewAddress::surface()))
        frame->mainCanvas()->displayScene()->removeGroup(QLatin1String(qv::resolutionTag));
    drawColourBar();
    showFactorRange();
    setStatus(QString());
}

void Visual::drawResolution()
{
    ViewFrame* frame = frameOf(qv::ViewAddress::surface());
    if (!frame)
        return;
    // The cells' values follow the measurements; a new size of the window only maps them anew.
    const qv::ConfigurationList& configurations = model_.configsOf(qv::ViewAddress::surface());
    if (!resolution_ || resolutionConfigs_ != configurations) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EventPump pump;
        resolution_ = qv::surfaceResolution(model_, master_.resolutioncache(), &pump);
        QApplication::restoreOverrideCursor();
        resolutionConfigs_ = configurations;
    }
    auto* scene = frame->mainCanvas()->displayScene();
    if (!resolution_) {
        scene->removeGroup(QLatin1String(qv::resolutionTag));
        setStatus(QStringLiteral("The surface has too few electrodes for a section"));
        return;
    }
    // Under the points, which are drawn at height 0.
    scene->showGroup(QLatin1String(qv::resolutionTag),
                     qv::drawresolutioncells(model_, *resolution_, area()), -1);
    optionframe_->colourBar()->showList(qv::drawresolutionscale());
    optionframe_->showFactors(qv::resolutionScaleLow, qv::resolutionScaleHigh);
    setStatus(QString::fromStdString(qv::resolutionStatus(*resolution_)));
}
