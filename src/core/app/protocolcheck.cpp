/*
 * Checks whether a Protocol file's measurements, read without id translation, can run on the open
 * spread. It first collects the program id and slot state of every electrode on the borehole cable
 * tabs. It then builds an optional map from the file's ids to program ids. Each Rx pair's four
 * electrodes are judged, and a problem counts once per measurement. Finally it reports the spread
 * ids that no measurement used.
 */
#include "app/protocolcheck.h"

#include <map>
#include <set>
#include <unordered_map>

#include "app/guidata.h"
#include "protocol/protocolfile.h"

namespace qv {

namespace {

// `switchaddress` 0 means the slot is not wired to a switch.
struct SlotState {
    bool active = false;
    int switchaddress = 0;
};

}  // namespace

ProtocolFit checkProtocolFit(const GUIdata& data, const ProtocolFileContent& raw)
{
    ProtocolFit fit;
    fit.unreadable = raw.dropped.unreadable;
    fit.measures = raw.dataset.size() + raw.dropped.total();

    // The program's ids of the spread's electrodes, with the state of their slots.
    std::unordered_map<int, SlotState> slots;
    std::vector<int> programIds;
    for (const cableclass* cable : data.spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (const std::optional<int> id = cable->electrodeId(k)) {
                // `try_emplace` keeps the first slot found for an id, so a later duplicate does
                // not replace its state. `programIds` still receives the duplicate id.
                slots.try_emplace(*id, SlotState{cable->electrodebool(k), cable->switchaddress(k)});
                programIds.push_back(*id);
            }
    // A file's ids are positions in the Spread file's id list while that list applies.
    const std::vector<int>* translation = data.protocolTranslation();
    std::unordered_map<int, int> programIdOf;
    if (translation)
        for (std::size_t i = 0; i < translation->size(); ++i)
            programIdOf.try_emplace((*translation)[i], static_cast<int>(i) + 1);
    // Unused ids are reported in the file's numbering: the translation list while it applies,
    // otherwise the program ids.
    const std::vector<int>& spreadIds = translation ? *translation : programIds;

    std::map<std::pair<int, std::string>, std::size_t> problems;
    std::set<int> used;
    // Returns nullptr for a usable electrode, otherwise a problem text. Id 0 is the remote
    // electrode and is never added to `used`.
    const auto judge = [&](int id, bool current) -> const char* {
        if (id == 0) {
            if (current && !data.spread.spreadremotec2)
                return "a remote current electrode needs \"Remote C2\" in the spread";
            if (!current && !data.spread.spreadremotep2)
                return "a remote potential electrode needs \"Remote P2\" in the spread";
            return nullptr;
        }
        // An id counts as used before any check, so an id that has a problem is not also reported
        // as unused.
        used.insert(id);
        int programId = id;
        if (translation) {
            const auto found = programIdOf.find(id);
            if (found == programIdOf.end())
                return "is not an electrode of the spread";
            programId = found->second;
        }
        const auto slot = slots.find(programId);
        if (slot == slots.end())
            return "is not an electrode of the spread";
        if (!slot->second.active)
            return "is not active in the spread";
        if (slot->second.switchaddress == 0)
            return "has no switch address in the spread";
        return nullptr;
    };
    for (const DatasetEntry& entry : raw.dataset) {
        for (const IdPair& rx : entry.rxpairs) {
            // Each problem counts once per measurement, however many of its electrodes meet it.
            std::set<std::pair<int, std::string>> seen;
            // The Tx electrodes are judged as current electrodes and the Rx electrodes as
            // potential electrodes.
            const std::pair<int, bool> electrodes[4] = {
                {entry.tx[0], true}, {entry.tx[1], true}, {rx[0], false}, {rx[1], false}};
            for (const auto& [id, current] : electrodes)
                if (const char* problem = judge(id, current))
                    seen.emplace(id, problem);
            for (const auto& key : seen)
                ++problems[key];
        }
    }
    // `problems` is ordered by id and then by text, so `fit.electrodes` comes out in that order.
    for (const auto& [key, count] : problems)
        fit.electrodes.push_back({key.first, key.second, count});
    for (int id : spreadIds)
        if (!used.count(id))
            fit.unusedSpreadIds.push_back(id);
    return fit;
}

}  // namespace qv
