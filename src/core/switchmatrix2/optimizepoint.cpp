#include "switchmatrix2/optimizepoint.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "common/numbertext.h"
#include "switchmatrix2/channelplacement.h"

namespace qv {

namespace {

bool isCurrentElectrode(const PointSearch& search, int counter)
{
    return counter == search.tx1Counter || counter == search.tx2Counter;
}

// The side of the current electrodes a counter lies on: 0 below both, 1 between, 2 above both.
// The lower and upper current electrode are taken by position, whichever slot holds them, so a
// pair never reaches across either of them.
int sideOf(const PointSearch& search, int counter)
{
    const double lower = std::min(search.tx1Counter, search.tx2Counter);
    const double upper = std::max(search.tx1Counter, search.tx2Counter);
    if (counter < lower)
        return 0;
    return counter < upper ? 1 : 2;
}

RxPair ascending(int a, int b)
{
    return a <= b ? RxPair{a, b} : RxPair{b, a};
}

// The channel assignment looks at an address only through its board column, through equality
// with other addresses and through its order among them (the chains of Rx pairs are built over
// the sorted addresses). Two candidate pairs whose new addresses agree in board column and in
// their place among the measured addresses therefore get the same answer, channels included. The
// search asks once per such class instead of once per pair.
class FitClasses {
public:
    explicit FitClasses(const std::vector<RxPair>& existing)
    {
        for (const RxPair& pair : existing)
            for (const int address : pair)
                nodes_.push_back(address);
        std::sort(nodes_.begin(), nodes_.end());
        nodes_.erase(std::unique(nodes_.begin(), nodes_.end()), nodes_.end());
    }

    // The class of an ascending pair; none when both addresses are measured ones or equal.
    std::optional<std::uint64_t> classOf(const RxPair& pair) const
    {
        if (pair[0] == pair[1])
            return std::nullopt;
        const bool firstKnown = known(pair[0]);
        const bool secondKnown = known(pair[1]);
        if (firstKnown && secondKnown)
            return std::nullopt;
        // A measured address stands for itself, a new one for its board column and its place.
        const auto part = [this](int address, bool isKnown) -> std::uint64_t {
            if (isKnown)
                return static_cast<std::uint64_t>(address) << 1;
            const std::uint64_t board = static_cast<std::uint64_t>(whatboard(address).value_or(7));
            return ((rank(address) << 3 | board) << 1) | 1;
        };
        return part(pair[0], firstKnown) << 32 | part(pair[1], secondKnown);
    }

private:
    bool known(int address) const
    {
        return std::binary_search(nodes_.begin(), nodes_.end(), address);
    }
    std::uint64_t rank(int address) const
    {
        return static_cast<std::uint64_t>(std::lower_bound(nodes_.begin(), nodes_.end(), address)
                                          - nodes_.begin());
    }

    std::vector<int> nodes_;
};

struct Fit {
    bool fits = false;
    std::vector<int> channels;
};

}  // namespace

std::size_t firstElectrodeCount(const PointSearch& search)
{
    return static_cast<std::size_t>(
        std::count_if(search.counters.begin(), search.counters.end(),
                      [&search](int counter) { return !isCurrentElectrode(search, counter); }));
}

std::vector<PointCandidate> optimizepoint(const PointSearch& search, Progress* progress)
{
    std::vector<PointCandidate> candidates;
    const std::size_t n = std::min(search.counters.size(), search.switches.size());

    // One pair per channel: with more pairs than channels no channel order can take them all, so
    // the 8- and 12-channel assignment would answer "does not fit" for every candidate.
    const bool room = search.channels == 4
                      || search.existing.size() + 1 <= static_cast<std::size_t>(search.channels);
    static const ChannelTestList noTable;
    const ChannelTestList& table = search.table ? *search.table : noTable;

    std::vector<RxPair> pairs = search.existing;
    pairs.push_back({0, 0});
    const FitClasses classes(search.existing);
    std::unordered_map<std::uint64_t, Fit> answers;
    for (std::size_t r = 0; r < n; ++r) {
        const int first = search.counters[r];
        if (isCurrentElectrode(search, first))
            continue;
        // The earlier first electrodes are used: the pairs they form were all tried with them.
        for (std::size_t q = r + 1; room && q < n; ++q) {
            const int second = search.counters[q];
            if (isCurrentElectrode(search, second)
                || sideOf(search, first) != sideOf(search, second))
                continue;
            const RxPair pair = ascending(search.switches[r], search.switches[q]);
            if (std::find(search.existing.begin(), search.existing.end(), pair)
                != search.existing.end())
                continue;
            const std::optional<std::uint64_t> fitClass = classes.classOf(pair);
            const auto known = fitClass ? answers.find(*fitClass) : answers.end();
            Fit fit;
            if (known != answers.end()) {
                fit = known->second;
            } else {
                pairs.back() = pair;
                SwitchMatrixResult answer = switchmatrix(search.channels, pairs, table);
                fit.fits = answer.status == 0;
                if (fit.fits && answer.hasAssignment)
                    fit.channels = channelsInPairOrder(pairs, answer).value_or(std::vector<int>{});
                if (fitClass)
                    answers.emplace(*fitClass, fit);
            }
            if (fit.fits)
                candidates.push_back({r, q, std::move(fit.channels)});
        }
        if (progress)
            progress->advance(1);
    }
    return candidates;
}

std::string optimizeProgressText(std::size_t done, std::size_t total)
{
    if (done == 0 || total == 0)
        return "progress: 0%";
    const double share = 100.0 * static_cast<double>(done) / static_cast<double>(total);
    return "progress: " + formatReal(roundHalfEven(share, 1)) + "%";
}

}  // namespace qv
