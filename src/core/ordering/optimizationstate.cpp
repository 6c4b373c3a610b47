/*
 * Keeps the dataset and the lists derived from it in GUIdata in step. The dataset is rebuilt as
 * the start part followed by the end part, nostardata as its unstarred entries, and downset and
 * downstarset as the gap lists of the two runs from xmlquality. newdataset splits the dataset
 * again at the spread's middlesep and rebuilds these, and swapdataset exchanges two entries of one
 * part through it. The other functions turn entries, gap values and counters into display text.
 */
#include "ordering/optimizationstate.h"

#include <utility>

#include "app/guidata.h"
#include "common/numbertext.h"
#include "ordering/sequencequality.h"

namespace qv {

namespace {

std::string idList(const int* ids, std::size_t count)
{
    // Formats ids as "[1, 2, 3]"; no ids give "[]".
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ", ";
        text += formatInteger(ids[i]);
    }
    return text + "]";
}

std::string entryText(std::size_t position, const DatasetEntry& entry)
{
    // Position 4 with Tx {1, 2} and Rx {3, 4} gives "4: Tx: [1, 2] Rx: [3, 4]".
    return formatInteger(static_cast<long long>(position))
           + ": Tx: " + idList(entry.tx.data(), entry.tx.size())
           + " Rx: " + idList(entry.rxset.data(), entry.rxset.size());
}

std::string gapText(const std::vector<int>& gaps, std::size_t position)
{
    // Empty text where the gap list is shorter than the dataset.
    return position < gaps.size() ? formatInteger(gaps[position]) : std::string();
}

// The start part followed by the end part, its unstarred entries and the gap lists of both runs;
// false when `poll` (asked between entries) stopped it.
bool joinStartAndEnd(const Dataset& start,
                     const Dataset& end,
                     SplitDataset& joined,
                     WorkPoll* poll = nullptr)
{
    // Each entry counts twice: once when copied and once when checked for a star.
    const std::size_t total = 2 * (start.size() + end.size());
    std::size_t done = 0;
    // done grows on every call, but a poll is asked only when one is given.
    const auto copied = [&] { return poll && poll->poll(++done, total); };
    joined.dataset.reserve(start.size() + end.size());
    for (const Dataset* part : {&start, &end})
        for (const DatasetEntry& entry : *part) {
            joined.dataset.push_back(entry);
            if (copied())
                return false;
        }
    for (const DatasetEntry& entry : joined.dataset) {
        if (!entry.star)
            joined.nostardata.push_back(entry);
        if (copied())
            return false;
    }
    // The gap lists come from the two parts.
    GapLists lists = xmlquality(start, end);
    joined.downset = std::move(lists.downset);
    joined.downstarset = std::move(lists.downstarset);
    return true;
}

void markChangedOrder(GUIdata& dataGUI, const Dataset& before)
{
    // Only a real change in the order sets protocolchanged.
    if (dataGUI.dataset && *dataGUI.dataset != before)
        dataGUI.protocolchanged = true;
}

}  // namespace

void startendtoset(GUIdata& dataGUI)
{
    // With neither part, the derived lists are cleared but the dataset itself is kept.
    if (!dataGUI.datastart && !dataGUI.dataend) {
        dataGUI.nostardata.clear();
        dataGUI.downset.clear();
        dataGUI.downstarset.clear();
        return;
    }
    // A missing part counts as empty.
    const Dataset none;
    const Dataset& start = dataGUI.datastart ? *dataGUI.datastart : none;
    const Dataset& end = dataGUI.dataend ? *dataGUI.dataend : none;

    SplitDataset joined;
    // Without a poll the join cannot stop, so its result needs no check.
    joinStartAndEnd(start, end, joined);
    dataGUI.nostardata = std::move(joined.nostardata);
    dataGUI.downset = std::move(joined.downset);
    dataGUI.downstarset = std::move(joined.downstarset);
    dataGUI.dataset = std::move(joined.dataset);
}

std::optional<SplitDataset> splitDataset(Dataset dataset, int middlesep, WorkPoll* poll)
{
    SplitDataset split;
    auto [start, end] = splitdata(std::move(dataset), middlesep);
    // On a stop nothing is returned and GUIdata is not touched, since the split exists only as a
    // value.
    if (!joinStartAndEnd(start, end, split, poll))
        return std::nullopt;
    split.datastart = std::move(start);
    split.dataend = std::move(end);
    return split;
}

// Moves all six members together, so GUIdata never mixes a new split with old lists.
void takeSplit(GUIdata& dataGUI, SplitDataset split)
{
    dataGUI.datastart = std::move(split.datastart);
    dataGUI.dataend = std::move(split.dataend);
    dataGUI.dataset = std::move(split.dataset);
    dataGUI.nostardata = std::move(split.nostardata);
    dataGUI.downset = std::move(split.downset);
    dataGUI.downstarset = std::move(split.downstarset);
}

void newdataset(GUIdata& dataGUI)
{
    // A missing dataset becomes empty, so both parts exist afterwards.
    if (!dataGUI.dataset)
        dataGUI.dataset = Dataset{};
    auto [start, end] = splitdata(*dataGUI.dataset, dataGUI.spread.middlesep);
    dataGUI.datastart = std::move(start);
    dataGUI.dataend = std::move(end);
    startendtoset(dataGUI);
}

Dataset swapdata(const Dataset& data, std::size_t e1, std::size_t e2)
{
    Dataset swapped = data;
    // The positions must lie within data; swapdataset checks them before calling.
    std::swap(swapped[e1], swapped[e2]);
    return swapped;
}

bool swapdataset(GUIdata& dataGUI, long long e1, long long e2, bool nostar)
{
    if (!dataGUI.dataset)
        return false;
    const Dataset& dataset = *dataGUI.dataset;
    const auto isPosition = [](long long e, std::size_t size) {
        return e >= 0 && static_cast<std::size_t>(e) < size;
    };
    if (!isPosition(e1, dataset.size()) || !isPosition(e2, dataset.size()))
        return false;
    std::size_t first = static_cast<std::size_t>(e1);
    std::size_t second = static_cast<std::size_t>(e2);
    // Positions then count in the unstarred list, and each maps to the first dataset entry equal
    // to it; if nostardata[1] equals dataset[3], 1 becomes 3.
    if (nostar) {
        const Dataset& unstarred = dataGUI.nostardata;
        if (!isPosition(e1, unstarred.size()) || !isPosition(e2, unstarred.size()))
            return false;
        const auto datasetPosition = [&dataset](const DatasetEntry& entry) {
            std::size_t position = 0;
            // Equal entries map to the same first occurrence.
            while (position < dataset.size() && dataset[position] != entry)
                ++position;
            return position;
        };
        first = datasetPosition(unstarred[first]);
        second = datasetPosition(unstarred[second]);
        if (first >= dataset.size() || second >= dataset.size())
            return false;
    }
    // The dataset is held as the start part followed by the end part, so a position tells the
    // part. Telling it by looking the entries up in the start part would let an entry that occurs
    // twice in the protocol pass for a start-part entry wherever it stands.
    const std::size_t startSize = dataGUI.datastart ? dataGUI.datastart->size() : 0;
    // Swaps across the parts are refused: with 5 start entries, positions 2 and 7 fail.
    if ((first < startSize) != (second < startSize))
        return false;

    // The old order is kept to compare with after the split is rebuilt.
    const Dataset before = dataset;
    dataGUI.dataset = swapdata(dataset, first, second);
    // Splitting again rebuilds the parts, nostardata and the gap lists for the new order.
    newdataset(dataGUI);
    markChangedOrder(dataGUI, before);
    return true;
}

std::vector<std::string> firstRunLines(const GUIdata& dataGUI)
{
    std::vector<std::string> lines;
    if (!dataGUI.dataset)
        return lines;
    const Dataset& dataset = *dataGUI.dataset;
    lines.reserve(dataset.size());
    for (std::size_t d = 0; d < dataset.size(); ++d) {
        // Each line shows "*" for a starred entry and the first run's gap value at the same
        // position.
        lines.push_back(entryText(d, dataset[d]) + " " + (dataset[d].star ? "*" : "")
                        + " Gap Quality: " + gapText(dataGUI.downset, d));
    }
    return lines;
}

std::vector<std::string> secondRunLines(const GUIdata& dataGUI)
{
    std::vector<std::string> lines;
    lines.reserve(dataGUI.nostardata.size());
    for (std::size_t d = 0; d < dataGUI.nostardata.size(); ++d) {
        // Positions count in the unstarred list, matching the second run's gap list.
        lines.push_back(entryText(d, dataGUI.nostardata[d])
                        + " Gap Quality: " + gapText(dataGUI.downstarset, d));
    }
    return lines;
}

std::string qualityMeasureText(double quality, std::size_t entries)
{
    // Quality 3 over 12 entries gives 200 / 12 * 3 = 50, shown rounded half-even to two decimals.
    const double measure = 200.0 / static_cast<double>(entries) * quality;
    return "overall quality measure: " + formatReal(roundHalfEven(measure, 2));
}

std::string iterationsText(long long step)
{
    return "iterations: " + formatInteger(step);
}

}  // namespace qv
