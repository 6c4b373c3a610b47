/*
 * Checks the option bar: which array patterns the selector offers for each view kind and remote
 * electrode, when the view selector appears, and what the electrode-distance slider changes. The
 * distance test draws the surface strip and reads a click's status before and after
 * updatespeardistance. It then compares the stored configurations, earth coordinates and positions
 * with copies taken beforehand.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"
#include "view/axes.h"
#include "view/electrodestrips.h"
#include "view/optionbar.h"
#include "view/pointselection.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::ViewKind;

namespace {

TEST(OptionBar, TheArraySelectorOffersThePoleArraysOfTheRemoteElectrodes)
{
    const std::vector<std::string> plain{"",
                                         "Wenner",
                                         "Schlumberger",
                                         "Dipole Dipole",
                                         "Restricted Gradient",
                                         "Multiple Gradient",
                                         "All Combinations",
                                         "Custom Pattern"};
    // A remote C2 alone adds Pole Dipole. Every case with a remote P2 adds both Pole Dipole and
    // Pole Pole, while the pair view offers only Custom Pattern.
    std::vector<std::string> withPoleDipole = plain;
    withPoleDipole.push_back("Pole Dipole");
    std::vector<std::string> withBoth = withPoleDipole;
    withBoth.push_back("Pole Pole");
    // The surface view offers the optimised sets last.
    const auto optimised = [](std::vector<std::string> entries) {
        entries.push_back("Optimised (resolution)");
        return entries;
    };

    struct Case {
        ViewKind kind;
        bool c2, p2;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {ViewKind::Surface, false, false, optimised(plain)},
        {ViewKind::Surface, true, false, optimised(withPoleDipole)},
        {ViewKind::Borehole, true, true, withBoth},
        {ViewKind::Surface, false, true, optimised(withBoth)},
        {ViewKind::BoreholePair, true, true, {"", "Custom Pattern"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::arraySelectorEntries(c.kind, c.c2, c.p2), c.entries)
            << static_cast<int>(c.kind) << c.c2 << c.p2;
}

TEST(OptionBar, TheViewSelectorIsShownOnlyWithBoreholes)
{
    // A surface-only spread hides the view selector; a spread with boreholes shows it.
    EXPECT_FALSE(qv::showsViewSelector(qv::VisualModel(qvtest::surfaceLine(8))));
    EXPECT_TRUE(qv::showsViewSelector(qv::VisualModel(qvtest::boreholesAtBothEnds(8))));
}

TEST(OptionBar, TheElectrodeDistanceChangesOnlyDisplayedMetres)
{
    const qv::Spread spread = qvtest::surfaceLine(8);
    qv::VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    model.spearconfigs = {{0, 2, 4, 6}, {2, 6, 8, 12}};
    model.computeearthcoords();
    model.computebounds();
    model.computegeomfactors();
    const auto configurations = model.spearconfigs;
    const auto earth = model.earthcoord;
    const auto positions = model.singlespears;
    const qv::ViewArea area{205, 400};
    const auto labels = [&] {
        std::vector<std::string> found;
        for (const qv::CanvasItem& item : qv::drawsinglespears(model, spread, area).axis)
            if (item.shape == qv::ItemShape::Text)
                found.push_back(item.text);
        return found;
    };
    EXPECT_EQ(labels().back(), "14.0m");

    // Displayed metres are model metres times meterscale / 2. So 14 becomes 14 × 5 / 2 = 35, and
    // the first configuration's 0, 2, 4, 6 reads 0, 5, 10, 15.
    qv::updatespeardistance(model, 5.0);
    EXPECT_EQ(model.meterscale, 5.0);
    EXPECT_EQ(labels().back(), "35.0m");
    qv::PointSelection selection;
    EXPECT_EQ(selection.dataclick(model, 0)->status->rfind(
                  "Tx positions: [0.0, 15.0] Rx positions: [5.0, 10.0]", 0),
              0u);
    // The stored geometry stays exactly as it was; only the text made from it changes.
    EXPECT_EQ(model.spearconfigs, configurations);
    EXPECT_EQ(model.earthcoord, earth);
    EXPECT_EQ(model.singlespears, positions);
}

}  // namespace
