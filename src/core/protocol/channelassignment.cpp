/*
 * Keeps receiver channels per Tx pair in a map of Injection records, each Rx pair stored in
 * ascending-id form so either order finds it. assignInjection marks the injection for the
 * instrument before anything can fail. It then asks the switch matrix for channels of the pairs,
 * each pair's two switch addresses in ascending order. checkChannels keeps an entry's channels
 * when they are complete and placesOnChannels accepts them; otherwise it assigns that entry's
 * pairs afresh and copies each result back pair by pair. unassignedChannelsText builds the user
 * message for Tx pairs that could not be assigned.
 */
#include "protocol/channelassignment.h"

#include <algorithm>
#include <set>
#include <string>

#include "switchmatrix2/channelplacement.h"

namespace qv {

namespace {

RxPair ascendingAddresses(const RxPair& pair)
{
    return pair[0] <= pair[1] ? pair : RxPair{pair[1], pair[0]};
}

// A pair and its reverse count as the same pair, since both are compared in ascending form.
bool hasRepeatedPair(const std::vector<IdPair>& rx)
{
    std::set<IdPair> seen;
    for (const IdPair& pair : rx)
        if (!seen.insert(ascendingPair(pair)).second)
            return true;
    return false;
}

}  // namespace

std::optional<int> ChannelAssignment::channelOf(const IdPair& tx, const IdPair& rx) const
{
    const auto injection = injections_.find(tx);
    if (injection == injections_.end())
        return std::nullopt;
    const auto found = injection->second.channels.find(ascendingPair(rx));
    if (found == injection->second.channels.end())
        return std::nullopt;
    return found->second;
}

// An unknown Tx pair gives 0, the same as an injection without channels.
int ChannelAssignment::instrumentOf(const IdPair& tx) const
{
    const auto injection = injections_.find(tx);
    return injection == injections_.end() ? 0 : injection->second.instrument;
}

// The whole record, instrument included, is replaced; channels the injection had before are
// dropped.
void ChannelAssignment::assign(const IdPair& tx,
                               int instrument,
                               const std::vector<PairChannel>& channels)
{
    Injection injection;
    injection.instrument = instrument;
    std::vector<PairChannels::value_type> given;
    given.reserve(channels.size());
    for (const PairChannel& pair : channels)
        given.emplace_back(ascendingPair(pair.rx), pair.channel);
    injection.channels.setAll(std::move(given));
    injections_[tx] = std::move(injection);
}

void ChannelAssignment::setChannel(const IdPair& tx, const IdPair& rx, int channel, int instrument)
{
    Injection& injection = injections_[tx];
    // A set channel always leaves the instrument at least 8; for example, channel 10 with no
    // instrument given makes it 12. operator[] creates the injection if it is new.
    injection.instrument = std::max({injection.instrument, instrument, channel > 8 ? 12 : 8});
    injection.channels[ascendingPair(rx)] = channel;
}

void ChannelAssignment::setChannels(const IdPair& tx, const std::vector<PairChannel>& channels)
{
    // An empty list returns before operator[], so no injection record is created, unlike with
    // setChannel.
    if (channels.empty())
        return;
    Injection& injection = injections_[tx];
    std::vector<PairChannels::value_type> given;
    given.reserve(channels.size());
    for (const PairChannel& pair : channels) {
        injection.instrument = std::max(injection.instrument, pair.channel > 8 ? 12 : 8);
        given.emplace_back(ascendingPair(pair.rx), pair.channel);
    }
    injection.channels.setAll(std::move(given));
}

void ChannelAssignment::add(const ChannelAssignment& other)
{
    for (const auto& [tx, added] : other.injections_) {
        // An injection only in `other` is created here; the instrument takes the larger of both.
        Injection& injection = injections_[tx];
        injection.instrument = std::max(injection.instrument, added.instrument);
        injection.channels.setAll({added.channels.begin(), added.channels.end()});
    }
}

void ChannelAssignment::clearChannel(const IdPair& tx, const IdPair& rx)
{
    const auto injection = injections_.find(tx);
    // Without a record nothing happens; with one, the instrument is left as it was.
    if (injection != injections_.end())
        injection->second.channels.erase(ascendingPair(rx));
}

void ChannelAssignment::forget(const IdPair& tx)
{
    injections_.erase(tx);
}

void ChannelAssignment::restore(const IdPair& tx, const std::optional<Injection>& injection)
{
    if (injection)
        injections_[tx] = *injection;
    else
        injections_.erase(tx);
}

std::vector<IdPair> ChannelAssignment::injections() const
{
    std::vector<IdPair> txs;
    txs.reserve(injections_.size());
    for (const auto& [tx, injection] : injections_)
        txs.push_back(tx);
    return txs;
}

std::vector<ChannelAssignment::PairChannel> ChannelAssignment::channelsOf(const IdPair& tx) const
{
    std::vector<PairChannel> channels;
    const auto injection = injections_.find(tx);
    if (injection != injections_.end())
        for (const auto& [rx, channel] : injection->second.channels)
            channels.push_back({rx, channel});
    return channels;
}

std::size_t ChannelAssignment::channelCount(const IdPair& tx) const
{
    const auto injection = injections_.find(tx);
    return injection == injections_.end() ? 0 : injection->second.channels.size();
}

// Empty input gives an empty text. At most 10 Tx pairs are listed, so 12 show 10 followed by ",
// ...".
std::string unassignedChannelsText(const std::vector<IdPair>& txs, const std::vector<int>* fileIds)
{
    if (txs.empty())
        return {};
    const auto idText = [fileIds](int id) {
        // fileIds is indexed from id 1; an id outside it, or with no table, is shown as it is.
        if (fileIds && id >= 1 && static_cast<std::size_t>(id) <= fileIds->size())
            id = (*fileIds)[static_cast<std::size_t>(id - 1)];
        return std::to_string(id);
    };
    std::string text =
        txs.size() == 1 ? "The Rx pairs of the current injection"
                        : "The Rx pairs of " + std::to_string(txs.size()) + " current injections";
    text += " (Tx";
    const std::size_t shown = std::min<std::size_t>(txs.size(), 10);
    for (std::size_t k = 0; k < shown; ++k)
        text += (k ? ", " : " ") + idText(txs[k][0]) + " " + idText(txs[k][1]);
    if (shown < txs.size())
        text += ", ...";
    text += ") cannot be read on the instrument's receiver channels in one injection; ";
    text +=
        txs.size() == 1 ? "it is written without channels." : "they are written without channels.";
    return text;
}

int switchAddressOf(const std::vector<int>& switchaddresses, int id)
{
    // The table holds id 1 at index 0; ids out of range give 0.
    if (id < 1 || static_cast<std::size_t>(id) > switchaddresses.size())
        return 0;
    return switchaddresses[static_cast<std::size_t>(id - 1)];
}

bool assignInjection(ChannelAssignment& assignment,
                     const IdPair& tx,
                     const std::vector<IdPair>& rx,
                     const std::vector<RxPair>& addresses,
                     int instrument,
                     const ChannelTables& tables)
{
    // Marking first means every failing path below leaves the injection for the instrument without
    // channels.
    assignment.assign(tx, instrument, {});
    const ChannelTestList* table = tables.of(instrument);
    // No table exists for instruments other than 8 and 12.
    if (!table || rx.size() != addresses.size() || rx.empty() || hasRepeatedPair(rx))
        return false;
    std::vector<RxPair> pairs;
    pairs.reserve(addresses.size());
    for (const RxPair& pair : addresses)
        pairs.push_back(ascendingAddresses(pair));
    const std::optional<std::vector<int>> channels =
        channelsInPairOrder(pairs, switchmatrix(instrument, pairs, *table));
    if (!channels)
        return false;
    std::vector<ChannelAssignment::PairChannel> byPair;
    byPair.reserve(rx.size());
    // The i-th channel returned is taken as the channel of rx[i], so both lists must stay in the
    // same order.
    for (std::size_t i = 0; i < rx.size(); ++i)
        byPair.push_back({rx[i], (*channels)[i]});
    assignment.assign(tx, instrument, byPair);
    return true;
}

ChannelCheck checkChannels(const Dataset& dataset,
                           ChannelAssignment& assignment,
                           const std::vector<int>& switchaddresses,
                           const ChannelTables& tables)
{
    ChannelCheck check;
    for (const DatasetEntry& entry : dataset) {
        const int instrument = assignment.instrumentOf(entry.tx);
        // Entries whose injection has no instrument are left without a check.
        if (instrument == 0)
            continue;
        std::vector<RxPair> pairs;
        std::vector<int> channels;
        bool complete = !entry.rxpairs.empty() && !hasRepeatedPair(entry.rxpairs);
        for (const IdPair& rx : entry.rxpairs) {
            pairs.push_back(ascendingAddresses({switchAddressOf(switchaddresses, rx[0]),
                                                switchAddressOf(switchaddresses, rx[1])}));
            const std::optional<int> channel = assignment.channelOf(entry.tx, rx);
            // A pair with no channel, or one above the instrument's count, makes the entry
            // incomplete; a missing channel is passed on as 0.
            complete = complete && channel && *channel <= instrument;
            channels.push_back(channel.value_or(0));
        }
        if (complete && placesOnChannels(pairs, channels))
            continue;

        // Only this entry's pairs are assigned afresh: another Measure of the same Tx pair is
        // another injection and keeps its channels.
        ChannelAssignment fresh;
        // The fresh result is copied back pair by pair with setChannel, which keeps the
        // injection's instrument at least as large as before. Pairs the fresh assignment lacks
        // lose their channel.
        const bool assigned =
            assignInjection(fresh, entry.tx, entry.rxpairs, pairs, instrument, tables);
        for (const IdPair& rx : entry.rxpairs) {
            if (const std::optional<int> channel = fresh.channelOf(entry.tx, rx))
                assignment.setChannel(entry.tx, rx, *channel);
            else
                assignment.clearChannel(entry.tx, rx);
        }
        (assigned ? check.reassigned : check.unassignable).push_back(entry.tx);
    }
    return check;
}

}  // namespace qv
