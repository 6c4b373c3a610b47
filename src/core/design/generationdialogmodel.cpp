/*
 * Holds the state and rules of the dialog that restricts which configurations of an array are
 * added. The constructor builds every slider as a ScaleState from the view's counters, factor
 * range, electrode spacing and electrode positions; adjustscales then makes the a, n, maxS_ and
 * maxT_ sliders bound one another. Every setter ends in activateshowbutton, either directly or
 * through adjustscales or optiradiomanage, so any change forgets the shown selection. limits,
 * blockShape and request turn the controls into a RestrictionRequest. After "Show",
 * setShownSelection and setShownReciprocals fill the count line, and the start, end and stop calls
 * switch the buttons around a computation.
 */
#include "design/generationdialogmodel.h"

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"
#include "design/datasetgeneration.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Upper end of the n sliders when the array has no formula for it.
constexpr double unboundedN = 100.0;
// Upper cap of the count slider, whatever the number of combinations.
constexpr double largestCount = 10000.0;
constexpr double defaultCount = 1000.0;

bool isOptimised(std::string_view name)
{
    return name == optimisedArrayName;
}

// "All Combinations" on the view's electrodes: three configurations for every four of them.
double combinationsOf(const VisualModel& view)
{
    // Three times the number of ways to pick four electrodes, 3 * n(n-1)(n-2)(n-3) / 24. Ten
    // electrodes give 10*9*8*7/8 = 630; fewer than four give 0.
    const auto n = static_cast<double>(view.positionsOf(view.curshow).size());
    return n < 4 ? 0.0 : n * (n - 1) * (n - 2) * (n - 3) / 8.0;
}

}  // namespace

TypeChoice restrictChoice(std::string_view arrayName)
{
    if (arrayName.empty())
        return TypeChoice::Nothing;
    if (arrayName == "Custom Pattern")
        return TypeChoice::CustomPattern;
    return TypeChoice::Dialog;
}

bool openingGeneration(VisualModel& view, std::string_view arrayName, Progress* progress)
{
    view.linecomputations.clear();
    // The large arrays generate nothing here; candidates of another array must not stay.
    view.databuild.clear();
    return getdataset(view, arrayName, {}, false, progress);
}

GenerationDialogModel::GenerationDialogModel(const VisualModel& view,
                                             std::string arrayName,
                                             int surfaceCables,
                                             int channeltype)
    : arrayName_(std::move(arrayName)), surfaceView_(view.curshow.kind == ViewKind::Surface)
{
    const std::vector<int>& counters = view.countersOf(view.curshow);
    // With no counters, M is 0.
    highestCounter_ = counters.empty() ? 0 : *std::max_element(counters.begin(), counters.end());
    const int m = highestCounter_;

    if (surfaceView_)
        useCable_.assign(static_cast<std::size_t>(std::max(surfaceCables, 0)), true);

    // The bottom threshold starts one below the smallest factor, not under 0, rounded half-even to
    // one decimal: a smallest factor of 2.34 gives 1.3. Its range reaches one past both ends of
    // the view's factor range.
    const double bottomDefault = roundHalfEven(std::max(view.minfactor - 1.0, 0.0), 1);
    bottomThreshold_ = ScaleState(view.minfactor - 1.0, view.maxfactor + 1.0, 0.1, bottomDefault);
    // The top threshold starts at the top of its range, and its range begins at the bottom
    // threshold's default, the bound setBottomThreshold keeps later.
    topThreshold_ = ScaleState(bottomDefault, view.maxfactor + 1.0, 0.1, view.maxfactor + 1.0);

    const int amax = computeamax(arrayName_, m);
    // The minimal a slider is built before nmax is called below, because nmax reads its value.
    minA_ = ScaleState(1, amax, 1, 1);
    maxA_ = ScaleState(1, amax, 1, amax);
    if (arrayName_ == "Multiple Gradient") {
        // For "Multiple Gradient" the n sliders carry the minimal-distance similarity limits, so
        // the minimum may be 0.
        minN_ = ScaleState(0, unboundedN, 1, 0);
        maxN_ = ScaleState(1, unboundedN, 1, 1);
    } else {
        // nmax uses the minimal a of 1 just set; an array without a formula gets 100 as its upper
        // end.
        const double upper = nmax().value_or(unboundedN);
        minN_ = ScaleState(1, upper, 1, 1);
        // The maximal n starts at M; adjustscales at the end of the constructor sets its upper end
        // from nmax again.
        maxN_ = ScaleState(1, upper, 1, m);
    }
    // The midpoint shift range is taken once here from the starting maximal n.
    midpointShift_ = ScaleState(0, maxN_.value(), 1, 0);
    maxS_ = ScaleState(0, amax, 1, 0);
    // maxT_ reaches one below maxS_, the same relation adjustscales keeps.
    maxT_ = ScaleState(0, amax - 1, 1, 0);

    const double d = view.speardistance();
    // The block width starts at half the electrode spacing and the height at the full spacing.
    baseWidth_ = ScaleState(0.2, 10, 0.01, d / 2);
    baseHeight_ = ScaleState(0.2, 10, 0.01, d);
    widthIncrease_ = ScaleState(0, 100, 1, 20);
    heightIncrease_ = ScaleState(0, 100, 1, 20);
    capacity_ = ScaleState(1, 100, 1, 1);
    // The count range is the number of "All Combinations" configurations, capped to 1..10000; it
    // starts at 1000 or the cap, whichever is smaller. Ten electrodes give 1..630, starting at
    // 630.
    const double mostCount = std::max(1.0, std::min(largestCount, combinationsOf(view)));
    count_ = ScaleState(1, mostCount, 1, std::min(defaultCount, mostCount));

    // "Pole Pole" has no channel buttons and keeps channel type 0.
    channeltype_ = hasChannelButtons() ? channeltype : 0;
    // The search keeps to the channels itself, with or without blocks.
    channelButtonsEnabled_ = isOptimised(arrayName_);
    // This also enables "Show" and settles the a and n bounds before the window reads them.
    adjustscales();
}

std::string GenerationDialogModel::title() const
{
    return "restrict amount of " + arrayName_ + " data types";
}

bool GenerationDialogModel::hasThresholds() const
{
    return arrayName_ != "All Combinations";
}

bool GenerationDialogModel::hasASliders() const
{
    return !isOneOf(arrayName_, {"All Combinations", optimisedArrayName});
}

bool GenerationDialogModel::hasNSliders() const
{
    return !isOneOf(arrayName_, {"Wenner", "Pole Pole", "All Combinations", optimisedArrayName});
}

bool GenerationDialogModel::hasMidpointShift() const
{
    return arrayName_ == "Restricted Gradient";
}

bool GenerationDialogModel::hasDipoleDeviance() const
{
    return arrayName_ == "Dipole Dipole";
}

bool GenerationDialogModel::hasChannelButtons() const
{
    return arrayName_ != "Pole Pole";
}

bool GenerationDialogModel::hasBlockControls() const
{
    return !isOptimised(arrayName_);
}

bool GenerationDialogModel::hasCount() const
{
    return isOptimised(arrayName_);
}

std::string GenerationDialogModel::minALabel() const
{
    if (isOneOf(arrayName_, {"Schlumberger", "Restricted Gradient"}))
        return "Minimal potential electrode separation (a)";
    if (isOneOf(arrayName_, {"Dipole Dipole", "Pole Dipole"}))
        return "Minimal dipole length (a)";
    return "Minimal electrode separation (a)";
}

std::string GenerationDialogModel::maxALabel() const
{
    if (isOneOf(arrayName_, {"Schlumberger", "Restricted Gradient"}))
        return "Maximal potential electrode separation (a)";
    if (isOneOf(arrayName_, {"Dipole Dipole", "Pole Dipole"}))
        return "Maximal dipole length (a)";
    return "Maximal electrode separation (a)";
}

std::string GenerationDialogModel::minNLabel() const
{
    if (arrayName_ == "Multiple Gradient")
        return "Minimal average distance similiarity";
    if (isOneOf(arrayName_, {"Schlumberger", "Restricted Gradient"}))
        return "Minimal current electrode distance factor (n)";
    if (isOneOf(arrayName_, {"Dipole Dipole", "Pole Dipole"}))
        return "Minimal dipole separation (n)";
    return "Minimal longest speardistance factor (n)";
}

std::string GenerationDialogModel::maxNLabel() const
{
    if (arrayName_ == "Multiple Gradient")
        return "Maximal average distance similiarity";
    if (isOneOf(arrayName_, {"Schlumberger", "Restricted Gradient"}))
        return "Maximal current electrode distance factor (n)";
    if (isOneOf(arrayName_, {"Dipole Dipole", "Pole Dipole"}))
        return "Maximal dipole separation (n)";
    return "Maximal longest speardistance factor (n)";
}

std::optional<int> GenerationDialogModel::nmax() const
{
    // Truncates the minimal a slider; arrays without a formula, or a minimal a below 1, get no
    // bound.
    return computenmax(arrayName_, highestCounter_, static_cast<int>(minA_.value()));
}

// --- Rules of the controls
// ------------------------------------------------------------------------

void GenerationDialogModel::activateshowbutton()
{
    shown_.reset();
    countLine_.clear();
    showEnabled_ = true;
}

void GenerationDialogModel::adjustscales()
{
    activateshowbutton();
    // A range that shrinks below a slider's value moves the value, which runs the rule again;
    // the rule settles within a few rounds.
    for (int round = 0; round < 8; ++round) {
        bool changed = false;
        // Each pair bounds the other: maximal a from the minimal a and minimal a up to the maximal
        // a, and n the same way. nmax is an extra upper end for the maximal n. maxS_ goes up to
        // the maximal a, and maxT_ to one below it but not under 0.
        changed |= maxA_.setFrom(minA_.value());
        changed |= minA_.setTo(maxA_.value());
        changed |= maxN_.setFrom(minN_.value());
        if (const std::optional<int> upper = nmax())
            changed |= maxN_.setTo(*upper);
        changed |= minN_.setTo(maxN_.value());
        changed |= maxS_.setTo(maxA_.value());
        changed |= maxT_.setTo(std::max(maxA_.value() - 1.0, 0.0));
        // A round that changed nothing ends the loop; eight rounds is the cap.
        if (!changed)
            break;
    }
}

void GenerationDialogModel::optiradiomanage()
{
    activateshowbutton();
    // The 4-, 8- and 12-channel buttons are enabled exactly under the condition assignedInstrument
    // checks for a request.
    channelButtonsEnabled_ = limitBlocks_ || existingTxOnly_ || isOptimised(arrayName_);
}

void GenerationDialogModel::setUseCable(int cable, bool use)
{
    // An out-of-range cable index changes nothing, but the shown selection is still forgotten.
    if (cable >= 0 && static_cast<std::size_t>(cable) < useCable_.size())
        useCable_[static_cast<std::size_t>(cable)] = use;
    activateshowbutton();
}

void GenerationDialogModel::setBottomThreshold(double value)
{
    bottomThreshold_.set(value);
    // The two thresholds bound each other directly and take no part in adjustscales.
    topThreshold_.setFrom(bottomThreshold_.value());
    activateshowbutton();
}

void GenerationDialogModel::setTopThreshold(double value)
{
    topThreshold_.set(value);
    bottomThreshold_.setTo(topThreshold_.value());
    activateshowbutton();
}

void GenerationDialogModel::setMinA(double value)
{
    minA_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMaxA(double value)
{
    maxA_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMinN(double value)
{
    minN_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMaxN(double value)
{
    maxN_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMidpointShift(double value)
{
    midpointShift_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMaxS(double value)
{
    maxS_.set(value);
    adjustscales();
}

void GenerationDialogModel::setMaxT(double value)
{
    maxT_.set(value);
    adjustscales();
}

bool GenerationDialogModel::setLimitBlocks(bool limit)
{
    limitBlocks_ = limit;
    optiradiomanage();
    // Toggling blocks always shows or hides the grid, so a redraw is always asked for.
    return true;
}

void GenerationDialogModel::setExistingTxOnly(bool only)
{
    existingTxOnly_ = only;
    optiradiomanage();
}

void GenerationDialogModel::setAddReciprocals(bool add)
{
    addReciprocals_ = add;
    activateshowbutton();
}

bool GenerationDialogModel::setBaseWidth(double value)
{
    baseWidth_.set(value);
    activateshowbutton();
    // A redraw is asked for only when the grid is drawn, that is with block limiting on.
    return limitBlocks_;
}

bool GenerationDialogModel::setBaseHeight(double value)
{
    baseHeight_.set(value);
    activateshowbutton();
    return limitBlocks_;
}

bool GenerationDialogModel::setWidthIncrease(double value)
{
    widthIncrease_.set(value);
    activateshowbutton();
    return limitBlocks_;
}

bool GenerationDialogModel::setHeightIncrease(double value)
{
    heightIncrease_.set(value);
    activateshowbutton();
    return limitBlocks_;
}

void GenerationDialogModel::setCapacity(double value)
{
    capacity_.set(value);
    activateshowbutton();
}

void GenerationDialogModel::setCount(double value)
{
    count_.set(value);
    activateshowbutton();
}

void GenerationDialogModel::setChanneltype(int channels)
{
    // Only 0, 4, 8 and 12 are taken, and only where channel buttons exist; other values leave the
    // choice as it was.
    if (hasChannelButtons() && (channels == 0 || channels == 4 || channels == 8 || channels == 12))
        channeltype_ = channels;
    activateshowbutton();
}

// --- Selection
// ------------------------------------------------------------------------------------

ArrayLimits GenerationDialogModel::limits() const
{
    ArrayLimits limits;
    // "All Combinations" and the optimised set get default limits.
    if (!hasASliders())
        return limits;
    limits.mina = static_cast<int>(minA_.value());
    limits.maxa = static_cast<int>(maxA_.value());
    if (arrayName_ == "Multiple Gradient") {
        // These are read as doubles, unlike the whole-number a and n.
        limits.minmindistsim = minN_.value();
        limits.maxmindistsim = maxN_.value();
        return limits;
    }
    if (hasNSliders()) {
        limits.minn = static_cast<int>(minN_.value());
        limits.maxn = static_cast<int>(maxN_.value());
    }
    if (hasMidpointShift()) {
        // One shift value gives a symmetric range: 2 gives -2 to 2.
        limits.minm = -static_cast<int>(midpointShift_.value());
        limits.maxm = static_cast<int>(midpointShift_.value());
    }
    if (hasDipoleDeviance()) {
        limits.maxs = static_cast<int>(maxS_.value());
        limits.maxt = static_cast<int>(maxT_.value());
    }
    return limits;
}

BlockShape GenerationDialogModel::blockShape() const
{
    return {baseWidth_.value(), baseHeight_.value(), widthIncrease_.value(),
            heightIncrease_.value(), static_cast<int>(capacity_.value())};
}

RestrictionRequest GenerationDialogModel::request() const
{
    RestrictionRequest request;
    request.arrayName = arrayName_;
    request.limits = limits();
    request.bottomThreshold = bottomThreshold_.value();
    request.topThreshold = topThreshold_.value();
    request.useCable = useCable_;
    // Block limiting is dropped for the optimised set even when its check was set.
    request.limitBlocks = limitBlocks_ && hasBlockControls();
    request.blocks = blockShape();
    request.existingTxOnly = existingTxOnly_;
    request.channeltype = channeltype_;
    return request;
}

void GenerationDialogModel::setShownSelection(std::vector<Configuration> selection)
{
    // The line is the prefix followed by the formatted size, e.g. 250. Show stays disabled until a
    // control changes.
    countLine_ = shownCountPrefix + formatInteger(static_cast<long long>(selection.size()));
    shown_ = std::move(selection);
    showEnabled_ = false;
}

void GenerationDialogModel::setShownReciprocals(std::size_t count)
{
    // Appends to the count line, so it belongs after setShownSelection for the same selection.
    countLine_ += '\n';
    countLine_ += shownReciprocalsPrefix + formatInteger(static_cast<long long>(count));
}

// --- Buttons
// --------------------------------------------------------------------------------------

void GenerationDialogModel::startcomputations()
{
    computing_ = true;
    applyEnabled_ = false;
    showEnabled_ = false;
    stopEnabled_ = true;
}

void GenerationDialogModel::endcomputations()
{
    computing_ = false;
    // Show stays disabled; a control change or stopcomputations enables it again.
    applyEnabled_ = true;
    stopEnabled_ = false;
}

void GenerationDialogModel::stopcomputations()
{
    countLine_.clear();
    endcomputations();
    // Nothing is shown after a stopped "Show", so it may run again.
    showEnabled_ = true;
}

}  // namespace qv
