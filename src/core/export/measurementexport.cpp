/*
 * Writes a protocol's measurements to a file, either as comma-separated rows or in the unified
 * data format. exportProtocolFile first checks that every electrode position stays finite at the
 * chosen spacing. It then opens a FileWriter and hands one of the two writers a TextOut that
 * forwards to it, and commits only after a complete write. Both writers get positions from
 * electrodeSites, walk each dataset entry's Rx pairs through WrittenMeasurements, and collect
 * their text in a PieceBuffer that passes it on in pieces of about 64 KiB. A writer that fails
 * stops at once and reports its own reason, or none when output failed.
 */
#include "export/measurementexport.h"

#include <algorithm>
#include <cmath>

#include "app/guidata.h"
#include "common/filebytes.h"
#include "common/numbertext.h"
#include "generation/geometry.h"
#include "protocol/protocolfile.h"
#include "protocol/writtenmeasurements.h"
#include "spread/spread.h"
#include "view/measurementfiling.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Collects text and hands it on in large pieces.
class PieceBuffer {
public:
    // The buffer keeps a reference to `out`, so the TextOut must outlive it; the capacity beyond
    // the limit leaves room for the line that carries the text past it.
    explicit PieceBuffer(const TextOut& out) : out_(out) { text_.reserve(limit + 256); }
    std::string& text() { return text_; }
    // Called after each complete line, so every piece handed on ends at a line boundary; below
    // 65536 bytes it only keeps collecting and reports success.
    bool lineDone()
    {
        if (text_.size() < limit)
            return true;
        return flush();
    }
    bool flush()
    {
        // Empty text counts as written, so a final flush right after one at the limit never calls
        // `out` with nothing; the text is cleared even when writing fails.
        const bool written = text_.empty() || out_(text_);
        text_.clear();
        return written;
    }

private:
    static constexpr std::size_t limit = 1 << 16;
    const TextOut& out_;
    std::string text_;
};

constexpr const char* tooLargeSpacing =
    "the electrode distance is too large: positions or factors are beyond the numbers";

double metres(double steps, double spacing)
{
    // Adding 0.0 keeps a zero from reading "-0.0".
    return steps * spacing + 0.0;
}

// The sites by id, for look-up; a missing id has no site.
std::vector<const ElectrodeSite*> sitesById(const std::vector<ElectrodeSite>& sites)
{
    // Indexed by id, with null in the gaps; negative ids are skipped, and a repeated id keeps its
    // first site, which after the stable sort is the first in cable order.
    std::vector<const ElectrodeSite*> byId;
    for (const ElectrodeSite& site : sites) {
        if (site.id < 0)
            continue;
        const auto index = static_cast<std::size_t>(site.id);
        if (byId.size() <= index)
            byId.resize(index + 1, nullptr);
        if (!byId[index])
            byId[index] = &site;
    }
    return byId;
}

const ElectrodeSite* siteOf(const std::vector<const ElectrodeSite*>& byId, int id)
{
    // Id 0 and negative ids have no site, so a remote electrode (id 0) gets empty coordinate
    // columns.
    if (id <= 0 || static_cast<std::size_t>(id) >= byId.size())
        return nullptr;
    return byId[static_cast<std::size_t>(id)];
}

}  // namespace

std::vector<ElectrodeSite> electrodeSites(const Spread& spread, double spacing)
{
    std::vector<ElectrodeSite> sites;
    // Every slot of every borehole cable is visited; slots without an electrode id are left out.
    for (const cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (const std::optional<int> id = cable->electrodeId(k)) {
                const Coordinates& xyz = cable->xyz(k);
                sites.push_back(
                    {*id, metres(xyz.x, spacing), metres(xyz.y, spacing), metres(xyz.z, spacing)});
            }
    // Stable, so sites with equal ids keep their cable order, which the first-wins look-ups in
    // sitesById and writeUnifiedData depend on.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const ElectrodeSite& a, const ElectrodeSite& b) { return a.id < b.id; });
    return sites;
}

bool sitesStayFinite(const Spread& spread, double spacing)
{
    // Recomputes all sites; one infinite or NaN coordinate fails the whole spread.
    for (const ElectrodeSite& site : electrodeSites(spread, spacing))
        if (!std::isfinite(site.x) || !std::isfinite(site.y) || !std::isfinite(site.depth))
            return false;
    return true;
}

bool writeMeasurementCsv(const GUIdata& data,
                         const VisualModel& view,
                         double spacing,
                         const TextOut& out,
                         std::string& error)
{
    PieceBuffer buffer(out);
    std::string& text = buffer.text();
    // The header has 19 columns: injection, four ids, x/y/depth for each of the four electrodes, k
    // and channel.
    text += "injection,c1,c2,p1,p2";
    for (const char* electrode : {"c1", "c2", "p1", "p2"})
        for (const char* axis : {"x", "y", "depth"})
            text.append(",").append(electrode).append("_").append(axis);
    text += ",k,channel\n";

    const std::vector<ElectrodeSite> sites = electrodeSites(data.spread, spacing);
    const std::vector<const ElectrodeSite*> byId = sitesById(sites);
    const std::vector<int> switchaddresses = switchAddressTable(data.spread);
    // Without a loaded dataset an empty one stands in, so the CSV holds only its header row.
    static const Dataset noData;
    const Dataset& dataset = data.dataset ? *data.dataset : noData;
    const WrittenMeasurements written(&data.channelassignment, switchaddresses,
                                      data.protocolTranslation());
    const MeasurementFiling filing(view);
    // Geometric factors are computed in model metres, for a step of the model spacing; a factor
    // grows with the size of the array, so it scales with the spacing.
    const double scale = spacing / Spread::origspeardistance;

    bool ok = true;
    // `n` counts dataset entries, so every Rx pair of one injection shares its injection number n
    // + 1.
    for (std::size_t n = 0; n < dataset.size() && ok; ++n) {
        const DatasetEntry& entry = dataset[n];
        written.forEachRx(entry, [&](const IdPair& rx, std::optional<int> channel) {
            // forEachRx cannot be stopped, so after a failure each remaining Rx pair of the entry
            // returns at once.
            if (!ok)
                return;
            const int ids[4] = {entry.tx[0], entry.tx[1], rx[0], rx[1]};
            text += formatInteger(static_cast<long long>(n + 1));
            for (int id : ids)
                text.append(",").append(formatInteger(written.writtenId(id)));
            // A missing site still writes three empty fields, so every row keeps the same column
            // count.
            for (int id : ids) {
                if (const ElectrodeSite* site = siteOf(byId, id))
                    text.append(",")
                        .append(formatReal(site->x))
                        .append(",")
                        .append(formatReal(site->y))
                        .append(",")
                        .append(formatReal(site->depth));
                else
                    text += ",,,";
            }
            text += ",";
            // A measurement the filing cannot place leaves the factor field empty but still writes
            // the channel field.
            if (std::optional<FiledMeasurement> filed = filing.file(entry.tx, rx)) {
                // An infinite factor (no potential difference) is a fact of the array; one the
                // spacing made infinite is not.
                const double factor = geometricfactor(filed->configuration);
                if (std::isfinite(factor) && !std::isfinite(factor * scale)) {
                    error = tooLargeSpacing;
                    ok = false;
                    return;
                }
                text += formatReal(factor * scale);
            }
            text += ",";
            if (channel)
                text += formatInteger(*channel);
            text += "\n";
            // A failed hand-on leaves `error` empty, so exportProtocolFile reports the file
            // writer's error instead.
            ok = buffer.lineDone();
        });
    }
    return ok && buffer.flush();
}

bool writeUnifiedData(const GUIdata& data, double spacing, const TextOut& out, std::string& error)
{
    const std::vector<ElectrodeSite> sites = electrodeSites(data.spread, spacing);
    // The number of an electrode is its place in the list; the list is ordered by id.
    std::vector<long long> numberOf;
    // Each id maps to its 1-based place in the id-ordered list; e.g. sites with ids 3, 7, 9 give
    // numberOf[3]=1, [7]=2, [9]=3, so ids 7 and 9 are written as 2 and 3.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // Negative ids all land in slot 0, which numberText never reads: it answers id 0 with "0"
        // first and rejects negative ids.
        const auto id = static_cast<std::size_t>(std::max(sites[i].id, 0));
        if (numberOf.size() <= id)
            numberOf.resize(id + 1, 0);
        if (numberOf[id] == 0)
            numberOf[id] = static_cast<long long>(i + 1);
    }

    static const Dataset noData;
    const Dataset& dataset = data.dataset ? *data.dataset : noData;
    const std::vector<int> switchaddresses = switchAddressTable(data.spread);
    const WrittenMeasurements written(&data.channelassignment, switchaddresses);
    std::string problem;
    // Unknown ids are written as 0 and only the first such id is kept as the problem.
    const auto numberText = [&](int id) -> std::string {
        if (id == 0)
            return "0";
        if (id < 0 || static_cast<std::size_t>(id) >= numberOf.size()
            || numberOf[static_cast<std::size_t>(id)] == 0) {
            if (problem.empty())
                problem = "electrode " + formatInteger(id) + " has no position in the spread";
            return "0";
        }
        return formatInteger(numberOf[static_cast<std::size_t>(id)]);
    };

    PieceBuffer buffer(out);
    std::string& text = buffer.text();
    // The file opens with the electrode count and a comment line naming the columns.
    text += formatInteger(static_cast<long long>(sites.size())) + "\n# x y z\n";
    for (const ElectrodeSite& site : sites) {
        // z is the height, so depth is negated; adding 0.0 turns a depth of 0 into "0" rather than
        // "-0".
        text += formatReal(site.x) + " " + formatReal(site.y) + " " + formatReal(-site.depth + 0.0)
                + "\n";
        if (!buffer.lineDone())
            return false;
    }
    text += formatInteger(static_cast<long long>(rxPairCount(dataset))) + "\n# a b m n\n";
    bool ok = true;
    for (const DatasetEntry& entry : dataset) {
        written.forEachRx(entry, [&](const IdPair& rx, std::optional<int>) {
            if (!ok)
                return;
            text.append(numberText(entry.tx[0]))
                .append(" ")
                .append(numberText(entry.tx[1]))
                .append(" ")
                .append(numberText(rx[0]))
                .append(" ")
                .append(numberText(rx[1]))
                .append("\n");
            ok = buffer.lineDone();
        });
        if (!ok)
            return false;
        // Checked after each whole entry, so the export stops at the first entry that names an
        // electrode without a position and returns that message.
        if (!problem.empty()) {
            error = problem;
            return false;
        }
    }
    // The closing line of 0 gives the file no topography.
    text += "0\n";
    return buffer.flush();
}

bool exportProtocolFile(const GUIdata& data,
                        const VisualModel& view,
                        ExportFormat format,
                        double spacing,
                        const std::string& path,
                        std::string& error)
{
    // Checked before the file is opened, so a refused spacing leaves no file behind.
    if (!sitesStayFinite(data.spread, spacing)) {
        error = tooLargeSpacing;
        return false;
    }
    FileWriter writer(path);
    if (!writer.open()) {
        error = writer.error();
        return false;
    }
    // The lambda captures the writer by reference; both live until this function returns.
    const TextOut out = [&writer](std::string_view piece) { return writer.write(piece); };
    std::string problem;
    const bool written = format == ExportFormat::Csv
                             ? writeMeasurementCsv(data, view, spacing, out, problem)
                             : writeUnifiedData(data, spacing, out, problem);
    if (!written) {
        // An empty problem means the text could not be handed on, so the writer's own error is the
        // reason.
        error = problem.empty() ? writer.error() : problem;
        return false;
    }
    // Commit is reached only after a complete write; any earlier failure returns without it.
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

}  // namespace qv
