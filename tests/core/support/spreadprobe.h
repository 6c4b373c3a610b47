#pragma once

#include <vector>

#include "spread/spread.h"

// Reads per-slot values of a cable as lists, for compact expectations.
namespace qvtest {

inline std::vector<int> addressesOf(const qv::cableclass& cable)
{
    std::vector<int> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values.push_back(cable.switchaddress(k));
    return values;
}

inline std::vector<int> idsOf(const qv::cableclass& cable)
{
    std::vector<int> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values.push_back(cable.electrodeId(k).value_or(-1));
    return values;
}

inline std::vector<double> xOf(const qv::cableclass& cable)
{
    std::vector<double> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values.push_back(cable.xyz(k).x);
    return values;
}

// first, first + 1, ..., last (or descending when last < first).
inline std::vector<int> run(int first, int last)
{
    std::vector<int> values;
    const int step = last >= first ? 1 : -1;
    for (int v = first;; v += step) {
        values.push_back(v);
        if (v == last)
            break;
    }
    return values;
}

inline std::vector<double> realRun(int first, int last)
{
    std::vector<double> values;
    for (int v : run(first, last))
        values.push_back(v);
    return values;
}

// A spread of `count` cables of `electrodes` slots built as a user does: the first cable left of
// the main unit, then cables at the right end of the line.
inline qv::Spread cablesLeftThenRight(int electrodes, int count)
{
    qv::Spread spread;
    spread.electrodes = electrodes;
    spread.insertnewcable({.rightofQV = false});
    for (int i = 1; i < count; ++i)
        spread.insertnewcable({.rightofQV = true});
    return spread;
}

// The four-cable spread of 17-32, 1-16, 33-48, 49-64: left, right, end of cable 2, start of 1.
inline qv::Spread fourCableSpread(int electrodes = 16)
{
    qv::Spread spread = cablesLeftThenRight(electrodes, 3);
    spread.insertnewcable({.rightofQV = false});
    return spread;
}

}  // namespace qvtest
