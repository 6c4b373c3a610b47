#include "spread/cabletabrules.h"

#include <cmath>

#include "common/numbertext.h"

namespace qv {

std::optional<int> toggleLabelId(const std::string& label)
{
    // "Electrode Id: 7" ends in ": 7", which is no number, so the last two characters are tried
    // next. Longer ids are cut to their last three digits, which keeps their parity.
    for (const std::size_t length : {std::size_t{3}, std::size_t{2}}) {
        const std::size_t start = label.size() > length ? label.size() - length : 0;
        long long id = 0;
        if (parseInteger(label.substr(start), id))
            return static_cast<int>(id);
    }
    return std::nullopt;
}

void toggle(cableclass& cable, ToggleKind kind)
{
    for (int k = 0; k < cable.slotCount(); ++k) {
        if (!cable.slotOpen(k))
            continue;
        if (kind != ToggleKind::All) {
            const std::optional<int> id = toggleLabelId(cable.electrodetext(k));
            if (!id)
                continue;
            const bool odd = *id % 2 != 0;
            if (odd != (kind == ToggleKind::Odd))
                continue;
        }
        cable.setElectrodebool(k, !cable.electrodebool(k));
    }
}

void addelectrodeline(Spread& spread, cableclass& cable)
{
    cable.appendSlot();
    // The id the slot would have in a spread without overlap (a borehole cable counts as number
    // 0), until the renumbering gives it its place in the line.
    const int number = spread.surfaceNumber(&cable);
    const int provisional = (number - 1) * spread.electrodes + cable.slotCount();
    cable.setElectrodetext(cable.slotCount() - 1,
                           electrodeIdLabelPrefix + std::to_string(provisional));
    spread.rewritecableids();
}

void deleteelectrodeline(Spread& spread, cableclass& cable)
{
    cable.removeLastSlot();
    spread.rewritecableids();
}

void alterboreholeamount(Spread& spread, cableclass& cable, int amount)
{
    if (!cable.borehole || amount < 1 || amount > 32 || amount == cable.slotCount())
        return;
    while (cable.slotCount() < amount)
        addelectrodeline(spread, cable);
    while (cable.slotCount() > amount)
        deleteelectrodeline(spread, cable);
    // A side of the main unit that cannot take the new slots leaves the surplus without address.
    spread.computeswitchadd({.reordereverything = true, .addzeros = true});
    spread.addcoordinates(cable);
    spread.computeswitchadd({.reordereverything = true, .rewriteentries = true});
    handleesaccess(spread);
}

void handleesaccess(Spread& spread)
{
    for (cableclass* cable : spread.borecabletabs)
        cable->setEsAccess(cable->hasEsSlot());
}

void clickOverlapCheck(Spread& spread, cableclass& cable)
{
    if (!cable.overlapCheckEnabled())
        return;
    cable.setOverlapbool(!cable.overlapbool());
    spread.reorderoverlaps();
}

void clickBackwardsCheck(Spread& spread, cableclass& cable)
{
    if (cable.widgetsDisabled())
        return;
    cable.setBackwards(!cable.backwards());
    spread.handlebackwards(cable);
}

bool typeCoordinate(cableclass& cable, int slot, CoordinateAxis axis, const std::string& text)
{
    double value = 0.0;
    if (!parseReal(text, value) || !std::isfinite(value))
        return false;
    switch (axis) {
        case CoordinateAxis::X:
            cable.setX(slot, value);
            break;
        case CoordinateAxis::Y:
            cable.setY(slot, value);
            break;
        case CoordinateAxis::Z:
            cable.setZ(slot, value);
            break;
    }
    return true;
}

}  // namespace qv
