#pragma once

#include <string>
#include <vector>

#include "common/displaylist.h"
#include "spread/spread.h"

namespace qv {

// What mouse button 1 on an item of the layout picture opens (`CanvasItem::onClick`).
inline constexpr const char* QVdropdownClick = "QVdropdown";
inline constexpr const char* cabledropmenuClick = "cabledropmenu";
inline constexpr const char* holedropmenuClick = "holedropmenu";

// The pictures of the layout, by file name.
inline constexpr const char* QVimage = "QV.png";
inline constexpr const char* ESimage = "ES.png";
inline constexpr const char* CJimage = "CJ.png";
inline constexpr const char* CJimagebackwards = "CJ_backwards.png";
inline constexpr const char* CJimagerotated = "CJ_rotated.png";
inline constexpr const char* CJimagerotatedbackwards = "CJ_rotated_backwards.png";

// Pixel sizes of the pictures; the box lines start at the box picture's corners.
struct LayoutPictureSizes {
    double qvWidth = 36.0;
    double qvHeight = 36.0;
    double esWidth = 36.0;
    double esHeight = 36.0;
    double jointWidth = 14.0;
    double jointHeight = 14.0;
};

// The Surface Layout tab's canvases as display lists.
struct LayoutPicture {
    DisplayList canvas;  // the black drawing canvas
    DisplayList xaxis;   // the horizontal axis canvas above it
    // Per cable in line order: 0 wired to the main unit and to an ES, 1 to the main unit only (or
    // without any active slot), 2 to an ES only.
    std::vector<int> QVEScable;
};

// The wiring code of every cable in line order.
std::vector<int> computeQVEScable(const Spread& spread);

// The colour of a cable at line position `lineposition` (from 0) with wiring code `wiring`:
// main-unit cables alternate red and yellow, ES cables blue and green, mixed cables are purple.
std::string cablecolour(int lineposition, int wiring);

// Model coordinates to canvas pixels (`xytolayout`).
struct LayoutMapping {
    int width = 0;
    int height = 0;
    double maxx = 0.0;
    double absmaxy = 0.0;
    double minx = 0.0;
    bool edgeadd = true;
};
CanvasPoint xytolayout(double x, double y, const LayoutMapping& mapping);

// The values of the horizontal axis ticks over [minx, maxx], in electrode spacings: whole values,
// for any finite range.
std::vector<double> axisticks(double minx, double maxx);

// The whole picture of the spread on a canvas of `width` x `height` pixels, for the selected
// station: cables, electrodes, borehole symbols, the main unit and ES boxes with their lines and
// the cable joints, and the horizontal axis. Reads the model only; the rules that a redraw
// applies to the model (`Spread::redrawrules`) run before it.
LayoutPicture drawlayout(const Spread& spread,
                         int width,
                         int height,
                         const LayoutPictureSizes& sizes = {});

// The menu a click on the drawing canvas opens: the topmost item under the pointer decides the
// kind, and for the cable menu the item nearest to the click names the cable by its first tag.
struct LayoutClick {
    enum class Menu { None, QVdropdown, cabledropmenu, holedropmenu };
    Menu menu = Menu::None;
    int number = 0;  // the surface cable (from 1) or the borehole symbol (from 0)
    bool operator==(const LayoutClick&) const = default;
};
LayoutClick layoutclick(const DisplayList& canvas, CanvasPoint point);

// The label of the overlap button.
std::string overlapButtonText(const Spread& spread);

}  // namespace qv
