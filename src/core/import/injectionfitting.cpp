#include "import/injectionfitting.h"

#include <algorithm>

namespace qv {

namespace {

// One channel order of the table followed while an injection is filled.
struct OrderLayout {
    const ChannelTestOrder* order = nullptr;
    std::size_t position = 0;  // the next place in the order to try
    SwitchMatrix matrix{};
    std::vector<int> channels;  // per taken pair, from 1
    bool alive = true;

    // Connects the pair on the next channel of the order it reaches; false leaves all as it was.
    bool take(const RxPair& pair)
    {
        for (std::size_t p = position; p < order->size(); ++p) {
            const int channel = (*order)[p];
            const ChannelInputs& inputs = channelInputs[static_cast<std::size_t>(channel)];
            if (put_new_rx(matrix, pair[0], pair[1], inputs.input1, inputs.input2)) {
                position = p + 1;
                channels.push_back(channel + 1);
                return true;
            }
        }
        return false;
    }
};

// The layouts of one injection in the first orders of the table.
class InjectionLayout {
public:
    explicit InjectionLayout(const ChannelTestList& table)
    {
        const std::size_t count = std::min(table.size(), fittingOrders);
        layouts_.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            layouts_[k].order = &table[k];
    }

    // Adds the pair when at least one layout still alive takes it; the others are given up. The
    // pair is connected with its lower switch address first, as a Protocol file names it.
    bool add(RxPair pair)
    {
        if (pair[1] < pair[0])
            std::swap(pair[0], pair[1]);
        if (pair[0] < 1 || pair[1] < 1)
            return false;  // an electrode without a switch address has no line
        std::vector<char> took(layouts_.size(), 0);
        bool any = false;
        for (std::size_t k = 0; k < layouts_.size(); ++k)
            if (layouts_[k].alive && layouts_[k].take(pair))
                took[k] = 1, any = true;
        if (any)
            for (std::size_t k = 0; k < layouts_.size(); ++k)
                layouts_[k].alive = layouts_[k].alive && took[k];
        return any;
    }

    // The channels of the first layout still alive.
    const std::vector<int>& channels() const
    {
        for (const OrderLayout& layout : layouts_)
            if (layout.alive)
                return layout.channels;
        static const std::vector<int> none;
        return none;
    }

private:
    std::vector<OrderLayout> layouts_;
};

}  // namespace

std::vector<FittedInjection> fitInjections(const std::vector<RxPair>& rxpairs,
                                           int channels,
                                           const ChannelTestList& table)
{
    std::vector<FittedInjection> injections;
    const auto capacity = static_cast<std::size_t>(std::max(channels, 1));
    if ((channels != 8 && channels != 12) || table.empty()) {
        for (std::size_t first = 0; first < rxpairs.size(); first += capacity) {
            FittedInjection injection;
            for (std::size_t k = first; k < std::min(first + capacity, rxpairs.size()); ++k)
                injection.pairs.push_back(k);
            injections.push_back(std::move(injection));
        }
        return injections;
    }

    std::vector<std::size_t> remaining(rxpairs.size());
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = k;
    std::size_t start = 0;  // `remaining` from here on waits for an injection
    std::vector<std::size_t> waiting;
    while (start < remaining.size()) {
        FittedInjection injection;
        InjectionLayout layout(table);
        waiting.clear();
        std::size_t k = start;
        std::size_t lookedAhead = 0;  // pairs looked at since the first that waits
        for (; k < remaining.size() && injection.pairs.size() < capacity; ++k) {
            if (!waiting.empty() && lookedAhead++ >= fittingLookahead)
                break;
            if (layout.add(rxpairs[remaining[k]]))
                injection.pairs.push_back(remaining[k]);
            else
                waiting.push_back(remaining[k]);
        }
        // The taken pairs leave the list; the waiting ones stand first in what is left.
        std::copy(waiting.begin(), waiting.end(),
                  remaining.begin() + static_cast<std::ptrdiff_t>(k - waiting.size()));
        start = k - waiting.size();
        if (injection.pairs.empty()) {
            // A pair that cannot be wired, not even alone, still gets an injection of its own,
            // without a channel.
            injection.pairs.push_back(remaining[start++]);
        } else {
            injection.channels = layout.channels();
        }
        injections.push_back(std::move(injection));
    }
    return injections;
}

}  // namespace qv
