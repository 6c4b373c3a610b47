#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "generation/configuration.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

class GUIdata;
class VisualModel;

// The protocol statistics of the overview tab: how many current injections and data points the
// protocol has, and how long the instrument takes to run it.

inline constexpr const char* notAvailableText = "Not Available";

// The switch address of an electrode position; 0 for a remote electrode.
using SwitchAddressOf = std::function<int(double position)>;

struct InjectionCounts {
    std::size_t datapoints = 0;
    std::size_t injections = 0;
    bool operator==(const InjectionCounts&) const = default;
};

// The injections that one current injection with these Rx pairs (switch addresses) adds to the
// count beyond itself: none without a channel count, (n - 1) div 4 for 4 channels, and for 8 or
// 12 channels 1 when the pairs do not fit on the channels at once, however many injections they
// would need. A pair with a remote potential electrode (address 0) cannot be connected through
// the switch matrix, so with 8 or 12 channels its injection counts as one that does not fit.
std::size_t extraInjections(int channeltype,
                            const std::vector<RxPair>& rxpairs,
                            const ChannelTestList& table);

// Counts the configurations: every one is a data point; those with the same ordered current pair
// (C1, C2) form one current injection, plus the extra injections of `channeltype` (0, 4, 8 or
// 12) with the channel order table of that count.
InjectionCounts countInjections(const std::vector<Configuration>& configurations,
                                const SwitchAddressOf& switchOf,
                                int channeltype,
                                const ChannelTestList& table);

// Data points per injection, rounded to 2 decimals (ties to even), as shown.
std::string averageText(std::size_t datapoints, std::size_t injections);

// `writemasterstats`: recounts the surface configurations of the design view with the channel
// count and tables of `data` and shows injections, data points and their average. Without
// configurations the shown values stay. The times are computed again with the new count.
void writemasterstats(GUIdata& data,
                      const std::vector<Configuration>& surfaceConfigurations,
                      const SwitchAddressOf& switchOf);
// Counts every configuration of every view of the design view (surface, single boreholes and
// borehole pairs): the instrument runs them all. Injections are the ordered current electrode id
// pairs over all views; the Rx pairs take the switch addresses of their electrodes (0 for a
// remote one or one the views lack, which counts like a remote one).
InjectionCounts countViewInjections(const VisualModel& view,
                                    int channeltype,
                                    const ChannelTestList& table);
// `writemasterstats` over the design view, with `countViewInjections`. Without configurations
// the shown values stay.
void writemasterstats(GUIdata& data, const VisualModel& view);

// Hours, minutes and seconds joined by colons ("0:18:10"). The time is first rounded to whole
// seconds, ties to even (59.5 s is 0:01:00); minutes and seconds have two digits. Hours are
// counted down to minus infinity, so a negative time reads as hours below zero plus the minutes
// and seconds after them (-30 s is -1:59:30). `seconds` must be finite.
std::string secondstohumanread(double seconds);

// The timing inputs as typed and the shown injection count.
struct TimingInputs {
    std::string acqtime;
    std::string delaytime;
    std::string stackamount;
    std::string ipofftime;
    std::string injections;
};

struct ExecutionTimes {
    std::string executiontime;    // RES measure mode
    std::string ipexecutiontime;  // IP measure mode
    bool operator==(const ExecutionTimes&) const = default;
};

// RES time = I (S (3 A + 4 D + 0.2) + 0.5), IP time = I (S (3 A + 4 D + 2 O + 0.2) + 0.5), each
// shown by `secondstohumanread`. "Not Available" in both when A, D, S (a whole number) or I cannot
// be read or is not finite; in the IP time only when O cannot be read or is not finite. A time
// too large for a double (infinite) is not available either.
ExecutionTimes estimateExecutionTimes(const TimingInputs& inputs);

// Shows the counts and their average, and the times computed with them.
void showCounts(GUIdata& data, const InjectionCounts& counts);

// `computetimings`: shows the two times from the timing values and injection count of `data`.
void computetimings(GUIdata& data);

}  // namespace qv
