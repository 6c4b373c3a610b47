#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/displaylist.h"
#include "generation/configuration.h"
#include "protocol/dataset.h"
#include "view/pointlayer.h"
#include "view/showlist.h"

namespace qv {

class VisualModel;

// An entry of `dataneighbours`: a highlighted data point with its configuration.
struct SelectedPoint {
    Configuration configuration{};
    int number = 0;
    bool operator==(const SelectedPoint&) const = default;
};

// The colours of the electrodes of the current view while a selection is shown: one fill per
// entry of the view's position list (strip item `onClickNumber`), and the fills of the C2 and P2
// boxes. Without a selection everything is "black".
struct ElectrodeColours {
    std::vector<std::string> fills;
    std::string c2 = "black";
    std::string p2 = "black";
    bool operator==(const ElectrodeColours&) const = default;
};

// What a selection step changes on the canvases, in this order: the points of `restore` (all with
// `restoreAll`) get back their factor colour, the points of `highlighted` the highlighted look,
// `selected` (when not -1) the selected look; the electrodes take `electrodes`; the candidate items
// (tag "optimizepoints") are deleted; the status line shows `status` when it is set; the selection
// menu opens at the pointer with `openMenu`.
struct Highlight {
    std::vector<int> restore;
    bool restoreAll = false;
    std::vector<int> highlighted;
    int selected = -1;
    ElectrodeColours electrodes;
    std::optional<std::string> status;
    bool openMenu = false;
};

// Applies the point part of a highlight to the layer of the current view.
void applyHighlight(PointLayer& layer, const Highlight& highlight);

// Status texts of the selection modes.
inline constexpr const char* sameTxText = "showing points with same Tx spears as selected point";
inline constexpr const char* sameFactorText =
    "showing points with same geometric factor as selected point";
inline constexpr const char* shiftsText =
    "showing all shifts of points with the same Tx spears as selected point";

// Entries of the selection menu; an empty text is a separator.
inline constexpr const char* removeSelectionEntry = "Remove selection";
inline constexpr const char* cancelEntry = "Cancel";

// The selection of data points in the current view: clicks cycle through the four modes (two in
// a pair view), the rubber band, the colour-bar click and the removal highlights.
class PointSelection {
public:
    int activedatapoint = -1;  // -1 nothing, -2 a rubber band
    int activecycle = -1;
    std::vector<SelectedPoint> dataneighbours;

    // The mode shown: `activecycle` modulo 4, modulo 2 in a pair view.
    int mode(ViewKind kind) const;

    // `activatedatapoint`: selects point `number` (cycling the mode when it is the selected one).
    Highlight activatedatapoint(const VisualModel& model, int number, bool nospecialselect = false);
    // `dataclick`: a click on data point `number`; nothing after finalising.
    std::optional<Highlight> dataclick(const VisualModel& model, int number);
    // `deactivatedatapoint`: removes the highlights.
    Highlight deactivatedatapoint(const VisualModel& model,
                                  bool force = false,
                                  bool deactivateall = false);
    // `selectdatainrect`: the rubber band released with corners a and b on the current view's
    // canvas; nothing in a pair view, after finalising, for a band of at most 5 x 5 pixels or in a
    // view without data points. The points are those of `layer` whose centre the band holds.
    std::optional<Highlight> selectdatainrect(const VisualModel& model,
                                              const PointLayer& layer,
                                              CanvasPoint a,
                                              CanvasPoint b);
    // `highestfactorselect`: the colour-bar click; nothing in a view without data points.
    std::optional<Highlight> highestfactorselect(const VisualModel& model);
    // A view switch or a rebuild: all highlights gone, nothing selected.
    Highlight clear(const VisualModel& model);

    // The selection menu (`initdeletemenu`): "Remove selection", a separator, the three
    // channel-optimised entries and a separator only while the same-current-electrodes mode is
    // shown, "Cancel".
    bool offersChannelPoints() const;
    std::vector<std::string> selectionMenu() const;
};

// The channel-optimised entries of the selection menu, for 4, 8 and 12 channels.
std::vector<std::string> channelPointEntries();

// The description of data point n of the current view in the status line (selection mode 0).
std::string describePoint(const VisualModel& model, int number);

// The mode lists of data point n of the current view, in the order found.
std::vector<int> sameTxPoints(const VisualModel& model, int number);
std::vector<int> sameFactorPoints(const VisualModel& model, int number);
// Every point that is one of the same-Tx points shifted as a whole along the line, each once.
std::vector<int> shiftedPoints(const VisualModel& model, const std::vector<int>& sameTx);
// Whether b is a shifted as a whole: all four positions differ by the same amount after rounding
// to 5 decimals (a remote electrode stays remote).
bool isShift(const Configuration& a, const Configuration& b);

}  // namespace qv
