// Importing a million measurements from the unified data format and from CSV, as a Python
// script writes them for 64 electrodes: for every Tx pair the Rx dipoles of one to nine
// electrode steps, each size as chains along the line (the next dipole starts where the last
// one ended), fitted onto 12 channels.
#include <benchmark/benchmark.h>

#include <string>

#include "app/guidata.h"
#include "benchspreads.h"
#include "import/measurementimport.h"

namespace {

constexpr int electrodes = 64;
constexpr std::size_t measurements = 1'000'000;

// Calls row once per Rx dipole, in generation order, for at most `measurements` dipoles. For each
// Tx pair a < b and each dipole size from 1 to 9, a chain starts at every offset up to the size:
// size 3 from offset 2 gives (2,5), (5,8), (8,11) and so on until n would pass 64. A dipole
// touching a or b is skipped and not counted.
template <class Row>
void forEachMeasurement(Row row)
{
    std::size_t written = 0;
    for (int a = 1; a <= electrodes; ++a)
        for (int b = a + 1; b <= electrodes; ++b)
            for (int size = 1; size <= 9; ++size)
                for (int first = 1; first <= size; ++first)
                    for (int m = first; m + size <= electrodes; m += size) {
                        const int n = m + size;
                        if (m == a || m == b || n == a || n == b)
                            continue;
                        // The post-increment compares the count of rows already passed, so the
                        // function returns at the call that would be row number measurements + 1.
                        if (written++ == measurements)
                            return;
                        row(a, b, m, n);
                    }
}

std::string unifiedText()
{
    // Electrode id sits at x = (id - 1) * 2, so electrode 1 is at 0 and electrode 64 at 126.
    std::string text = std::to_string(electrodes) + "\n# x y z\n";
    for (int id = 1; id <= electrodes; ++id)
        text += std::to_string((id - 1) * 2) + " 0 0\n";
    text += std::to_string(measurements) + "\n# a b m n\n";
    forEachMeasurement([&text](int a, int b, int m, int n) {
        text += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(m) + " "
                + std::to_string(n) + "\n";
    });
    return text + "0\n";
}

std::string csvText()
{
    std::string text = "a,b,m,n\n";
    forEachMeasurement([&text](int a, int b, int m, int n) {
        text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(m) + ","
                + std::to_string(n) + "\n";
    });
    return text;
}

// Built once on first use, before any timed loop, and shared by both formats.
qv::GUIdata& spreadData()
{
    static qv::GUIdata data = [] {
        qv::GUIdata d("unused-settings.ini");
        d.spread = benchspreads::addressedLine(16, 4, false);
        d.spreadCreated();
        d.loadchanneltestlists();
        return d;
    }();
    return data;
}

// Every iteration imports the whole text. A file problem or any bad row marks the benchmark as
// failed, and the counters keep the last iteration's totals.
void importText(benchmark::State& state, const std::string& text, qv::ImportFormat format)
{
    qv::GUIdata& data = spreadData();
    std::size_t entries = 0;
    std::size_t taken = 0;
    for (auto _ : state) {
        const qv::MeasurementImport imported =
            qv::importMeasurements(data, text, {.format = format, .channels = 12});
        if (imported.fileProblem || !imported.bad.empty())
            state.SkipWithError("the measurements did not import");
        entries = imported.dataset.size();
        taken = imported.measurements;
    }
    state.counters["measurements"] = static_cast<double>(taken);
    state.counters["injections"] = static_cast<double>(entries);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ImportMillionUnifiedData(benchmark::State& state)
{
    // Static, so the text is generated once, before timing starts, rather than on each call.
    static const std::string text = unifiedText();
    importText(state, text, qv::ImportFormat::UnifiedData);
}
// The run count is fixed at three, since each iteration imports the full million rows.
BENCHMARK(BM_ImportMillionUnifiedData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportMillionCsv(benchmark::State& state)
{
    static const std::string text = csvText();
    importText(state, text, qv::ImportFormat::Csv);
}
BENCHMARK(BM_ImportMillionCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
