/*
 * Checks the resolution picture. The colour scale turns a relative resolution into a colour that
 * darkens steadily from 0 to 1, and sends values outside that range, and NaN, to the nearer end.
 * The 256-item scale bar starts and ends on those same two colours. A section computed from three
 * stored measurements is drawn as one tagged rectangle per cell, filled by that cell's relative
 * value, and the status text reports the mean and what it rests on.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../design/selectionfixture.h"
#include "resolution/resolutioncache.h"
#include "resolution/resolutiondrawing.h"
#include "resolution/sectionresolution.h"

namespace {

TEST(ResolutionPicture, ColoursRunFromPaleToDarkAndStayWithinTheScale)
{
    EXPECT_EQ(qv::resolutionColour(0.0), 0xfde725u);
    EXPECT_EQ(qv::resolutionColour(1.0), 0x440154u);
    // Below 0 and NaN both give the colour of 0, and above 1 gives the colour of 1, so
    // out-of-range input is clamped and never extrapolated.
    EXPECT_EQ(qv::resolutionColour(-0.5), qv::resolutionColour(0.0));
    EXPECT_EQ(qv::resolutionColour(1.7), qv::resolutionColour(1.0));
    EXPECT_EQ(qv::resolutionColour(std::numeric_limits<double>::quiet_NaN()),
              qv::resolutionColour(0.0));
    // Sums the three 8-bit channels of the packed 0xRRGGBB value, so the result lies between 0 and
    // 765.
    const auto brightness = [](qv::Rgb c) {
        return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
    };
    unsigned previous = brightness(qv::resolutionColour(0.0));
    // Twenty steps of 0.05 each, and each must be strictly darker than the one before. A flat or
    // reversed stretch anywhere on the scale fails with its step number.
    for (int i = 1; i <= 20; ++i) {
        const unsigned now = brightness(qv::resolutionColour(i / 20.0));
        EXPECT_LT(now, previous) << i;
        previous = now;
    }
    const qv::DisplayList bar = qv::drawresolutionscale();
    // The bar's first and last outlines are the two end colours written as '#' and six hex digits,
    // the text form that colourText is compared against below.
    ASSERT_EQ(bar.size(), 256u);
    EXPECT_EQ(bar.front().outline, "#fde725");
    EXPECT_EQ(bar.back().outline, "#440154");
}

TEST(ResolutionPicture, EveryCellIsARectangleUnderThePointsWithTheMeanInTheStatus)
{
    qvtest::DesignView design(qvtest::addressedLine(12));
    // Three measurements are stored under the name "Wenner" on a 12-electrode addressed line.
    design.store({{0.0, 2.0, 4.0, 6.0}, {0.0, 4.0, 8.0, 12.0}, {4.0, 6.0, 8.0, 10.0}}, "Wenner");
    qv::ResolutionCache cache;
    const std::optional<qv::SectionResolution> section = qv::surfaceResolution(design.view, cache);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->measurements, 3u);
    const qv::ViewArea area{400.0, 900.0};
    const qv::DisplayList cells = qv::drawresolutioncells(design.view, *section, area);
    ASSERT_EQ(cells.size(), section->cells.size());
    std::set<std::string> fills;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const qv::CanvasItem& cell = cells[j];
        EXPECT_EQ(cell.shape, qv::ItemShape::Rectangle);
        EXPECT_TRUE(cell.hasTag(qv::resolutionTag));
        // Cell j takes its fill from relative[j], so the drawn cells, section->cells and
        // section->relative must all keep the same order.
        EXPECT_EQ(cell.fill, qv::colourText(qv::resolutionColour(section->relative[j])));
        // points[0] must be strictly left of and above points[1] in both coordinates, so a cell of
        // zero width or height fails here.
        EXPECT_LT(cell.points[0].x, cell.points[1].x);
        EXPECT_LT(cell.points[0].y, cell.points[1].y);
        fills.insert(cell.fill);
    }
    // The cells below the three points differ from those far from them.
    EXPECT_GT(fills.size(), 5u);
    // Its mean, rounded, and what it stands on.
    const std::string status = qv::resolutionStatus(*section);
    // rfind with position 0 only matches at the start, so this is a prefix test. The value after
    // "0." may vary, but the mean must be below 1.
    EXPECT_EQ(status.rfind("Mean relative resolution of the section: 0.", 0), 0u) << status;
    EXPECT_NE(status.find(" cells, 3 data points)"), std::string::npos) << status;
    // Without measurements nothing is resolved.
    qvtest::DesignView empty(qvtest::addressedLine(12));
    // The result is dereferenced without a check, so a view with no measurements must still give a
    // section, with a mean of practically zero.
    EXPECT_LT(qv::surfaceResolution(empty.view, cache)->meanRelative, 1e-6);
}

}  // namespace
