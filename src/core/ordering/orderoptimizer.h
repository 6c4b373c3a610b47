#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/progress.h"
#include "ordering/sequencequality.h"
#include "protocol/dataset.h"

namespace qv {

class GUIdata;

// Whole numbers drawn uniformly for the optimiser's random perturbations. The program draws
// from a generator seeded by the system; tests put in a seeded one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from `low` to `high`, both included.
    virtual int uniform(int low, int high) = 0;
};

class StandardRandomSource final : public RandomSource {
public:
    StandardRandomSource();  // seeded from std::random_device
    explicit StandardRandomSource(std::uint32_t seed);
    int uniform(int low, int high) override;

private:
    std::mt19937 engine_;
};

// What the optimiser shows while it runs. `advance(1)` comes once per step, after the stop flag
// was read: the bar grows by one and the gui lets pending events run there (at a bounded rate),
// which is where a press of "Stop Optimization" arrives. Inside a step `poll` comes once per
// trial exchange with the share of the step done; it lets pending events run at a bounded rate
// too and returns whether the run is to stop, which abandons the step. `stopRequested` stops the
// run like the stop flag.
class OptimizeProgress : public Progress, public WorkPoll {
public:
    // The bar's maximum; it is the number of entries less one, so the bar fills up as the
    // optimiser approaches its forced phase.
    virtual void setProgressMaximum(int maximum) = 0;
    // The bar's value set outright; it may fall below zero, which shows as an empty bar.
    virtual void setProgressValue(int value) = 0;
    virtual void showIterations(const std::string& text) = 0;
    virtual void showQualityMeasure(const std::string& text) = 0;
    // `GUIdata` now holds the best order found as its parts and dataset, with its gap lists.
    virtual void bestOrderShown() = 0;
    // Without a display of the work inside a step, only the stop request is read there.
    bool poll(std::size_t, std::size_t) override { return stopRequested(); }
};

// The entries chosen without giving an accepted exchange since the last progress; the absent
// mark stands for a step that chose none.
using TriedList = std::vector<std::optional<DatasetEntry>>;

enum class OrderPart { Start, End };

// The entry to move next: the one with the smallest gap in either gap list that is not in
// `tried`, and among those the one whose gap in the other list is smallest (first-run candidates
// winning ties). With `forcelist`, only entries equal to one of it are considered. `firstrun`
// holds the gaps of `dataset`, `secondrun` those of its unstarred entries.
std::optional<DatasetEntry> findbeststep(const Dataset& dataset,
                                         const std::vector<int>& firstrun,
                                         const std::vector<int>& secondrun,
                                         const TriedList& tried,
                                         const Dataset* forcelist = nullptr);

// Adds to `forcelist` (unless an equal entry is in it) the entries whose gap is the smallest gap
// m of both lists, m + 1, or the length of the list: first-run entries first, then the unstarred
// entries for the second run.
void populateforcelist(const std::vector<int>& firstrun,
                       const std::vector<int>& secondrun,
                       const Dataset& data,
                       Dataset& forcelist);

// The first position of `entry` in `part`.
std::optional<std::size_t> findentry(const Dataset& part, const DatasetEntry& entry);

// Tries to exchange the entry at `e` of the chosen part with the other entries of that part,
// nearest first (offsets 1, -1, 2, -2, ...), keeping the first exchange that `comparequality`
// accepts against `reference`, the gap lists before the step. With `zeroqualok` (the forced
// mode) any exchange that adds no gap of 0 is accepted, and when none is, the exchange with the
// smallest quality number is made anyway and false returned. Returns whether an exchange was
// accepted. Each trial costs only the gaps near the exchanged places. `poll` is asked after each
// trial; when it answers stop, the part is left as it was and false returned.
bool moveentry(Dataset& datastart,
               Dataset& dataend,
               OrderPart part,
               std::size_t e,
               const GapLists& reference,
               int gapok,
               bool zeroqualok,
               WorkPoll* poll = nullptr);

// Exchanges the entry at `e` with one drawn from positions e - r for r in 0 .. e (r = 0 leaves
// the part as it is).
void randommove(Dataset& part, std::size_t e, RandomSource& random);

// One step of the optimiser: `moveentry` on the chosen entry in its part, or without a chosen
// entry a random perturbation of both parts. Returns whether something moved.
bool takestep(Dataset& datastart,
              Dataset& dataend,
              const std::optional<DatasetEntry>& movedata,
              const GapLists& lists,
              int gapok,
              bool force,
              RandomSource& random,
              WorkPoll* poll = nullptr);

// Reorders the start and end part held by `dataGUI` until its stop flag `stopiter` is set (or
// `progress` asks to stop), keeping the best order by quality number. Entries never leave their
// part. Afterwards the dataset is the best order, split again; the order counts as a change of
// the protocol when it differs from the order the run began with.
void randomoptimizexml(int gapok,
                       GUIdata& dataGUI,
                       OptimizeProgress& progress,
                       RandomSource& random);

}  // namespace qv
