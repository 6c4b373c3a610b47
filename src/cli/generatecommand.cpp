// generate: measurements of a standard array for a Spread file, chosen as in the generation
// dialog, written as a Protocol file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/protocolopening.h"
#include "commands.h"
#include "common/filebytes.h"
#include "common/numbertext.h"
#include "common/settingsfile.h"
#include "design/generationcommit.h"
#include "design/generationdialogmodel.h"
#include "design/restrictedselection.h"
#include "generation/arraygenerators.h"
#include "ordering/optimizationstate.h"
#include "protocol/datasettransfer.h"
#include "protocol/protocolfile.h"
#include "protocolinput.h"
#include "resolution/optimisedselection.h"
#include "resolution/resolutioncache.h"
#include "view/configurationgroups.h"
#include "view/visualmodel.h"

namespace {

// The parsed command line. Each optional limit stays empty unless given, so the dialog's own value
// for that control is kept; channels 0 leaves the dialog's channel choice untouched, and the flags
// are false unless given.
struct GenerateOptions {
    std::string spread;
    std::string output;
    std::string array;
    std::string view;
    std::string appendTo;
    std::optional<double> minA, maxA, minN, maxN, midpointShift, maxS, maxT;
    std::optional<double> bottom, top;
    std::vector<int> cables;
    bool blocks = false;
    std::optional<double> blockWidth, blockHeight, widthIncrease, heightIncrease, blockCapacity;
    std::optional<double> count;
    bool existingTxOnly = false;
    int channels = 0;
    bool reciprocals = false;
    std::optional<std::string> name;
    std::optional<std::string> description;
};

// The names --array accepts, in the spelling handed on to the generation code; the lookup ignores
// only the case of the letters, so spaces and parentheses must match.
const char* const generatorNames[] = {"Wenner",
                                      "Schlumberger",
                                      "Dipole Dipole",
                                      "Restricted Gradient",
                                      "Multiple Gradient",
                                      "All Combinations",
                                      "Pole Dipole",
                                      "Pole Pole",
                                      "Optimised (resolution)"};

// Goes through unsigned char because std::tolower of a negative char, such as a byte of UTF-8
// text, is undefined; bytes outside ASCII are left to the C locale.
std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The array's name as the type chooser writes it; the case of the letters does not matter.
std::string arrayNameOf(const std::string& given)
{
    // E.g. "dipole dipole" returns "Dipole Dipole", while "dipole-dipole" finds no match and falls
    // through to the error that lists all nine names.
    for (const char* name : generatorNames)
        if (lowered(name) == lowered(given))
            return name;
    std::string known;
    for (const char* name : generatorNames)
        known += std::string(known.empty() ? "" : ", ") + name;
    throw InputError("--array", "unknown array \"" + given + "\"; one of " + known);
}

// Makes the chosen view current: "Surface Cables" or a single-borehole view, given by its entry
// in "Showing " or by the borehole's name.
void chooseView(qv::VisualModel& view, const std::string& given, const std::string& spreadPath)
{
    // Without --view the view that protocolViewModel made current is kept.
    if (given.empty())
        return;
    for (const std::string& entry : view.showlist) {
        // Given "Borehole 1R", both the entry "Borehole 1R" and "Borehole 1R Single Cable" match;
        // the first match in showlist order is taken.
        if (entry != given && entry != given + " Single Cable")
            continue;
        // A borehole pair view is refused even when its entry is named exactly, instead of being
        // reported as unknown.
        if (view.viewOfEntry(entry).kind == qv::ViewKind::BoreholePair)
            throw InputError("--view",
                             "standard arrays are generated in the surface view or in "
                             "one borehole, not in \""
                                 + entry + "\"");
        view.showView(entry);
        return;
    }
    std::string known;
    // The error lists only the entries this command would accept, so borehole pair views are left
    // out of it.
    for (const std::string& entry : view.showlist)
        if (view.viewOfEntry(entry).kind != qv::ViewKind::BoreholePair)
            known += std::string(known.empty() ? "" : ", ") + "\"" + entry + "\"";
    throw InputError("--view", "no view \"" + given + "\" in " + spreadPath + "; one of " + known);
}

std::string numberText(double value)
{
    // Whole values below 1e15 print as integers, e.g. 20.0 as 20, which also keeps the cast to
    // long long in range; 2.5, 1e20 and NaN go through formatReal.
    return value == std::floor(value) && std::abs(value) < 1e15
               ? qv::formatInteger(static_cast<long long>(value))
               : qv::formatReal(value);
}

// Sets one control of the dialog as its slider would take the value: only a control the dialog
// shows for this array, and only within the slider's ends as they stand.
template <class Setter>
void setControl(const char* option,
                const std::optional<double>& value,
                bool shown,
                const qv::ScaleState& state,
                const std::string& array,
                Setter set)
{
    // An option that was not given changes nothing, even when the dialog hides that control for
    // this array.
    if (!value)
        return;
    if (!shown)
        throw InputError(option, "the dialog offers no such limit for " + array);
    // The slider's ends may stand in either order, so low and high are taken from both; from 10 to
    // 1 accepts 1 through 10, both ends included.
    const double low = std::min(state.from(), state.to());
    const double high = std::max(state.from(), state.to());
    // The negated test refuses NaN as well as values outside the ends; isfinite refuses infinities
    // even when an end is itself infinite.
    if (!(std::isfinite(*value) && *value >= low && *value <= high))
        throw InputError(option, numberText(*value) + " is out of range " + numberText(low) + " to "
                                     + numberText(high) + " for " + array + " on this spread");
    set(*value);
}

// Each limit is checked against the slider ends read just before its own setter runs, so it sees
// whatever the setters above it have left in the model.
void applyOptions(qv::GenerationDialogModel& model,
                  const GenerateOptions& options,
                  const std::string& array)
{
    if (!options.cables.empty()) {
        // Cables can be chosen only where the model shows cable checks; the message names the
        // surface view for that case.
        if (!model.hasCableChecks())
            throw InputError("--cables", "cables are chosen in the surface view only");
        const int count = static_cast<int>(model.useCable().size());
        // Cable numbers are 1-based here and 0-based in the model; every number is checked before
        // any check changes, so a bad number leaves all cables as they were.
        for (int cable : options.cables)
            if (cable < 1 || cable > count)
                throw InputError("--cables", "the spread has no surface cable "
                                                 + std::to_string(cable) + " (it has "
                                                 + std::to_string(count) + ")");
        // Every cable is set, not only those named: --cables 1 3 on four cables gives true, false,
        // true, false; a number given twice counts once.
        for (int cable = 1; cable <= count; ++cable)
            model.setUseCable(cable - 1,
                              std::find(options.cables.begin(), options.cables.end(), cable)
                                  != options.cables.end());
    }
    const bool thresholds = model.hasThresholds();
    setControl("--bottom", options.bottom, thresholds, model.bottomThreshold(), array,
               [&](double v) { model.setBottomThreshold(v); });
    setControl("--top", options.top, thresholds, model.topThreshold(), array,
               [&](double v) { model.setTopThreshold(v); });
    setControl("--min-a", options.minA, model.hasASliders(), model.minA(), array,
               [&](double v) { model.setMinA(v); });
    setControl("--max-a", options.maxA, model.hasASliders(), model.maxA(), array,
               [&](double v) { model.setMaxA(v); });
    setControl("--min-n", options.minN, model.hasNSliders(), model.minN(), array,
               [&](double v) { model.setMinN(v); });
    setControl("--max-n", options.maxN, model.hasNSliders(), model.maxN(), array,
               [&](double v) { model.setMaxN(v); });
    setControl("--midpoint-shift", options.midpointShift, model.hasMidpointShift(),
               model.midpointShift(), array, [&](double v) { model.setMidpointShift(v); });
    setControl("--max-s", options.maxS, model.hasDipoleDeviance(), model.maxS(), array,
               [&](double v) { model.setMaxS(v); });
    setControl("--max-t", options.maxT, model.hasDipoleDeviance(), model.maxT(), array,
               [&](double v) { model.setMaxT(v); });
    const bool blocks = model.hasBlockControls();
    // --blocks is refused where the block controls are hidden, but setLimitBlocks always runs, so
    // leaving --blocks off sets block limits off rather than keeping the model's setting.
    if (options.blocks && !blocks)
        throw InputError("--blocks", "the dialog offers no block limits for " + array);
    model.setLimitBlocks(options.blocks);
    // Set on every run as well, so leaving the flag off sets it off.
    model.setExistingTxOnly(options.existingTxOnly);
    // The block sizes need only the controls to be shown, not --blocks itself, so they can be set
    // while block limits stay off.
    setControl("--block-width", options.blockWidth, blocks, model.baseWidth(), array,
               [&](double v) { model.setBaseWidth(v); });
    setControl("--block-height", options.blockHeight, blocks, model.baseHeight(), array,
               [&](double v) { model.setBaseHeight(v); });
    setControl("--width-increase", options.widthIncrease, blocks, model.widthIncrease(), array,
               [&](double v) { model.setWidthIncrease(v); });
    setControl("--height-increase", options.heightIncrease, blocks, model.heightIncrease(), array,
               [&](double v) { model.setHeightIncrease(v); });
    setControl("--block-capacity", options.blockCapacity, blocks, model.capacity(), array,
               [&](double v) { model.setCapacity(v); });
    setControl("--count", options.count, model.hasCount(), model.count(), array,
               [&](double v) { model.setCount(v); });
    // 0 keeps the model's channel type; any other value was already narrowed to 4, 8 or 12 in
    // runGenerate.
    if (options.channels != 0) {
        if (!model.hasChannelButtons())
            throw InputError("--channels", "the dialog offers no channel choice for " + array);
        model.setChanneltype(options.channels);
    }
    // Set on every run, so leaving --reciprocals off sets reciprocals off.
    model.setAddReciprocals(options.reciprocals);
}

// The checks that need no file come first, so a bad --channels or --array fails before any file is
// read. The steps then follow the dialog's order: open the data, make the view, choose the view,
// open the generation for the array, apply the options, select, commit, and write the file.
int runGenerate(const GenerateOptions& options)
{
    // Only the instrument sizes the dialog offers, with 0 for no channel limit, are accepted.
    if (options.channels != 0 && options.channels != 4 && options.channels != 8
        && options.channels != 12)
        throw InputError("--channels", "the channel count " + std::to_string(options.channels)
                                           + " is not one of 0, 4, 8 and 12");
    const std::string array = arrayNameOf(options.array);

    std::unique_ptr<OpenedProtocol> opened;
    // With --append-to the existing protocol is opened together with its spread; otherwise only
    // the spread is read and an empty protocol is made over it.
    if (!options.appendTo.empty()) {
        opened = openProtocol(options.appendTo, options.spread);
    } else {
        opened = std::make_unique<OpenedProtocol>();
        opened->spreadPath = options.spread;
        openSpread(opened->data, options.spread);
        opened->data.makenewprotocol();
    }
    // The appended protocol may be rewritten in place; the spread never.
    refuseOverwritingAnInput(options.output, {opened->spreadPath});
    qv::GUIdata& data = opened->data;
    // The dialog model takes data.channeltype when it is built below, so the option is stored in
    // the data first.
    data.loadchanneltestlists();
    data.channeltype = options.channels;

    std::unique_ptr<qv::VisualModel> view = qv::protocolViewModel(data);
    // The view starts from the protocol's array code, and the value is read back from it after the
    // commit, before the view is freed.
    view->arraytype = opened->arraycode;
    chooseView(*view, options.view, opened->spreadPath);

    // Called before the dialog model is built, so the model is made over the view as
    // openingGeneration leaves it.
    qv::openingGeneration(*view, array);
    qv::GenerationDialogModel model(*view, array, data.spread.surfaceCableCount(),
                                    data.channeltype);
    applyOptions(model, options, array);
    // The request is taken only after every option has been applied to the model.
    const qv::RestrictionRequest request = model.request();
    const qv::SelectionContext context{data.spread, data.injectionChannels()};

    qv::RestrictionResult result;
    // The optimised set is refused outside the surface view; it takes the model's count, which is
    // --count when given and the dialog's value otherwise.
    if (array == qv::optimisedArrayName) {
        if (view->curshow.kind != qv::ViewKind::Surface)
            throw InputError("--view", "optimised sets are chosen in the surface view");
        // A fresh cache for this one selection; nothing is kept between runs.
        qv::ResolutionCache cache;
        result = qv::optimisedSelection(*view, context, request,
                                        static_cast<std::size_t>(model.count().value()), cache);
    } else {
        result = qv::getrestricted(*view, context, request);
    }
    // The selection is moved into the commit, so result.selection must not be used after this
    // line.
    const qv::GenerationCommit commit = qv::commitGeneration(
        *view, context, request, std::move(result.selection), model.addReciprocals());

    qv::transfervisualtodataset(data.dataset, qv::configurationGroups(*view));
    // The dataset holds the measurements now; the view's lists, with a coordinate and a factor
    // per point, would only add to the memory the file's making needs.
    const int arraytype = view->arraytype;
    view.reset();
    qv::newdataset(data);
    // The name comes from --name, then the name an appended protocol already has, then the
    // output's file name up to its last dot, e.g. "wenner.xml" gives "wenner"; a name without a
    // dot is kept whole.
    if (options.name)
        data.protocolname = *options.name;
    else if (data.protocolname.empty())
        data.protocolname = qv::fileNameOfPath(options.output)
                                .substr(0, qv::fileNameOfPath(options.output).rfind('.'));
    if (options.description)
        data.protocoldescription = *options.description;
    // Reached with --name "", or when the output's file name starts with its only dot, e.g.
    // ".xml", and no name came from an appended protocol.
    if (data.protocolname.empty())
        throw InputError("--name", "the protocol needs a name");

    // Only now is the output written, so any refused option above leaves an existing output file
    // untouched.
    writeProtocolFile(data, arraytype, options.output);

    // The file itself may be going to the standard output.
    std::ostream& report = options.output == "-" ? std::cerr : std::cout;
    report << "Amount of new data points added: " << commit.added << "\n";
    if (model.addReciprocals())
        report << "Amount of reciprocal measurements added: " << commit.reciprocals << "\n";
    // Counted over the whole dataset, so with --append-to the measurements already in the protocol
    // are included.
    report << "Amount of data points in protocol: " << qv::rxPairCount(*data.dataset) << "\n";
    return 0;
}

}  // namespace

// Options without default_val stay empty unless given, which lets applyOptions tell a given limit
// from the dialog's own default; --channels defaults to 0, and required options make CLI11 refuse
// the command line before the callback runs.
void addGenerateCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* command =
        app.add_subcommand("generate", "Generate measurements of a standard array for a spread");
    command->footer(
        "The measurements are chosen as the generation dialog chooses them, with the same "
        "limits, thresholds, cables, blocks and channel capacity and the same defaults; a limit "
        "the dialog does not show for the array, or a value beyond its slider's ends, is refused. "
        "Arrays: Wenner, Schlumberger, \"Dipole Dipole\", \"Restricted Gradient\", \"Multiple "
        "Gradient\", \"All Combinations\", \"Pole Dipole\", \"Pole Pole\", \"Optimised "
        "(resolution)\" (the --count measurements of All Combinations within the thresholds that "
        "resolve the section best, in the surface view).");
    command->add_option("spread", options->spread, "the Spread file")->required();
    command
        ->add_option("-o,--output", options->output,
                     "the Protocol file to write, - for the standard output")
        ->required();
    command->add_option("--array", options->array, "the array, as named in \"Add points of type \"")
        ->required();
    command->add_option("--view", options->view,
                        "\"Surface Cables\" (default) or a borehole, e.g. \"Borehole 1R\"");
    command->add_option("--append-to", options->appendTo,
                        "add to the measurements of this Protocol file (over the spread given)");
    command->add_option("--min-a", options->minA,
                        "minimal a (electrode separation, dipole length)");
    command->add_option("--max-a", options->maxA, "maximal a");
    command->add_option("--min-n", options->minN,
                        "minimal n (for Multiple Gradient: minimal average distance similarity)");
    command->add_option("--max-n", options->maxN,
                        "maximal n (for Multiple Gradient: maximal average distance similarity)");
    command->add_option("--midpoint-shift", options->midpointShift,
                        "Restricted Gradient: midpoint maximal shift (m)");
    command->add_option("--max-s", options->maxS, "Dipole Dipole: maximal dipole shift deviance");
    command->add_option("--max-t", options->maxT,
                        "Dipole Dipole: maximal dipole distance deviance");
    command->add_option("--bottom", options->bottom, "bottom threshold of geometric factor");
    command->add_option("--top", options->top, "top threshold of geometric factor");
    command->add_option("--cables", options->cables,
                        "use only these surface cables, e.g. --cables 1 3 (default: all)");
    command->add_flag("--blocks", options->blocks, "limit data points in pseudosection blocks");
    command->add_option("--block-width", options->blockWidth, "base width scale (default 1.0)");
    command->add_option("--block-height", options->blockHeight, "base height scale (default 2.0)");
    command->add_option("--width-increase", options->widthIncrease,
                        "block width increase per depth step in % (default 20)");
    command->add_option("--height-increase", options->heightIncrease,
                        "block height increase per depth step in % (default 20)");
    command->add_option("--block-capacity", options->blockCapacity,
                        "maximal amount of points per block (default 1)");
    command->add_option("--count", options->count,
                        "Optimised (resolution): how many measurements to choose (default 1000)");
    command->add_flag("--existing-tx-only", options->existingTxOnly,
                      "add Rx pairs only to existing Tx pairs");
    command
        ->add_option("--channels", options->channels,
                     "add only what fits a 4-, 8- or 12-channel instrument (with --blocks or "
                     "--existing-tx-only, as in the dialog)")
        ->default_val(0);
    command->add_flag("--reciprocals", options->reciprocals,
                      "add the reciprocal of every added measurement (current and potential "
                      "dipoles exchanged) where the spread and the channels allow");
    command->add_option("--name", options->name,
                        "protocol name (default: the protocol's own, or the output file's name)");
    command->add_option("--description", options->description, "protocol description");
    // Parsing only stores runGenerate in action; the shared options stay alive in both lambdas
    // until the caller runs it.
    command->callback([options, &action] { action = [options] { return runGenerate(*options); }; });
}
