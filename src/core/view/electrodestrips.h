#pragma once

#include <string>

#include "common/displaylist.h"
#include "view/viewcanvases.h"

namespace qv {

class Spread;
class VisualModel;

// What mouse button 1 on an electrode item or a remote box starts (`CanvasItem::onClick`); the
// item's `onClickNumber` is the electrode's index in the view's position list (the C2 and P2 boxes:
// 0).
inline constexpr const char* spearClick = "spearclick";
inline constexpr const char* remoteC2Click = "remotec2click";
inline constexpr const char* remoteP2Click = "remotep2click";
// The second tag of every electrode item.
inline constexpr const char* spearTag = "spear";

// An electrode strip with the axis beside it. Strip item i is the electrode at index i of the view's
// position list: a rectangle with fill "black", tags [position text, "spear"]; in a pair view
// [position text, borehole index, depth of the slot in model metres, "spear"].
struct StripPicture {
    DisplayList strip;
    DisplayList axis;
};

// The surface strip (`drawsinglespears`) and the metre axis under it; neighbouring cables have
// "red" and "yellow" outlines in turn.
StripPicture drawsinglespears(const VisualModel& model, const Spread& spread, const ViewArea& area);

// The strip and axis of the single-borehole view of borehole i (`drawborelogsingle`).
StripPicture drawborelogsingle(const VisualModel& model,
                               const Spread& spread,
                               int borehole,
                               const ViewArea& area);

// The two strips and axes of pair view k (`drawboreboresingle`). The left strip holds the pair's
// position list entries 0 ... leftCount - 1 (the left borehole, deepest first, outline "yellow",
// mirrored), the right strip the others (outline "red").
struct PairStripPicture {
    StripPicture left;   // strip 1 and axis 2
    StripPicture right;  // strip 5 and axis 4
};
PairStripPicture drawboreboresingle(const VisualModel& model,
                                    const Spread& spread,
                                    int pairNumber,
                                    const ViewArea& area);

// The content of the C2 or P2 box (`drawc2p2`): a rectangle from (2, 2) to (24, 15), outline
// "orange", fill "black"; a click adds the remote electrode to a custom pattern.
DisplayList drawc2box();
DisplayList drawp2box();

// The x of a position (model metres) on the surface strip.
double surfaceStripX(const VisualModel& model, double position, const ViewArea& area);

}  // namespace qv
