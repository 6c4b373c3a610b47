/*
 * Checks the model behind the dialog that limits which data types an array generates.
 * restrictChoice decides whether an array name opens the dialog at all, and ScaleState holds one
 * slider's ends, resolution and value. computeamax and computenmax give slider limits from the
 * electrode count. GenerationDialogModel ties these to a design view. Every model is built through
 * opened: it first runs openingGeneration on the view, then constructs the model from that same
 * view, the array name, the spread's surface cable count and a channel type. The cases follow
 * which controls each array shows, the defaults at opening, sliders bounding each other, changes
 * dropping a shown selection, and the request's limits.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/numbertext.h"

#include "design/datasetgeneration.h"
#include "design/generationdialogmodel.h"
#include "generation/scalestate.h"
#include "selectionfixture.h"

using qv::GenerationDialogModel;
using qv::ScaleState;
using qvtest::DesignView;

namespace {

// The design is taken by reference, so what openingGeneration leaves in the view is still there
// when the model is built and stays visible to the caller afterwards. The opening step is expected
// to succeed for every array used here.
GenerationDialogModel opened(DesignView& design, const char* array, int channeltype = 0)
{
    EXPECT_TRUE(qv::openingGeneration(design.view, array));
    return GenerationDialogModel(design.view, array, design.spread.surfaceCableCount(),
                                 channeltype);
}

TEST(TypeChooser, OnlyTheEightArraysOpenTheDialog)
{
    // An empty name gives Nothing and the custom pattern has its own choice. The eight array names
    // below each give Dialog.
    EXPECT_EQ(qv::restrictChoice(""), qv::TypeChoice::Nothing);
    EXPECT_EQ(qv::restrictChoice("Custom Pattern"), qv::TypeChoice::CustomPattern);
    for (const char* array : {"Wenner", "Schlumberger", "Dipole Dipole", "Restricted Gradient",
                              "Multiple Gradient", "All Combinations", "Pole Dipole", "Pole Pole"})
        EXPECT_EQ(qv::restrictChoice(array), qv::TypeChoice::Dialog) << array;
}

TEST(ScaleState, RoundsToItsResolutionAndKeepsBetweenItsEnds)
{
    // The arguments are from -0.37, to 13.56, resolution 0.1 and value 12.56. Each is rounded to
    // the resolution, which gives -0.4, 13.6 and 12.6.
    ScaleState threshold(-0.37, 13.56, 0.1, 12.56);
    EXPECT_EQ(threshold.from(), -0.4);
    EXPECT_EQ(threshold.to(), 13.6);
    EXPECT_EQ(threshold.value(), 12.6);
    // set reports whether the value changed. 12.63 rounds back to 12.6, so it returns false. 99.0
    // is clamped to the upper end, 13.6, so it returns true.
    EXPECT_FALSE(threshold.set(12.63));
    EXPECT_TRUE(threshold.set(99.0));
    EXPECT_EQ(threshold.value(), 13.6);
    // setTo moves the upper end to 5.04 rounded to 5.0, and the value of 13.6 is pulled down to
    // that end.
    EXPECT_TRUE(threshold.setTo(5.04));
    EXPECT_EQ(threshold.value(), 5.0);

    // With ends 3 and 0, the value 7 is clamped to 3, the larger end, and a later -2 is clamped to
    // 0.
    ScaleState reversed(3, 0, 1, 7);  // ends in either order
    EXPECT_EQ(reversed.value(), 3.0);
    reversed.set(-2);
    EXPECT_EQ(reversed.value(), 0.0);
}

TEST(SliderLimits, LargestSeparationsFollowTheArray)
{
    // Each row gives an array, its electrode count, the minimal a passed to computenmax, and the
    // expected amax and nmax. nmax is empty where the array has no n limit.
    struct Case {
        const char* array;
        int electrodes;
        int mina;
        int amax;
        std::optional<int> nmax;
    };
    // On 64 electrodes, Pole Pole gets amax 63 and the others 21 or 31. Wenner on 10 electrodes
    // gets 3. Pole Pole, Wenner and Multiple Gradient return no nmax.
    const std::vector<Case> cases{
        {"Schlumberger", 64, 2, 21, 16},  // ceil(61 / 4)
        {"Restricted Gradient", 64, 1, 21, 31}, {"Dipole Dipole", 64, 3, 21, 19},
        {"Pole Dipole", 64, 2, 31, 31},         {"Pole Pole", 64, 1, 63, std::nullopt},
        {"Wenner", 10, 1, 3, std::nullopt},     {"Multiple Gradient", 64, 1, 21, std::nullopt},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the array name to any failure inside the loop.
        SCOPED_TRACE(c.array);
        EXPECT_EQ(qv::computeamax(c.array, c.electrodes), c.amax);
        EXPECT_EQ(qv::computenmax(c.array, c.electrodes, c.mina), c.nmax);
    }
}

TEST(GenerationDialog, ControlsAndLabelsFollowTheArray)
{
    // Each row says which control groups the array shows (thresholds, a sliders, n sliders,
    // midpoint shift, dipole deviance, channel buttons) and gives the exact labels of the minimal
    // a and maximal n sliders, compared verbatim with their spelling.
    struct Case {
        const char* array;
        bool thresholds, a, n, m, deviance, channels;
        const char* minA;
        const char* maxN;
    };
    const std::vector<Case> cases{
        {"Wenner", true, true, false, false, false, true, "Minimal electrode separation (a)",
         "Maximal longest speardistance factor (n)"},
        {"Schlumberger", true, true, true, false, false, true,
         "Minimal potential electrode separation (a)",
         "Maximal current electrode distance factor (n)"},
        {"Dipole Dipole", true, true, true, false, true, true, "Minimal dipole length (a)",
         "Maximal dipole separation (n)"},
        {"Restricted Gradient", true, true, true, true, false, true,
         "Minimal potential electrode separation (a)",
         "Maximal current electrode distance factor (n)"},
        {"Multiple Gradient", true, true, true, false, false, true,
         "Minimal electrode separation (a)", "Maximal average distance similiarity"},
        {"All Combinations", false, false, false, false, false, true,
         "Minimal electrode separation (a)", "Maximal longest speardistance factor (n)"},
        {"Pole Dipole", true, true, true, false, false, true, "Minimal dipole length (a)",
         "Maximal dipole separation (n)"},
        {"Pole Pole", true, true, false, false, false, false, "Minimal electrode separation (a)",
         "Maximal longest speardistance factor (n)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        // The spread is 8 electrodes on each of 2 cables, which is why useCable starts with two
        // true entries.
        DesignView design(qvtest::addressedLine(8, 2));
        const GenerationDialogModel model = opened(design, c.array, 12);
        EXPECT_EQ(model.title(), std::string("restrict amount of ") + c.array + " data types");
        EXPECT_TRUE(model.hasCableChecks());
        EXPECT_EQ(model.useCable(), (std::vector<bool>{true, true}));
        EXPECT_EQ(model.hasThresholds(), c.thresholds);
        EXPECT_EQ(model.hasASliders(), c.a);
        EXPECT_EQ(model.hasNSliders(), c.n);
        EXPECT_EQ(model.hasMidpointShift(), c.m);
        EXPECT_EQ(model.hasDipoleDeviance(), c.deviance);
        EXPECT_EQ(model.hasChannelButtons(), c.channels);
        // The channel type 12 passed in is kept only where the array shows channel buttons. Pole
        // Pole reports 0.
        EXPECT_EQ(model.channeltype(), c.channels ? 12 : 0);
        EXPECT_EQ(model.minALabel(), c.minA);
        EXPECT_EQ(model.maxNLabel(), c.maxN);
    }
}

TEST(GenerationDialog, DefaultsAtOpening)
{
    DesignView design(qvtest::addressedLine(16, 4));  // 64 electrodes
    const GenerationDialogModel schlumberger = opened(design, "Schlumberger");
    // On 64 electrodes, Schlumberger opens with minimal a at 1, maximal a at 21 and maximal n at
    // 31.
    EXPECT_EQ(schlumberger.minA().value(), 1.0);
    EXPECT_EQ(schlumberger.maxA().value(), 21.0);
    EXPECT_EQ(schlumberger.maxN().value(), 31.0);  // M kept within 1 ... nmax
    // The bottom threshold starts one below the view's smallest factor, held at zero or above and
    // rounded to one decimal. The top threshold starts above the largest factor.
    EXPECT_EQ(schlumberger.bottomThreshold().value(),
              qv::roundHalfEven(std::max(design.view.minfactor - 1.0, 0.0), 1));
    EXPECT_GT(schlumberger.topThreshold().value(), design.view.maxfactor);
    EXPECT_EQ(schlumberger.baseWidth().value(), 1.0);
    EXPECT_EQ(schlumberger.baseHeight().value(), 2.0);
    EXPECT_EQ(schlumberger.capacity().value(), 1.0);
    EXPECT_FALSE(schlumberger.channelButtonsEnabled());

    // The large array is not generated at opening: the view reaches down to its reference
    // configurations and the factor range is that of the view's reference configuration.
    const GenerationDialogModel gradient = opened(design, "Multiple Gradient");
    // Opening leaves databuild empty and two configurations in tempcoord.
    EXPECT_TRUE(design.view.databuild.empty());
    EXPECT_EQ(design.view.tempcoord.size(), 2u);
    EXPECT_EQ(design.view.minfactor, 0.0);
    EXPECT_GT(design.view.maxfactor, 0.0);
    // For Multiple Gradient, the n sliders hold the distance similarity, from 0 to 1 at opening,
    // and the maximal one can reach up to 100. The limits carry the same 0 and 1.
    EXPECT_EQ(gradient.minN().value(), 0.0);
    EXPECT_EQ(gradient.maxN().value(), 1.0);
    EXPECT_EQ(gradient.maxN().to(), 100.0);
    EXPECT_EQ(gradient.limits().minmindistsim, 0.0);
    EXPECT_EQ(gradient.limits().maxmindistsim, 1.0);
}

TEST(GenerationDialog, SlidersBoundEachOther)
{
    DesignView design(qvtest::addressedLine(16, 4));  // 64 electrodes
    GenerationDialogModel model = opened(design, "Dipole Dipole");
    // Lowering maximal a to 5 caps minimal a and maximal s at 5 and maximal t at 4.
    model.setMaxA(5);
    EXPECT_EQ(model.minA().to(), 5.0);
    EXPECT_EQ(model.maxS().to(), 5.0);
    EXPECT_EQ(model.maxT().to(), 4.0);
    model.setMinA(9);  // above the maximal a: held at it
    EXPECT_EQ(model.minA().value(), 5.0);
    EXPECT_EQ(model.maxA().from(), 5.0);
    EXPECT_EQ(model.maxN().to(), 11.0);  // ceil((63 - 10) / 5)
    // Raising minimal n lifts the lower end of maximal n. Lowering maximal n then lowers the upper
    // end of minimal n.
    model.setMinN(4);
    EXPECT_EQ(model.maxN().from(), 4.0);
    model.setMaxN(6);
    EXPECT_EQ(model.minN().to(), 6.0);

    // A second model is opened on the same view. With minimal a at 2, the Schlumberger n ceiling
    // drops to 16, the same as computenmax gives for 64 electrodes and a of 2.
    GenerationDialogModel schlumberger = opened(design, "Schlumberger");
    schlumberger.setMinA(2);
    EXPECT_EQ(schlumberger.maxN().to(), 16.0);

    // The thresholds bound each other the same way: a top threshold of 20, below the bottom of 50,
    // is held at 50.
    model.setBottomThreshold(50.0);
    EXPECT_EQ(model.topThreshold().from(), 50.0);
    model.setTopThreshold(20.0);
    EXPECT_EQ(model.topThreshold().value(), 50.0);
    EXPECT_EQ(model.bottomThreshold().to(), 50.0);
}

TEST(GenerationDialog, EveryChangeForgetsTheShownSelection)
{
    DesignView design(qvtest::addressedLine(16, 2));
    // Each change is applied to a fresh model that holds a shown selection of two configurations.
    const std::vector<std::pair<const char*, std::function<void(GenerationDialogModel&)>>> changes{
        {"cable", [](auto& m) { m.setUseCable(1, false); }},
        {"bottom threshold", [](auto& m) { m.setBottomThreshold(3); }},
        {"top threshold", [](auto& m) { m.setTopThreshold(30); }},
        {"minimal a", [](auto& m) { m.setMinA(2); }},
        {"maximal n", [](auto& m) { m.setMaxN(3); }},
        {"dipole shift", [](auto& m) { m.setMaxS(1); }},
        {"blocks", [](auto& m) { m.setLimitBlocks(true); }},
        {"existing pairs", [](auto& m) { m.setExistingTxOnly(true); }},
        {"base width", [](auto& m) { m.setBaseWidth(2.5); }},
        {"height increase", [](auto& m) { m.setHeightIncrease(40); }},
        {"capacity", [](auto& m) { m.setCapacity(4); }},
        {"channels", [](auto& m) { m.setChanneltype(8); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        GenerationDialogModel model = opened(design, "Dipole Dipole");
        // While a selection is shown, the count line reports its size and Show is disabled.
        model.setShownSelection({{0, 2, 4, 6}, {2, 4, 6, 8}});
        EXPECT_EQ(model.countLine(), "Amount of new data points shown but not yet added: 2");
        EXPECT_FALSE(model.showEnabled());
        change(model);
        // After any of the changes, the selection is gone, the count line is empty and Show is
        // enabled again.
        EXPECT_FALSE(model.shownSelection().has_value());
        EXPECT_EQ(model.countLine(), "");
        EXPECT_TRUE(model.showEnabled());
    }
}

TEST(GenerationDialog, ChannelButtonsNeedBlocksOrExistingPairsAndKeepTheChoice)
{
    DesignView design(qvtest::addressedLine(16));
    GenerationDialogModel model = opened(design, "Wenner", 8);
    // The channel buttons are enabled while limit blocks or existing pairs only, or both, are set.
    EXPECT_FALSE(model.channelButtonsEnabled());
    model.setLimitBlocks(true);
    EXPECT_TRUE(model.channelButtonsEnabled());
    model.setExistingTxOnly(true);
    model.setLimitBlocks(false);
    EXPECT_TRUE(model.channelButtonsEnabled());
    model.setExistingTxOnly(false);
    EXPECT_FALSE(model.channelButtonsEnabled());
    // Disabling the buttons keeps the chosen channel type, and the request still carries it.
    EXPECT_EQ(model.channeltype(), 8);
    EXPECT_EQ(model.request().channeltype, 8);

    GenerationDialogModel polepole = opened(design, "Pole Pole", 8);
    // Pole Pole shows no channel buttons, so its channel type stays 0 whatever is set.
    polepole.setChanneltype(12);
    EXPECT_EQ(polepole.channeltype(), 0);
}

TEST(GenerationDialog, StopDuringShowLetsShowRunAgain)
{
    DesignView design(qvtest::addressedLine(16));
    GenerationDialogModel model = opened(design, "Wenner");
    // While a computation runs, only Stop is enabled. Stopping it disables Stop and enables Show
    // and Apply again.
    model.startcomputations();
    EXPECT_TRUE(model.stopEnabled());
    EXPECT_FALSE(model.showEnabled());
    EXPECT_FALSE(model.applyEnabled());
    model.stopcomputations();
    EXPECT_FALSE(model.stopEnabled());
    EXPECT_TRUE(model.applyEnabled());
    EXPECT_TRUE(model.showEnabled());
}

TEST(GenerationDialog, TheRequestCarriesTheLimitsOfTheArray)
{
    DesignView design(qvtest::addressedLine(16, 2));
    GenerationDialogModel gradient = opened(design, "Restricted Gradient");
    // A midpoint shift of 2 gives m limits of -2 and 2, and maximal n of 3 is passed through as it
    // is. Restricted Gradient carries no s limit.
    gradient.setMidpointShift(2);
    gradient.setMaxN(3);
    const qv::ArrayLimits limits = gradient.request().limits;
    EXPECT_EQ(limits.mina, 1);
    EXPECT_EQ(limits.maxn, 3);
    EXPECT_EQ(limits.minm, -2);
    EXPECT_EQ(limits.maxm, 2);
    EXPECT_FALSE(limits.maxs.has_value());

    GenerationDialogModel wenner = opened(design, "Wenner");
    // Wenner's request has no n limit, and All Combinations has no a limit.
    EXPECT_FALSE(wenner.request().limits.maxn.has_value());
    const qv::ArrayLimits all = opened(design, "All Combinations").request().limits;
    EXPECT_FALSE(all.mina.has_value());
}

}  // namespace
