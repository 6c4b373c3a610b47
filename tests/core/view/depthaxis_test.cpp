#include <gtest/gtest.h>

#include <algorithm>

#include "view/axes.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::AxisTick;

namespace {

TEST(DepthAxis, TicksAreWholeMetresOrTwelfthsOfTheRange)
{
    struct Case {
        const char* what;
        double zmin, zmax;
        std::size_t count;
        AxisTick first, second, last;
        bool wholeInside;
    };
    const Case cases[] = {
        // (30.1 div 12) = 2: 1, 3, ..., 29 between the rounded ends
        {"whole metres", -0.1, 30.0, 17, {-0.1, false}, {1, true}, {30.0, false}, true},
        // 1, 2, 3, 4 are fewer than six: twelfths of 3.3 from 0.9
        {"fractional", 0.9, 4.2, 15, {0.9, false}, {0.9, false}, {4.2, false}, false},
        // no whole metre fits at all
        {"below a metre", 0.0, 0.9, 15, {0.0, false}, {0.0, false}, {0.9, false}, false},
    };
    for (const Case& c : cases) {
        const std::vector<AxisTick> ticks = qv::depthaxisticks(c.zmin, c.zmax);
        ASSERT_GE(ticks.size(), c.count - 1) << c.what;  // the last twelfth may fall short of the end
        ASSERT_LE(ticks.size(), c.count) << c.what;
        EXPECT_EQ(ticks.front(), c.first) << c.what;
        EXPECT_EQ(ticks[1], c.second) << c.what;
        EXPECT_EQ(ticks.back(), c.last) << c.what;
        EXPECT_EQ(ticks[2].whole, c.wholeInside) << c.what;
    }
    const std::vector<AxisTick> whole = qv::depthaxisticks(-0.1, 30.0);
    EXPECT_EQ(whole.size(), 17u);
    EXPECT_EQ(qv::tickLabel(whole[1]), "1m");
    EXPECT_EQ(qv::tickLabel(whole.front()), "-0.1m");
    EXPECT_EQ(qv::tickLabel(whole.back()), "30.0m");
    EXPECT_EQ(qv::tickLabel({12.46, false}), "12.5m");
    EXPECT_TRUE(qv::depthaxisticks(2.0, 2.0).empty());
}

std::vector<const qv::CanvasItem*> labels(const qv::DisplayList& axis)
{
    std::vector<const qv::CanvasItem*> found;
    for (const qv::CanvasItem& item : axis)
        if (item.shape == qv::ItemShape::Text)
            found.push_back(&item);
    return found;
}

TEST(DepthAxis, TicksTooCloseToTheEndsAreSkippedAndAnEmptyViewHidesItsLabels)
{
    const qv::Spread spread = qvtest::surfaceLine(8);
    qv::VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    model.computebounds();  // no points: depths 0 to 1
    const qv::ViewArea area{205, 400};
    const qv::DisplayList axis = qv::drawdepthaxis(model, area);

    // The axis line runs beside the pseudosection canvas only, from 50 down to 255.
    EXPECT_EQ(axis.front().points, (std::vector<qv::CanvasPoint>{{1, 50}, {1, 255}}));
    const std::vector<const qv::CanvasItem*> texts = labels(axis);
    ASSERT_GE(texts.size(), 3u);
    for (const qv::CanvasItem* text : texts)
        EXPECT_EQ(text->outline, "#dadada");
    // 0.0 at 0.05 * 200 / 1.05 = 9.5 -> 10 below the push; the twelfth starting at 0.0 has the
    // same place and gives way, the next one (25 pixels down) stays.
    EXPECT_EQ(texts[0]->text, "0.0m");
    EXPECT_EQ(texts[0]->points[0], (qv::CanvasPoint{40, 60}));
    EXPECT_EQ(texts[1]->points[0].y, 75.0);
    EXPECT_EQ(texts[1]->text, "0.1m");
    // The deepest tick is clamped 6 pixels above the bottom and, lying at zmax, raised by 3.
    EXPECT_EQ(texts.back()->text, "1.0m");
    EXPECT_EQ(texts.back()->points[0].y, 255.0 - 6.0 - 3.0);
    EXPECT_GE(texts.back()->points[0].y - texts[texts.size() - 2]->points[0].y, 8.0 - 3.0);
    const auto tickLines = std::count_if(axis.begin(), axis.end(), [](const qv::CanvasItem& item) {
        return item.shape == qv::ItemShape::Line && item.points[1].x == 8.0;
    });
    EXPECT_EQ(static_cast<std::size_t>(tickLines), texts.size());

    model.spearconfigs = {{0, 2, 4, 6}};
    model.computeearthcoords();
    model.computebounds();
    EXPECT_EQ(labels(qv::drawdepthaxis(model, area)).front()->outline, "black");
}

}  // namespace
