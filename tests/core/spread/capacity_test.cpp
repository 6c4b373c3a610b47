/*
 * Checks `roomatQV`, which answers whether a new cable or borehole of a given slot count fits at a
 * given side or cable of a spread. Each case pairs a builder function with a `RoomQuery` and the
 * expected answer. The spread is built fresh per case and queried once as a const object. The
 * numbers follow from the 32-address sides seen in the other tests: a 21-slot left cable leaves 11
 * left addresses free.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"

using qv::RoomQuery;
using qv::Spread;

namespace {

struct RoomCase {
    const char* name;
    // A function pointer rather than a spread, so each test instance gets its own freshly built
    // spread.
    Spread (*build)();
    RoomQuery query;
    bool expected;
};

Spread emptySpread()
{
    return Spread{};
}

Spread fullSpread()
{
    return qvtest::fourCableSpread();
}

Spread singleLeft21()
{
    return qvtest::cablesLeftThenRight(21, 1);
}

Spread esAtStart()
{
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    return spread;
}

Spread twoCables()
{
    return qvtest::cablesLeftThenRight(16, 2);
}

class Capacity : public ::testing::TestWithParam<RoomCase> {};

TEST_P(Capacity, AnswersWhetherTheCablesFit)
{
    const RoomCase& c = GetParam();
    const Spread spread = c.build();
    EXPECT_EQ(spread.roomatQV(c.query), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Capacity,
    ::testing::Values(
        RoomCase{"EmptySpreadLeft", emptySpread, {.rightof = false}, true},
        RoomCase{"EmptySpreadRight", emptySpread, {.rightof = true}, true},
        RoomCase{"FullSpreadNoRoomRight", fullSpread, {.rightof = true}, false},
        RoomCase{"FullSpreadNoRoomLeft", fullSpread, {.rightof = false}, false},
        RoomCase{"FullSpreadNoCableAtEndOfCable4", fullSpread, {.rightof = true, .newcablenr = 4}, false},
        RoomCase{"FullSpreadNoBoreholeAtCable4", fullSpread, {.newcablenr = 4, .esfactor = 1}, false},
        RoomCase{"FullSpreadNoBoreholeAtCable1", fullSpread, {.newcablenr = 1}, false},
        RoomCase{"Left21HalfCableFitsIntoElevenFree", singleLeft21, {.slots = 10, .rightof = false, .newcablenr = 1}, true},
        RoomCase{"Left21FullCableDoesNotFit", singleLeft21, {.slots = 21, .rightof = false, .newcablenr = 1}, false},
        RoomCase{"Left21ElevenFitExactly", singleLeft21, {.slots = 11, .rightof = false}, true},
        RoomCase{"Left21RightSideIsFree", singleLeft21, {.rightof = true}, true},
        RoomCase{"EsFirstCableRefusesMainUnitAtCable1", esAtStart, {.rightof = false, .newcablenr = 1}, false},
        RoomCase{"BoreholeAtRightCableFitsSixteen", twoCables, {.newcablenr = 2}, true},
        RoomCase{"BoreholeAtRightCableNotSeventeen", twoCables, {.slots = 17, .newcablenr = 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
