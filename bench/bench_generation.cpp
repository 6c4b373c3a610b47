// The generators run when the generation dialog opens and on every "Show" and "Apply"; these keep
// an eye on them for the largest lines a user builds (81 electrodes: four cables of 21 with
// overlap; 64 for "All Combinations") and on one depth of investigation.
#include <benchmark/benchmark.h>

#include "generation/arraygenerators.h"
#include "generation/geometry.h"

namespace {

std::vector<int> line(int count)
{
    std::vector<int> counters;
    for (int c = 1; c <= count; ++c)
        counters.push_back(c);
    return counters;
}

void runArray(benchmark::State& state, const char* array, int electrodes, qv::ArrayLimits limits)
{
    const std::vector<int> counters = line(electrodes);
    std::size_t placements = 0;
    std::size_t bases = 0;
    for (auto _ : state) {
        qv::GeneratedArray generated = qv::generateArray(array, counters, limits);
        placements = generated.databuild.size();
        bases = generated.linecomputations.size();
        benchmark::DoNotOptimize(generated);
    }
    state.counters["placements"] = static_cast<double>(placements);
    state.counters["bases"] = static_cast<double>(bases);
}

// The limits of the dialog at opening: a and n from 1, everything else the generator's default.
constexpr qv::ArrayLimits atOpening{.mina = 1, .minn = 1};

void BM_Wenner81(benchmark::State& state)
{
    runArray(state, "Wenner", 81, atOpening);
}
BENCHMARK(BM_Wenner81)->Unit(benchmark::kMillisecond);

void BM_Schlumberger81(benchmark::State& state)
{
    runArray(state, "Schlumberger", 81, atOpening);
}
BENCHMARK(BM_Schlumberger81)->Unit(benchmark::kMillisecond);

void BM_DipoleDipole81(benchmark::State& state)
{
    runArray(state, "Dipole Dipole", 81, atOpening);
}
BENCHMARK(BM_DipoleDipole81)->Unit(benchmark::kMillisecond);

void BM_RestrictedGradient81(benchmark::State& state)
{
    runArray(state, "Restricted Gradient", 81, atOpening);
}
BENCHMARK(BM_RestrictedGradient81)->Unit(benchmark::kMillisecond);

void BM_PoleDipole81(benchmark::State& state)
{
    runArray(state, "Pole Dipole", 81, atOpening);
}
BENCHMARK(BM_PoleDipole81)->Unit(benchmark::kMillisecond);

void BM_PolePole81(benchmark::State& state)
{
    runArray(state, "Pole Pole", 81, atOpening);
}
BENCHMARK(BM_PolePole81)->Unit(benchmark::kMillisecond);

// The dialog's defaults: a from 1 to its largest value ceil((81 - 3) / 3) = 26, similarity 0 to 1.
void BM_MultipleGradient81(benchmark::State& state)
{
    runArray(state, "Multiple Gradient", 81,
             {.mina = 1, .maxa = 26, .minmindistsim = 0.0, .maxmindistsim = 1.0});
}
BENCHMARK(BM_MultipleGradient81)->Unit(benchmark::kMillisecond);

// The widest dipole-dipole run the dialog allows: a up to 26, n up to ceil((81 - 1 - 2) / 1) = 78,
// shift deviance up to 26 and distance deviance up to 25.
void BM_DipoleDipoleWidest81(benchmark::State& state)
{
    runArray(state, "Dipole Dipole", 81,
             {.mina = 1, .maxa = 26, .minn = 1, .maxn = 78, .maxs = 26, .maxt = 25});
}
BENCHMARK(BM_DipoleDipoleWidest81)->Unit(benchmark::kMillisecond);

void BM_AllCombinations64(benchmark::State& state)
{
    const std::vector<int> counters = line(64);
    double bytesPerConfiguration = 0.0;
    for (auto _ : state) {
        qv::GeneratedArray generated = qv::getallCombinations(counters);
        bytesPerConfiguration =
            static_cast<double>(generated.databuild.capacity() * sizeof(qv::Configuration))
            / static_cast<double>(generated.databuild.size());
        benchmark::DoNotOptimize(generated);
    }
    state.counters["bytes_per_configuration"] = bytesPerConfiguration;
}
BENCHMARK(BM_AllCombinations64)->Unit(benchmark::kMillisecond);

// Wenner with a = 10 spacings, computed without the base-configuration shortcut.
void BM_FindDepthWenner10(benchmark::State& state)
{
    qv::Configuration wenner{0, 20, 40, 60};
    for (auto _ : state) {
        benchmark::DoNotOptimize(wenner);
        benchmark::DoNotOptimize(qv::finddepth(wenner));
    }
}
BENCHMARK(BM_FindDepthWenner10)->Unit(benchmark::kMicrosecond);

}  // namespace
