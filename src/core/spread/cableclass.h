#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

// Position of a slot in units of the electrode spacing: X along the line, Y across it, Z depth.
struct Coordinates {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Coordinates&) const = default;
};

inline constexpr const char* overlapSlotLabel = "Electrode overlapping";
inline constexpr const char* renumberingPendingLabel = "Renumbering pending";
inline constexpr const char* electrodeIdLabelPrefix = "Electrode Id: ";

// One take-out of a cable.
struct ElectrodeSlot {
    bool electrodebool = true;  // active
    std::string electrodetext = renumberingPendingLabel;
    int switchaddress = 0;
    int fakeswitchaddress = 0;  // the copy shown in the slot's switch-address entry
    bool electrodeones = false;  // wired to an electrode selector
    Coordinates xyz;
};

// A surface or borehole cable with its slots.
//
// The values that make the spread "modified" (backwards, overlap flag, and per slot the active
// flag, the ES flag, the switch address and the coordinates) are written only through the
// setters below, which raise the owning spread's modified flag on every write. The spread binds
// that flag when it takes the cable in; a copied cable is unbound until a spread adopts it.
class cableclass {
public:
    cableclass(int slotCount, bool esCable);

    std::string name;
    bool borehole = false;
    bool boreholeafter = false;
    double boreholex = 0.0;  // the hanging point of a borehole cable
    double boreholey = 0.0;
    bool escable = false;     // kind of the cable: new slots get this ES flag
    int boreholeslotlimit = 32;  // upper limit of the borehole slot-count slider

    int slotCount() const { return static_cast<int>(slots_.size()); }
    const ElectrodeSlot& slot(int k) const { return slots_[static_cast<std::size_t>(k)]; }

    bool backwards() const { return backwards_; }
    bool overlapbool() const { return overlapbool_; }
    void setBackwards(bool value);
    void setOverlapbool(bool value);

    bool electrodebool(int k) const { return slot(k).electrodebool; }
    bool electrodeones(int k) const { return slot(k).electrodeones; }
    int switchaddress(int k) const { return slot(k).switchaddress; }
    const Coordinates& xyz(int k) const { return slot(k).xyz; }
    const std::string& electrodetext(int k) const { return slot(k).electrodetext; }
    int fakeswitchaddress(int k) const { return slot(k).fakeswitchaddress; }

    void setElectrodebool(int k, bool value);
    void setElectrodeones(int k, bool value);
    void setSwitchaddress(int k, int value);
    void setXyz(int k, const Coordinates& value);
    void setX(int k, double value);
    void setY(int k, double value);
    void setZ(int k, double value);
    // Labels and the display copy of the address do not count as modifications.
    void setElectrodetext(int k, std::string text);
    void setFakeswitchaddress(int k, int value);
    // Sets the address and the display copy together, as the address passes do.
    void assignSwitchaddress(int k, int value);

    // Appends a slot as a new slot line: active, address 0, coordinates 0, the cable's ES kind.
    void appendSlot();
    void removeLastSlot();

    // The overlap slot carries the label "Electrode overlapping".
    bool isOverlapSlot(int k) const;
    // The electrode id is the number in the slot's label; none for the overlap slot.
    std::optional<int> electrodeId(int k) const;

    // Widget states the rules read. A slot is open while its active check box is enabled: it is
    // not the overlap slot and the cable's widgets are not locked.
    bool slotOpen(int k) const { return !widgetsdisabled_ && !isOverlapSlot(k); }
    bool overlapCheckEnabled() const { return !widgetsdisabled_ && overlapcheckenabled_; }
    void setOverlapCheckEnabled(bool enabled) { overlapcheckenabled_ = enabled; }
    bool widgetsDisabled() const { return widgetsdisabled_; }
    void disablewidgets() { widgetsdisabled_ = true; }
    void enablewidgets() { widgetsdisabled_ = false; }
    // The "Electrode connected to ES" checks: usable while the ES check access (decided for the
    // whole spread on every layout redraw) allows them and the cable is not locked.
    bool esChecksEnabled() const { return !widgetsdisabled_ && esaccess_; }
    void setEsAccess(bool enabled) { esaccess_ = enabled; }

    // Active slots with a switch address: the electrodes that take part in measurements.
    int activeelectrodes() const;
    bool hasEsSlot() const;
    int highestSwitchaddress() const;

    // Shifts active flag, switch address and coordinates one slot towards the end (each slot
    // takes its predecessor's values; the last slot's are lost) and zeroes the first slot's
    // coordinates; `towardsStart` does the reverse and zeroes the last slot's coordinates.
    void shiftSlotValuesTowardsEnd();
    void shiftSlotValuesTowardsStart();

private:
    friend class Spread;

    // Holds the owning spread's modified flag; copies start unbound.
    struct ModifiedLink {
        bool* flag = nullptr;
        ModifiedLink() = default;
        ModifiedLink(const ModifiedLink&) {}
        ModifiedLink& operator=(const ModifiedLink&) { return *this; }
    };

    void touch()
    {
        if (modified_.flag)
            *modified_.flag = true;
    }
    ElectrodeSlot& mutableSlot(int k) { return slots_[static_cast<std::size_t>(k)]; }

    std::vector<ElectrodeSlot> slots_;
    bool backwards_ = false;
    bool overlapbool_ = false;
    bool overlapcheckenabled_ = true;
    bool widgetsdisabled_ = false;
    bool esaccess_ = false;
    ModifiedLink modified_;
};

}  // namespace qv
