/*
 * Turns an imported file into a protocol. A reader yields one measurement per row. Each
 * measurement is put in a normal form, and rows that are duplicates, or that cannot be wired, join
 * the reader's bad rows. The rest are grouped by Tx pair in first-seen order, and each group's Rx
 * pairs are split into injections with their receiver channels. Progress runs on one scale: the
 * bytes of the text for reading, then one step per measurement for fitting, estimated by the count
 * of newlines.
 */
#include "import/measurementimport.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "app/guidata.h"
#include "common/numbertext.h"
#include "common/progress.h"
#include "import/injectionfitting.h"
#include "import/spreadelectrodes.h"

namespace qv {

namespace {

// Packs the Tx pair in its given order, `first` in the high 32 bits. Going through uint32 keeps
// all the bits of a negative id.
std::uint64_t idKey(int first, int second)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32)
           | static_cast<std::uint32_t>(second);
}

// The same measurement whichever way round its pairs are named.
std::uint64_t measurementKey(const IdPair& tx, const IdPair& rx)
{
    // Each pair loses its order, smaller id high: tx (5,2) and rx (9,7) give 0x00020005 << 32 |
    // 0x00070009. Tx and Rx are never swapped with each other.
    const auto packed = [](const IdPair& pair) {
        return (static_cast<std::uint64_t>(std::min(pair[0], pair[1]) & 0xffff) << 16)
               | static_cast<std::uint64_t>(std::max(pair[0], pair[1]) & 0xffff);
    };
    return (packed(tx) << 32) | packed(rx);
}

struct TxGroup {
    IdPair tx;
    std::vector<IdPair> rx;
};

}  // namespace

ImportFormat importFormatOf(const std::string& path)
{
    // Lower-cases the last four characters: "DATA.CSV" gives Csv. Any other ending, and any path
    // shorter than four characters, gives UnifiedData.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".csv" ? ImportFormat::Csv : ImportFormat::UnifiedData;
}

ImportOptions importOptionsFor(const std::string& path, int channeltype)
{
    ImportOptions options;
    options.format = importFormatOf(path);
    if (channeltype == 4 || channeltype == 8)
        options.channels = channeltype;
    return options;
}

MeasurementImport importMeasurements(const GUIdata& data,
                                     std::string_view text,
                                     const ImportOptions& options,
                                     WorkPoll* poll)
{
    MeasurementImport result;
    const SpreadElectrodes spread(data, options.spacing, options.tolerance);
    // Reading counts the bytes of the text, fitting the measurements after them.
    class Phase final : public WorkPoll {
    public:
        Phase(WorkPoll* poll, std::size_t before, std::size_t total)
            : poll_(poll), before_(before), total_(total)
        {
        }
        // Ignores the reader's total and shifts `done` by `before_`. With no outer poll it never
        // asks to stop.
        bool poll(std::size_t done, std::size_t) override
        {
            return poll_ && poll_->poll(before_ + done, total_);
        }

    private:
        WorkPoll* poll_;
        std::size_t before_;
        std::size_t total_;
    };
    // For example, 1000 bytes in 50 lines give a total of 1050.
    const std::size_t rowsGuess =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    Phase reading(poll, 0, text.size() + rowsGuess);
    ImportedRows rows = options.format == ImportFormat::Csv
                            ? readCsvRows(text, options.match, spread, &reading)
                            : readUnifiedDataRows(text, spread, &reading);
    if (rows.stopped) {
        result.stopped = true;
        return result;
    }
    if (rows.fileProblem) {
        result.fileProblem = std::move(rows.fileProblem);
        return result;
    }
    result.bad = std::move(rows.bad);
    const bool wired = options.channels == 8 || options.channels == 12;

    std::unordered_map<std::uint64_t, std::size_t> firstLine;
    firstLine.reserve(rows.measurements.size());
    std::unordered_map<std::uint64_t, std::size_t> groupOf;
    std::vector<TxGroup> groups;
    for (const ReadMeasurement& measurement : rows.measurements) {
        // These are copies, so the swaps leave the measurement intact. After them a remote
        // potential electrode always sits in m: (3,0) becomes (0,3), so the m == 0 test below
        // catches either side.
        auto [a, b, m, n] = measurement.electrodes;
        // Normal form: a remote current electrode second, a remote potential electrode first.
        if (a == 0)
            std::swap(a, b);
        if (n == 0)
            std::swap(m, n);
        const IdPair tx{a, b};
        const IdPair rx{m, n};
        // This is checked before the duplicate test, so such a row never enters firstLine.
        if (wired && m == 0) {
            result.bad.push_back({measurement.line,
                                  "a remote potential electrode cannot be wired to the receiver "
                                  "channels of an "
                                      + formatInteger(options.channels)
                                      + "-channel instrument (import for 4 channels)"});
            continue;
        }
        // try_emplace keeps the first line for each key, and any later repeat reports that line.
        const auto [first, isNew] = firstLine.try_emplace(measurementKey(tx, rx), measurement.line);
        if (!isNew) {
            result.bad.push_back(
                {measurement.line, "the same measurement as line "
                                       + formatInteger(static_cast<long long>(first->second))});
            continue;
        }
        // groupOf maps a Tx key to its index in `groups`, which keeps first-seen order.
        const auto [group, newGroup] = groupOf.try_emplace(idKey(a, b), groups.size());
        if (newGroup)
            groups.push_back({tx, {}});
        groups[group->second].rx.push_back(rx);
        ++result.measurements;
    }
    // Merges the reader's bad rows with those found here into line order.
    std::stable_sort(result.bad.begin(), result.bad.end(),
                     [](const BadRow& x, const BadRow& y) { return x.line < y.line; });

    // The table may be missing. The empty noTable then makes fitInjections cut plain runs of
    // `channels` pairs.
    const ChannelTestList* table = data.channeltotestlist(options.channels);
    static const ChannelTestList noTable;
    std::vector<RxPair> addresses;
    Phase fitting(poll, text.size(), text.size() + rowsGuess);
    std::size_t fitted = 0;
    for (const TxGroup& group : groups) {
        fitted += group.rx.size();
        // Polled once for each group, before fitting it, with `done` counting this group's
        // measurements.
        if (fitting.poll(fitted, 0)) {
            result.stopped = true;
            return result;
        }
        addresses.clear();
        for (const IdPair& rx : group.rx)
            addresses.push_back({spread.switchAddress(rx[0]), spread.switchAddress(rx[1])});
        const std::vector<FittedInjection> injections =
            fitInjections(addresses, options.channels, table ? *table : noTable);
        std::vector<ChannelAssignment::PairChannel> pairChannels;
        for (const FittedInjection& injection : injections) {
            DatasetEntry entry;
            entry.tx = group.tx;
            for (std::size_t k = 0; k < injection.pairs.size(); ++k) {
                const IdPair& rx = group.rx[injection.pairs[k]];
                entry.rxpairs.push_back(rx);
                // Each channel stays with its own pair.
                if (k < injection.channels.size())
                    pairChannels.push_back({rx, injection.channels[k]});
                // rxset collects the distinct ids of the entry's Rx pairs in first-seen order.
                for (int id : rx)
                    if (std::find(entry.rxset.begin(), entry.rxset.end(), id) == entry.rxset.end())
                        entry.rxset.push_back(id);
            }
            result.dataset.push_back(std::move(entry));
        }
        if (wired)
            result.channels.assign(group.tx, options.channels, pairChannels);
    }
    return result;
}

void takeImport(GUIdata& data, MeasurementImport imported)
{
    ProtocolFileContent content;
    content.dataset = std::move(imported.dataset);
    content.channels = std::move(imported.channels);
    content.arraycode = importedArraycode;
    // The protocol is marked changed only after it has been taken in.
    data.takeProtocolFile(std::move(content), false);
    data.protocolchanged = true;
}

std::string rowsRefusedText(std::size_t rows)
{
    // Singular only for exactly 1, so 0 gives "0 rows".
    return formatInteger(static_cast<long long>(rows))
           + (rows == 1 ? " row cannot be imported" : " rows cannot be imported");
}

std::string badRowsText(const std::vector<BadRow>& bad, std::size_t shown)
{
    std::string text;
    for (std::size_t k = 0; k < bad.size() && k < shown; ++k)
        text += "line " + formatInteger(static_cast<long long>(bad[k].line)) + ": " + bad[k].reason
                + "\n";
    // With `shown` 0 the result is only the "... and N more" line; with no bad rows it is empty.
    if (bad.size() > shown)
        text += "... and " + formatInteger(static_cast<long long>(bad.size() - shown)) + " more\n";
    return text;
}

}  // namespace qv
