/*
 * Exercises `drawlayout`, which turns a spread into a display list of lines, ovals, pictures and
 * axis items, along with the mapping, tick, colour and click helpers around it. Tests find items
 * through small filters: a cable's segments and electrodes are the lines and ovals whose first tag
 * is the cable number, and their second tag is "num<k>" for segment k or "el<k>" for slot k.
 * Boxes, joints and boreholes are found by image name or tag. Expected X positions are computed
 * with `mapped`, the same `xytolayout` call the drawing uses, over the spread's X range. Several
 * tests rely on item order in the canvas, which is the drawing order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "spread/layoutdrawing.h"
#include "spread/stations.h"
#include "spreadprobe.h"

using qv::CanvasItem;
using qv::CanvasPoint;
using qv::ItemShape;
using qv::LayoutPicture;
using qv::Spread;
using testing::Each;
using testing::ElementsAre;

namespace {

constexpr int width = 810;  // 800 pixels between the two 5-pixel margins
// With this height the cable line is drawn at y = 150, the vertical middle.
constexpr int height = 300;

// `copy_if` keeps drawing order, which the tests rely on when they take `front()`, `back()` or an
// index.
std::vector<CanvasItem> itemsWhere(const qv::DisplayList& items,
                                   const std::function<bool(const CanvasItem&)>& keep)
{
    std::vector<CanvasItem> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), keep);
    return kept;
}

// Cable segments: lines whose first tag is the cable number, in drawing order, segment k joining
// electrode k-1 to electrode k.
std::vector<CanvasItem> segmentsOf(const LayoutPicture& picture, int cable)
{
    return itemsWhere(picture.canvas, [cable](const CanvasItem& item) {
        return item.shape == ItemShape::Line && !item.tags.empty()
               && item.tags.front() == std::to_string(cable);
    });
}

std::vector<CanvasItem> electrodesOf(const LayoutPicture& picture, int cable)
{
    return itemsWhere(picture.canvas, [cable](const CanvasItem& item) {
        return item.shape == ItemShape::Oval && !item.tags.empty()
               && item.tags.front() == std::to_string(cable);
    });
}

// Pictures are identified by the image file name held in `text`.
std::vector<CanvasItem> pictures(const LayoutPicture& picture, const std::string& name)
{
    return itemsWhere(picture.canvas, [&name](const CanvasItem& item) {
        return item.shape == ItemShape::Picture && item.text == name;
    });
}

// Matches any line carrying the tag anywhere, such as the "QV" or "ES" box lines.
std::vector<CanvasItem> boxLines(const LayoutPicture& picture, const std::string& tag)
{
    return itemsWhere(picture.canvas, [&tag](const CanvasItem& item) {
        return item.shape == ItemShape::Line && item.hasTag(tag);
    });
}

std::set<std::string> coloursOf(const std::vector<CanvasItem>& items)
{
    std::set<std::string> colours;
    for (const CanvasItem& item : items)
        colours.insert(item.outline);
    return colours;
}

// Ovals are stored as two bounding-box corners, so their centre is the midpoint; other items are
// placed by their first point.
CanvasPoint centreOf(const CanvasItem& item)
{
    if (item.shape == ItemShape::Oval)
        return {(item.points[0].x + item.points[1].x) / 2,
                (item.points[0].y + item.points[1].y) / 2};
    return item.points.front();
}

// Canvas x of a spread X between `minx` and `maxx`, for example `mapped(40, 80)` = 5 + 40/80 × 800
// = 405.
double mapped(double x, double maxx, double minx = 0.0)
{
    return qv::xytolayout(x, 0.0, {width, height, maxx, 0.0, minx, true}).x;
}

// Reads the slot number from the "el<k>" tag, so "el14" yields 14.
std::vector<int> drawnSlots(const std::vector<CanvasItem>& electrodes)
{
    std::vector<int> slots;
    for (const CanvasItem& electrode : electrodes)
        slots.push_back(std::stoi(electrode.tags.at(1).substr(2)));
    return slots;
}

// The example spread: 16-slot main-unit cables holding 17-32, 1-16, 33-48 and 49-64.
Spread fourCables()
{
    // Slot k of cable c stands at X (c − 1) × 16 + k, so the line runs from 0 to 63.
    return qvtest::fourCableSpread(16);
}

// Two main-unit cables (1-16 left, 33-48 right) with four ES cables added at the line's start.
Spread esAndMainUnitCables()
{
    // Six 16-slot cables give X 0–95: the four ES cables span 0–63 and the main-unit cables span
    // 64–95.
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    for (int i = 0; i < 4; ++i)
        spread.insertnewcable({.rightofQV = false, .EScable = true});
    return spread;
}

}  // namespace

TEST(LayoutMapping, SpreadsTheRangeOverTheWidthInsideFivePixelMargins)
{
    // The 0–80 range spreads over 800 pixels: 0 maps to 5, 40 to 405 and 80 to 805.
    EXPECT_DOUBLE_EQ(mapped(0, 80), 5.0);
    EXPECT_DOUBLE_EQ(mapped(40, 80), 405.0);
    EXPECT_DOUBLE_EQ(mapped(80, 80), 805.0);
    // With `minx` -10 the range starts at -10, which maps to the left margin.
    EXPECT_DOUBLE_EQ(mapped(-10, 70, -10), 5.0);
    // A zero-width range cannot be divided, and every X is placed at 5.
    EXPECT_DOUBLE_EQ(mapped(7, 0), 5.0);  // no range: everything at the left margin
    EXPECT_DOUBLE_EQ(qv::xytolayout(40, 0, {width, height, 80, 0, 0, false}).x, 405.0);
    // A Y of 3 still lands at 150, the middle of the 300-pixel height.
    EXPECT_DOUBLE_EQ(qv::xytolayout(40, 3, {width, height, 80, 0, 0, true}).y, 150.0);
}

struct AxisCase {
    double minx;
    double maxx;
    std::vector<double> ticks;
};

class AxisTicks : public testing::TestWithParam<AxisCase> {};

// Ticks start at `minx` and step by a whole amount. For 0–63 the step is 6, giving 0 to 60, and
// the end 63 is appended. For 0–80 the step is 8 and 80 is not repeated.
TEST_P(AxisTicks, StandAtWholeStepsPlusTheEnd)
{
    EXPECT_EQ(qv::axisticks(GetParam().minx, GetParam().maxx), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges,
    AxisTicks,
    testing::Values(AxisCase{0, 80, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80}},
                    AxisCase{0, 63, {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 63}},
                    AxisCase{0, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                    AxisCase{0, 3, {0, 1, 2, 3}},
                    AxisCase{-5, 63, {-5, 1, 7, 13, 19, 25, 31, 37, 43, 49, 55, 61, 63}},
                    AxisCase{0, 0.5, {}},
                    AxisCase{0, 0, {}},
                    AxisCase{0, 2147483648.0,
                             {0, 214748364, 429496728, 644245092, 858993456, 1073741820,
                              1288490184, 1503238548, 1717986912, 1932735276, 2147483640,
                              2147483648.0}},
                    AxisCase{-3e9, -3e9 + 2, {-3e9, -3e9 + 1, -3e9 + 2}}));

// Far beyond the range of an int, and where a step is below the spacing of doubles, the ticks
// are whole, ascending and few.
TEST(AxisTicksFarOut, StayWholeAscendingAndFew)
{
    // Ranges near 1e20, up to ±1e308, and at 5e15 where a step of 1 approaches the spacing of
    // doubles; each must give a non-empty, strictly ascending set of at most 25 whole values.
    for (const auto& [minx, maxx] : {std::pair{1e20, 1e20 + 1e5}, std::pair{0.0, 1e300},
                                     std::pair{-1e308, 1e308}, std::pair{5e15, 5e15 + 30}}) {
        const std::vector<double> ticks = qv::axisticks(minx, maxx);
        ASSERT_FALSE(ticks.empty()) << minx;
        EXPECT_LE(ticks.size(), 25u) << minx;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i], std::floor(ticks[i])) << minx;
            if (i > 0) {
                EXPECT_LT(ticks[i - 1], ticks[i]) << minx;
            }
        }
    }
}

TEST(LayoutDrawing, CoordinatesBeyondTheIntRangeLabelTheirTicks)
{
    Spread spread;
    spread.electrodes = 4;
    spread.insertnewcable({.rightofQV = false});
    qv::cableclass& cable = spread.surfaceCable(1);
    for (int k = 0; k < 4; ++k)
        cable.setX(k, k * 1e9);
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    std::vector<std::string> labels;
    for (const CanvasItem& item : picture.xaxis)
        if (item.shape == ItemShape::Text)
            labels.push_back(item.text);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "0");
    // The label is written out in full digits, not in exponent form.
    EXPECT_EQ(labels.back(), "3000000000");
    // Every point must be finite and within 40 pixels of the canvas.
    for (const CanvasItem& item : picture.canvas)
        for (const CanvasPoint& point : item.points)
            EXPECT_TRUE(std::isfinite(point.x) && point.x >= -40 && point.x <= width + 40);
}

TEST(LayoutDrawing, EmptySpreadShowsOnlyTheMainUnitBoxInTheMiddle)
{
    // With no cables there is no X range, so only the clickable main-unit box is drawn, at the
    // canvas centre (405, 150), and no axis.
    const LayoutPicture picture = qv::drawlayout(Spread{}, width, height);
    ASSERT_EQ(picture.canvas.size(), 1u);
    const CanvasItem& box = picture.canvas.front();
    EXPECT_EQ(box.shape, ItemShape::Picture);
    EXPECT_EQ(box.text, "QV.png");
    EXPECT_EQ(box.points.front(), (CanvasPoint{405.0, 150.0}));
    EXPECT_THAT(box.tags, ElementsAre("QV"));
    EXPECT_EQ(box.onClick, qv::QVdropdownClick);
    EXPECT_TRUE(picture.xaxis.empty());
}

TEST(LayoutDrawing, FourMainUnitCablesAlternateRedAndYellow)
{
    const LayoutPicture picture = qv::drawlayout(fourCables(), width, height);
    const std::vector<std::string> expected{"red", "yellow", "red", "yellow"};
    for (int cable = 1; cable <= 4; ++cable) {
        SCOPED_TRACE(cable);
        const std::vector<CanvasItem> segments = segmentsOf(picture, cable);
        // Sixteen electrodes are joined by 15 segments 4 pixels wide, tagged "num1" to "num15".
        ASSERT_EQ(segments.size(), 15u);
        EXPECT_EQ(coloursOf(segments), std::set<std::string>{expected[cable - 1]});
        EXPECT_THAT(segments, Each(testing::Field(&CanvasItem::width, 4.0)));
        EXPECT_EQ(segments.front().tags, (std::vector<std::string>{std::to_string(cable), "num1"}));
        EXPECT_EQ(segments.back().tags.at(1), "num15");
        const std::vector<CanvasItem> electrodes = electrodesOf(picture, cable);
        ASSERT_EQ(electrodes.size(), 16u);
        EXPECT_EQ(coloursOf(electrodes), std::set<std::string>{expected[cable - 1]});
        // Slot 0 of each cable is filled grey.
        EXPECT_EQ(electrodes.front().fill, "grey");
        EXPECT_EQ(electrodes.front().tags.at(1), "el0");
        // The first electrode of cable c lies at X (c − 1) × 16 over the 0–63 range.
        EXPECT_DOUBLE_EQ(centreOf(electrodes.front()).x, mapped((cable - 1) * 16, 63));
    }
    // Without overlap the cables stand one spacing apart: no segment bridges the gap.
    EXPECT_DOUBLE_EQ(segmentsOf(picture, 1).back().points.back().x, mapped(15, 63));
    EXPECT_DOUBLE_EQ(segmentsOf(picture, 2).front().points.front().x, mapped(16, 63));
}

TEST(LayoutDrawing, OneOrangeMainUnitBoxBetweenTheMiddleCablesWithLinesToTheLineEnds)
{
    const LayoutPicture picture = qv::drawlayout(fourCables(), width, height);
    ASSERT_EQ(pictures(picture, "QV.png").size(), 1u);
    EXPECT_TRUE(pictures(picture, "ES.png").empty());
    const CanvasItem box = pictures(picture, "QV.png").front();
    // The box stands halfway between cable 2's last slot at X 31 and cable 3's first at X 32.
    const double boxX = mapped(31.5, 63);
    EXPECT_EQ(box.points.front(), (CanvasPoint{boxX, 150.0}));

    const double first = mapped(0, 63);
    const double last = mapped(63, 63);
    const std::vector<CanvasItem> lines = boxLines(picture, "QV");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(coloursOf(lines), std::set<std::string>{"orange"});
    EXPECT_THAT(lines, Each(testing::Field(&CanvasItem::width, 2.0)));
    EXPECT_THAT(lines, Each(testing::Field(&CanvasItem::onClick, qv::QVdropdownClick)));
    std::vector<std::vector<CanvasPoint>> ends;
    for (const CanvasItem& item : lines)
        ends.push_back(item.points);
    // The four lines leave the box corners 18 pixels left and right and 18 pixels above and below
    // y = 150, and end at the two line ends 3 pixels above and below the cable line.
    EXPECT_THAT(ends, testing::UnorderedElementsAre(
                          ElementsAre(CanvasPoint{boxX + 18, 132}, CanvasPoint{last, 147}),
                          ElementsAre(CanvasPoint{boxX + 18, 168}, CanvasPoint{last, 153}),
                          ElementsAre(CanvasPoint{boxX - 18, 132}, CanvasPoint{first, 147}),
                          ElementsAre(CanvasPoint{boxX - 18, 168}, CanvasPoint{first, 153})));
}

TEST(LayoutDrawing, JointsLeftOfTheBoxPointBackwardsAndNoneAtTheBox)
{
    const LayoutPicture picture = qv::drawlayout(fourCables(), width, height);
    const std::vector<CanvasItem> backwards = pictures(picture, "CJ_backwards.png");
    const std::vector<CanvasItem> forwards = pictures(picture, "CJ.png");
    ASSERT_EQ(backwards.size(), 1u);
    ASSERT_EQ(forwards.size(), 1u);
    // The joint between cables 1 and 2 sits at X 15.5 and, left of the box, uses the backwards
    // image. The one between cables 3 and 4 sits at 47.5, while 31.5 holds the box.
    EXPECT_EQ(backwards.front().points.front(), (CanvasPoint{mapped(15.5, 63), 150}));
    EXPECT_EQ(forwards.front().points.front(), (CanvasPoint{mapped(47.5, 63), 150}));
    EXPECT_TRUE(pictures(picture, "CJ_rotated.png").empty());
    EXPECT_TRUE(pictures(picture, "CJ_rotated_backwards.png").empty());
}

TEST(LayoutDrawing, ElectrodesLieAboveTheBoxesAndTheBoxesAboveTheCables)
{
    const LayoutPicture picture = qv::drawlayout(fourCables(), width, height);
    const auto position = [&picture](const std::function<bool(const CanvasItem&)>& match) {
        return std::find_if(picture.canvas.begin(), picture.canvas.end(), match)
               - picture.canvas.begin();
    };
    const auto box = position([](const CanvasItem& i) { return i.text == "QV.png"; });
    // The reverse search finds the last item tagged "num1", the first segment of the last drawn
    // cable; the index is taken from the front so it is comparable with `position`.
    const auto lastCable = picture.canvas.rend()
                           - std::find_if(picture.canvas.rbegin(), picture.canvas.rend(),
                                          [](const CanvasItem& i) { return i.hasTag("num1"); });
    const auto firstElectrode = position([](const CanvasItem& i) { return i.hasTag("el0"); });
    // Drawing order sets stacking: cable lines first, then the box, then electrodes on top.
    EXPECT_LT(lastCable, box);
    EXPECT_LT(box, firstElectrode);
}

TEST(LayoutDrawing, HalfActivatedLeftCableShowsOnlyItsActiveAndAddressedSlots)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 3);
    // Added at the start of the line, the half-deactivated cable becomes cable 1, and only its
    // even slots are drawn.
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true});
    const LayoutPicture picture = qv::drawlayout(spread, width, height);

    EXPECT_EQ(drawnSlots(electrodesOf(picture, 1)), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}));
    const std::vector<CanvasItem> segments = segmentsOf(picture, 1);
    // Eight electrodes on slots 0, 2, …, 14 are joined by seven segments, from X 0 to X 14.
    ASSERT_EQ(segments.size(), 7u);
    EXPECT_DOUBLE_EQ(segments.front().points.front().x, mapped(0, 63));
    EXPECT_DOUBLE_EQ(segments.front().points.back().x, mapped(2, 63));
    EXPECT_DOUBLE_EQ(segments.back().points.back().x, mapped(14, 63));
    EXPECT_EQ(electrodesOf(picture, 2).size(), 16u);
}

TEST(LayoutDrawing, AStationShiftMovesEverythingAndDropsTheBoxLines)
{
    Spread spread = fourCables();
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "10"));
    const LayoutPicture picture = qv::drawlayout(spread, width, height);

    // A shift of 10 moves the line to X 10–73 while the axis still starts at 0.
    const double maxx = 73;  // the largest X, 63, plus the shift
    EXPECT_DOUBLE_EQ(centreOf(electrodesOf(picture, 1).front()).x, mapped(10, maxx));
    EXPECT_DOUBLE_EQ(centreOf(electrodesOf(picture, 4).back()).x, mapped(73, maxx));
    // Box and joint move with the cables, from 31.5 to 41.5 and from 47.5 to 57.5, and the box
    // lines to the line ends are no longer drawn.
    EXPECT_EQ(pictures(picture, "QV.png").front().points.front().x, mapped(41.5, maxx));
    EXPECT_EQ(pictures(picture, "CJ.png").front().points.front().x, mapped(57.5, maxx));
    EXPECT_TRUE(boxLines(picture, "QV").empty());

    const std::vector<CanvasItem> labels = itemsWhere(
        picture.xaxis, [](const CanvasItem& item) { return item.shape == ItemShape::Text; });
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().text, "0");
    EXPECT_EQ(labels.back().text, "73");
}

TEST(LayoutDrawing, ANegativeStationShiftStartsTheAxisBelowZeroAndKeepsTheBoxWithItsCables)
{
    Spread spread = fourCables();
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "-5"));
    const LayoutPicture picture = qv::drawlayout(spread, width, height);

    // A shift of -5 puts the first electrode at -5, which becomes the axis start.
    EXPECT_DOUBLE_EQ(centreOf(electrodesOf(picture, 1).front()).x, mapped(-5, 63, -5));
    const double boxX = pictures(picture, "QV.png").front().points.front().x;
    // The box moves with the cables to 31.5 − 5 = 26.5; `EXPECT_NEAR` allows for rounding in the
    // mapping.
    EXPECT_NEAR(boxX, mapped(26.5, 63, -5), 1e-9);
    const std::vector<CanvasItem> labels = itemsWhere(
        picture.xaxis, [](const CanvasItem& item) { return item.shape == ItemShape::Text; });
    EXPECT_EQ(labels.front().text, "-5");
}

TEST(LayoutDrawing, WithoutASelectedStationNothingIsShiftedOrGreyed)
{
    Spread spread = fourCables();
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "10"));
    ASSERT_TRUE(qv::createnewstation(spread, "S2", "20"));
    // Cable 2 is excluded from S2, the selected station; deleting S2 leaves no selection, so the
    // exclusion and the shift no longer apply.
    qv::exclude(spread, 2);
    ASSERT_TRUE(qv::deletecurrent(spread));

    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    EXPECT_DOUBLE_EQ(centreOf(electrodesOf(picture, 1).front()).x, mapped(0, 63));
    EXPECT_EQ(coloursOf(segmentsOf(picture, 2)), std::set<std::string>{"yellow"});
    EXPECT_EQ(boxLines(picture, "QV").size(), 4u);
}

TEST(LayoutDrawing, ACableExcludedFromTheSelectedStationIsGreyWithoutElectrodes)
{
    Spread spread = fourCables();
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "0"));
    qv::exclude(spread, 3);
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    EXPECT_EQ(coloursOf(segmentsOf(picture, 3)), std::set<std::string>{"grey"});
    // The excluded cable keeps its grey line but loses its electrodes, while cable 4 still shows
    // all 16.
    EXPECT_TRUE(electrodesOf(picture, 3).empty());
    EXPECT_EQ(electrodesOf(picture, 4).size(), 16u);
    EXPECT_EQ(boxLines(picture, "QV").size(), 4u);  // a shift of 0 keeps the box lines
}

TEST(LayoutDrawing, ESCablesAreBlueAndGreenWithACyanESBox)
{
    const Spread spread = esAndMainUnitCables();
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    // 2 marks an ES cable and 1 a main-unit cable, in line order.
    EXPECT_EQ(picture.QVEScable, (std::vector<int>{2, 2, 2, 2, 1, 1}));
    const std::vector<std::string> expected{"blue", "green", "blue", "green", "red", "yellow"};
    for (int cable = 1; cable <= 6; ++cable)
        EXPECT_EQ(coloursOf(segmentsOf(picture, cable)), std::set<std::string>{expected[cable - 1]})
            << cable;

    const double maxx = 95;
    const std::vector<CanvasItem> es = pictures(picture, "ES.png");
    ASSERT_EQ(es.size(), 1u);
    // The ES box stands between X 31 and 32, in the middle of the ES cables, and has no click
    // action.
    EXPECT_DOUBLE_EQ(es.front().points.front().x, mapped(31.5, maxx));
    EXPECT_TRUE(es.front().onClick.empty());
    const std::vector<CanvasItem> esLines = boxLines(picture, "ES");
    ASSERT_EQ(esLines.size(), 4u);
    EXPECT_EQ(coloursOf(esLines), std::set<std::string>{"cyan"});
    std::set<double> esEnds;
    for (const CanvasItem& line : esLines)
        esEnds.insert(line.points.back().x);
    // The ES box lines run to the ES line ends at X 0 and 63.
    EXPECT_EQ(esEnds, (std::set<double>{mapped(0, maxx), mapped(63, maxx)}));

    const std::vector<CanvasItem> qvBox = pictures(picture, "QV.png");
    ASSERT_EQ(qvBox.size(), 1u);
    EXPECT_DOUBLE_EQ(qvBox.front().points.front().x, mapped(79.5, maxx));
    std::set<double> qvEnds;
    for (const CanvasItem& line : boxLines(picture, "QV"))
        qvEnds.insert(line.points.back().x);
    // The main-unit box moves to 79.5, between its cables at X 64–79 and 80–95, and its lines
    // reach only those ends.
    EXPECT_EQ(qvEnds, (std::set<double>{mapped(64, maxx), mapped(95, maxx)}));
}

TEST(LayoutDrawing, ABoxAtTheLineEndStaysTwoPixelsInsideTheCanvas)
{
    // A single cable right of the main unit has its box at the left end of the line.
    Spread spread;
    spread.insertnewcable({.rightofQV = true});
    spread.redrawrules(false);  // a lone cable gets its coordinates when it is first drawn
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    const CanvasItem box = pictures(picture, "QV.png").front();
    // Centred on the first electrode at 5, the box would cross the edge; it is pushed to 20, so
    // with its 18-pixel half width its left side stays at 2.
    EXPECT_EQ(box.points.front(), (CanvasPoint{20, 150}));
    // Only the lines towards the far end: the first electrode lies under the box.
    const std::vector<CanvasItem> lines = boxLines(picture, "QV");
    ASSERT_EQ(lines.size(), 2u);
    // Only the two lines towards the far end are drawn, starting at the box's right side, 20 + 18
    // = 38.
    EXPECT_DOUBLE_EQ(lines.front().points.front().x, 38);
}

TEST(LayoutDrawing, TheOverlapLayoutDrawsOneUnbrokenLine)
{
    Spread spread = fourCables();
    spread.cableoverlap();
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    std::vector<std::pair<double, double>> spans;
    for (int cable = 1; cable <= 4; ++cable)
        for (const CanvasItem& segment : segmentsOf(picture, cable))
            spans.emplace_back(segment.points.front().x, segment.points.back().x);
    // Sorting spans by start and sweeping left to right, each span must begin no later than the
    // furthest end reached, which proves the union is one unbroken run from 0 to 60.
    std::sort(spans.begin(), spans.end());
    double reached = spans.front().first;
    for (const auto& [from, to] : spans) {
        EXPECT_LE(from, reached + 1e-9) << "gap before " << from;
        reached = std::max(reached, to);
    }
    EXPECT_DOUBLE_EQ(spans.front().first, mapped(0, 60));
    EXPECT_DOUBLE_EQ(reached, mapped(60, 60));
    // The overlap slots carry no electrode.
    EXPECT_EQ(electrodesOf(picture, 1).size(), 15u);
    EXPECT_EQ(electrodesOf(picture, 3).size(), 16u);
    EXPECT_EQ(electrodesOf(picture, 4).size(), 15u);
}

TEST(LayoutDrawing, BoreholeSymbolsAreNumberedInLineOrderAtTheirHangingPoints)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    spread.insertnewborehole(2, true);
    spread.insertnewborehole(1, false);
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    const std::vector<CanvasItem> rings = itemsWhere(picture.canvas, [](const CanvasItem& item) {
        return item.shape == ItemShape::Oval && item.onClick == qv::holedropmenuClick;
    });
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].onClickNumber, 0);
    // The borehole before cable 1 comes first in line order, takes click number 0 and hangs at X
    // 0.
    EXPECT_DOUBLE_EQ(centreOf(rings[0]).x, mapped(0, 31));  // left end of cable 1
    EXPECT_EQ(rings[1].onClickNumber, 1);
    // Two 16-slot cables span X 0–31, so the borehole after cable 2 hangs at 31.
    EXPECT_DOUBLE_EQ(centreOf(rings[1]).x, mapped(31, 31));  // right end of cable 2
    EXPECT_EQ(rings[0].fill, "black");
    // The ring is 30 pixels across and filled black.
    EXPECT_DOUBLE_EQ(rings[0].points[1].x - rings[0].points[0].x, 30.0);
    // Line positions 0 and 3: the borehole cables take part in the colour alternation.
    EXPECT_EQ(rings[0].outline, "red");
    EXPECT_EQ(rings[1].outline, "yellow");
    EXPECT_EQ(coloursOf(segmentsOf(picture, 1)), std::set<std::string>{"yellow"});
}

TEST(LayoutDrawing, AxisLabelsAtTheEndsMoveInwardsByFourPixelsPerExtraDigit)
{
    const LayoutPicture picture = qv::drawlayout(fourCables(), width, height);
    const std::vector<CanvasItem> labels = itemsWhere(
        picture.xaxis, [](const CanvasItem& item) { return item.shape == ItemShape::Text; });
    // Ticks at 0, 6, …, 60 and the end 63 give 12 labels.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front().points.front(), (CanvasPoint{mapped(0, 63), 14}));
    EXPECT_EQ(labels[1].points.front(), (CanvasPoint{mapped(6, 63), 14}));
    EXPECT_EQ(labels.back().text, "63");
    // "63" has one digit more than "0", so it moves 4 pixels inwards; labels sit at y 14, and tick
    // lines run from y 1 to 8.
    EXPECT_EQ(labels.back().points.front(), (CanvasPoint{mapped(63, 63) - 4, 14}));
    const std::vector<CanvasItem> ticks = itemsWhere(picture.xaxis, [](const CanvasItem& item) {
        return item.shape == ItemShape::Line && item.points.front().y == 1
               && item.points.back().y == 8;
    });
    EXPECT_EQ(ticks.size(), 12u);
}

TEST(LayoutDrawing, AStepLabelRunningIntoTheEndLabelGivesWayButKeepsItsTick)
{
    // 72 slots: ticks every 7 spacings up to 70, then the end at 71, one spacing further.
    const LayoutPicture picture = qv::drawlayout(qvtest::cablesLeftThenRight(24, 3), width, height);
    const std::vector<CanvasItem> labels = itemsWhere(
        picture.xaxis, [](const CanvasItem& item) { return item.shape == ItemShape::Text; });
    std::vector<std::string> texts;
    for (const CanvasItem& label : labels)
        texts.push_back(label.text);
    // Three 24-slot cables span X 0–71 with step 7. The label 70 would run into the end label 71
    // and is left out, while its tick remains, giving 12 ticks and 11 labels.
    EXPECT_THAT(texts, ElementsAre("0", "7", "14", "21", "28", "35", "42", "49", "56", "63", "71"));
    const std::vector<CanvasItem> ticks = itemsWhere(picture.xaxis, [](const CanvasItem& item) {
        return item.shape == ItemShape::Line && item.points.front().y == 1
               && item.points.back().y == 8;
    });
    EXPECT_EQ(ticks.size(), 12u);
}

TEST(LayoutColours, FollowTheWiringAndTheLinePosition)
{
    // The second argument selects the palette: 1 gives red or yellow by parity of the line
    // position, 2 gives blue or green, and 0 always gives purple.
    EXPECT_EQ(qv::cablecolour(0, 1), "red");
    EXPECT_EQ(qv::cablecolour(1, 1), "yellow");
    EXPECT_EQ(qv::cablecolour(2, 2), "blue");
    EXPECT_EQ(qv::cablecolour(3, 2), "green");
    EXPECT_EQ(qv::cablecolour(0, 0), "purple");
    EXPECT_EQ(qv::cablecolour(1, 0), "purple");
}

TEST(LayoutColours, ASharedCableIsMixedAndACableWithoutActiveSlotsCountsAsMainUnit)
{
    Spread spread = qvtest::cablesLeftThenRight(21, 1);
    // The shared cable inserted next takes 21 slots from this count.
    spread.electrodes = 21;
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true, .ESonotherhalf = true});
    // With every slot of the original cable switched off, that cable is still counted as main unit
    // (1), while the shared cable in front is marked 0.
    for (int k = 0; k < 21; ++k)
        spread.surfaceCable(2).setElectrodebool(k, false);
    EXPECT_EQ(qv::computeQVEScable(spread), (std::vector<int>{0, 1}));
}

struct ClickCase {
    const char* name;
    std::function<CanvasPoint(const LayoutPicture&)> where;
    // A default-constructed click means nothing opens.
    qv::LayoutClick expected;
};

class LayoutClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(LayoutClicks, OpenTheMenuOfWhatLiesUnderThePointer)
{
    Spread spread = fourCables();
    // The borehole before cable 1 puts its ring over cable 1's slot 0, the target of the rim case.
    spread.insertnewborehole(1, false);
    const LayoutPicture picture = qv::drawlayout(spread, width, height);
    EXPECT_EQ(qv::layoutclick(picture.canvas, GetParam().where(picture)), GetParam().expected);
}

namespace {

// Centre of the electrode for slot `slot` of `cable`, or a default point if that slot is not
// drawn.
CanvasPoint electrode(const LayoutPicture& picture, int cable, int slot)
{
    for (const CanvasItem& item : electrodesOf(picture, cable))
        if (item.hasTag("el" + std::to_string(slot)))
            return centreOf(item);
    return {};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Targets,
    LayoutClicks,
    testing::Values(ClickCase{"Electrode",
                              [](const LayoutPicture& p) { return electrode(p, 3, 7); },
                              {qv::LayoutClick::Menu::cabledropmenu, 3}},
                    ClickCase{"CableLineBetweenElectrodes",
                              [](const LayoutPicture& p) {
                                  // The midpoint between slots 4 and 5, one pixel off the line,
                                  // still hits cable 2's line.
                                  const CanvasPoint a = electrode(p, 2, 4);
                                  const CanvasPoint b = electrode(p, 2, 5);
                                  return CanvasPoint{(a.x + b.x) / 2, a.y + 1};
                              },
                              {qv::LayoutClick::Menu::cabledropmenu, 2}},
                    ClickCase{"MainUnitBoxCorner",
                              [](const LayoutPicture& p) {
                                  const CanvasPoint c =
                                      pictures(p, "QV.png").front().points.front();
                                  // Sixteen pixels up and left of the box centre stays inside its
                                  // 18-pixel half size.
                                  return CanvasPoint{c.x - 16, c.y - 16};
                              },
                              {qv::LayoutClick::Menu::QVdropdown, 0}},
                    ClickCase{"BoreholeSymbolRim",
                              [](const LayoutPicture& p) {
                                  const CanvasPoint a = electrode(p, 1, 0);
                                  // Fifteen pixels above slot 0 lies on the rim of the 30-pixel
                                  // borehole ring.
                                  return CanvasPoint{a.x, a.y - 15};
                              },
                              {qv::LayoutClick::Menu::holedropmenu, 0}},
                    ClickCase{"EmptyCanvas",
                              [](const LayoutPicture&) {
                                  // The top of the canvas, away from the line at y 150, where no
                                  // item lies.
                                  return CanvasPoint{400, 20};
                              },
                              {}},
                    ClickCase{"JointPicture",
                              [](const LayoutPicture& p) {
                                  // Joint pictures carry no click action, so clicking one opens
                                  // nothing.
                                  return pictures(p, "CJ.png").front().points.front();
                              },
                              {}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });
