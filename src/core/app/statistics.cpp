/*
 * Fills the overview tab's protocol statistics. It counts data points and current injections,
 * either from a flat list of surface configurations or across every view of the design view, and
 * adds the extra injections that the channel count needs. It then writes the counts, their average
 * and the estimated run times as text into GUIdata. showCounts writes the counts before it calls
 * computetimings, which reads the injection count back from that text, so the two must keep that
 * order. The times are parsed from the typed strings and fall back to the not-available text when
 * a value cannot be read.
 */
#include "app/statistics.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/guidata.h"
#include "common/numbermap.h"
#include "common/numbertext.h"
#include "view/addressconversions.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

bool readFinite(const std::string& text, double& value)
{
    return parseReal(text, value) && std::isfinite(value);
}

std::string twoDigits(double value)
{
    std::string text = formatWholeNumber(value);
    // Pads to two digits: 5 reads "05", and 12 stays "12".
    return text.size() < 2 ? "0" + text : text;
}

std::string humanTime(double seconds)
{
    // A time that overflowed to infinity reads as not available, since secondstohumanread needs a
    // finite value.
    return std::isfinite(seconds) ? secondstohumanread(seconds) : notAvailableText;
}

}  // namespace

void showCounts(GUIdata& data, const InjectionCounts& counts)
{
    data.statistics.datapointstats = formatInteger(static_cast<long long>(counts.datapoints));
    data.statistics.currentinjectionstats =
        formatInteger(static_cast<long long>(counts.injections));
    data.statistics.averagetxrx = averageText(counts.datapoints, counts.injections);
    // The times read the count just shown: they never stand beside an older one.
    computetimings(data);
}

std::size_t extraInjections(int channeltype,
                            const std::vector<RxPair>& rxpairs,
                            const ChannelTestList& table)
{
    switch (channeltype) {
        case 4:
            // With n Rx pairs on 4 channels an injection takes ceil(n/4) rounds, one of which is
            // the injection itself: 9 pairs give (9 - 1) / 4 = 2 extra. An empty list adds none,
            // which also keeps size() - 1 from wrapping.
            return rxpairs.empty() ? 0 : (rxpairs.size() - 1) / 4;
        case 8:
        case 12:
            // Any nonzero status from the switch matrix means the pairs do not fit on the channels
            // at once; that adds exactly one, however many more rounds it would take.
            return switchmatrix(channeltype, rxpairs, table).status == 0 ? 0 : 1;
        default:
            return 0;
    }
}

InjectionCounts countInjections(const std::vector<Configuration>& configurations,
                                const SwitchAddressOf& switchOf,
                                int channeltype,
                                const ChannelTestList& table)
{
    InjectionCounts counts;
    counts.datapoints = configurations.size();
    const std::vector<TxCluster> clusters = fillTxclusters(configurations);
    counts.injections = clusters.size();
    // Other channel counts add no extra injections, so the clusters' Rx pairs are never converted
    // to switch addresses.
    if (channeltype != 4 && channeltype != 8 && channeltype != 12)
        return counts;

    std::vector<RxPair> addresses;
    for (const TxCluster& cluster : clusters) {
        // One buffer is reused for every cluster, so it keeps its allocation from one cluster to
        // the next.
        addresses.clear();
        for (const auto& [p1, p2] : cluster.rxpairs)
            addresses.push_back({switchOf(p1), switchOf(p2)});
        counts.injections += extraInjections(channeltype, addresses, table);
    }
    return counts;
}

std::string averageText(std::size_t datapoints, std::size_t injections)
{
    // For example, 10 points over 4 injections is 2.5, and 7 over 3 is 2.333…, which is shown as
    // 2.33.
    const double average = static_cast<double>(datapoints) / static_cast<double>(injections);
    return formatReal(roundHalfEven(average, 2));
}

void writemasterstats(GUIdata& data,
                      const std::vector<Configuration>& surfaceConfigurations,
                      const SwitchAddressOf& switchOf)
{
    // Returns before anything is written, so an empty surface design leaves the last shown
    // statistics in place.
    if (surfaceConfigurations.empty())
        return;
    // The empty table is used when data has none for this channel count; it is static so the
    // reference passed on stays valid.
    static const ChannelTestList noTable;
    const ChannelTestList* table = data.channeltotestlist(data.channeltype);
    const InjectionCounts counts = countInjections(surfaceConfigurations, switchOf,
                                                   data.channeltype, table ? *table : noTable);
    showCounts(data, counts);
}

InjectionCounts countViewInjections(const VisualModel& view,
                                    int channeltype,
                                    const ChannelTestList& table)
{
    // The pair views know their electrodes by id only; the surface and single-borehole views
    // give every id its switch address.
    std::unordered_map<int, int> switchOfId;
    const std::vector<ViewAddress> views = view.views();
    for (const ViewAddress& address : views) {
        // emplace keeps the first address an id gets, so a later view never overrides the address
        // an earlier view gave that id.
        if (address.kind == ViewKind::BoreholePair)
            continue;
        const std::vector<int>& ids = view.idsOf(address);
        const std::vector<int>& switches = view.switchesOf(address);
        for (std::size_t i = 0; i < ids.size() && i < switches.size(); ++i)
            switchOfId.emplace(ids[i], switches[i]);
    }

    // The injections are the ordered current id pairs over every view, in order of first
    // appearance: a borehole injection read in its own view and across holes is one. The points
    // of an injection mostly follow each other, so an injection is kept as the runs of points it
    // has, and its Rx pairs are looked up once all its points are known.
    struct Electrode {
        int id = 0;
        int switchAddress = 0;
    };
    struct Run {
        const ConfigurationList* configs;
        const NumberMap<Electrode>* electrodes;
        std::size_t begin;
        std::size_t end;
    };
    InjectionCounts counts;
    // Maps each ordered (C1 id, C2 id) pair to its index in injections, so the indices follow
    // first appearance across all views.
    std::map<std::pair<int, int>, std::size_t> injectionOf;
    std::vector<std::vector<Run>> injections;
    // Per view, each position with its id and that id's switch address (the first electrode at
    // a position counts); positions compare as numbers, so 0 and -0 are one.
    std::vector<NumberMap<Electrode>> electrodesOfView(views.size());
    // A position without an electrode reads as id 0, with that id's switch address.
    const auto noElectrode = switchOfId.find(0);
    const Electrode none{0, noElectrode == switchOfId.end() ? 0 : noElectrode->second};
    const auto electrodeAt = [&none](const NumberMap<Electrode>& at, double position) {
        const Electrode* found = at.find(numberKey(position));
        return found ? *found : none;
    };
    for (std::size_t v = 0; v < views.size(); ++v) {
        const ViewAddress& address = views[v];
        const std::vector<double>& positions = view.positionsOf(address);
        const std::vector<int>& ids = view.idsOf(address);
        NumberMap<Electrode>& at = electrodesOfView[v];
        for (std::size_t i = 0; i < positions.size() && i < ids.size(); ++i) {
            const auto found = switchOfId.find(ids[i]);
            at.insert(numberKey(positions[i]),
                      {ids[i], found == switchOfId.end() ? 0 : found->second});
        }
        const ConfigurationList& configs = view.configsOf(address);
        // Every configuration counts as a data point, including those of the borehole pair views.
        counts.datapoints += configs.size();
        std::optional<std::pair<double, double>> lastPositions;
        std::pair<int, int> tx;
        std::vector<Run>* current = nullptr;
        for (std::size_t k = 0; k < configs.size(); ++k) {
            const Configuration& c = configs[k];
            // Consecutive points with the same C1 and C2 positions extend the last run directly,
            // without a map lookup. current still points at the runs of the injection that run
            // belongs to.
            if (lastPositions && lastPositions->first == c[C1] && lastPositions->second == c[C2]) {
                ++current->back().end;
                continue;
            }
            lastPositions = {c[C1], c[C2]};
            // Positions become ids through this view's map, and a position with no electrode reads
            // as id 0.
            const std::pair<int, int> next{electrodeAt(at, c[C1]).id, electrodeAt(at, c[C2]).id};
            const auto [found, added] = injectionOf.emplace(next, injections.size());
            if (added)
                injections.emplace_back();
            std::vector<Run>& runs = injections[found->second];
            // The previous run continues when the ids match and that run ends right at k in this
            // same list. For example, two different positions that both read as id 0 extend the
            // run instead of opening a new one.
            if (next == tx && !runs.empty() && runs.back().configs == &configs
                && runs.back().end == k)
                ++runs.back().end;
            else
                runs.push_back({&configs, &at, k, k + 1});
            // tx and current live inside the view loop, so a run never crosses from one view's
            // list into another's.
            tx = next;
            current = &runs;
        }
    }
    // The base count is one per distinct ordered id pair; the extras are added below once every
    // point is known.
    counts.injections = injections.size();
    std::vector<RxPair> rxpairs;
    for (const std::vector<Run>& runs : injections) {
        rxpairs.clear();
        for (const Run& run : runs)
            for (std::size_t k = run.begin; k < run.end; ++k) {
                const Configuration& c = (*run.configs)[k];
                // The Rx positions are converted through the map of the view the run came from,
                // because each position is meaningful only within its own view.
                rxpairs.push_back({electrodeAt(*run.electrodes, c[P1]).switchAddress,
                                   electrodeAt(*run.electrodes, c[P2]).switchAddress});
            }
        counts.injections += extraInjections(channeltype, rxpairs, table);
    }
    return counts;
}

void writemasterstats(GUIdata& data, const VisualModel& view)
{
    static const ChannelTestList noTable;
    const ChannelTestList* table = data.channeltotestlist(data.channeltype);
    const InjectionCounts counts =
        countViewInjections(view, data.channeltype, table ? *table : noTable);
    // The counts are computed first, and nothing is shown when no view has any configuration.
    if (counts.datapoints == 0)
        return;
    showCounts(data, counts);
}

std::string secondstohumanread(double seconds)
{
    // Adding 0.0 keeps a time rounded to -0 from reading "-0:00:00". fmod is exact, so minutes
    // and seconds stay within the hour also for very long times.
    const double whole = roundHalfEven(seconds, 0) + 0.0;
    // A whole hour below zero leaves -0 within the hour, which must read "00" like any 0.
    double withinHour = std::fmod(whole, 3600.0) + 0.0;
    // fmod keeps the sign of whole, so -30 gives -30, which is moved to 3570. Hours then come to
    // (-30 - 3570) / 3600 = -1, and the text reads -1:59:30.
    if (withinHour < 0)
        withinHour += 3600.0;
    // whole minus withinHour is a multiple of 3600, so hours is a whole number.
    const double hours = (whole - withinHour) / 3600.0 + 0.0;
    const double minutes = std::floor(withinHour / 60.0) + 0.0;
    const double rest = withinHour - minutes * 60.0 + 0.0;
    return formatWholeNumber(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
}

ExecutionTimes estimateExecutionTimes(const TimingInputs& inputs)
{
    double acq = 0.0;
    double delay = 0.0;
    long long stacks = 0;
    long long injections = 0;
    // All four values must parse; the stack count and the injection count must be whole numbers.
    if (!readFinite(inputs.acqtime, acq) || !readFinite(inputs.delaytime, delay)
        || !parseInteger(inputs.stackamount, stacks)
        || !parseInteger(inputs.injections, injections))
        return {notAvailableText, notAvailableText};

    const double count = static_cast<double>(injections);
    const double stackCount = static_cast<double>(stacks);
    ExecutionTimes times;
    // For example, 10 injections, 2 stacks, A = 1 and D = 0.5 give 10 × (2 × (3 + 2 + 0.2) + 0.5)
    // = 109 s, shown as 0:01:49.
    times.executiontime = humanTime(count * (stackCount * (3 * acq + 4 * delay + 0.2) + 0.5));

    double off = 0.0;
    // The RES time is kept when the off time cannot be read; only the IP time becomes not
    // available.
    if (!readFinite(inputs.ipofftime, off)) {
        times.ipexecutiontime = notAvailableText;
        return times;
    }
    times.ipexecutiontime =
        humanTime(count * (stackCount * (3 * acq + 4 * delay + 2 * off + 0.2) + 0.5));
    return times;
}

void computetimings(GUIdata& data)
{
    const ExecutionTimes times =
        estimateExecutionTimes({data.acqtime, data.delaytime, data.stackamount, data.ipofftime,
                                data.statistics.currentinjectionstats});
    data.statistics.executiontime = times.executiontime;
    data.statistics.ipexecutiontime = times.ipexecutiontime;
}

}  // namespace qv
