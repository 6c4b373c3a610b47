#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/progress.h"
#include "protocol/dataset.h"

namespace qv {

class GUIdata;

// The rules behind the "Rollalong Gap Optimization" tab: keeping the start and end part, the
// unstarred entries and both gap lists in step with the dataset, the hand exchange of two
// entries, and the texts the tab shows.

// The dataset becomes the start part followed by the end part; `nostardata` becomes its
// unstarred entries and `downset`, `downstarset` its two gap lists. Without either part the
// dataset is left alone and the lists are emptied.
void startendtoset(GUIdata& dataGUI);

// Splits the dataset into start and end part at the spread's `middlesep` (which may star
// entries), then `startendtoset`. A missing dataset counts as an empty one.
void newdataset(GUIdata& dataGUI);

// What `newdataset` gives for a dataset and a separating electrode, computed without the state,
// so that a protocol being opened is split before anything of the state changes.
struct SplitDataset {
    Dataset datastart;
    Dataset dataend;
    Dataset dataset;  // the start part followed by the end part
    Dataset nostardata;
    std::vector<int> downset;
    std::vector<int> downstarset;
};
// The copies are long for a large protocol: `poll` is asked between entries, and stops it
// (nothing is returned) when it says so.
std::optional<SplitDataset> splitDataset(Dataset dataset, int middlesep, WorkPoll* poll = nullptr);
// The state takes a split as `newdataset` would have left it.
void takeSplit(GUIdata& dataGUI, SplitDataset split);

// A copy of `data` with the entries at `e1` and `e2` exchanged; both must be positions of `data`.
Dataset swapdata(const Dataset& data, std::size_t e1, std::size_t e2);

// Exchanges the entries at dataset positions `e1` and `e2` (with `nostar`, positions in
// `nostardata`, each standing for the first equal dataset entry), then `newdataset`. Positions
// outside the lists and entries of different parts are ignored. Returns whether the exchange was
// made.
bool swapdataset(GUIdata& dataGUI, long long e1, long long e2, bool nostar);

// The lines of the first-run list (every dataset entry, "*" marking the starred ones) and of the
// second-run list (the unstarred entries), each with its gap.
std::vector<std::string> firstRunLines(const GUIdata& dataGUI);
std::vector<std::string> secondRunLines(const GUIdata& dataGUI);

// "overall quality measure: " with the quality number scaled to 200 per entry, to 2 decimals.
std::string qualityMeasureText(double quality, std::size_t entries);
// "iterations: " with the step number.
std::string iterationsText(long long step);

}  // namespace qv
