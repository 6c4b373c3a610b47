/*
 * Checks the geometric-factor colour scale. factorcolour maps a fraction from 0 to 1 onto green
 * through red, and getcolorfill places a point's factor between the model's extremes, which it
 * resets from geomfactors. drawgeometricscale draws the whole scale as a bar.
 */
#include <gtest/gtest.h>

#include "view/factorcolour.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

namespace {

TEST(FactorColour, GreenForTheSmallestRedForTheLargestTiesToEven)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "#00ff00"},
        {1.0, "#ff0000"},
        {0.5, "#808000"},            // 127.5 -> 128 on both channels
        {10.0 / 255.0, "#0af500"},  // one hexadecimal digit gets a leading 0
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(qv::colourText(qv::factorcolour(fraction)), text) << fraction;
}

TEST(FactorColour, EqualStoredExtremesMakeEveryPointRedAndChangeNothing)
{
    qv::VisualModel model(qvtest::surfaceLine(8));
    model.geomfactors = {1.0, 2.0, 3.0};
    // With equal extremes there is no span to divide by: the point gets the largest colour, and
    // both stored extremes keep 7.
    model.maxfactor = model.minfactor = 7.0;
    EXPECT_EQ(qv::getcolorfill(model, 0), "#ff0000");
    EXPECT_EQ(model.maxfactor, 7.0);
    EXPECT_EQ(model.minfactor, 7.0);
}

TEST(FactorColour, TheExtremesFollowTheFactorList)
{
    qv::VisualModel model(qvtest::surfaceLine(8));
    model.geomfactors = {10.0, 30.0, 20.0};
    model.maxfactor = 100.0;
    model.minfactor = 0.0;
    EXPECT_EQ(qv::getcolorfill(model, 0), "#00ff00");
    EXPECT_EQ(qv::getcolorfill(model, 1), "#ff0000");
    // Factor 20 lies halfway between the list's 10 and 30, so its fraction of 0.5 gives #808000.
    EXPECT_EQ(qv::getcolorfill(model, 2), "#808000");
    EXPECT_EQ(model.maxfactor, 30.0);
    EXPECT_EQ(model.minfactor, 10.0);

    // Extremes that differ on entry but not in the list: the largest colour.
    model.geomfactors = {5.0, 5.0};
    model.maxfactor = 6.0;
    EXPECT_EQ(qv::getcolorfill(model, 1), "#ff0000");
}

TEST(FactorColour, TheColourBarRunsFromGreenToRedInOnePixelLines)
{
    const qv::DisplayList bar = qv::drawgeometricscale();
    ASSERT_EQ(bar.size(), 256u);
    EXPECT_EQ(bar[0].outline, "#00ff00");
    EXPECT_EQ(bar[16].outline, "#10ef00");
    EXPECT_EQ(bar[255].outline, "#ff0000");
    // Each line stands at x equal to its index and is 11 pixels tall.
    EXPECT_EQ(bar[100].points, (std::vector<qv::CanvasPoint>{{100, 0}, {100, 11}}));
}

}  // namespace
