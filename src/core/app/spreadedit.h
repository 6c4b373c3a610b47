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

// The operation that took the spread from `before` to what the application holds now. Undone
// or redone, the spread counts as modified.
std::unique_ptr<EditOperation> makeSpreadEdit(std::string name,
                                              SpreadSnapshot before,
                                              const GUIdata& app);

// Runs `edit` on the spread and records it in the history under `name`; an edit that answers
// false changed nothing and is not recorded.
template <typename Edit>
auto recordSpreadEdit(GUIdata& app, std::string name, Edit&& edit)
{
    SpreadSnapshot before(app);
    if constexpr (std::is_void_v<std::invoke_result_t<Edit>>) {
        std::forward<Edit>(edit)();
        app.history.push(makeSpreadEdit(std::move(name), std::move(before), app));
    } else {
        auto changed = std::forward<Edit>(edit)();
        if (changed)
            app.history.push(makeSpreadEdit(std::move(name), std::move(before), app));
        return changed;
    }
}

}  // namespace qv
