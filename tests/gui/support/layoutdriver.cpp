/*
 * Drives the layout view by clicking where canvas items are drawn, and answers its pop-up menus
 * through a presenter hook instead of a real menu. The constructor installs a presenter that
 * records each menu's entries and position and returns the action whose text equals choice_. click
 * sets choice_ before each press, and a null return means no entry is picked. Item lookups scan
 * the picture's canvas list as it stands now, so they see only what the last redraw produced. A
 * missing item gives a warning and the point (-100,-100).
 */
#include "layoutdriver.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include "spread/layoutcanvas.h"
#include "spread/layoutclass.h"
#include "spread/layoutdrawing.h"
#include "windowfixture.h"

namespace {

// An oval is held as two opposite corners, so its centre is their midpoint: (10,20) and (30,40)
// give (20,30). Every other shape uses its first point.
qv::CanvasPoint centreOf(const qv::CanvasItem& item)
{
    if (item.shape == qv::ItemShape::Oval)
        return {(item.points[0].x + item.points[1].x) / 2,
                (item.points[0].y + item.points[1].y) / 2};
    return item.points.front();
}

}  // namespace

LayoutDriver::LayoutDriver(WindowFixture& fixture)
    : fixture_(fixture), layout_(fixture.window->layoutView())
{
    fixture.window->tabs()->setCurrentIndex(MainWindow::layoutTab);
    // The lambda captures this, so the driver has to stay alive for as long as the layout view may
    // present a menu.
    layout_->setMenuPresenter([this](QMenu& menu, const QPoint& globalPoint) -> QAction* {
        lastMenu_.clear();
        lastMenuPoint_ = globalPoint;
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            lastMenu_ << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator() && action->text() == choice_)
                chosen = action;
        }
        // Stays false both when no entry was asked for (an empty choice_ matches no text) and when
        // the asked-for entry was not in the menu.
        choiceFound_ = chosen != nullptr;
        return chosen;
    });
}

const qv::CanvasItem* LayoutDriver::findElectrode(int cable, int slot) const
{
    // An electrode is an oval whose first tag is the cable number and which also carries "el" plus
    // the slot. Cable 2, slot 5 matches tags "2" and "el5". The empty check guards front().
    const std::string number = std::to_string(cable);
    const std::string el = "el" + std::to_string(slot);
    for (const qv::CanvasItem& item : layout_->picture().canvas)
        if (item.shape == qv::ItemShape::Oval && !item.tags.empty() && item.tags.front() == number
            && item.hasTag(el))
            return &item;
    return nullptr;
}

bool LayoutDriver::electrodeDrawn(int cable, int slot) const
{
    return findElectrode(cable, slot) != nullptr;
}

qv::CanvasPoint LayoutDriver::electrode(int cable, int slot) const
{
    if (const qv::CanvasItem* item = findElectrode(cable, slot))
        return centreOf(*item);
    qWarning("no electrode %d of cable %d is drawn", slot, cable);
    // Callers always get a point, so a missing electrode shows up as a warning and not as a null
    // dereference.
    return {-100, -100};
}

qv::CanvasPoint LayoutDriver::mainUnitBox() const
{
    for (const qv::CanvasItem& item : layout_->picture().canvas)
        if (item.shape == qv::ItemShape::Picture && item.text == qv::QVimage)
            return item.points.front();
    qWarning("no main unit box is drawn");
    return {-100, -100};
}

qv::CanvasPoint LayoutDriver::boreholeSymbol(int symbol) const
{
    for (const qv::CanvasItem& item : layout_->picture().canvas)
        if (item.shape == qv::ItemShape::Oval && item.onClick == qv::holedropmenuClick
            && item.onClickNumber == symbol)
            return centreOf(item);
    qWarning("no borehole symbol %d is drawn", symbol);
    return {-100, -100};
}

QPoint LayoutDriver::screenPoint(qv::CanvasPoint point) const
{
    LayoutCanvas* canvas = layout_->canvas();
    // Maps the point from scene to viewport coordinates and then to global screen coordinates, the
    // same space as lastMenuPoint_.
    return canvas->viewport()->mapToGlobal(canvas->mapFromScene(QPointF(point.x, point.y)));
}

bool LayoutDriver::click(qv::CanvasPoint point, const QString& entry)
{
    // Results of an earlier menu are cleared first, so a click that opens nothing returns false
    // and leaves an empty lastMenu.
    choice_ = entry;
    choiceFound_ = false;
    lastMenu_.clear();
    lastMenuPoint_ = {};
    LayoutCanvas* canvas = layout_->canvas();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                      canvas->mapFromScene(QPointF(point.x, point.y)));
    // Every menu that opens ends with "Cancel".
    return !lastMenu_.isEmpty();
}

void LayoutDriver::buildFourCables()
{
    // Each lookup reads the canvas after the click before it has redrawn it, so the order matters:
    // electrodes of cables 1 and 2 are looked up only after the first two clicks.
    click(mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    click(mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
    click(electrode(2, 5), QStringLiteral("Add QV Cable at the End of Cable 2"));
    click(electrode(1, 5), QStringLiteral("Add QV Cable at the Start of Cable 1"));
}

QListWidget* LayoutDriver::stationList() const
{
    return fixture_.window->findChild<QListWidget*>(QStringLiteral("stationList"));
}

void LayoutDriver::pressStationRow(int row)
{
    QListWidget* list = stationList();
    // visualItemRect gives the row's rectangle in viewport coordinates, so the click lands on the
    // centre of that row.
    const QPoint point = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

void LayoutDriver::dragStation(int fromRow, int toRow)
{
    QListWidget* list = stationList();
    QWidget* viewport = list->viewport();
    const QPoint from = list->visualItemRect(list->item(fromRow)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The loop moves row by row up to and including toRow: 1 to 3 passes 2 then 3, and 3 to 1
    // passes 2 then 1. Equal rows send no move at all.
    const int step = toRow > fromRow ? 1 : -1;
    for (int row = fromRow + step; row != toRow + step; row += step) {
        const QPoint to = list->visualItemRect(list->item(row)).center();
        // QTest::mouseMove sends no button state; the drag is a move with button 1 held.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    // The release goes to the target row, ending the drag where the last move left it.
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        list->visualItemRect(list->item(toRow)).center());
}
