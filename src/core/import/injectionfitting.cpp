#include "import/injectionfitting.h"

#include <algorithm>

namespace qv {

namespace {

// The channel of every pair of `chosen` (places in `rxpairs`) from an assignment that fits them.
std::vector<int> channelsOf(const SwitchMatrixResult& fit,
                            const std::vector<RxPair>& rxpairs,
                            const std::vector<std::size_t>& chosen)
{
    std::vector<int> channels(chosen.size(), 0);
    std::vector<char> taken(chosen.size(), 0);
    for (std::size_t k = 0; k < fit.pairs.size(); ++k)
        for (std::size_t j = 0; j < chosen.size(); ++j)
            if (!taken[j] && rxpairs[chosen[j]] == fit.pairs[k]) {
                taken[j] = 1;
                channels[j] = fit.channels[k];
                break;
            }
    return channels;
}

class InjectionFitter {
public:
    InjectionFitter(const std::vector<RxPair>& rxpairs, int channels, const ChannelTestList& table)
        : rxpairs_(rxpairs), channels_(channels), table_(table)
    {
    }

    // The assignment of the pairs at these places, when they all fit.
    std::optional<SwitchMatrixResult> fit(const std::vector<std::size_t>& places)
    {
        if (places.size() > static_cast<std::size_t>(channels_))
            return std::nullopt;
        trial_.clear();
        for (std::size_t place : places)
            trial_.push_back(rxpairs_[place]);
        SwitchMatrixResult result = switchmatrix(channels_, trial_, table_);
        if (result.status != 0 || !result.hasAssignment)
            return std::nullopt;
        return result;
    }

private:
    const std::vector<RxPair>& rxpairs_;
    int channels_;
    const ChannelTestList& table_;
    std::vector<RxPair> trial_;
};

}  // namespace

std::vector<FittedInjection> fitInjections(const std::vector<RxPair>& rxpairs,
                                           int channels,
                                           const ChannelTestList& table)
{
    std::vector<FittedInjection> injections;
    const auto capacity = static_cast<std::size_t>(std::max(channels, 1));
    if (channels != 8 && channels != 12) {
        for (std::size_t first = 0; first < rxpairs.size(); first += capacity) {
            FittedInjection injection;
            for (std::size_t k = first; k < std::min(first + capacity, rxpairs.size()); ++k)
                injection.pairs.push_back(k);
            injections.push_back(std::move(injection));
        }
        return injections;
    }

    InjectionFitter fitter(rxpairs, channels, table);
    std::vector<std::size_t> remaining(rxpairs.size());
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = k;
    std::size_t start = 0;  // `remaining` from here on waits for an injection
    while (start < remaining.size()) {
        // Most injections take the next pairs as they come: one assignment decides.
        std::vector<std::size_t> chosen(
            remaining.begin() + static_cast<std::ptrdiff_t>(start),
            remaining.begin()
                + static_cast<std::ptrdiff_t>(std::min(start + capacity, remaining.size())));
        std::optional<SwitchMatrixResult> fit = fitter.fit(chosen);
        if (fit) {
            start += chosen.size();
        } else {
            // Otherwise the injection is filled pair by pair; a pair that does not fit waits.
            chosen.clear();
            std::vector<std::size_t> waiting;
            std::size_t k = start;
            std::size_t lookedAhead = 0;  // pairs looked at since the first that waits
            for (; k < remaining.size() && chosen.size() < capacity; ++k) {
                if (!waiting.empty() && lookedAhead++ >= fittingLookahead)
                    break;
                chosen.push_back(remaining[k]);
                if (std::optional<SwitchMatrixResult> wider = fitter.fit(chosen)) {
                    fit = std::move(wider);
                } else {
                    chosen.pop_back();
                    waiting.push_back(remaining[k]);
                }
            }
            // The chosen pairs leave the list; the waiting ones stand first in what is left.
            std::copy(waiting.begin(), waiting.end(),
                      remaining.begin() + static_cast<std::ptrdiff_t>(k - waiting.size()));
            start = k - waiting.size();
            if (!fit) {
                // A pair that cannot be wired, not even alone, still gets an injection of its
                // own, without a channel.
                chosen.assign(1, remaining[start++]);
            }
        }
        FittedInjection injection;
        if (fit)
            injection.channels = channelsOf(*fit, rxpairs, chosen);
        injection.pairs = std::move(chosen);
        injections.push_back(std::move(injection));
    }
    return injections;
}

}  // namespace qv
