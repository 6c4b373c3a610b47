#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/dataset.h"
#include "protocol/pairchannels.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

// The receiver channel of every Rx pair of the current injections that have channels, kept with
// the pair itself: an injection is named by its Tx pair (C1, C2, in this order), a pair by its two
// electrode ids (in either order). No list place carries a channel, so reordering the dataset,
// splitting it into start and end part, saving and reopening leave every channel on its pair.
//
// An injection has channels when its pairs were assigned for an 8- or 12-channel instrument (a
// 4-channel instrument has no channel numbers). An injection may be marked for an instrument
// while some or all of its pairs lack a channel: its pairs could not be connected at once.
class ChannelAssignment {
public:
    struct PairChannel {
        IdPair rx{0, 0};
        int channel = 0;
        bool operator==(const PairChannel&) const = default;
    };

    // The channel of Rx pair `rx` in the injection of `tx`.
    std::optional<int> channelOf(const IdPair& tx, const IdPair& rx) const;
    // The receiver count (8 or 12) the injection's channels are for; 0 without channels.
    int instrumentOf(const IdPair& tx) const;
    bool hasChannels(const IdPair& tx) const { return instrumentOf(tx) != 0; }

    // Replaces the whole assignment of the injection by these channels, for `instrument`
    // receiver channels. An empty list marks the injection for the instrument without channels.
    void assign(const IdPair& tx, int instrument, const std::vector<PairChannel>& channels);
    // Sets the channel of one pair. The injection's instrument grows to `instrument` when given,
    // and to 12 for a channel above 8 (a Protocol file names channels, not the instrument).
    void setChannel(const IdPair& tx, const IdPair& rx, int channel, int instrument = 0);
    // Sets the channels of many pairs of one injection at once, as `setChannel` pair by pair in
    // this order would.
    void setChannels(const IdPair& tx, const std::vector<PairChannel>& channels);
    // Takes the channels of another assignment (an appended protocol) beside these; a pair both
    // name takes the other's channel.
    void add(const ChannelAssignment& other);
    // The pair loses its channel; the injection keeps its instrument.
    void clearChannel(const IdPair& tx, const IdPair& rx);
    // The injection has no channels any more.
    void forget(const IdPair& tx);
    void clear() { injections_.clear(); }

    bool empty() const { return injections_.empty(); }
    // The Tx pairs of the injections with channels, in ascending order.
    std::vector<IdPair> injections() const;
    // The pairs with a channel of one injection, in ascending order of the pair's ids.
    std::vector<PairChannel> channelsOf(const IdPair& tx) const;
    // How many pairs of the injection have a channel.
    std::size_t channelCount(const IdPair& tx) const;

    // The whole record of one injection: its instrument and its pairs' channels.
    struct Injection {
        int instrument = 0;
        PairChannels channels;  // by the pair's ids in ascending order
        bool operator==(const Injection&) const = default;
    };
    const std::map<IdPair, Injection>& records() const { return injections_; }
    // Puts a record back exactly as it was; none forgets the injection.
    void restore(const IdPair& tx, const std::optional<Injection>& injection);

    bool operator==(const ChannelAssignment&) const = default;

private:
    std::map<IdPair, Injection> injections_;
};

// The channel order tables of the switch matrix by channel count.
struct ChannelTables {
    const ChannelTestList* eight = nullptr;
    const ChannelTestList* twelve = nullptr;
    const ChannelTestList* of(int instrument) const
    {
        return instrument == 8 ? eight : instrument == 12 ? twelve : nullptr;
    }
};

// Computes the whole assignment of one injection afresh through the switch matrix of an 8- or
// 12-channel instrument and stores it pair by pair. `rx` are its Rx pairs as ids and `addresses`
// the same pairs as switch addresses. The pairs are connected in ascending order of their switch
// addresses, as a Protocol file names them. When they cannot all be read in one injection the
// injection stays marked for the instrument without channels, and the answer is false.
bool assignInjection(ChannelAssignment& assignment,
                     const IdPair& tx,
                     const std::vector<IdPair>& rx,
                     const std::vector<RxPair>& addresses,
                     int instrument,
                     const ChannelTables& tables);

// What the check before a Protocol file is written found: the injections (Tx pairs) whose channels
// were assigned afresh, and those that cannot be read in one injection and are written without
// channels.
struct ChannelCheck {
    std::vector<IdPair> reassigned;
    std::vector<IdPair> unassignable;
};

// Checks every entry of the dataset whose injection has channels before a Protocol file is
// written: every Rx pair has a channel, the channels are distinct and within the instrument's
// count, and the switch boards connect every pair to its channel at once. An entry that fails is
// assigned afresh; one that cannot be assigned loses its channels and is reported.
// `switchaddresses` holds the switch address of electrode id at position id - 1.
ChannelCheck checkChannels(const Dataset& dataset,
                           ChannelAssignment& assignment,
                           const std::vector<int>& switchaddresses,
                           const ChannelTables& tables);

// What the user is told of injections written without channels because their pairs cannot be
// read at once; empty for none. `fileIds` turns the program's ids into the Spread file's.
std::string unassignedChannelsText(const std::vector<IdPair>& txs, const std::vector<int>* fileIds);

// The switch address of an electrode id in such a table; 0 (no address) for a remote electrode
// or an id the table lacks.
int switchAddressOf(const std::vector<int>& switchaddresses, int id);

}  // namespace qv
