#include "view/generationhookup.h"

#include <memory>

#include "app/mainwindow.h"
#include "canvas/displaylistscene.h"
#include "design/datasetgeneration.h"
#include "design/generationdialogmodel.h"
#include "view/blockdrawing.h"
#include "view/generationdialog.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

// Draws the block grid over the current view's points, or removes it for an empty grid.
void drawBlocks(Visual& visual, const qv::BlockGrid& grid)
{
    ViewFrame* frame = visual.currentFrame();
    if (!frame)
        return;
    auto* scene = frame->mainCanvas()->displayScene();
    const QString group = QLatin1String(qv::blocksTag);
    scene->removeGroup(group);
    if (!grid.empty())
        scene->showGroup(group, qv::drawblockgrid(visual.model(), grid, visual.area()), 2);
}

}  // namespace

void connectGenerationDialog(MainWindow& window, Visual& visual)
{
    QObject::connect(
        &visual, &Visual::arrayChosen, &visual, [&window, &visual](const QString& name) {
            const std::string array = name.toStdString();
            if (qv::restrictChoice(array) != qv::TypeChoice::Dialog)
                return;
            // While the dialog is open nothing may reset the view it computes on or adds to.
            visual.disablevisualwidgets();
            window.model().generationopen = true;
            window.refreshFromModel();
            auto* dialog = new GenerationDialog(window.model(), visual.model(), array, &visual);
            // The grid last drawn, drawn again whenever the view's extent may have moved.
            auto grid = std::make_shared<qv::BlockGrid>();

            QObject::connect(dialog, &GenerationDialog::blockGridChanged, &visual,
                             [&visual, grid](const qv::BlockGrid& blocks) {
                                 *grid = blocks;
                                 drawBlocks(visual, *grid);
                             });
            QObject::connect(
                dialog, &GenerationDialog::pendingPointsChanged, &visual,
                [&visual, grid](const std::vector<qv::Configuration>& pending) {
                    visual.model().databuild = pending;
                    visual.drawPending({.forceredraw = true, .updatetempcoords = true});
                    drawBlocks(visual, *grid);
                });
            // Both end with the view reset, which rewrites the statistics, and its controls
            // enabled.
            const auto closed = [&window, &visual] {
                if (ViewFrame* frame = visual.currentFrame())
                    frame->mainCanvas()->displayScene()->removeGroup(QLatin1String(qv::blocksTag));
                visual.reset(true);
                visual.enablevisualwidgets();
                window.model().generationopen = false;
                window.refreshFromModel();
            };
            QObject::connect(dialog, &GenerationDialog::applied, &visual, closed);
            QObject::connect(dialog, &GenerationDialog::closedWithoutApply, &visual, closed);
            QObject::connect(dialog, &GenerationDialog::channeltypeChanged, &window,
                             [&window](int) {
                                 window.updatestats();
                                 window.refreshFromModel();
                             });
            if (qv::generatesOnlyWithLimits(array))
                visual.extendToReferences();
            // "Pole Pole" set the channel choice to 0 while the window was built.
            window.updatestats();
            window.refreshFromModel();
            dialog->show();
        });
}
