// Pointer events of the design view: clicks on data points, the rubber band, the selection menu,
// removal of the selected points, the colour bar and the clicks on the electrode strips and the
// remote boxes.

#include "view/visual.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "design/pointremoval.h"
#include "edit/designedit.h"
#include "view/electrodedistancepanel.h"
#include "view/pointlayeritem.h"
#include "view/pointselection.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"

namespace {

// The rubber band is shown and removed as this one named group on the main canvas's scene.
const QString bandGroup = QStringLiteral("selectionrect");

}  // namespace

bool Visual::sameTxModeShown() const
{
    return selection_.offersChannelPoints();
}

// Each call repaints the whole highlight: the point layer, every strip item by its electrode
// number, and both remote boxes; any status text is replaced only when the highlight carries one.
void Visual::applyHighlight(const qv::Highlight& highlight)
{
    ViewFrame* frame = currentFrame();
    if (!frame)
        return;
    frame->points()->applyHighlight(highlight);
    const std::vector<std::string>& fills = highlight.electrodes.fills;
    for (ViewCanvas* strip : frame->strips()) {
        const qv::DisplayList& items = strip->list();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An electrode number outside fills falls back to black; for example with 16 fills an
            // item numbered 20 is painted black, and a negative number wraps to a huge size_t and
            // is black as well.
            const auto electrode = static_cast<std::size_t>(items[i].onClickNumber);
            strip->setItemFill(i, electrode < fills.size() ? fills[electrode] : "black");
        }
    }
    // One loop body serves the C2 box first and then the P2 box; a missing box is skipped.
    for (const bool c2 : {true, false}) {
        ViewCanvas* box = c2 ? electrodelenframe_->c2Box() : electrodelenframe_->p2Box();
        if (!box)
            continue;
        for (std::size_t i = 0; i < box->list().size(); ++i)
            box->setItemFill(i, c2 ? highlight.electrodes.c2 : highlight.electrodes.p2);
    }
    // Any optimisation markers on the main canvas are removed by every highlight.
    frame->mainCanvas()->displayScene()->removeGroup(QStringLiteral("optimizepoints"));
    if (highlight.status)
        setStatus(QString::fromStdString(*highlight.status));
}

void Visual::activatedatapoint(int number, bool nospecialselect)
{
    applyHighlight(selection_.activatedatapoint(model_, number, nospecialselect));
}

void Visual::deactivatedatapoint(bool force, bool deactivateall)
{
    applyHighlight(selection_.deactivatedatapoint(model_, force, deactivateall));
}

void Visual::highestfactorselect()
{
    // When the selection offers no highlight nothing on screen changes.
    if (const std::optional<qv::Highlight> highlight = selection_.highestfactorselect(model_))
        applyHighlight(*highlight);
}

void Visual::clearSelection()
{
    applyHighlight(selection_.clear(model_));
}

void Visual::pointPressed(ViewFrame* frame, QPointF point, QPoint global, Qt::MouseButton button)
{
    // Presses on a frame other than the current one are ignored.
    if (frame != currentFrame())
        return;
    const std::optional<std::size_t> number = frame->points()->pointAt(point);
    // A right press opens the selection menu only over a point and never starts a rubber band.
    if (button == Qt::RightButton) {
        if (number)
            initdeletemenu(global);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (number)
        if (const std::optional<qv::Highlight> highlight =
                selection_.dataclick(model_, static_cast<int>(*number)))
            applyHighlight(*highlight);
    // Every left press starts a zero-sized band at the press position, whether or not a point was
    // hit.
    bandStart_ = bandEnd_ = point;
    bandActive_ = true;
}

void Visual::pointDragged(ViewFrame* frame, QPointF point)
{
    // Drags are ignored while finalizing or in a borehole pair view, but the band stays active, so
    // the release still selects with the release point as its end.
    if (!bandActive_ || frame != currentFrame() || model_.finalizing
        || model_.curshow.kind == qv::ViewKind::BoreholePair)
        return;
    bandEnd_ = point;
    qv::CanvasItem band;
    band.shape = qv::ItemShape::Rectangle;
    band.points = {{bandStart_.x(), bandStart_.y()}, {bandEnd_.x(), bandEnd_.y()}};
    band.outline = "black";
    band.tags = {bandGroup.toStdString()};
    // Height 10 keeps the band above the points, which are drawn at height 0.
    frame->mainCanvas()->displayScene()->showGroup(bandGroup, {band}, 10);
}

void Visual::pointReleased(ViewFrame* frame, QPointF point, QPoint global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !bandActive_ || frame != currentFrame())
        return;
    // The band is ended and removed before selecting, so it disappears even when the selection
    // yields no highlight.
    bandActive_ = false;
    frame->mainCanvas()->displayScene()->removeGroup(bandGroup);
    bandEnd_ = point;
    const std::optional<qv::Highlight> highlight =
        selection_.selectdatainrect(model_, frame->points()->layer(),
                                    {bandStart_.x(), bandStart_.y()}, {bandEnd_.x(), bandEnd_.y()});
    if (!highlight)
        return;
    applyHighlight(*highlight);
    // The menu opens at the release point only when the selection asks for it.
    if (highlight->openMenu)
        initdeletemenu(global);
}

void Visual::initdeletemenu(const QPoint& global)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("selectionmenu"));
    for (const std::string& entry : selection_.selectionMenu()) {
        // An empty entry stands for a separator.
        if (entry.empty())
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(entry));
    }
    const QPoint where = global + QPoint(5, 5);
    // The menu waits for its choice in an event loop of its own.
    const QPointer<Visual> alive(this);
    // A set presenter shows the menu in place of exec and returns the chosen action, null for
    // none.
    QAction* chosen = presenter_ ? presenter_(menu, where) : menu.exec(where);
    if (!alive || !chosen)
        return;
    const QString entry = chosen->text();
    // Entries are told apart by their text; any entry other than removal or cancel is passed on
    // through selectionEntryChosen.
    if (entry == QLatin1String(qv::removeSelectionEntry))
        removeSelection();
    else if (entry == QLatin1String(qv::cancelEntry))
        deactivatedatapoint(true, true);
    else
        Q_EMIT selectionEntryChosen(entry);
}

void Visual::colourBarPressed()
{
    highestfactorselect();
}

void Visual::removeSelection()
{
    // While the optimiser reorders the dataset the view's points stay as they are.
    if (!visualenabled_)
        return;
    // The injection channels are taken before the edit so the deletion works against the
    // assignment as it stood.
    const qv::InjectionChannels channels = master_.injectionChannels();
    qv::recordDesignEdit(
        master_.history, qv::removeSelectionEdit, model_, master_.channelassignment,
        [&] { qv::deletedatapoints(model_, selection_.dataneighbours, &channels); });
    // The neighbours list is emptied after the deletion and the view is reset, since the removed
    // points no longer exist.
    selection_.dataneighbours.clear();
    reset(true);
}

void Visual::stripPressed(ViewFrame* frame, int side, QPointF point, Qt::MouseButton button)
{
    if (frame != currentFrame())
        return;
    // at() throws for a side beyond the frame's strips.
    ViewCanvas* strip = frame->strips().at(static_cast<std::size_t>(side));
    const std::optional<std::size_t> item = strip->listItemAt(point);
    if (!item)
        return;
    const qv::CanvasItem& electrode = strip->list()[*item];
    QStringList tags;
    for (const std::string& tag : electrode.tags)
        tags.append(QString::fromStdString(tag));
    // The click is reported with the current view, the electrode's number, its tags as Qt strings
    // and the button.
    Q_EMIT electrodeClicked(model_.curshow, static_cast<std::size_t>(electrode.onClickNumber), tags,
                            button);
}
