#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/boreholegeometry.h"
#include "generation/configuration.h"

namespace qv {

// `patternbuild`: the custom pattern clicked so far, in model metres, +infinity for a remote box.
// As a list its entries are: 0 and 1 the current electrodes, 2 the potential pairs (the last one
// open, each of 0, 1 or 2 positions in click order), 3 the shift reference, 4 the end position.
struct PatternBuild {
    std::vector<double> currents;
    std::vector<std::vector<double>> pairs;
    std::optional<double> shift;
    std::optional<double> end;

    // The number of entries of the list.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear() { *this = {}; }
};

// The electrodes a pattern is clicked on: the positions of the current view and, in a pair view,
// where its running coordinate turns from the left hole to the right one.
struct PatternGeometry {
    std::vector<double> positions;
    bool borehole = false;               // a single-borehole or pair view: texts say "below"
    std::optional<PairViewLayout> pair;  // set in a pair view
};

// Strip colours of a pattern: markers by position, and the remote boxes (empty: black). The
// current electrodes colour the C2 box when remote, the potential electrodes the P2 box.
struct PatternColours {
    std::map<double, std::string> electrodes;
    std::string c2Box;
    std::string p2Box;

    bool operator==(const PatternColours&) const = default;
};

struct PatternCheck {
    bool applicable = true;
    bool finished = false;  // the end was clicked and the repetitions made
    PatternColours colours;
    std::vector<Configuration> pending;  // the configurations the pattern gives so far
};

// `checkpattern`: checks the pattern from scratch and gives its colours and configurations.
// A pair view hands over to `checkboreborepattern`. A pattern that is not applicable gives no
// colours and no configurations.
PatternCheck checkpattern(PatternBuild& pattern, const PatternGeometry& geometry);
// The cross-hole rules; orders the current electrodes and each complete pair ascending in place.
PatternCheck checkboreborepattern(PatternBuild& pattern, const PatternGeometry& geometry);

// One click on the strip of the current view: a marker (left or right button) at its position,
// or the remote C2 or P2 box (left button, position +infinity).
struct PatternClick {
    double position = 0.0;
    bool right = false;
    bool c2 = false;
    bool p2 = false;

    static PatternClick electrode(double position, bool right = false)
    {
        return {position, right, false, false};
    }
    static PatternClick c2Box() { return {remote, false, true, false}; }
    static PatternClick p2Box() { return {remote, false, false, true}; }
};

enum class PatternOutcome {
    Inactive,       // another array is chosen: the pattern was emptied, nothing else happens
    Ignored,        // the click fits no step; nothing changed
    Extended,       // the pattern grew and is still applicable
    NotApplicable,  // a rule failed; the pattern is empty again
    Finished,       // the end was clicked; the pending configurations are complete
};

struct PatternStep {
    PatternOutcome outcome = PatternOutcome::Ignored;
    std::optional<std::string> status;  // the new status text; none: keep the shown one
    PatternCheck check;
};

inline constexpr const char* customPatternName = "Custom Pattern";
inline constexpr const char* patternStartText = "Select 1st current electrode";
inline constexpr const char* patternSecondCurrentText = " Select 2nd current electrode";
inline constexpr const char* patternFirstPairText = "Select the first Rx pair";
inline constexpr const char* patternEndText =
    "Select the end of shift pattern by clicking on final position for 2nd current electrode";
inline constexpr const char* patternCompletedText = "Data pattern completed";
inline constexpr const char* patternNotApplicableText = "Pattern not applicable, resetting";
// "Select additional Rx pairs, ..." with "below" in a borehole view, "to the right of" on the
// surface.
std::string patternMorePairsText(bool borehole);

// `dopattern` without the view: extends the pattern by the click and checks it. A failed check or
// a finished pattern leaves the pattern empty; the finished configurations are in the step.
PatternStep dopattern(PatternBuild& pattern,
                      const PatternClick& click,
                      const PatternGeometry& geometry);

}  // namespace qv
