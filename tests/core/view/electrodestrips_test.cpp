/*
 * Checks the electrode strips drawn beside the pseudosection: surface spears, single borehole
 * strips, a borehole pair's two strips, the metre axes under them and the remote C2 and P2 boxes.
 * Every test first builds a VisualModel through builtModel, because the drawing functions read the
 * electrode lists and per-view bounds that it computes. Each test then compares the outlines,
 * corner points, tags, click handlers and label texts of the returned display lists with values
 * worked out for one fixed drawing area.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"
#include "view/axes.h"
#include "view/electrodestrips.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::AxisTick;
using qv::CanvasPoint;
using qv::ViewArea;
using qv::VisualModel;

namespace {

// All drawings here use this one 205 by 400 area, so the fixed pixel values in the tests below
// hold only for it.
constexpr ViewArea area{205.0, 400.0};

// The electrode lists must be rebuilt from the spread before any bounds are computed.
// computebounds then runs once per view, so every view's strip has bounds to map its positions
// into.
VisualModel builtModel(const qv::Spread& spread)
{
    VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    for (const qv::ViewAddress& view : model.views())
        model.computebounds(view);
    return model;
}

// Lists the outline colour of every item in drawing order, so a whole strip's colours can be
// compared as one vector.
std::vector<std::string> outlines(const qv::DisplayList& strip)
{
    std::vector<std::string> colours;
    for (const qv::CanvasItem& item : strip)
        colours.push_back(item.outline);
    return colours;
}

// Keeps only the strings of text items and drops lines and rectangles, so axis labels can be
// compared in order.
std::vector<std::string> texts(const qv::DisplayList& items)
{
    std::vector<std::string> found;
    for (const qv::CanvasItem& item : items)
        if (item.shape == qv::ItemShape::Text)
            found.push_back(item.text);
    return found;
}

TEST(ElectrodeStrips, NeighbouringSurfaceCablesAlternateRedAndYellow)
{
    // This spread gives eight spears here, and neighbouring cables alternate colour: four red,
    // then four yellow.
    const qv::Spread two = qvtest::cablesLeftThenRight(4, 2);
    const qv::StripPicture picture = qv::drawsinglespears(builtModel(two), two, area);
    EXPECT_EQ(outlines(picture.strip),
              (std::vector<std::string>{"red", "red", "red", "red", "yellow", "yellow", "yellow",
                                        "yellow"}));
    // With a single cable there is nothing to alternate, so all five spears stay red.
    const qv::Spread one = qvtest::surfaceLine(5);
    const VisualModel model = builtModel(one);
    const qv::StripPicture single = qv::drawsinglespears(model, one, area);
    EXPECT_EQ(outlines(single.strip), std::vector<std::string>(5, "red"));

    // Positions 0 ... 8 over the strip width less 20, 10 pixels in from the left.
    const qv::CanvasItem& third = single.strip[2];
    EXPECT_EQ(third.shape, qv::ItemShape::Rectangle);
    EXPECT_EQ(third.points, (std::vector<CanvasPoint>{{195, 23}, {205, 4.25}}));
    EXPECT_EQ(third.fill, "black");
    // The first tag is the spear's position as text, 4.0 for the third electrode at 2 m spacing.
    EXPECT_EQ(third.tags, (std::vector<std::string>{"4.0", "spear"}));
    EXPECT_EQ(third.onClick, qv::spearClick);
    // onClickNumber is the spear's index counted from 0, so this third spear reports 2.
    EXPECT_EQ(third.onClickNumber, 2);
}

TEST(ElectrodeStrips, TheMetreAxisLabelsWholeMetresAndTheEnd)
{
    const qv::Spread spread = qvtest::surfaceLine(8);
    const VisualModel model = builtModel(spread);
    const qv::StripPicture picture = qv::drawsinglespears(model, spread, area);
    const std::vector<std::string> labels = texts(picture.axis);
    // 13m would run into the end's label 14.0m: its tick stays, its label goes.
    ASSERT_EQ(labels.size(), 14u);
    EXPECT_EQ(labels.front(), "0m");
    EXPECT_EQ(labels[12], "12m");
    EXPECT_EQ(labels.back(), "14.0m");
    // Starting far to the left, each label's left edge must lie right of the previous label's
    // right edge, using labelHalfWidth for both edges; this proves that no two labels overlap.
    double rightOfPrevious = -1e9;
    for (const qv::CanvasItem& item : picture.axis) {
        if (item.shape != qv::ItemShape::Text)
            continue;
        const double half = qv::labelHalfWidth(item.text);
        EXPECT_GT(item.points[0].x - half, rightOfPrevious) << item.text;
        rightOfPrevious = item.points[0].x + half;
    }
    // The end label moves 4 pixels left per character after the first, the first 2 right.
    const qv::CanvasItem& last = picture.axis.back();
    // The end label 14.0m sits 12 pixels left of the strip position of 14 m at height 17, while
    // the third axis item sits 2 pixels right of the 0 m position.
    EXPECT_EQ(last.points[0], (CanvasPoint{qv::surfaceStripX(model, 14.0, area) - 12.0, 17.0}));
    EXPECT_EQ(picture.axis[2].points[0].x, qv::surfaceStripX(model, 0.0, area) + 2.0);
}

TEST(ElectrodeStrips, StripAxisTicks)
{
    struct Case {
        const char* what;
        double length, start, spacing;
        int maxticks, minticks;
        bool surface;
        std::size_t count;
        AxisTick first, second, beforeLast, last;
    };
    // Counts traced: the whole metres 0 to 29 plus the end 30 give 31 ticks. Twenty steps of 0.3
    // from 0 to 5.7 plus the end 6 give 21. The borehole gives 2, the thirteen whole metres 3 to
    // 15 and the end 16, which is 15 ticks.
    const Case cases[] = {
        // 16 electrodes: whole metres 0 ... 29, then the end.
        {"whole metres", 30, 0, 2, 20, 10, true, 31, {0, true}, {1, true}, {29, true}, {30, false}},
        // 4 electrodes: 6 whole metres are too few; steps of 0.3 whose last one, too close to
        // the end, gives way to it.
        {"fractional",
         6,
         0,
         2,
         20,
         10,
         true,
         21,
         {0, false},
         {0.3, false},
         {5.7, false},
         {6, false}},
        // A borehole from its first electrode's depth counter 1 at 2 m spacing.
        {"borehole", 14, 1, 2, 15, 5, false, 15, {2, false}, {3, true}, {15, true}, {16, false}},
    };
    for (const Case& c : cases) {
        const std::vector<AxisTick> ticks =
            qv::singleaxisticks(c.length, c.start, c.spacing, c.maxticks, c.minticks, c.surface);
        ASSERT_EQ(ticks.size(), c.count) << c.what;
        EXPECT_EQ(ticks[0], c.first) << c.what;
        EXPECT_EQ(ticks[1].whole, c.second.whole) << c.what;
        // Fractional ticks come from repeated steps, so their values are compared within 1e-9
        // rather than exactly.
        EXPECT_NEAR(ticks[1].value, c.second.value, 1e-9) << c.what;
        EXPECT_NEAR(ticks[c.count - 2].value, c.beforeLast.value, 1e-9) << c.what;
        EXPECT_EQ(ticks.back(), c.last) << c.what;
    }
}

TEST(ElectrodeStrips, BoreholeStripsAndThePairsMirroredLeftStrip)
{
    const qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    const VisualModel model = builtModel(spread);
    const qv::StripPicture single = qv::drawborelogsingle(model, spread, 1, area);
    ASSERT_EQ(single.strip.size(), model.borelogsingles[1].size());
    EXPECT_EQ(outlines(single.strip), std::vector<std::string>(single.strip.size(), "red"));
    // Main canvas 255 high: positions over 255 - 20 pixels, 10 down; rectangle 2 ... 20.75.
    const qv::CanvasItem& top = single.strip.front();
    EXPECT_EQ(top.points, (std::vector<CanvasPoint>{{2, 5}, {20.75, 15}}));
    const qv::CanvasItem& bottom = single.strip.back();
    // The bottom rectangle ends at 250: the last position 235, plus the 10-pixel offset, plus 5.
    EXPECT_EQ(bottom.points[1].y, 235.0 + 10.0 + 5.0);
    // The borehole axis starts labelling at 2.0m, not at 0m.
    EXPECT_EQ(texts(single.axis).front(), "2.0m");

    const qv::PairStripPicture pair = qv::drawboreboresingle(model, spread, 0, area);
    const std::size_t leftCount = model.boreborelayouts[0].leftCount;
    ASSERT_EQ(pair.left.strip.size(), leftCount);
    // The pair's electrodes are split between the two strips: leftCount go to the left strip and
    // the rest to the right.
    ASSERT_EQ(pair.left.strip.size() + pair.right.strip.size(), model.boreboresingles[0].size());
    EXPECT_EQ(outlines(pair.left.strip), std::vector<std::string>(leftCount, "yellow"));
    EXPECT_EQ(pair.right.strip.front().outline, "red");
    // The left borehole comes deepest first and is mirrored; the right one shallowest first.
    EXPECT_EQ(pair.left.strip.front().points[0].x, 25.0 / 4.0 - 2.0);
    EXPECT_GT(pair.left.strip.front().points[0].y, pair.left.strip.back().points[0].y);
    EXPECT_LT(pair.right.strip.front().points[0].y, pair.right.strip.back().points[0].y);
    EXPECT_EQ(pair.right.strip.front().tags[1], "1");
    // The right strip's click numbers continue after the left strip's leftCount items.
    EXPECT_EQ(pair.right.strip.front().onClickNumber, static_cast<int>(leftCount));
    // Axes: the left one's line at x = 1 with ticks going right, the right one's at width - 2.
    EXPECT_EQ(pair.left.axis.front().points[0].x, 1.0);
    // At x 48 the right axis line stands 2 pixels in from a 50-pixel width. Its ticks run 7 pixels
    // inward to 41, while the left axis's ticks run from 1 to 8.
    EXPECT_EQ(pair.right.axis.front().points[0].x, 48.0);
    EXPECT_EQ(pair.left.axis[1].points[1].x, 8.0);
    EXPECT_EQ(pair.right.axis[1].points[1].x, 41.0);
}

TEST(ElectrodeStrips, RemoteBoxes)
{
    const qv::DisplayList c2 = qv::drawc2box();
    ASSERT_EQ(c2.size(), 1u);
    // drawc2box takes no model, so its box is always a 22 by 13 rectangle from (2, 2).
    EXPECT_EQ(c2[0].points, (std::vector<CanvasPoint>{{2, 2}, {24, 15}}));
    EXPECT_EQ(c2[0].outline, "orange");
    EXPECT_EQ(c2[0].fill, "black");
    EXPECT_EQ(qv::drawp2box()[0].onClick, qv::remoteP2Click);
}

}  // namespace
