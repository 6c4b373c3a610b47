#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "protocol/protocolreader.h"

namespace qv {

class GUIdata;

// Whether a Protocol file can be measured on the open spread, and what cannot. Ids are given as
// the file writes them.
struct ProtocolFit {
    // A problem with one electrode the protocol uses, and how many measurements (Rx pairs) meet it.
    struct ElectrodeProblem {
        int id = 0;
        std::string problem;
        std::size_t measurements = 0;
        bool operator==(const ElectrodeProblem&) const = default;
    };

    std::size_t measures = 0;                  // `Measure` elements of the file
    std::size_t unreadable = 0;                // Measures the reader drops whatever the spread
    std::vector<ElectrodeProblem> electrodes;  // by id, a remote electrode (0) first
    std::vector<int> unusedSpreadIds;          // electrodes of the spread the protocol leaves out

    bool fits() const { return unreadable == 0 && electrodes.empty(); }
};

// Checks every measurement of a Protocol file read without translation: each electrode must be
// one of the spread (through the Spread file's ids while they apply, as opening the file does),
// active and wired to a switch address; a remote current electrode needs "Remote C2", a remote
// potential electrode "Remote P2".
ProtocolFit checkProtocolFit(const GUIdata& data, const ProtocolFileContent& raw);

}  // namespace qv
