#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "design/restrictedselection.h"
#include "generation/blockgrid.h"
#include "generation/scalestate.h"

namespace qv {

class VisualModel;

// What choosing a name in "Add points of type " does.
enum class TypeChoice {
    Nothing,        // an empty name
    CustomPattern,  // no window: the view starts a custom pattern
    Dialog,         // the generation dialog opens
};
TypeChoice restrictChoice(std::string_view arrayName);

inline constexpr const char* customPatternStatus = "Select 1st current electrode";
inline constexpr const char* countLabel = "Amount of data points to choose (N)";
inline constexpr const char* shownCountPrefix =
    "Amount of new data points shown but not yet added: ";
inline constexpr const char* shownReciprocalsPrefix =
    "Amount of reciprocal measurements shown but not yet added: ";

// The generation at opening: empties the base-configuration table and generates the array
// without limits, which sets the candidates and the factor range the thresholds start from.
// False when stopped.
bool openingGeneration(VisualModel& view, std::string_view arrayName, Progress* progress = nullptr);

// The state of one open generation dialog and its rules: which controls exist for the array and
// what they read, their ranges and defaults, how the sliders bound each other, and when the shown
// selection is forgotten. The window binds its widgets to it and refreshes from it after every
// change.
class GenerationDialogModel {
public:
    // Builds the controls for the array on the current view of `view`, after
    // `openingGeneration`. `surfaceCables` is the number of surface cables (one "Use Cable" box
    // each in the surface view); `channeltype` the main window's channel choice.
    GenerationDialogModel(const VisualModel& view,
                          std::string arrayName,
                          int surfaceCables,
                          int channeltype);

    const std::string& arrayName() const { return arrayName_; }
    std::string title() const;
    int highestCounter() const { return highestCounter_; }

    // --- Which controls exist -------------------------------------------------------------------
    bool hasCableChecks() const { return surfaceView_; }
    bool hasThresholds() const;
    bool hasASliders() const;
    bool hasNSliders() const;
    bool hasMidpointShift() const;
    bool hasDipoleDeviance() const;
    bool hasChannelButtons() const;
    // The block controls; an optimised set is not limited by blocks.
    bool hasBlockControls() const;
    // "Optimised (resolution)": how many configurations to choose.
    bool hasCount() const;

    // --- Labels that depend on the array --------------------------------------------------------
    std::string minALabel() const;
    std::string maxALabel() const;
    std::string minNLabel() const;
    std::string maxNLabel() const;

    // --- Controls
    // ---------------------------------------------------------------------------------
    const std::vector<bool>& useCable() const { return useCable_; }
    const ScaleState& bottomThreshold() const { return bottomThreshold_; }
    const ScaleState& topThreshold() const { return topThreshold_; }
    const ScaleState& minA() const { return minA_; }
    const ScaleState& maxA() const { return maxA_; }
    const ScaleState& minN() const { return minN_; }
    const ScaleState& maxN() const { return maxN_; }
    const ScaleState& midpointShift() const { return midpointShift_; }
    const ScaleState& maxS() const { return maxS_; }
    const ScaleState& maxT() const { return maxT_; }
    bool limitBlocks() const { return limitBlocks_; }
    bool existingTxOnly() const { return existingTxOnly_; }
    bool addReciprocals() const { return addReciprocals_; }
    const ScaleState& baseWidth() const { return baseWidth_; }
    const ScaleState& baseHeight() const { return baseHeight_; }
    const ScaleState& widthIncrease() const { return widthIncrease_; }
    const ScaleState& heightIncrease() const { return heightIncrease_; }
    const ScaleState& capacity() const { return capacity_; }
    const ScaleState& count() const { return count_; }
    int channeltype() const { return channeltype_; }
    // The 4-, 8- and 12-channel buttons; "No Channel Optimization" is always enabled.
    bool channelButtonsEnabled() const { return channelButtonsEnabled_; }

    // Each setter applies the control's rule. The block controls and the block check change the
    // drawn grid: they return true then, so that the window redraws it.
    void setUseCable(int cable, bool use);
    void setBottomThreshold(double value);
    void setTopThreshold(double value);
    void setMinA(double value);
    void setMaxA(double value);
    void setMinN(double value);
    void setMaxN(double value);
    void setMidpointShift(double value);
    void setMaxS(double value);
    void setMaxT(double value);
    bool setLimitBlocks(bool limit);
    void setExistingTxOnly(bool only);
    void setAddReciprocals(bool add);
    bool setBaseWidth(double value);
    bool setBaseHeight(double value);
    bool setWidthIncrease(double value);
    bool setHeightIncrease(double value);
    void setCapacity(double value);
    void setCount(double value);
    void setChanneltype(int channels);

    // --- Selection
    // ---------------------------------------------------------------------------------- The
    // generator limits the controls stand for, and every choice of the selection.
    ArrayLimits limits() const;
    BlockShape blockShape() const;
    RestrictionRequest request() const;

    // The selection last shown with "Show", until a control changes (`tempdatabuild`).
    const std::optional<std::vector<Configuration>>& shownSelection() const { return shown_; }
    void setShownSelection(std::vector<Configuration> selection);
    // With "Add reciprocal measurements": how many reciprocals the shown selection brings, on a
    // second line of the count line.
    void setShownReciprocals(std::size_t count);
    const std::string& countLine() const { return countLine_; }

    // --- Buttons
    // ------------------------------------------------------------------------------------
    bool showEnabled() const { return showEnabled_; }
    bool applyEnabled() const { return applyEnabled_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool computing() const { return computing_; }
    void startcomputations();
    void endcomputations();
    // "Stop": the count line is cleared and the computation ends.
    void stopcomputations();
    // During Apply, once the selection is known: nothing can be stopped any more.
    void disableStop() { stopEnabled_ = false; }

    // `activateshowbutton`: forgets the shown selection, clears the count line, enables "Show".
    void activateshowbutton();

private:
    void adjustscales();
    void optiradiomanage();
    std::optional<int> nmax() const;

    std::string arrayName_;
    bool surfaceView_ = true;
    int highestCounter_ = 0;

    std::vector<bool> useCable_;
    ScaleState bottomThreshold_;
    ScaleState topThreshold_;
    ScaleState minA_;
    ScaleState maxA_;
    ScaleState minN_;
    ScaleState maxN_;
    ScaleState midpointShift_;
    ScaleState maxS_;
    ScaleState maxT_;
    bool limitBlocks_ = false;
    bool existingTxOnly_ = false;
    bool addReciprocals_ = false;
    ScaleState baseWidth_;
    ScaleState baseHeight_;
    ScaleState widthIncrease_;
    ScaleState heightIncrease_;
    ScaleState capacity_;
    ScaleState count_;
    int channeltype_ = 0;
    bool channelButtonsEnabled_ = false;

    std::optional<std::vector<Configuration>> shown_;
    std::string countLine_;
    bool showEnabled_ = true;
    bool applyEnabled_ = true;
    bool stopEnabled_ = false;
    bool computing_ = false;
};

}  // namespace qv
