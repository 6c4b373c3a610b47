// optimize: the order optimiser on a Protocol file for a number of steps or a time.
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "app/guidata.h"
#include "commands.h"
#include "common/filebytes.h"
#include "ordering/optimizationstate.h"
#include "ordering/orderoptimizer.h"
#include "ordering/sequencequality.h"
#include "protocol/protocolfile.h"
#include "protocolinput.h"

namespace {

// Steps, seconds and seed are optional so that runOptimize can tell an absent option from an
// explicit zero.
struct OptimizeOptions {
    std::string protocol;
    std::string spread;
    std::string output;
    std::optional<long long> steps;
    std::optional<double> seconds;
    std::optional<std::uint32_t> seed;
    int gapok = 6;
};

// Longer times than a year are no plan, and beyond about 292 years the clock's count overflows.
constexpr double longestRunSeconds = 365.0 * 24 * 3600;

// Ends the run after a number of steps or once the time is up, whichever comes first.
class LimitedRun final : public qv::OptimizeProgress {
public:
    // The deadline exists only when seconds is given. The double duration is converted to the
    // steady clock's tick type, which is why runOptimize caps seconds at longestRunSeconds before
    // this constructor runs.
    LimitedRun(std::optional<long long> steps, std::optional<double> seconds)
        : steps_(steps), start_(std::chrono::steady_clock::now())
    {
        if (seconds)
            deadline_ = start_
                        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(*seconds));
    }
    // Adds up the steps the optimiser reports; stopRequested compares this total with the limit.
    void advance(int steps) override { taken_ += steps; }
    // With neither limit set, this never asks to stop. Because the test is `>=`, a limit of 0
    // stops at the first check, and when advance reports several steps at once the total can pass
    // the limit.
    bool stopRequested() override
    {
        if (steps_ && taken_ >= *steps_)
            return true;
        return deadline_ && std::chrono::steady_clock::now() >= *deadline_;
    }
    // The progress and display hooks do nothing on the command line; only the step count and the
    // stop test affect the run.
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void showIterations(const std::string&) override {}
    void showQualityMeasure(const std::string&) override {}
    void bestOrderShown() override {}
    long long taken() const { return taken_; }

private:
    std::optional<long long> steps_;
    std::chrono::steady_clock::time_point start_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    long long taken_ = 0;
};

// Used both before and after the run with the same gapok, so the two measures printed can be
// compared; lower is better.
double quality(const qv::GUIdata& data, int gapok)
{
    return qv::qualitynumber(data.downset, data.downstarset, gapok);
}

int runOptimize(const OptimizeOptions& options)
{
    if (options.gapok < 1 || options.gapok > 120)
        throw InputError("--gap", "the accepted gap length " + std::to_string(options.gapok)
                                      + " is not from 1 to 120");
    // Zero steps is accepted; the optimiser is then asked to stop at its first check.
    if (options.steps && *options.steps < 0)
        throw InputError("--steps", "the number of steps must not be negative");
    // The negated form refuses NaN as well as negative or infinite values and anything longer than
    // longestRunSeconds; 0 seconds passes.
    if (options.seconds
        && !(std::isfinite(*options.seconds) && *options.seconds >= 0
             && *options.seconds <= longestRunSeconds))
        throw InputError("--seconds",
                         "the time must be a number of seconds from 0 to "
                             + std::to_string(static_cast<long long>(longestRunSeconds))
                             + " (a year)");
    // The default of 1000 steps applies only when neither limit is given. With --seconds alone,
    // steps stays empty and only the time ends the run.
    const std::optional<long long> steps =
        options.steps || options.seconds ? options.steps : std::optional<long long>(1000);

    const std::unique_ptr<OpenedProtocol> opened = openProtocol(options.protocol, options.spread);
    qv::GUIdata& data = opened->data;
    // Refuses a protocol with no dataset or an empty one before any optimiser state is set up.
    if (!data.dataset || data.dataset->empty())
        throw InputError(options.protocol, "holds no measurements to reorder");
    qv::newdataset(data);
    // Counted once and used for both the before and the after quality texts.
    const std::size_t entries = data.dataset->size();
    const double before = quality(data, options.gapok);

    // Without --seed a fresh seed comes from random_device. It is printed at the end so the run
    // can be repeated with --seed; per the footer, the same order follows only with --steps.
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    qv::StandardRandomSource random(seed);
    LimitedRun run(steps, options.seconds);
    // The stop flag in data is cleared only for the optimiser call and raised again once it
    // returns.
    data.gapok = options.gapok;
    data.stopiter = false;
    qv::randomoptimizexml(options.gapok, data, run, random);
    data.stopiter = true;
    const double after = quality(data, options.gapok);

    // The shared writer checks the channels before writing and warns afterwards about injections
    // written without channels.
    writeProtocolFile(data, opened->arraycode, options.output);

    // The file itself may be going to the standard output.
    std::ostream& report = options.output == "-" ? std::cerr : std::cout;
    // Goes to standard error when the protocol itself is written to standard output, so the report
    // does not mix into the file.
    report << "before: " << qv::qualityMeasureText(before, entries) << "\n"
              << "after: " << qv::qualityMeasureText(after, entries) << "\n"
              << qv::iterationsText(run.taken()) << "\n"
              << "seed: " << seed << "\n";
    return 0;
}

}  // namespace

void addOptimizeCommand(CLI::App& app, CommandAction& action)
{
    // The options live in a shared_ptr captured by both lambdas; the callback only stores the
    // action, and main runs it once parsing has succeeded.
    auto options = std::make_shared<OptimizeOptions>();
    CLI::App* command =
        app.add_subcommand("optimize", "Reorder a Protocol file with the gap optimiser");
    command->footer(
        "Reorder the current injections of a Protocol file with the roll-along gap optimiser "
        "and write the best order found to a new Protocol file. Prints the overall quality "
        "measure before and after (lower is better), the iterations and the seed. Without "
        "--steps and --seconds the optimiser takes 1000 steps.");
    command->add_option("protocol", options->protocol, "the Protocol file")->required();
    command->add_option("--spread", options->spread,
                        "the Spread file (default: the first Spread file the protocol links, "
                        "beside the protocol)");
    command
        ->add_option("-o,--output", options->output,
                     "the reordered Protocol file to write, - for the standard output")
        ->required();
    command->add_option("--steps", options->steps, "stop after this many optimiser steps");
    command->add_option("--seconds", options->seconds, "stop after this many seconds");
    command->add_option("--seed", options->seed,
                        "seed of the random perturbations; with --steps the same seed gives the "
                        "same order");
    command->add_option("--gap", options->gapok, "accepted gap length, 1 to 120")->default_val(6);
    command->callback([options, &action] { action = [options] { return runOptimize(*options); }; });
}
