#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "app/guidata.h"
#include "edit/edithistory.h"

namespace qv {

// What an edit of the spread may change: the spread, and the application's entries that follow
// from having one ("Make Protocol From Scratch", the File menu's spread entries). A spread holds
// at most a few hundred slots, so an edit keeps it whole, before and after.
struct SpreadSnapshot {
    explicit SpreadSnapshot(const GUIdata& app);
    void restoreInto(GUIdata& app) const;
    std::size_t memorySize() const;

    Spread spread;
    FileMenuState menu;
    bool newprotocolenabled = false;
    bool savespreadbuttonenabled = false;
};

// Whether edits of one control that follow each other at once (the keys typed into an entry,
// the steps of a slider, a station dragged along the list) make one step.
enum class Joining { Apart, Following };

// The operation that took the spread from `before` to what the application holds now. Undone
// or redone, the spread counts as modified. With `Joining::Following` an edit of the same name
// that follows at once joins its step.
std::unique_ptr<EditOperation> makeSpreadEdit(std::string name,
                                              SpreadSnapshot before,
                                              const GUIdata& app,
                                              Joining joining = Joining::Apart);

// Runs `edit` on the spread and records it in the history under `name`; an edit that answers
// false changed nothing and is not recorded.
template <typename Edit>
auto recordSpreadEdit(GUIdata& app, std::string name, Edit&& edit, Joining joining = Joining::Apart)
{
    SpreadSnapshot before(app);
    if constexpr (std::is_void_v<std::invoke_result_t<Edit>>) {
        std::forward<Edit>(edit)();
        app.history.push(makeSpreadEdit(std::move(name), std::move(before), app, joining));
    } else {
        auto changed = std::forward<Edit>(edit)();
        if (changed)
            app.history.push(makeSpreadEdit(std::move(name), std::move(before), app, joining));
        return changed;
    }
}

// The names of the spread's edits in the Edit menu that the layout's own entries do not name.
inline constexpr const char* electrodesPerCableEdit = "Electrodes per Cable";
inline constexpr const char* addStationEdit = "Add Station";
inline constexpr const char* updateStationEdit = "Update Station";
inline constexpr const char* deleteStationEdit = "Delete Station";
inline constexpr const char* moveStationEdit = "Move Station";
inline constexpr const char* spreadNameEdit = "Spread Name";
inline constexpr const char* spreadDescriptionEdit = "Spread Description";

}  // namespace qv
