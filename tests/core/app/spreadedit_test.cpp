/*
 * Tests that recorded Spread edits undo and redo exactly. `RandomSpreadEdits` uses a seeded
 * generator to pick either an action from the layout's menus or a cable-tab edit. Each edit is
 * wrapped in `recordSpreadEdit`, so it lands in the application's history. The test records a
 * `SpreadState` (Spread file text, menu state, the new-protocol flag and the cable-tab count)
 * after every edit. It then undoes step by step, comparing each state, and redoes everything to
 * reach the last state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/guidata.h"
#include "app/layoutactions.h"
#include "app/spreadedit.h"
#include "spread/cablemenus.h"
#include "spread/cabletabrules.h"
#include "spread/spreadfile.h"

namespace {

// The spread as its file writes it, with the entries that follow from having one.
struct SpreadState {
    std::string file;
    qv::FileMenuState menu;
    bool newprotocolenabled = false;
    int cables = 0;
    bool operator==(const SpreadState&) const = default;
};

// The cable count is taken from `borecabletabs`, the same tabs that the cable edits pick from.
SpreadState stateOf(const qv::GUIdata& app)
{
    return {qv::spreadFileText(app.spread), app.menu, app.newprotocolenabled,
            static_cast<int>(app.spread.borecabletabs.size())};
}

// The edits of the layout's menus and of the cable tabs, chosen at random among those offered.
class RandomSpreadEdits {
public:
    RandomSpreadEdits(qv::GUIdata& app, unsigned seed) : app_(app), random_(seed) {}

    // Returns the name of the edit that was recorded, or nullopt when nothing could be done, so
    // the caller records no state for that step.
    std::optional<std::string> run()
    {
        qv::Spread& spread = app_.spread;
        // With no cable tabs, only a menu action is possible. Otherwise `pick(5)` gives 0 to 4:
        // kinds 0 and 1 pick a menu action, 2 types an X coordinate, 3 toggles an electrode, and 4
        // falls to `default`.
        const int kind = spread.borecabletabs.empty() ? 0 : pick(5);
        if (kind <= 1) {
            std::vector<qv::MenuEntry> offered;
            const auto take = [&](const qv::MenuEntries& entries) {
                // Only entries of kind `Action` are offered; the menu's other entries carry no
                // action to apply.
                for (const qv::MenuEntry& entry : entries)
                    if (entry.kind == qv::MenuEntry::Kind::Action)
                        offered.push_back(entry);
            };
            take(qv::QVdropdownEntries(spread));
            // Cable numbers start at 1, and `cabledropmenuEntries` gives an empty optional for
            // cables without a menu.
            for (int cable = 1; cable <= spread.surfaceCableCount(); ++cable)
                if (const auto menu = qv::cabledropmenuEntries(spread, cable))
                    take(*menu);
            for (int symbol = 0; symbol < static_cast<int>(spread.boreholetabs.size()); ++symbol)
                take(qv::holedropmenuEntries(spread, symbol));
            if (offered.empty())
                return std::nullopt;
            const qv::MenuEntry entry =
                offered[static_cast<std::size_t>(pick(static_cast<int>(offered.size())))];
            qv::recordSpreadEdit(app_, entry.text,
                                 [&] { qv::applyLayoutAction(app_, entry.action); });
            return entry.text;
        }
        qv::cableclass& cable = *spread.borecabletabs[static_cast<std::size_t>(
            pick(static_cast<int>(spread.borecabletabs.size())))];
        const int slot = pick(cable.slotCount());
        switch (kind) {
            case 2: {
                // For example, `pick(400)` = 137 gives the text "137.25".
                const std::string text = std::to_string(pick(400)) + ".25";
                // When `recordSpreadEdit` returns false, the edit is not named, and the undo-step
                // count checked later must have no entry for it.
                if (!qv::recordSpreadEdit(app_, "X", [&] {
                        return qv::typeCoordinate(cable, slot, qv::CoordinateAxis::X, text);
                    }))
                    return std::nullopt;
                return "X";
            }
            case 3:
                qv::recordSpreadEdit(app_, "Deactivate", [&] {
                    cable.setElectrodebool(slot, !cable.electrodebool(slot));
                });
                return "Deactivate";
            default:
                qv::recordSpreadEdit(app_, "Cable Backwards",
                                     [&] { qv::clickBackwardsCheck(app_.spread, cable); });
                return "Cable Backwards";
        }
    }

private:
    // Uniform over 0 to n − 1, drawn from the seeded generator, so each seed replays the same
    // sequence.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    qv::GUIdata& app_;
    std::mt19937 random_;
};

// Random sequences of cable and borehole additions, deletions, typed coordinates, activations
// and reversals, each recorded: undone in reverse order they give back every Spread file written
// on the way, redone the last one, byte for byte.
TEST(SpreadEdits, RandomSequencesUndoToEveryStateAndRedoToTheEnd)
{
    // Runs 20 seeds of 16 attempted edits each; steps that return nullopt add no state.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        qv::GUIdata app("unused-settings.ini");
        app.spread.electrodes = 8;
        RandomSpreadEdits edits(app, seed);
        // `states[0]` is the state before any edit, and `states[k + 1]` follows `names[k]`, so
        // undoing `names[k]` must give `states[k]`.
        std::vector<SpreadState> states{stateOf(app)};
        std::vector<std::string> names;
        for (int step = 0; step < 16; ++step) {
            const std::optional<std::string> name = edits.run();
            if (!name)
                continue;
            states.push_back(stateOf(app));
            names.push_back(*name);
        }
        ASSERT_EQ(app.history.undoSteps(), names.size());
        qv::EditTarget target{nullptr, nullptr, &app};
        // `k-- > 0` counts from `names.size() − 1` down to 0 and ends without underflowing.
        for (std::size_t k = names.size(); k-- > 0;) {
            ASSERT_NE(app.history.undo(target), nullptr);
            ASSERT_EQ(stateOf(app), states[k]) << "after undoing " << names[k];
        }
        EXPECT_TRUE(app.spread.spreadupdated) << "the spread differs from any file written since";
        // Redo repeats until it returns null; at that point every undone step has been replayed.
        while (app.history.redo(target)) {
        }
        EXPECT_EQ(stateOf(app), states.back());
    }
}

}  // namespace
