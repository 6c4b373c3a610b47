#pragma once

#include <functional>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "common/displaylist.h"

class Layoutclass;
class WindowFixture;
class QListWidget;

// Drives the Surface Layout tab as a user does: clicks on the canvas where an item is drawn and
// picks entries of the pop-up menu that opens.
class LayoutDriver {
public:
    // Selects the Surface Layout tab and takes over how its menus are shown.
    explicit LayoutDriver(WindowFixture& fixture);

    Layoutclass* layout() const { return layout_; }

    // Where items are drawn now.
    bool electrodeDrawn(int cable, int slot) const;
    qv::CanvasPoint electrode(int cable, int slot) const;
    qv::CanvasPoint mainUnitBox() const;
    qv::CanvasPoint boreholeSymbol(int symbol) const;

    // Clicks the canvas at a point; the menu that opens chooses `entry` (empty: closes it).
    // Returns whether a menu opened.
    bool click(qv::CanvasPoint point, const QString& entry = {});
    // The entries of the menu shown last, separators as "-".
    const QStringList& lastMenu() const { return lastMenu_; }
    // Where the menu shown last was placed, on the screen.
    QPoint lastMenuPoint() const { return lastMenuPoint_; }
    // Where a canvas point lies on the screen.
    QPoint screenPoint(qv::CanvasPoint point) const;
    // Whether the menu shown last held `entry`, when a choice was asked for.
    bool choiceFound() const { return choiceFound_; }

    // The four-cable example built through the menus: left of QV, right of QV, at the end of
    // cable 2, at the start of cable 1.
    void buildFourCables();

    // The station list: a press on a row, a drag to another one.
    void pressStationRow(int row);
    void dragStation(int fromRow, int toRow);
    QListWidget* stationList() const;

private:
    const qv::CanvasItem* findElectrode(int cable, int slot) const;

    WindowFixture& fixture_;
    Layoutclass* layout_;
    QStringList lastMenu_;
    QPoint lastMenuPoint_;
    QString choice_;
    bool choiceFound_ = false;
};
