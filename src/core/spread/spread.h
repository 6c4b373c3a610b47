#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spread/cableclass.h"
#include "spread/station.h"

namespace qv {

// The most slots a cable can have: the "Electrodes per Cable" slider and the borehole slider end
// there, and so does a cable read from a Spread file.
inline constexpr int maximumCableSlots = 32;

// A borehole cable hanging at the left or right (`after`) end of surface cable `cablenumber`
// (counted from 1).
struct BoreholeEntry {
    std::unique_ptr<cableclass> cable;
    int cablenumber = 0;
    bool after = true;
};

// Arguments of the switch address pass; all off by default.
struct SwitchPassOptions {
    std::optional<bool> QVrightofcable;
    bool reordereverything = false;
    bool handleoverlap = false;
    bool addzeros = false;
    bool rewriteentries = false;
};

// Arguments of the capacity test.
struct RoomQuery {
    std::optional<int> slots;  // default: electrodes per cable
    std::optional<bool> rightof;
    std::optional<int> newcablenr;
    int esfactor = 1;
};

// Arguments of adding a surface cable.
struct NewCable {
    std::optional<bool> rightofQV;
    bool EScable = false;
    bool deactivatehalf = false;
    bool ESonotherhalf = false;
};

// The plain values of a spread, copied as they are.
struct SpreadValues {
    static constexpr double origspeardistance = 2.0;

    int electrodes = 16;  // slots per surface cable, 1 to 32
    double speardistance = 2.0;
    bool spreadremotec2 = false;
    bool spreadremotep2 = false;
    bool spreadpole2half = false;
    std::string spreadname;
    std::string spreaddescription;

    std::vector<int> spreadid;
    std::vector<int> origids;
    bool spreaddisabled = false;  // locked while a protocol is worked on
    bool spreadupdated = false;   // modified since last opened or written
    int middlesep = 19;

    // "Electrodes per Cable" can be changed only while the spread has no cable.
    bool electrodessliderenabled = true;

    bool cableoverlapvar = false;  // the global overlap mode
    std::vector<Station> stations;
    int curstationindex = 0;  // -1: no station selected
    int swapindex = 0;
};

// The electrode spread: cables along the line, their slots, ids, coordinates and switch
// addresses, the spread-wide options, the stations and the overlap mode.
//
// Cables are owned by `cabletabs` (surface cables, cable 1 at the left end of the line) and by
// `boreholetabs`; `borecabletabs` is the line order, rebuilt by `updateborecabletabs`. A cable's
// line number is its position in the line order plus 1. Add cables only through the operations
// below (or `adoptCables` for a reader that builds them), so that their edits reach
// `spreadupdated`.
class Spread : public SpreadValues {
public:
    Spread() = default;
    Spread(const Spread& other);
    Spread& operator=(const Spread& other);
    Spread(Spread&& other) noexcept;
    Spread& operator=(Spread&& other) noexcept;
    ~Spread() = default;

    // Cables are owned here; the copy of a spread copies them and its line order points at the
    // copies.
    std::vector<std::unique_ptr<cableclass>> cabletabs;
    std::vector<BoreholeEntry> boreholetabs;
    std::vector<cableclass*> borecabletabs;

    // --- Look-ups -------------------------------------------------------------------------
    cableclass& surfaceCable(int number) { return *cabletabs.at(static_cast<std::size_t>(number - 1)); }
    const cableclass& surfaceCable(int number) const
    {
        return *cabletabs.at(static_cast<std::size_t>(number - 1));
    }
    int surfaceCableCount() const { return static_cast<int>(cabletabs.size()); }
    // 1-based position in the line order, 0 when the cable is not in it.
    int lineNumber(const cableclass* cable) const;
    // 1-based position among the surface cables, 0 for a borehole cable.
    int surfaceNumber(const cableclass* cable) const;
    // The borehole entry of a borehole cable, or nullptr.
    const BoreholeEntry* boreholeEntry(const cableclass* cable) const;
    bool hasCables() const { return !cabletabs.empty() || !boreholetabs.empty(); }

    // --- Line order, names, ids, coordinates ------------------------------------------------
    void updateborecabletabs();
    // Moves every borehole cable's hanging point (and its slots' X and Y) to its surface cable's
    // end slot.
    void refreshHangingPoints();
    void rewriteborecabletabs();
    void setelectrodeids();
    void rewritecableids() { setelectrodeids(); }
    void addcoordinates(cableclass& cable, bool twoD = false);
    void addcoordinatesToSurfaceCables();
    void reorderoverlaps(bool newfile = false);

    // --- Switch addresses and cable insertion -------------------------------------------------
    bool computeswitchadd(const SwitchPassOptions& options = {});
    bool roomatQV(const RoomQuery& query = {}) const;
    void insertnewcable(const NewCable& request);
    void insertnewborehole(int cablenumber, bool after = true);
    void handlebackwards(cableclass& cable);
    void normalizehalfs();

    // --- Deleting cables (cabledeletion.cpp) ---------------------------------------------------
    // Deletes surface cable `number` with the borehole cables hanging at it. No switch address
    // pass runs: its addresses become free, all others stay.
    void delcable(int number);
    // Deletes the `number`-th borehole cable of the line (counted from 1 in line order). Ids are
    // not renumbered and no switch address pass runs.
    void deleteborehole(int number);
    // Sorts the borehole entries into line order: by surface cable, the left-end one first.
    void reorderboreholetabs();

    // --- Overlap mode ----------------------------------------------------------------------
    bool testoverlap() const;
    void cableoverlap();
    // The per-redraw rules of the layout view: the station selection default, the slider when no
    // cable is left, (unless the redraw is a fresh open) the overlap-mode copy into the cables'
    // flags and the half-activation rule, and the coordinates of a spread drawn without X range.
    void redrawrules(bool freshopen);

    // --- Lock ---------------------------------------------------------------------------------
    void disablespread();
    void enablespread();
    // The separating electrode of the start and end part that locking sets (`middlesep`).
    int lockedMiddlesep() const;

    // --- Reset and adoption -------------------------------------------------------------------
    // Empties cables, name, description, options, stations and the overlap layout; unlocks.
    void clearForReset();
    // Rebinds the modified flag of every cable after cables were added from outside.
    void adoptCables();

private:
    void bindCable(cableclass& cable);
    void rebuildLineOrderFrom(const Spread& other);
};

}  // namespace qv
