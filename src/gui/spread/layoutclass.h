#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

#include "spread/cablemenus.h"
#include "spread/layoutdrawing.h"

namespace qv {
class GUIdata;
}

class LayoutCanvas;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;

// The Surface Layout tab: the picture of the spread with its axes, the pop-up menus that add and
// delete cables, the spread-wide options, the overlap switch, the stations and "Save Spread".
//
// Every redraw goes out as `redrawNeeded`; the main window answers it with `update`, so that the
// cable tabs follow whatever the redraw's rules changed in the model.
class Layoutclass : public QObject {
    Q_OBJECT
public:
    // Shows a pop-up menu at a screen point and returns the chosen entry (none when closed).
    using MenuPresenter = std::function<QAction*(QMenu& menu, const QPoint& globalPoint)>;

    // Builds the tab's widgets inside `frame`.
    Layoutclass(qv::GUIdata& app, QFrame* frame);

    // Redraws everything from the model; a fresh open skips the rules a redraw applies to it.
    void update(bool freshopen);
    // Follows the main window's size.
    void resizelayout();
    // Brings the controls in line with the model.
    void showModel();

    // The menus of the picture, shown at `globalPoint` moved 5 pixels down.
    void QVdropdown(const QPoint& globalPoint);
    void cabledropmenu(int cable, const QPoint& globalPoint);
    void holedropmenu(int symbol, const QPoint& globalPoint);
    // The overlap button.
    void cableoverlap();

    // The station controls.
    void createnewstation();
    void alterstation();
    void deletecurrent();
    void stationselect(int row);
    void swapstationorder(int row);
    // The station entries show the selected station's name and X shift (after a click on the
    // list, and after a Spread file brought its stations).
    void showSelectedStation();

    // The way menus are shown; tests choose entries through it.
    void setMenuPresenter(MenuPresenter presenter) { presenter_ = std::move(presenter); }

    const qv::LayoutPicture& picture() const { return picture_; }
    LayoutCanvas* canvas() const { return canvas_; }
    int layoutwidth() const { return layoutwidth_; }
    int layoutheight() const { return layoutheight_; }
    // The "Make Layout 3D" button exists but is never shown; the spread reset enables it.
    void enable3dButton();

Q_SIGNALS:
    // The layout is to be redrawn (`update`), with the cable tabs following.
    void redrawNeeded(bool freshopen);
    // A spread-wide value changed without any redraw.
    void modelEdited();
    void saveSpreadRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void widgets();
    void setCanvasSizes();
    // Draws the model as it is, running none of the rules a redraw applies to it.
    void drawPicture();
    void canvasClicked(const QPointF& scenePoint, const QPoint& globalPoint);
    void showMenu(const qv::MenuEntries& entries, const QPoint& globalPoint);
    int nearestStationRow(int y) const;

    qv::GUIdata& app_;
    QFrame* frame_;
    int layoutwidth_ = 0;
    int layoutheight_ = 0;
    qv::LayoutPictureSizes sizes_;
    qv::LayoutPicture picture_;
    MenuPresenter presenter_;

    QWidget* drawingArea_ = nullptr;
    LayoutCanvas* blank_ = nullptr;
    LayoutCanvas* xaxis_ = nullptr;
    LayoutCanvas* yaxis_ = nullptr;
    LayoutCanvas* canvas_ = nullptr;
    QCheckBox* remoteC2_ = nullptr;
    QCheckBox* remoteP2_ = nullptr;
    QCheckBox* pole2half_ = nullptr;
    QLabel* sliderCaption_ = nullptr;
    QSlider* electrodesSlider_ = nullptr;
    QLabel* sliderValue_ = nullptr;
    QLineEdit* stationName_ = nullptr;
    QLineEdit* stationShift_ = nullptr;
    QPushButton* addStation_ = nullptr;
    QPushButton* alterStation_ = nullptr;
    QPushButton* deleteStation_ = nullptr;
    QPushButton* overlap_ = nullptr;
    QListWidget* stationList_ = nullptr;
    QPushButton* saveSpread_ = nullptr;
    QPushButton* make3d_ = nullptr;
};
