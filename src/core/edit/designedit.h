#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "edit/edithistory.h"
#include "generation/configuration.h"
#include "generation/configurationlist.h"
#include "protocol/channelassignment.h"

namespace qv {

class VisualModel;

// What the design view's edits change, taken before an edit: the configurations and earth
// coordinates of every view, the channels of the injections and the array code. It lives only
// for the edit; the operation made from it keeps the difference alone.
class DesignSnapshot {
public:
    DesignSnapshot(const VisualModel& view, const ChannelAssignment& channels);

private:
    friend std::unique_ptr<EditOperation> makeDesignEdit(std::string name,
                                                         const DesignSnapshot& before,
                                                         const VisualModel& view,
                                                         const ChannelAssignment& channels);
    std::vector<ConfigurationList> configurations_;  // by view, in `allViews` order
    std::vector<std::vector<EarthCoordinate>> earth_;
    ChannelAssignment channels_;
    int arraytype_ = -1;
};

// The operation that took the design view from `before` to what it holds now (points added or
// removed in any view, channels assigned afresh, the array code); none when nothing changed.
// Undone and redone it recomputes the bounds of the views it touched and the factor range.
std::unique_ptr<EditOperation> makeDesignEdit(std::string name,
                                              const DesignSnapshot& before,
                                              const VisualModel& view,
                                              const ChannelAssignment& channels);

// Runs `edit` on the design view and records what it changed in the history under `name`.
template <typename Edit>
auto recordDesignEdit(EditHistory& history,
                      std::string name,
                      VisualModel& view,
                      ChannelAssignment& channels,
                      Edit&& edit)
{
    const DesignSnapshot before(view, channels);
    if constexpr (std::is_void_v<std::invoke_result_t<Edit>>) {
        std::forward<Edit>(edit)();
        history.push(makeDesignEdit(std::move(name), before, view, channels));
    } else {
        auto result = std::forward<Edit>(edit)();
        history.push(makeDesignEdit(std::move(name), before, view, channels));
        return result;
    }
}

// The names of the design view's edits in the Edit menu.
inline constexpr const char* removeSelectionEdit = "Remove Selection";
inline constexpr const char* customPatternEdit = "Add Custom Pattern";
inline constexpr const char* channelPointEdit = "Add Channel-Optimised Point";
// "Apply <array>" for a generation.
std::string generationEditName(const std::string& arrayName);

}  // namespace qv
