// The picture of the Surface Layout tab.
#include "spread/layoutdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "common/numbertext.h"
#include "spread/stations.h"

namespace qv {

namespace {

constexpr double boxsize = 18.0;    // half-size of the main unit and ES boxes
constexpr double boxEdgeGap = 2.0;  // a box pushed inside the canvas keeps this from the edge
constexpr double electrodeRadius = 3.0;
constexpr double boreholeRadius = 15.0;
constexpr double cableWidth = 4.0;
constexpr double boxLineWidth = 2.0;
constexpr double boxLineGap = 3.0;  // box lines end this far above and below the electrode

// Division rounding towards minus infinity, unlike C++ truncation: floorDiv(-1, 64) is -1 where -1
// / 64 is 0, and floorDiv(64, 64) is 1.
int floorDiv(int a, int b)
{
    const int quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// A remainder from 0 to 63 for either sign: mod64(-1) is 63, mod64(97) is 33.
int mod64(int a)
{
    return ((a % 64) + 64) % 64;
}

// Falls back to slot 0 when every slot is an overlap slot or the cable has none.
int firstNonOverlapSlot(const cableclass& cable)
{
    for (int k = 0; k < cable.slotCount(); ++k)
        if (!cable.isOverlapSlot(k))
            return k;
    return 0;
}

// The mirror of firstNonOverlapSlot, falling back to the last slot, or to 0 for a cable without
// slots.
int lastNonOverlapSlot(const cableclass& cable)
{
    for (int k = cable.slotCount() - 1; k >= 0; --k)
        if (!cable.isOverlapSlot(k))
            return k;
    return std::max(cable.slotCount() - 1, 0);
}

CanvasItem line(CanvasPoint from, CanvasPoint to, const std::string& colour, double width)
{
    CanvasItem item;
    item.shape = ItemShape::Line;
    item.points = {from, to};
    item.outline = colour;
    item.width = width;
    return item;
}

// The oval is given by its bounding box, centre plus and minus the radius; outline, fill and width
// are left to the caller.
CanvasItem circle(CanvasPoint centre, double radius)
{
    CanvasItem item;
    item.shape = ItemShape::Oval;
    item.points = {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
    return item;
}

CanvasItem picture(CanvasPoint centre, const std::string& name, double width, double height)
{
    CanvasItem item;
    item.shape = ItemShape::Picture;
    item.points = {centre};
    item.text = name;
    item.pictureWidth = width;
    item.pictureHeight = height;
    return item;
}

CanvasItem text(CanvasPoint centre, const std::string& value)
{
    CanvasItem item;
    item.shape = ItemShape::Text;
    item.points = {centre};
    item.text = value;
    item.outline = "black";
    return item;
}

// One redraw: the model as read once, the selected station and the canvas mapping of the cables.
class LayoutDrawer {
public:
    LayoutDrawer(const Spread& spread, int width, int height, const LayoutPictureSizes& sizes)
        : spread_(spread), sizes_(sizes), station_(selectedStation(spread))
    {
        mapping_.width = width;
        mapping_.height = height;
        wiring_ = computeQVEScable(spread);

        largestX_ = 0.0;
        bool anySlot = false;
        for (const auto& cable : spread.cabletabs) {
            for (int k = 0; k < cable->slotCount(); ++k) {
                largestX_ = anySlot ? std::max(largestX_, cable->xyz(k).x) : cable->xyz(k).x;
                anySlot = true;
            }
        }
        // The x range covers every surface slot and the station's shift: largest x 70 with shift
        // -10 gives minx -10 and maxx 70, with shift 10 minx 0 and maxx 80. Without any surface
        // slot the largest x stays 0.
        shift_ = station_ ? station_->shift[0] : 0;
        mapping_.maxx = std::max(largestX_, largestX_ + shift_);
        mapping_.minx = std::min(0, shift_);
    }

    void drawaxis(DisplayList& axis) const;
    void drawcables(DisplayList& canvas) const;
    void drawelectrodes(DisplayList& canvas) const;
    void drawQVES(DisplayList& canvas) const;

private:
    // Positions and sections are built separately; drawQVES pairs them by index.
    struct BoxSearch {
        std::vector<int> positions;  // per box found: it stands between cables P and P + 1
        std::vector<std::vector<int>> sections;  // surface cable numbers per section
    };

    std::string colourOf(const cableclass* cable) const
    {
        // Colour by place in line order and by that cable's wiring code; a cable outside the
        // wiring list takes the colour of position 0 with wiring 1, red.
        const int position = spread_.lineNumber(cable) - 1;
        if (position < 0 || position >= static_cast<int>(wiring_.size()))
            return cablecolour(0, 1);
        return cablecolour(position, wiring_[static_cast<std::size_t>(position)]);
    }
    // A slot where it is drawn: moved by the station's shift.
    CanvasPoint slotPoint(const cableclass& cable, int k) const
    {
        const Coordinates& xyz = cable.xyz(k);
        return xytolayout(xyz.x + shift_, xyz.y, mapping_);
    }
    // The slots a cable's line runs through: not the overlap slot, only addressed slots.
    static std::vector<int> linePoints(const cableclass& cable)
    {
        std::vector<int> points;
        for (int k = 0; k < cable.slotCount(); ++k)
            if (!cable.isOverlapSlot(k) && cable.switchaddress(k) != 0)
                points.push_back(k);
        return points;
    }
    BoxSearch findboxes() const;
    CanvasPoint boxcentre(int position) const;
    void drawjoints(DisplayList& canvas,
                    const std::vector<int>& section,
                    int position,
                    bool jointAtBox) const;

    const Spread& spread_;
    LayoutPictureSizes sizes_;
    const Station* station_;
    LayoutMapping mapping_;
    std::vector<int> wiring_;
    // The largest x of all surface slots before the shift; boxcentre builds its own range from it.
    double largestX_ = 0.0;
    int shift_ = 0;
};

// An empty tick list, as for an x range under 1, draws nothing, not even the base line.
void LayoutDrawer::drawaxis(DisplayList& axis) const
{
    const std::vector<double> ticks = axisticks(mapping_.minx, mapping_.maxx);
    if (ticks.empty())
        return;
    axis.push_back(line({0.0, 1.0}, {static_cast<double>(mapping_.width), 1.0}, "black", 1.0));
    // A digit is about 8 pixels wide: the end labels move inwards by half a digit per digit beyond
    // the first, so that they stay on the canvas.
    constexpr double halfDigit = 4.0;
    // A label's centre moves inwards only on the first and last tick: "100" on the first tick
    // moves 8 pixels right, "-5" on the last moves 4 pixels left.
    const auto labelOf = [&](std::size_t i) {
        const std::string value = formatWholeNumber(ticks[i]);
        const double inwards = halfDigit * static_cast<double>(value.size() - 1);
        double labelX = xytolayout(ticks[i], 0.0, mapping_).x;
        if (i == 0)
            labelX += inwards;
        else if (i + 1 == ticks.size())
            labelX -= inwards;
        return std::pair{labelX, value};
    };
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double x = xytolayout(ticks[i], 0.0, mapping_).x;
        axis.push_back(line({x, 1.0}, {x, 8.0}, "black", 1.0));
        const auto [labelX, value] = labelOf(i);
        // The end tick often stands just after the last whole step; where their labels would run
        // into each other ("7071") the step's label gives way and its tick stays.
        if (i >= 1 && i + 2 == ticks.size()) {
            const auto [endX, endValue] = labelOf(i + 1);
            const double gap = (endX - halfDigit * static_cast<double>(endValue.size()))
                               - (labelX + halfDigit * static_cast<double>(value.size()));
            if (gap < 2.0)
                continue;
        }
        axis.push_back(text({labelX, 14.0}, value));
    }
}

void LayoutDrawer::drawcables(DisplayList& canvas) const
{
    int symbol = 0;
    // Borehole symbols are numbered only among drawn boreholes, in line order, so a borehole cable
    // without slots takes no number; the ring and both crossing lines carry the number, so any of
    // them opens that borehole's menu.
    for (const cableclass* cable : spread_.borecabletabs) {
        if (!cable->borehole || cable->slotCount() == 0)
            continue;
        const std::string colour = colourOf(cable);
        const CanvasPoint c = slotPoint(*cable, 0);
        CanvasItem ring = circle(c, boreholeRadius);
        ring.outline = colour;
        ring.fill = "black";
        ring.width = cableWidth;
        CanvasItem down = line({c.x - boreholeRadius, c.y - boreholeRadius},
                               {c.x + boreholeRadius, c.y + boreholeRadius}, colour, cableWidth);
        CanvasItem up = line({c.x - boreholeRadius, c.y + boreholeRadius},
                             {c.x + boreholeRadius, c.y - boreholeRadius}, colour, cableWidth);
        for (CanvasItem* item : {&ring, &down, &up}) {
            item->onClick = holedropmenuClick;
            item->onClickNumber = symbol;
            canvas.push_back(*item);
        }
        ++symbol;
    }

    // Surface cables are the first surfaceCableCount entries of cabletabs, numbered from 1 as in
    // their tags.
    const int count = spread_.surfaceCableCount();
    for (int i = 0; i < count; ++i) {
        const cableclass& cable = *spread_.cabletabs[static_cast<std::size_t>(i)];
        const int number = i + 1;
        std::vector<CanvasPoint> points;
        for (int k : linePoints(cable))
            points.push_back(slotPoint(cable, k));
        // An overlapping cable bridges to its neighbour: it runs on to the next cable's first line
        // point, or, as the last cable, starts from the previous cable's last one.
        if (cable.overlapbool() && !points.empty()) {
            if (number < count) {
                const cableclass& next = *spread_.cabletabs[static_cast<std::size_t>(i + 1)];
                const std::vector<int> nextPoints = linePoints(next);
                if (!nextPoints.empty())
                    points.push_back(slotPoint(next, nextPoints.front()));
            } else if (i > 0) {
                const cableclass& before = *spread_.cabletabs[static_cast<std::size_t>(i - 1)];
                const std::vector<int> beforePoints = linePoints(before);
                if (!beforePoints.empty())
                    points.insert(points.begin(), slotPoint(before, beforePoints.back()));
            }
        }
        const std::string colour =
            excludedFromSelectedStation(spread_, number) ? "grey" : colourOf(&cable);
        // Each segment's first tag is the cable number that layoutclick reads back; a cable with
        // fewer than two points draws no segment.
        for (std::size_t p = 1; p < points.size(); ++p) {
            CanvasItem segment = line(points[p - 1], points[p], colour, cableWidth);
            segment.tags = {std::to_string(number), "num" + std::to_string(p)};
            segment.onClick = cabledropmenuClick;
            canvas.push_back(std::move(segment));
        }
    }
}

void LayoutDrawer::drawelectrodes(DisplayList& canvas) const
{
    const int count = spread_.surfaceCableCount();
    for (int i = 0; i < count; ++i) {
        const cableclass& cable = *spread_.cabletabs[static_cast<std::size_t>(i)];
        const int number = i + 1;
        // Cables excluded from the selected station show no electrodes at all, while their line
        // stays, in grey.
        if (excludedFromSelectedStation(spread_, number))
            continue;
        const std::string colour = colourOf(&cable);
        for (int k = 0; k < cable.slotCount(); ++k) {
            // Each active slot gets a circle, the overlap slot included when it is active.
            if (!cable.electrodebool(k))
                continue;
            CanvasItem electrode = circle(slotPoint(cable, k), electrodeRadius);
            electrode.outline = colour;
            electrode.fill = "grey";
            electrode.tags = {std::to_string(number), "el" + std::to_string(k)};
            electrode.onClick = cabledropmenuClick;
            canvas.push_back(std::move(electrode));
        }
    }
}

// Walks the line cables slot by slot, sorting surface cables into sections and finding where each
// box stands. A slot's section is floorDiv(address, 64), one more when the slot is on an ES:
// address 70 on an ES gives section 2.
LayoutDrawer::BoxSearch LayoutDrawer::findboxes() const
{
    BoxSearch search;
    search.sections.emplace_back();
    std::set<int> boxedSections;

    std::vector<const cableclass*> order(spread_.borecabletabs.begin(),
                                         spread_.borecabletabs.end());
    // The walk runs in line order when the last surface cable starts at address 64 or above,
    // otherwise from the last line cable backwards.
    const bool forwards = !spread_.cabletabs.empty() && spread_.cabletabs.back()->slotCount() > 0
                          && spread_.cabletabs.back()->switchaddress(0) >= 64;
    if (!forwards)
        std::reverse(order.begin(), order.end());

    const auto inAnySection = [&search](int number) {
        for (const std::vector<int>& section : search.sections)
            if (std::find(section.begin(), section.end(), number) != section.end())
                return true;
        return false;
    };

    for (const cableclass* cable : order) {
        const int surface = spread_.surfaceNumber(cable);
        const BoreholeEntry* hole = surface == 0 ? spread_.boreholeEntry(cable) : nullptr;
        const int slots = cable->slotCount();
        for (int k = 0; k < slots; ++k) {
            const int address = cable->switchaddress(k);
            const int section = floorDiv(address, 64) + (cable->electrodeones(k) ? 1 : 0);

            // Only the inner slots of surface cables sort cables: a section number equal to the
            // count of sections opens a new section; an existing non-empty section lacking the
            // cable takes it, and that slot then skips the box test; otherwise a cable not yet
            // placed joins the newest section.
            if (surface > 0 && k > 0 && k < slots - 1) {
                const int collected = static_cast<int>(search.sections.size());
                if (section == collected) {
                    search.sections.push_back({surface});
                } else if (section >= 0 && section < collected) {
                    std::vector<int>& members = search.sections[static_cast<std::size_t>(section)];
                    if (!members.empty()
                        && std::find(members.begin(), members.end(), surface) == members.end()) {
                        members.push_back(surface);
                        continue;
                    }
                    if (!inAnySection(surface))
                        search.sections.back().push_back(surface);
                } else if (!inAnySection(surface)) {
                    search.sections.back().push_back(surface);
                }
            }

            // Each section gets at most one box, from the first slot in walking order that points
            // to one.
            if (boxedSections.count(section))
                continue;
            std::optional<int> position;
            // An address at the start of a side, 1 modulo 64, puts the box right of the cable:
            // address 1 on cable 2 gives position 2, between cables 2 and 3. The cable's last slot
            // counts only on a backwards cable, and a borehole only when it is not added after its
            // cable.
            if (mod64(address) == 1 && (k != slots - 1 || (cable->backwards() && k != 0))) {
                if (surface > 0)
                    position = surface;
                else if (hole && !hole->after)
                    position = hole->cablenumber;
            } else if (mod64(address) == 33) {
                if (surface > 0)
                    position = surface - 1;
                else if (hole)
                    position = hole->cablenumber - 1;
            }
            if (position) {
                search.positions.push_back(*position);
                boxedSections.insert(section);
            }
        }
    }
    return search;
}

// A position of 0 or below, or of count or above, is an end box at the corner of the first or last
// cable: the smallest x and y among the first cable's slots, or the largest of the last one's.
// Between cables the box stands midway between the left cable's end and the right cable's start,
// the ends swapped when the left cable runs backwards.
CanvasPoint LayoutDrawer::boxcentre(int position) const
{
    const int count = spread_.surfaceCableCount();
    double x = 0.0;
    double y = 0.0;
    if (position <= 0 || position >= count) {
        const bool leftEnd = position <= 0;
        const cableclass& cable = leftEnd ? *spread_.cabletabs.front() : *spread_.cabletabs.back();
        for (int k = 0; k < cable.slotCount(); ++k) {
            const Coordinates& xyz = cable.xyz(k);
            x = k == 0 ? xyz.x : (leftEnd ? std::min(x, xyz.x) : std::max(x, xyz.x));
            y = k == 0 ? xyz.y : (leftEnd ? std::min(y, xyz.y) : std::max(y, xyz.y));
        }
    } else {
        const cableclass& left = spread_.surfaceCable(position);
        const cableclass& right = spread_.surfaceCable(position + 1);
        const Coordinates& a =
            left.xyz(left.backwards() ? firstNonOverlapSlot(left) : lastNonOverlapSlot(left));
        const Coordinates& b =
            right.xyz(left.backwards() ? lastNonOverlapSlot(right) : firstNonOverlapSlot(right));
        x = (a.x + b.x) / 2.0;
        y = (a.y + b.y) / 2.0;
    }
    // Only a positive shift moves the box; its mapping then runs to largestX_ plus the size of the
    // shift.
    if (shift_ > 0)
        x += shift_;
    LayoutMapping boxMapping;
    boxMapping.width = mapping_.width;
    boxMapping.height = mapping_.height;
    boxMapping.maxx = largestX_ + std::abs(shift_);
    CanvasPoint centre = xytolayout(x, y, boxMapping);
    // A box whose half-size of 18 would cross a side edge is pulled in until its centre is 20
    // pixels from that edge.
    if (centre.x - boxsize < 0.0)
        centre.x = boxsize + boxEdgeGap;
    else if (centre.x + boxsize > mapping_.width)
        centre.x = mapping_.width - boxsize - boxEdgeGap;
    return centre;
}

void LayoutDrawer::drawjoints(DisplayList& canvas,
                              const std::vector<int>& section,
                              int position,
                              bool jointAtBox) const
{
    // A joint stands between cables t - 1 and t of one section when the first's last slot and the
    // second's first are within 1 in x plus y: (50, 0) and (50.5, 0.4) are 0.9 apart. The pair at
    // the box, t = position + 1, gets one only with jointAtBox.
    for (int t : section) {
        if (std::find(section.begin(), section.end(), t - 1) == section.end())
            continue;
        if (t == position + 1 && !jointAtBox)
            continue;
        const cableclass& left = spread_.surfaceCable(t - 1);
        const cableclass& right = spread_.surfaceCable(t);
        const Coordinates& a = left.xyz(lastNonOverlapSlot(left));
        const Coordinates& b = right.xyz(firstNonOverlapSlot(right));
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) > 1.0)
            continue;
        // Joints right of the box use the plain pictures, the others the backwards ones; a pair at
        // different heights takes the rotated form.
        const bool rightOfBox = t - 1 > position;
        const char* name = a.y == b.y ? (rightOfBox ? CJimage : CJimagebackwards)
                                      : (rightOfBox ? CJimagerotated : CJimagerotatedbackwards);
        const CanvasPoint mid = xytolayout((a.x + b.x) / 2.0 + shift_, (a.y + b.y) / 2.0, mapping_);
        canvas.push_back(picture(mid, name, sizes_.jointWidth, sizes_.jointHeight));
    }
}

void LayoutDrawer::drawQVES(DisplayList& canvas) const
{
    // Without any box position (and without any cable) the main unit stands in the middle.
    const BoxSearch search = spread_.cabletabs.empty() ? BoxSearch{} : findboxes();
    if (search.positions.empty()) {
        CanvasItem box = picture({mapping_.width / 2.0, mapping_.height / 2.0}, QVimage,
                                 sizes_.qvWidth, sizes_.qvHeight);
        box.tags = {"QV"};
        box.onClick = QVdropdownClick;
        canvas.push_back(std::move(box));
        return;
    }

    // Lines from a box to its section's ends are drawn only without a station shift; joints are
    // drawn in either case.
    const bool drawLines = shift_ == 0;
    const int count = spread_.surfaceCableCount();
    for (std::size_t i = 0; i < search.positions.size(); ++i) {
        const int position = search.positions[i];
        const CanvasPoint centre = boxcentre(position);
        // An ES box stands where the surface cable at that position has an ES slot; end positions
        // and other cables give the main unit, and only its box opens a menu.
        const bool mainUnit =
            position < 1 || position > count || !spread_.surfaceCable(position).hasEsSlot();
        const std::string tag = mainUnit ? "QV" : "ES";
        const std::string colour = mainUnit ? "orange" : "cyan";
        const double width = mainUnit ? sizes_.qvWidth : sizes_.esWidth;
        const double height = mainUnit ? sizes_.qvHeight : sizes_.esHeight;

        CanvasItem box = picture(centre, mainUnit ? QVimage : ESimage, width, height);
        box.tags = {tag};
        if (mainUnit)
            box.onClick = QVdropdownClick;
        canvas.push_back(std::move(box));

        // A box without a non-empty section at the same index draws neither lines nor joints.
        if (i >= search.sections.size() || search.sections[i].empty())
            continue;
        const std::vector<int>& section = search.sections[i];
        const auto [lowest, highest] = std::minmax_element(section.begin(), section.end());
        const cableclass& lowCable = spread_.surfaceCable(*lowest);
        const cableclass& highCable = spread_.surfaceCable(*highest);
        const CanvasPoint leftEnd = slotPoint(lowCable, firstNonOverlapSlot(lowCable));
        const CanvasPoint rightEnd = slotPoint(highCable, lastNonOverlapSlot(highCable));
        const double left = centre.x - width / 2.0;
        const double right = centre.x + width / 2.0;
        const double top = centre.y - height / 2.0;
        const double bottom = centre.y + height / 2.0;

        if (drawLines) {
            std::vector<CanvasItem> lines;
            // On each side where the section's end electrode lies beyond the box's edge, two lines
            // run from the box's top and bottom corners to 3 pixels above and below that
            // electrode.
            if (rightEnd.x > right) {
                lines.push_back(line({right, top}, {rightEnd.x, rightEnd.y - boxLineGap}, colour,
                                     boxLineWidth));
                lines.push_back(line({right, bottom}, {rightEnd.x, rightEnd.y + boxLineGap}, colour,
                                     boxLineWidth));
            }
            if (leftEnd.x < left) {
                lines.push_back(
                    line({left, top}, {leftEnd.x, leftEnd.y - boxLineGap}, colour, boxLineWidth));
                lines.push_back(line({left, bottom}, {leftEnd.x, leftEnd.y + boxLineGap}, colour,
                                     boxLineWidth));
            }
            for (CanvasItem& item : lines) {
                item.tags = {tag};
                if (mainUnit)
                    item.onClick = QVdropdownClick;
                canvas.push_back(std::move(item));
            }
        }
        // When the section's right end does not lie right of the box, the joint at the box is
        // drawn too.
        drawjoints(canvas, section, position, !(rightEnd.x > right));
    }
}

}  // namespace

// One code per line cable, from its active slots: 0 when they lie on both the main unit and an ES,
// 2 when only on an ES, 1 otherwise, also when no slot is active.
std::vector<int> computeQVEScable(const Spread& spread)
{
    std::vector<int> codes;
    for (const cableclass* cable : spread.borecabletabs) {
        bool mainUnit = false;
        bool es = false;
        for (int k = 0; k < cable->slotCount(); ++k) {
            if (!cable->electrodebool(k))
                continue;
            (cable->electrodeones(k) ? es : mainUnit) = true;
        }
        codes.push_back(mainUnit && es ? 0 : (es ? 2 : 1));
    }
    return codes;
}

std::string cablecolour(int lineposition, int wiring)
{
    // The wiring code times 2 for an even line position or 3 for an odd one: wiring 1 alternates
    // red and yellow, wiring 2 blue and green, and wiring 0 always gives 0, which falls to purple.
    switch (wiring * (lineposition % 2 + 2)) {
        case 2:
            return "red";
        case 3:
            return "yellow";
        case 4:
            return "blue";
        case 6:
            return "green";
        default:
            return "purple";
    }
}

// x scales minx to maxx onto the width, keeping 5 pixels at each side when edgeadd is set; y is
// centred with positive values upwards, scaled so that plus or minus absmaxy lands 5 pixels from
// the top or bottom. An empty range puts x at 5 and y at mid-height.
CanvasPoint xytolayout(double x, double y, const LayoutMapping& mapping)
{
    CanvasPoint point;
    if (mapping.maxx == mapping.minx)
        point.x = 5.0;
    else if (mapping.edgeadd)
        point.x = (x - mapping.minx) * (mapping.width - 10) / (mapping.maxx - mapping.minx) + 5.0;
    else
        point.x = (x - mapping.minx) * mapping.width / (mapping.maxx - mapping.minx);
    if (mapping.absmaxy == 0.0)
        point.y = mapping.height / 2.0;
    else
        point.y = mapping.height / 2.0 - y * (mapping.height - 10) / (2.0 * mapping.absmaxy);
    return point;
}

std::vector<double> axisticks(double minx, double maxx)
{
    // Whole values held as doubles: a coordinate may lie far beyond the range of an int.
    std::vector<double> ticks;
    const double range = maxx - minx;
    // Written as !(range >= 1.0) so that a NaN range also yields no ticks.
    if (!(range >= 1.0) || !std::isfinite(minx) || !std::isfinite(maxx))
        return ticks;
    // Example: minx 0 and maxx 73 give step 7 and ticks 0, 7, ..., 70, then the end 73 is
    // appended; a range under 10 steps by 1.
    const double step = range >= 10.0 ? std::floor(std::floor(range) / 10.0) : 1.0;
    const double first = std::floor(minx);
    const double last = std::floor(maxx);
    // Far out a step may be below the spacing of doubles; the ticks then stop rather than stand
    // still.
    for (double value = first; value < last && value + step > value; value += step)
        ticks.push_back(value);
    if (ticks.empty() || ticks.back() != last)
        ticks.push_back(last);
    return ticks;
}

LayoutPicture drawlayout(const Spread& spread,
                         int width,
                         int height,
                         const LayoutPictureSizes& sizes)
{
    LayoutPicture picture;
    const LayoutDrawer drawer(spread, width, height, sizes);
    // Without cables only the centred main unit is drawn: no axis and no wiring codes.
    if (spread.cabletabs.empty()) {
        drawer.drawQVES(picture.canvas);
        return picture;
    }
    picture.QVEScable = computeQVEScable(spread);
    drawer.drawaxis(picture.xaxis);
    // Borehole symbols come first, then surface lines, so lines lie above the symbols and boxes
    // above both.
    drawer.drawcables(picture.canvas);
    drawer.drawQVES(picture.canvas);
    // The electrodes lie on top of the box pictures and lines.
    drawer.drawelectrodes(picture.canvas);
    return picture;
}

LayoutClick layoutclick(const DisplayList& canvas, CanvasPoint point)
{
    // The topmost item chooses the menu; for a cable menu the nearest item, which may be another
    // one, gives the cable number through its first tag, and a tag that is no number from 1 up
    // opens nothing.
    const std::optional<std::size_t> hit = topmostItemAt(canvas, point);
    if (!hit)
        return {};
    const CanvasItem& item = canvas[*hit];
    if (item.onClick == QVdropdownClick)
        return {LayoutClick::Menu::QVdropdown, 0};
    if (item.onClick == holedropmenuClick)
        return {LayoutClick::Menu::holedropmenu, item.onClickNumber};
    if (item.onClick != cabledropmenuClick)
        return {};
    const std::optional<std::size_t> nearest = closestItem(canvas, point);
    if (!nearest || canvas[*nearest].tags.empty())
        return {};
    long long cable = 0;
    if (!parseInteger(canvas[*nearest].tags.front(), cable) || cable < 1)
        return {};
    return {LayoutClick::Menu::cabledropmenu, static_cast<int>(cable)};
}

std::string overlapButtonText(const Spread& spread)
{
    // The button offers the opposite of what testoverlap reports: "Disable Overlap" while it is
    // true.
    return spread.testoverlap() ? "Disable Overlap" : "Enable Overlap";
}

}  // namespace qv
