// Writing and reading a Protocol file of about two million Rx pairs, the size that All
// Combinations on 64 electrodes gives.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/guidata.h"
#include "benchdatasets.h"
#include "ordering/optimizationstate.h"
#include "protocol/protocolfile.h"

namespace {

struct LargeProtocol {
    benchdatasets::ChannelledProtocol protocol = benchdatasets::twoMillionRx();
    std::vector<int> switchaddresses;
};

const LargeProtocol& largeProtocol()
{
    static const LargeProtocol protocol = [] {
        LargeProtocol p;
        for (int id = 1; id <= 64; ++id)
            p.switchaddresses.push_back(65 - id);  // every pair is written turned round
        return p;
    }();
    return protocol;
}

std::string writeLarge()
{
    const LargeProtocol& p = largeProtocol();
    return qv::protocolFileText(
        {"All combinations", "64 electrodes", {"spread.xml"}, 9, &p.protocol.dataset, &p.protocol.channels, p.switchaddresses});
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WriteTwoMillionRx(benchmark::State& state)
{
    const std::size_t pairs = qv::rxPairCount(largeProtocol().protocol.dataset);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = writeLarge();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["rx_pairs"] = static_cast<double>(pairs);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WriteTwoMillionRx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadTwoMillionRx(benchmark::State& state)
{
    const std::string text = writeLarge();
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto content = qv::xmltodata(text, nullptr);
        entries = content ? content->dataset.size() : 0;
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ReadTwoMillionRx)->Unit(benchmark::kMillisecond)->Iterations(3);

// A Protocol file of the large protocol on disk, written once: run this benchmark a first time
// to write it, then time fresh processes, whose peak memory is the open's alone.
std::string largeProtocolFile()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "qv-bench-two-million-rx.xml";
    if (!std::filesystem::exists(path)) {
        const std::string text = writeLarge();
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return path.string();
}

std::string readWholeFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// What opening the file does before the views: the bytes read in one go, the protocol read from
// them, then the split with its stars and both gap lists.
void BM_OpenTwoMillionRxFromDisk(benchmark::State& state)
{
    const std::string path = largeProtocolFile();
    std::size_t entries = 0;
    std::size_t fileBytes = 0;
    for (auto _ : state) {
        qv::GUIdata gui("unused-settings.ini");
        {
            const std::string bytes = readWholeFile(path);
            fileBytes = bytes.size();
            std::optional<qv::ProtocolFileContent> content = qv::xmltodata(bytes, nullptr);
            if (!content)
                state.SkipWithError("the file did not read");
            else
                gui.takeProtocolFile(std::move(*content), false);
        }
        qv::newdataset(gui);
        entries = gui.dataset ? gui.dataset->size() : 0;
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenTwoMillionRxFromDisk)->Unit(benchmark::kMillisecond);

// One Measure of a million distinct Rx pairs.
void BM_ReadMeasureOfMillionDistinctRxPairs(benchmark::State& state)
{
    std::string text = "<Protocol><Sequence><Measure><Tx>1 2</Tx>";
    for (int k = 0; k < 1000000; ++k)
        text += "<Rx>" + std::to_string(3 + k) + " " + std::to_string(1000003 + k) + "</Rx>";
    text += "</Measure></Sequence></Protocol>";
    std::size_t rxset = 0;
    for (auto _ : state) {
        const auto content = qv::xmltodata(text, nullptr);
        rxset = content && !content->dataset.empty() ? content->dataset[0].rxset.size() : 0;
    }
    state.counters["rx_set"] = static_cast<double>(rxset);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadMeasureOfMillionDistinctRxPairs)->Unit(benchmark::kMillisecond);

// One Measure behind a comment, or in an element with an attribute value, of the given number
// of megabytes: a long token must cost what its bytes cost, so time per megabyte stays flat.
void readLongToken(benchmark::State& state, bool comment)
{
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const std::string filler(megabytes << 20, 'c');
    const std::string text =
        comment ? "<Protocol><!--" + filler + "--><Sequence><Measure><Tx>1 4</Tx><Rx>2 3</Rx>"
                      "</Measure></Sequence></Protocol>"
                : "<Protocol><Note text=\"" + filler + "\"/><Sequence><Measure><Tx>1 4</Tx>"
                      "<Rx>2 3</Rx></Measure></Sequence></Protocol>";
    std::size_t measures = 0;
    for (auto _ : state) {
        const auto content = qv::xmltodata(text, nullptr);
        measures = content ? content->dataset.size() : 0;
    }
    state.counters["measures"] = static_cast<double>(measures);
    state.counters["ms_per_MB"] = benchmark::Counter(
        static_cast<double>(megabytes) / 1000.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_ReadLongComment(benchmark::State& state)
{
    readLongToken(state, true);
}
void BM_ReadLongAttributeValue(benchmark::State& state)
{
    readLongToken(state, false);
}
BENCHMARK(BM_ReadLongComment)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongAttributeValue)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
