/*
 * Turns clicks on the design view's electrode strips and remote C2/P2 boxes into steps of a custom
 * pattern, and draws what each step leaves. The constructor wires Visual's signals. Electrode and
 * box clicks feed dopattern. Each drawn view gets the pattern's pending points and colours again
 * through redrawPattern. Switching the view or choosing an array calls forgetPattern. dopattern
 * runs the pattern step as the body of qv::recordDesignEdit and then branches on the step's
 * outcome. colours_ keeps the last extended step's colours so later redraws can paint them again.
 */
#include "view/custompatternclicks.h"

#include <algorithm>

#include <QComboBox>

#include "app/guidata.h"
#include "design/patternclicks.h"
#include "edit/designedit.h"
#include "view/electrodedistancepanel.h"
#include "view/optionframe.h"
#include "view/patterndrawing.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

CustomPatternClicks::CustomPatternClicks(Visual& visual, qv::GUIdata& master)
    : QObject(&visual), visual_(visual), master_(master)
{
    connect(&visual, &Visual::electrodeClicked, this,
            [this](const qv::ViewAddress& view, std::size_t electrode, const QStringList&,
                   Qt::MouseButton button) { electrodeClicked(view, electrode, button); });
    connect(&visual, &Visual::remoteBoxClicked, this, &CustomPatternClicks::remoteBoxClicked);
    connect(&visual, &Visual::viewDrawn, this, &CustomPatternClicks::redrawPattern);
    connect(&visual, &Visual::viewSwitched, this, [this] { forgetPattern(false); });
    connect(&visual, &Visual::arrayChosen, this, [this](const QString& name) {
        // dropPending is true only for the custom pattern entry itself, so re-choosing it
        // mid-pattern also clears its pending points and redraws the view.
        forgetPattern(name == QLatin1String(qv::customPatternName));
    });
}

void CustomPatternClicks::electrodeClicked(const qv::ViewAddress& view,
                                           std::size_t electrode,
                                           Qt::MouseButton button)
{
    const qv::VisualModel& model = visual_.model();
    // Clicks on any view but the one shown, and middle or other buttons, are ignored.
    if (!(view == model.curshow) || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    const std::vector<double>& positions = model.positionsOf(view);
    // An electrode index past the view's position list is dropped rather than read out of range.
    if (electrode >= positions.size())
        return;
    // The pattern gets the electrode's position, not its index, and the right button is passed as
    // the flag.
    dopattern(qv::PatternClick::electrode(positions[electrode], button == Qt::RightButton));
}

void CustomPatternClicks::remoteBoxClicked(bool c2, Qt::MouseButton button)
{
    // Remote boxes answer only to the left button.
    if (button != Qt::LeftButton)
        return;
    dopattern(c2 ? qv::PatternClick::c2Box() : qv::PatternClick::p2Box());
}

void CustomPatternClicks::dopattern(const qv::PatternClick& click)
{
    qv::VisualModel& model = visual_.model();
    // Once generation has ended, or while a long computation owns the view, no points are added.
    if (model.finalizing || !visual_.visualenabled())
        return;
    // The array selector's current text names the array the pattern belongs to.
    const std::string chosen = visual_.optionBar()->arraySelector()->currentText().toStdString();
    const qv::InjectionChannels channels = master_.injectionChannels();
    // qv::dopattern runs inside qv::recordDesignEdit, together with the history and channel
    // assignment; the injection channels are read once, before the step.
    const qv::PatternClickResult result = qv::recordDesignEdit(
        master_.history, qv::customPatternEdit, model, master_.channelassignment,
        [&] { return qv::dopattern(model, chosen, click, &channels); });
    const qv::PatternStep& step = result.step;
    // An ignored click returns before deactivatedatapoint, so the view's active point and status
    // stay as they were.
    if (step.outcome == qv::PatternOutcome::Ignored)
        return;
    visual_.deactivatedatapoint();
    switch (step.outcome) {
        case qv::PatternOutcome::Inactive:
        case qv::PatternOutcome::Ignored:
            break;
        case qv::PatternOutcome::NotApplicable:
            visual_.clearPending();
            visual_.drawpoints(model.curshow);
            break;
        // The colours are stored before the redraw so that redrawPattern paints them now, and
        // every later viewDrawn paints them again.
        case qv::PatternOutcome::Extended:
            colours_ = step.check.colours;
            redrawPattern(model.curshow);
            break;
        // A finished pattern clears the pending drawing and rebuilds the view through reset(true).
        case qv::PatternOutcome::Finished:
            visual_.clearPending();
            visual_.reset(true);
            break;
    }
    // The pattern's text stands over whatever the redraw wrote.
    if (step.status)
        visual_.setStatus(QString::fromStdString(*step.status));
}

// Colours are keyed by electrode position. Each position is looked up in the shown view's position
// list to get an index, and every clickable strip item numbered with that index is filled. For
// example, positions {0, 2, 4} and a colour for 4 fill the items numbered 2. Positions that are
// not in the view are skipped.
void CustomPatternClicks::showColours(const qv::PatternColours& colours)
{
    const qv::VisualModel& model = visual_.model();
    ViewFrame* frame = visual_.currentFrame();
    if (!frame)
        return;
    const std::vector<double>& positions = model.positionsOf(model.curshow);
    for (const auto& [position, colour] : colours.electrodes) {
        const auto found = std::find(positions.begin(), positions.end(), position);
        if (found == positions.end())
            continue;
        const int electrode = static_cast<int>(found - positions.begin());
        for (ViewCanvas* strip : frame->strips()) {
            const qv::DisplayList& items = strip->list();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].onClickNumber == electrode && !items[i].onClick.empty())
                    strip->setItemFill(i, colour);
        }
    }
    // A box is coloured only when it exists, a colour is given and it holds an item; its first
    // item is filled.
    const auto colourBox = [](ViewCanvas* box, const std::string& colour) {
        if (box && !colour.empty() && !box->list().empty())
            box->setItemFill(0, colour);
    };
    colourBox(visual_.distancePanel()->c2Box(), colours.c2Box);
    colourBox(visual_.distancePanel()->p2Box(), colours.p2Box);
}

void CustomPatternClicks::redrawPattern(const qv::ViewAddress& view)
{
    const qv::VisualModel& model = visual_.model();
    // redrawing_ stops a nested call from starting a second redraw while drawPending and
    // showColours run.
    if (model.patternbuild.empty() || !(view == model.curshow) || redrawing_)
        return;
    redrawing_ = true;
    drawPending();
    // showColours runs last, over the strips as drawPending left them.
    showColours(colours_);
    redrawing_ = false;
}

void CustomPatternClicks::drawPending()
{
    qv::VisualModel& model = visual_.model();
    const bool pairView = model.curshow.kind == qv::ViewKind::BoreholePair;
    Visual::PendingDrawing how;
    how.shadeorig = true;
    how.drawpoints = true;
    // The pattern's own bounds are already taken; the stored points are always drawn shaded.
    how.forceredraw = true;
    // In the borehole-pair view nothing is greyed; the pending pair lines go on the frame's
    // pending layer, sized to the main canvas.
    how.grayout = !pairView;
    visual_.drawPending(how);
    if (pairView)
        if (ViewFrame* frame = visual_.currentFrame())
            frame->pending()->setLayer(
                qv::pendingPairLines(model, visual_.area()),
                QSizeF(frame->mainCanvas()->canvasWidth(), frame->mainCanvas()->canvasHeight()));
}

void CustomPatternClicks::forgetPattern(bool dropPending)
{
    qv::VisualModel& model = visual_.model();
    // Without a pattern under construction there is nothing to forget, and the view is left alone.
    if (model.patternbuild.empty())
        return;
    model.patternbuild.clear();
    // The pending configurations are the pattern's own while it is clicked; another array's
    // generation replaces them itself.
    if (dropPending && !model.databuild.empty()) {
        // The pending configurations and their coordinates are cleared together with the drawing,
        // so no later redraw brings them back.
        model.databuild.clear();
        model.tempcoord.clear();
        visual_.clearPending();
        visual_.drawpoints(model.curshow);
    }
    visual_.deactivatedatapoint();
}
