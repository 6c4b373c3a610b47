/*
 * Holds a cable's slots and the setters that change them. Each write to a value that marks the
 * spread as modified ends in touch(), which raises the bound spread's flag, or does nothing while
 * the cable is unbound. Labels and the display copy of the address are written without touch().
 * The queries read the slots as they stand: an electrode id parsed from the label, counts of
 * active and ES slots, and the highest address. The two shifts move the active flag, address and
 * coordinates one slot along and leave labels, ES flags and display addresses in place.
 */
#include "spread/cableclass.h"

#include <algorithm>

#include "common/numbertext.h"

namespace qv {

// escable is set before the body runs, so each appendSlot call gives its slot the cable's ES kind.
// A new cable's link is unbound, so these appends raise no flag.
cableclass::cableclass(int slotCount, bool esCable) : escable(esCable)
{
    for (int k = 0; k < slotCount; ++k)
        appendSlot();
}

void cableclass::setBackwards(bool value)
{
    backwards_ = value;
    touch();
}

void cableclass::setOverlapbool(bool value)
{
    overlapbool_ = value;
    touch();
}

void cableclass::setElectrodebool(int k, bool value)
{
    mutableSlot(k).electrodebool = value;
    touch();
}

void cableclass::setElectrodeones(int k, bool value)
{
    mutableSlot(k).electrodeones = value;
    touch();
}

void cableclass::setSwitchaddress(int k, int value)
{
    mutableSlot(k).switchaddress = value;
    touch();
}

void cableclass::setXyz(int k, const Coordinates& value)
{
    mutableSlot(k).xyz = value;
    touch();
}

void cableclass::setX(int k, double value)
{
    mutableSlot(k).xyz.x = value;
    touch();
}

void cableclass::setY(int k, double value)
{
    mutableSlot(k).xyz.y = value;
    touch();
}

void cableclass::setZ(int k, double value)
{
    mutableSlot(k).xyz.z = value;
    touch();
}

void cableclass::setElectrodetext(int k, std::string text)
{
    // No touch(): relabelling a slot does not mark the spread modified.
    mutableSlot(k).electrodetext = std::move(text);
}

void cableclass::setFakeswitchaddress(int k, int value)
{
    mutableSlot(k).fakeswitchaddress = value;
}

void cableclass::assignSwitchaddress(int k, int value)
{
    // Only the first call raises the modified flag; the display copy follows silently.
    setSwitchaddress(k, value);
    setFakeswitchaddress(k, value);
}

void cableclass::appendSlot()
{
    ElectrodeSlot slot;
    // The only place a slot's ES flag is taken from the cable kind; later changes go through
    // setElectrodeones.
    slot.electrodeones = escable;
    slots_.push_back(slot);
    touch();
}

void cableclass::removeLastSlot()
{
    // An empty cable is left as it is and raises no flag.
    if (!slots_.empty()) {
        slots_.pop_back();
        touch();
    }
}

bool cableclass::isOverlapSlot(int k) const
{
    // An exact match of the whole label; any other text is not the overlap slot.
    return slot(k).electrodetext == overlapSlotLabel;
}

std::optional<int> cableclass::electrodeId(int k) const
{
    const std::string& label = slot(k).electrodetext;
    // rfind takes the last ": ", so "Electrode Id: 12" gives "12" and then 12. The overlap and
    // pending labels contain no ": " and give none, as does a tail that does not parse as an
    // integer.
    const auto separator = label.rfind(": ");
    if (separator == std::string::npos)
        return std::nullopt;
    long long id = 0;
    if (!parseInteger(label.substr(separator + 2), id))
        return std::nullopt;
    return static_cast<int>(id);
}

int cableclass::activeelectrodes() const
{
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const ElectrodeSlot& s) {
        // A slot with address 0 is not counted even when active.
        return s.electrodebool && s.switchaddress != 0;
    }));
}

bool cableclass::hasEsSlot() const
{
    return std::any_of(slots_.begin(), slots_.end(),
                       [](const ElectrodeSlot& s) { return s.electrodeones; });
}

int cableclass::highestSwitchaddress() const
{
    // Starts from 0, so an empty cable or one with only non-positive addresses gives 0.
    int highest = 0;
    for (const ElectrodeSlot& s : slots_)
        highest = std::max(highest, s.switchaddress);
    return highest;
}

void cableclass::shiftSlotValuesTowardsEnd()
{
    if (slots_.empty())
        return;
    // Runs from the end so that each slot is read before it is overwritten. With addresses [a, b,
    // c] the result is [a, a, b]: slot 0 keeps its own flag and address.
    for (int k = slotCount() - 1; k > 0; --k) {
        ElectrodeSlot& target = mutableSlot(k);
        const ElectrodeSlot& source = slot(k - 1);
        target.electrodebool = source.electrodebool;
        target.switchaddress = source.switchaddress;
        target.xyz = source.xyz;
    }
    // Only the first slot's coordinates are reset; its active flag and address stay as they were.
    mutableSlot(0).xyz = Coordinates{};
    touch();
}

void cableclass::shiftSlotValuesTowardsStart()
{
    if (slots_.empty())
        return;
    // Runs from the start for the same reason; [a, b, c] becomes [b, c, c].
    for (int k = 0; k + 1 < slotCount(); ++k) {
        ElectrodeSlot& target = mutableSlot(k);
        const ElectrodeSlot& source = slot(k + 1);
        target.electrodebool = source.electrodebool;
        target.switchaddress = source.switchaddress;
        target.xyz = source.xyz;
    }
    mutableSlot(slotCount() - 1).xyz = Coordinates{};
    touch();
}

}  // namespace qv
