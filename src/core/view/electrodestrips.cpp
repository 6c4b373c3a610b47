/*
 * Builds the display lists of the electrode strips shown beside the design view: the surface
 * strip, the strip of one borehole and the two strips of a borehole pair. Each strip comes with
 * its axis, and the remote C2 and P2 boxes are built here too. Each electrode is a clickable black
 * rectangle whose click number is its index in the view's position list. Positions are turned into
 * pixels with the same mapping the view's data use, shifted by 10 pixels. The same
 * position-to-pixel lambda is handed to the axis drawing so that the ticks line up with the
 * electrodes.
 */
#include "view/electrodestrips.h"

#include <algorithm>

#include "common/numbertext.h"
#include "spread/spread.h"
#include "view/axes.h"
#include "view/canvasmapping.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// The given tags come first and spearTag is appended last.
CanvasItem electrode(CanvasPoint corner,
                     CanvasPoint oppositeCorner,
                     const std::string& outline,
                     std::vector<std::string> tags,
                     std::size_t index)
{
    CanvasItem item;
    item.shape = ItemShape::Rectangle;
    item.points = {corner, oppositeCorner};
    item.outline = outline;
    item.fill = "black";
    item.tags = std::move(tags);
    item.tags.push_back(spearTag);
    item.onClick = spearClick;
    item.onClickNumber = static_cast<int>(index);
    return item;
}

// Returns the largest non-remote position, or 0 when the list is empty or every entry is remote.
// With 0 as xmax the strip extent is empty, so every electrode lands at x = 10.
double largestPosition(const std::vector<double>& positions)
{
    double largest = 0.0;
    bool any = false;
    for (double p : positions) {
        if (isRemote(p))
            continue;
        largest = any ? std::max(largest, p) : p;
        any = true;
    }
    return largest;
}

// The electrodes each surface cable gives the surface view, in line order.
std::vector<int> usableElectrodesPerCable(const Spread& spread)
{
    std::vector<int> counts;
    for (const auto& cable : spread.cabletabs) {
        int count = 0;
        // A slot counts only when it is not an overlap slot, carries an electrode and has a
        // non-zero switch address.
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->isOverlapSlot(k) && cable->electrodebool(k) && cable->switchaddress(k) != 0)
                ++count;
        counts.push_back(count);
    }
    return counts;
}

double firstCounter(const VisualModel& model, int borehole)
{
    // .at throws std::out_of_range for a borehole that has no counter list. An empty list starts
    // the axis at 1.
    const std::vector<int>& counters = model.borelogcounters.at(static_cast<std::size_t>(borehole));
    return counters.empty() ? 1.0 : counters.front();
}

double boreholeLength(const Spread& spread, int borehole, double spacing)
{
    const cableclass& cable = *spread.boreholetabs.at(static_cast<std::size_t>(borehole)).cable;
    // The length runs from the first to the last active electrode. Example: 11 active electrodes
    // at spacing 2 give 20.
    return (cable.activeelectrodes() - 1) * spacing;
}

CanvasItem remoteBox(const char* click)
{
    CanvasItem item;
    item.shape = ItemShape::Rectangle;
    item.points = {{2.0, 2.0}, {24.0, 15.0}};
    item.outline = "orange";
    item.fill = "black";
    item.onClick = click;
    return item;
}

}  // namespace

double surfaceStripX(const VisualModel& model, double position, const ViewArea& area)
{
    const ViewCanvases canvases = viewCanvases(ViewKind::Surface, area);
    // The mapping runs over the strip width minus 20, from 0 to the largest position, and then
    // adds 10, so the ends sit 10 pixels from each edge. Example: width 520, largest 50, position
    // 25: 25 * 500 / 50 = 250, plus 10 gives 260.
    return coordtocanvas({position, 0.0}, canvases.strip.height, canvases.strip.width - 20.0,
                         largestPosition(model.singlespears), 1.0)
               .x
           + 10.0;
}

StripPicture drawsinglespears(const VisualModel& model, const Spread& spread, const ViewArea& area)
{
    const ViewCanvases canvases = viewCanvases(ViewKind::Surface, area);
    const double h = canvases.strip.height;
    const auto stripX = [&](double p) { return surfaceStripX(model, p, area); };

    StripPicture picture;
    const std::vector<double>& positions = model.singlespears;
    const std::vector<int> perCable = usableElectrodesPerCable(spread);
    std::size_t cable = 0;
    // Without cables the counter starts at -1 and the colour never changes from red.
    int leftOnCable = perCable.empty() ? -1 : perCable[0];
    bool red = true;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Cables with no usable electrodes are skipped. On the last cable the counter stays at 0,
        // so later positions keep the current colour.
        while (leftOnCable == 0 && cable + 1 < perCable.size())
            leftOnCable = perCable[++cable];
        const double x = stripX(positions[i]);
        // A rectangle 10 pixels wide around x, reaching from 2 pixels above the bottom up to a
        // quarter of the height minus 2.
        picture.strip.push_back(electrode({x - 5.0, h - 2.0}, {x + 5.0, h / 4.0 - 2.0},
                                          red ? "red" : "yellow", {formatReal(positions[i])}, i));
        // Past the last electrode of a cable the next cable takes the other colour.
        if (leftOnCable > 0 && --leftOnCable == 0)
            red = !red;
    }

    // The spacing between neighbouring electrodes in model metres, used both for the axis length
    // and for its ticks.
    const double spacing = model.meterscale;
    int electrodes = 0;
    for (const auto& c : spread.cabletabs)
        electrodes += c->slotCount() - (c->overlapbool() ? 1 : 0);
    const double length = (electrodes - 1) * spacing;
    picture.axis = drawsurfaceaxis(singleaxisticks(length, 0.0, spacing, 20, 10, true), spacing,
                                   canvases.axis, stripX);
    return picture;
}

StripPicture drawborelogsingle(const VisualModel& model,
                               const Spread& spread,
                               int borehole,
                               const ViewArea& area)
{
    const ViewCanvases canvases = viewCanvases(ViewKind::Borehole, area);
    const std::size_t i = static_cast<std::size_t>(borehole);
    const Bounds& bounds = model.borelogbounds.at(i);
    // Height minus 20 for the mapping, plus 10 in stripY, leaves 10 pixels at both ends, as on the
    // surface strip.
    const std::array<double, 2> earthhw{canvases.main.height - 20.0, canvases.main.width};
    const auto stripY = [&](double p) { return cd2canlog({p, 0.0}, earthhw, bounds).y + 10.0; };
    const double w = canvases.strip.width;

    StripPicture picture;
    const std::vector<double>& positions = model.borelogsingles.at(i);
    for (std::size_t n = 0; n < positions.size(); ++n) {
        const double y = stripY(positions[n]);
        // A rectangle 10 pixels tall centred on y, from x = 2 to three quarters of the width plus
        // 2.
        picture.strip.push_back(electrode({2.0, y - 5.0}, {w - w / 4.0 + 2.0, y + 5.0}, "red",
                                          {formatReal(positions[n])}, n));
    }
    const double spacing = model.meterscale;
    // The axis labels start at the borehole's first counter and use stripY, so the ticks line up
    // with the electrodes.
    picture.axis = drawboreholeaxis(singleaxisticks(boreholeLength(spread, borehole, spacing),
                                                    firstCounter(model, borehole), spacing, 15, 5,
                                                    false),
                                    spacing, canvases.axis, stripY, false);
    return picture;
}

PairStripPicture drawboreboresingle(const VisualModel& model,
                                    const Spread& spread,
                                    int pairNumber,
                                    const ViewArea& area)
{
    const ViewCanvases canvases = viewCanvases(ViewKind::BoreholePair, area);
    const std::size_t k = static_cast<std::size_t>(pairNumber);
    const std::array<int, 2> holes = pairViewBoreholes(pairNumber);
    // The borehole with the smaller index always goes on the left.
    const int leftHole = std::min(holes[0], holes[1]);
    const int rightHole = std::max(holes[0], holes[1]);
    const Bounds& bounds = model.boreborebounds.at(k);
    const std::vector<double>& positions = model.boreboresingles.at(k);
    const PairViewLayout& layout = model.boreborelayouts.at(k);
    const std::array<double, 2> earthhw{canvases.main.height - 20.0, canvases.main.width};
    const double d = model.speardistance();
    // A depth below the surface in model metres, as the strip shows it.
    const auto stripY = [&](double depth) {
        // The depth is scaled by meterscale / speardistance before it is mapped over the pair's
        // bounds.
        return cd2canborebore({depth / d * model.meterscale, 0.0}, earthhw, bounds).y + 10.0;
    };
    const double w = canvases.strip.width;

    PairStripPicture picture;
    for (std::size_t n = 0; n < positions.size(); ++n) {
        // The position is turned into a depth with horseshoetodepth, using the pair's layout.
        const double depth = horseshoetodepth(positions[n], positions, layout);
        const double y = stripY(depth);
        // The first leftCount entries of the position list belong to the left borehole.
        const bool left = n < layout.leftCount;
        std::vector<std::string> tags{formatReal(positions[n]),
                                      formatInteger(left ? leftHole : rightHole),
                                      formatReal(depth)};
        if (left) {
            // This rectangle spans from a quarter of the width minus 2 to the width minus 2,
            // mirroring the right strip.
            picture.left.strip.push_back(electrode({w / 4.0 - 2.0, y - 5.0}, {w - 2.0, y + 5.0},
                                                   "yellow", std::move(tags), n));
        } else {
            picture.right.strip.push_back(electrode({2.0, y - 5.0}, {w - w / 4.0 + 2.0, y + 5.0},
                                                    "red", std::move(tags), n));
        }
    }
    const double spacing = model.meterscale;
    // Both axes use the same stripY as the electrodes; leftSide chooses the side the axis is drawn
    // on.
    const auto axisOf = [&](int hole, bool leftSide) {
        return drawboreholeaxis(singleaxisticks(boreholeLength(spread, hole, spacing),
                                                firstCounter(model, hole), spacing, 15, 5, false),
                                spacing, canvases.axis, stripY, leftSide);
    };
    picture.left.axis = axisOf(leftHole, true);
    picture.right.axis = axisOf(rightHole, false);
    return picture;
}

DisplayList drawc2box()
{
    // A single remote box whose click starts the C2 action.
    return {remoteBox(remoteC2Click)};
}

DisplayList drawp2box()
{
    return {remoteBox(remoteP2Click)};
}

}  // namespace qv
