/*
 * Writes a spread as the instrument's Spread XML text and reads such a document back into a
 * spread. spreadFileText walks borecabletabs in order, naming surface cables 1, 2, … and borehole
 * cables BH_1, BH_2, …, and gives each electrode either the ids the file was loaded with (origids)
 * or the model's own ids; an optional panel cable follows, with ids counted from panelIdBase of
 * the last id written. readSpreadDocument first checks every cable and electrode into
 * FileElectrode records, then builds cableclass objects in a staged copy and runs the spread's
 * adoption, overlap and id passes on it. Only when all of that succeeds is the copy moved into the
 * caller's spread. spreadDocumentIds extracts the Id values alone.
 */
#include "spread/spreadfile.h"

#include <cmath>

#include "common/numbertext.h"
#include "common/xmlwriter.h"

namespace qv {

namespace {

// A cable counts as a borehole when any slot has a nonzero z; it is then written as BH_n with a Z
// element on every electrode.
bool isBoreholeInFile(const cableclass& cable)
{
    for (int k = 0; k < cable.slotCount(); ++k)
        if (cable.xyz(k).z != 0.0)
            return true;
    return false;
}

// Whether the file's own ids can be written back: the addressed electrodes on surface cables are
// as many as the file had, and no more slots would take one than the file gave.
bool reusesFileIds(const Spread& spread)
{
    // Mirrors the skip test of the fileIds branch in spreadFileText, so these counts equal the
    // number of origids that branch will consume.
    const auto writtenWithFileIds = [](const cableclass& cable, int k) {
        return !cable.isOverlapSlot(k) && cable.electrodebool(k) && cable.switchaddress(k) != 0;
    };
    std::size_t onSurface = 0;
    for (const auto& cable : spread.cabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            onSurface += writtenWithFileIds(*cable, k) ? 1 : 0;
    // Surface cables alone must account for exactly the stored ids; with no stored ids the writer
    // always falls back to the model's ids.
    if (onSurface != spread.origids.size() || spread.origids.empty())
        return false;
    std::size_t everywhere = 0;
    for (const cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            everywhere += writtenWithFileIds(*cable, k) ? 1 : 0;
    // The writer walks borecabletabs and takes origids[nextFileId++] for each counted slot, so
    // this bound keeps that index inside origids.
    return everywhere <= spread.origids.size();
}

}  // namespace

int panelIdBase(int lastWrittenId)
{
    // Worked examples: 100 gives 150/100 = 1.5, which rounds to the even 2, so the base is 200; 0
    // gives 0.5, which rounds to 0, so the panel ids become 2 and 4.
    const double hundreds = roundHalfEven((lastWrittenId + 50) / 100.0, 0);
    return static_cast<int>(hundreds) * 100;
}

std::string spreadFileText(const Spread& spread)
{
    XmlTextWriter xml(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    xml.open("Spread");
    xml.textElement("Name", spread.spreadname);
    xml.textElement("Description", spread.spreaddescription);
    for (const Station& station : spread.stations) {
        xml.open("CreateStation");
        xml.textElement("Name", station.name);
        // Only the X shift is written; the reader also accepts Y and Z but receives none from
        // here.
        xml.textElement("X", formatInteger(station.shift[0]));
        for (int excluded : station.excluded)
            xml.textElement("Exclude", formatInteger(excluded + 1) + "-");
        xml.close("CreateStation");
    }
    xml.open("Rollalong");
    // The writer puts spread.electrodes here, but the reader never reads Rollalong: it sizes
    // cables from the longest file cable instead.
    xml.textElement("X", formatInteger(spread.electrodes));
    xml.close("Rollalong");
    if (spread.spreadpole2half)
        xml.textElement("PoleMode", "P2Half");

    // lastId follows the last electrode id actually written and stays 0 when none is, which feeds
    // panelIdBase below.
    const bool fileIds = reusesFileIds(spread);
    std::size_t nextFileId = 0;
    int lastId = 0;
    int surfaceCount = 0;
    int boreholeCount = 0;
    for (const cableclass* cable : spread.borecabletabs) {
        const bool borehole = isBoreholeInFile(*cable);
        const std::string cableName =
            borehole ? "BH_" + formatInteger(++boreholeCount) : formatInteger(++surfaceCount);
        bool anyY = false;
        // Y is written for every electrode of the cable when any slot has a nonzero y, and for
        // none otherwise.
        for (int k = 0; k < cable->slotCount(); ++k)
            anyY = anyY || cable->xyz(k).y != 0.0;
        xml.open("Cable");
        xml.textElement("Name", cableName);
        for (int k = 0; k < cable->slotCount(); ++k) {
            std::string id;
            if (fileIds) {
                // Same skip rule that reusesFileIds counted, so the stored ids are handed out in
                // slot order across all cables.
                if (cable->isOverlapSlot(k) || !cable->electrodebool(k)
                    || cable->switchaddress(k) == 0)
                    continue;
                lastId = spread.origids[nextFileId++];
                id = formatInteger(lastId);
            } else {
                // A slot without a model id writes no electrode at all.
                const std::optional<int> modelId = cable->electrodeId(k);
                if (!modelId)
                    continue;
                lastId = *modelId;
                id = formatInteger(lastId);
            }
            const Coordinates& xyz = cable->xyz(k);
            xml.open("Electrode");
            xml.textElement("Id", id);
            xml.textElement("X", formatReal(xyz.x));
            if (anyY)
                xml.textElement("Y", formatReal(xyz.y));
            if (borehole)
                xml.textElement("Z", formatReal(xyz.z));
            // The name carries the 1-based slot number, so a skipped slot leaves a gap, e.g. 1-1
            // followed by 1-3.
            xml.textElement("Name", cableName + "-" + formatInteger(k + 1));
            // SwitchId 2 marks an ES slot; the reader takes exactly SwitchId "2" as ES, and other
            // electrodes get no SwitchId here.
            if (cable->electrodeones(k))
                xml.textElement("SwitchId", "2");
            xml.textElement("SwitchAddress", formatInteger(cable->switchaddress(k)));
            // Only a switched-off electrode with an address says so (an address of 0 reads as
            // switched off anyway); a reader that knows no such element takes every addressed
            // electrode as active.
            if (!cable->electrodebool(k) && cable->switchaddress(k) != 0)
                xml.textElement("Active", "0");
            xml.close("Electrode");
        }
        xml.close("Cable");
    }

    if (spread.spreadremotec2 || spread.spreadremotep2) {
        // C2 gets id base+2 and switch address 2, P2 gets base+4 and address 4; the reader
        // recognises this cable by its name and by those two addresses.
        const int base = panelIdBase(lastId);
        xml.open("Cable");
        xml.textElement("Name", "QV Panel");
        const auto panelElectrode = [&](int offset, const char* name, const char* address) {
            xml.open("Electrode");
            xml.textElement("Id", formatInteger(base + offset));
            xml.textElement("Name", name);
            xml.textElement("SwitchId", "0");
            xml.textElement("SwitchAddress", address);
            xml.close("Electrode");
        };
        if (spread.spreadremotec2)
            panelElectrode(2, "C2 Current", "2");
        if (spread.spreadremotep2)
            panelElectrode(4, "P2 Potential", "4");
        xml.close("Cable");
    }
    xml.close("Spread");
    return xml.take();
}

namespace {

// Trimmed text of the named child, or an empty string when it is absent, so a missing element
// reads the same as an empty one.
std::string textOf(const XmlDocument& document, const XmlElement& parent, std::string_view name)
{
    const XmlElement* element = document.child(parent, name);
    return element ? trimmedText(element->text) : std::string();
}

// Accepts only 0 through 1'000'000'000; on any failure `value` is left untouched.
bool readCount(const std::string& text, int& value)
{
    long long parsed = 0;
    if (!parseInteger(text, parsed) || parsed < 0 || parsed > 1'000'000'000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Any text that does not parse, or lies outside ±1'000'000'000, reads as 0, so a bad station shift
// loads as 0 instead of failing the read.
int integerOrZero(const std::string& text)
{
    long long parsed = 0;
    if (!parseInteger(text, parsed) || parsed < -1'000'000'000 || parsed > 1'000'000'000)
        return 0;
    return static_cast<int>(parsed);
}

// One electrode of a file cable, checked.
struct FileElectrode {
    int id = 0;
    int switchaddress = 0;
    bool inactive = false;  // the address text is "0", or the electrode was switched off
    // Set when SwitchId is "2".
    bool es = false;
    // Left empty when the element is absent, so the slot keeps the coordinate its new cable
    // already had.
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> z;
};

bool readElectrode(const XmlDocument& document,
                   const XmlElement& element,
                   FileElectrode& out,
                   std::string& error)
{
    const std::string idText = textOf(document, element, "Id");
    const std::string addressText = textOf(document, element, "SwitchAddress");
    if (!readCount(idText, out.id)) {
        error = "electrode id \"" + idText + "\" is not a whole number";
        return false;
    }
    if (!readCount(addressText, out.switchaddress)) {
        error = "switch address \"" + addressText + "\" is not a whole number";
        return false;
    }
    // An address of "0" marks the electrode inactive even without an Active element, matching how
    // the writer omits Active for address 0.
    out.inactive = addressText == "0" || textOf(document, element, "Active") == "0";
    out.es = textOf(document, element, "SwitchId") == "2";
    // Coordinates are optional, but one that is present and not a finite number fails the whole
    // read.
    for (auto [name, target] :
         {std::pair{"X", &out.x}, std::pair{"Y", &out.y}, std::pair{"Z", &out.z}}) {
        const XmlElement* coordinate = document.child(element, name);
        if (!coordinate)
            continue;
        double value = 0;
        const std::string text = trimmedText(coordinate->text);
        if (!parseReal(text, value) || !std::isfinite(value)) {
            error = std::string(name) + " \"" + text + "\" is not a number";
            return false;
        }
        *target = value;
    }
    return true;
}

}  // namespace

bool readSpreadDocument(const XmlDocument& document, Spread& spread, std::string* error)
{
    const auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // Fails before anything is copied, so `spread` is untouched.
    if (document.elements.empty() || document.root().name != "Spread")
        return fail("the root element is not Spread");
    const XmlElement& root = document.root();

    // Everything is read into a copy first: a file that fails halfway leaves the spread alone.
    Spread staged = spread;

    // PoleMode can only switch half mode on; it never clears a value already in `spread`.
    if (textOf(document, root, "PoleMode") == "P2Half")
        staged.spreadpole2half = true;

    for (const XmlElement* stationElement : document.children(root, "CreateStation")) {
        Station station;
        station.name = textOf(document, *stationElement, "Name");
        station.shift = {integerOrZero(textOf(document, *stationElement, "X")),
                         integerOrZero(textOf(document, *stationElement, "Y")),
                         integerOrZero(textOf(document, *stationElement, "Z"))};
        for (const XmlElement* exclude : document.children(*stationElement, "Exclude")) {
            std::string digits;
            // Only digits are kept, so "3-" becomes 3 and then index 2.
            for (char c : exclude->text)
                if (c >= '0' && c <= '9')
                    digits += c;
            int number = 0;
            if (!digits.empty() && readCount(digits, number))
                station.excluded.push_back(number - 1);
        }
        staged.stations.push_back(std::move(station));
    }

    const std::vector<const XmlElement*> cables = document.children(root, "Cable");
    std::vector<std::vector<FileElectrode>> fileCables;
    std::size_t longest = 0;
    for (const XmlElement* cableElement : cables) {
        std::vector<FileElectrode> electrodes;
        const std::vector<const XmlElement*> electrodeElements =
            document.children(*cableElement, "Electrode");
        // An empty cable fails the whole read, and this includes the panel cable.
        if (electrodeElements.empty())
            return fail("a cable has no electrodes");
        // Every cable gets as many slots as the longest one, so one cable longer than the
        // instrument allows would take all memory.
        if (electrodeElements.size() > static_cast<std::size_t>(maximumCableSlots))
            return fail("cable " + std::to_string(fileCables.size() + 1) + " has "
                        + std::to_string(electrodeElements.size())
                        + " electrodes; a cable holds at most "
                        + std::to_string(maximumCableSlots));
        for (const XmlElement* electrodeElement : electrodeElements) {
            FileElectrode electrode;
            std::string reason;
            if (!readElectrode(document, *electrodeElement, electrode, reason))
                return fail(reason);
            electrodes.push_back(electrode);
        }
        longest = std::max(longest, electrodes.size());
        fileCables.push_back(std::move(electrodes));
    }
    // The panel cable is not counted toward the electrode limit.
    std::size_t electrodeCount = 0;
    for (std::size_t c = 0; c < cables.size(); ++c)
        if (textOf(document, *cables[c], "Name") != "QV Panel")
            electrodeCount += fileCables[c].size();
    if (electrodeCount > static_cast<std::size_t>(maximumSpreadElectrodes))
        return fail(
            "it holds " + std::to_string(electrodeCount) + " electrodes; the main unit and its "
            + std::to_string(maximumElectrodeSelectors) + " electrode selectors reach at most "
            + std::to_string(maximumSpreadElectrodes));
    // All cables built below get this many slots, e.g. file cables of 32 and 24 electrodes both
    // become 32-slot cables.
    if (longest > 0)
        staged.electrodes = static_cast<int>(longest);
    staged.spreadname = textOf(document, root, "Name");
    staged.spreaddescription = textOf(document, root, "Description");

    std::vector<int> ids;
    for (std::size_t c = 0; c < cables.size(); ++c) {
        const std::vector<FileElectrode>& electrodes = fileCables[c];
        // The panel cable builds no cableclass; it only sets the remote flags from addresses 2 and
        // 4.
        if (textOf(document, *cables[c], "Name") == "QV Panel") {
            for (const FileElectrode& electrode : electrodes) {
                if (electrode.switchaddress == 2)
                    staged.spreadremotec2 = true;
                if (electrode.switchaddress == 4)
                    staged.spreadremotep2 = true;
            }
            continue;
        }
        bool borehole = false;
        for (const FileElectrode& electrode : electrodes)
            borehole = borehole || (electrode.z && *electrode.z != 0.0);

        // File electrodes fill slots 0 through n-1 in file order; any remaining slots keep the
        // cable's defaults.
        auto cable = std::make_unique<cableclass>(staged.electrodes, false);
        cable->name = textOf(document, *cables[c], "Name");
        for (std::size_t i = 0; i < electrodes.size(); ++i) {
            const FileElectrode& electrode = electrodes[i];
            const int k = static_cast<int>(i);
            // Ids are collected in file order over all non-panel cables; they become both spreadid
            // and origids, which the writer can later reuse.
            ids.push_back(electrode.id);
            cable->setElectrodeones(k, electrode.es);
            cable->setElectrodebool(k, !electrode.inactive);
            cable->assignSwitchaddress(k, electrode.switchaddress);
            Coordinates xyz = cable->xyz(k);
            xyz.x = electrode.x.value_or(xyz.x);
            xyz.y = electrode.y.value_or(xyz.y);
            xyz.z = electrode.z.value_or(xyz.z);
            cable->setXyz(k, xyz);
        }
        // A cable shorter than the longest one is flagged as overlap, e.g. the 24-electrode cable
        // in a 32-slot spread.
        if (static_cast<int>(electrodes.size()) < staged.electrodes)
            cable->setOverlapbool(true);
        // Compares the first and last nonzero addresses in file order, e.g. 32 … 1 makes the cable
        // backwards.
        std::vector<int> positive;
        for (const FileElectrode& electrode : electrodes)
            if (electrode.switchaddress > 0)
                positive.push_back(electrode.switchaddress);
        if (!positive.empty() && positive.front() > positive.back())
            cable->setBackwards(true);

        if (borehole) {
            cable->borehole = true;
            // The borehole's position comes from its first electrode, with 0 for a missing X or Y.
            cable->boreholex = electrodes.front().x.value_or(0.0);
            cable->boreholey = electrodes.front().y.value_or(0.0);
            // Before any surface cable it hangs at the left end of cable 1, otherwise at the
            // right end of the last surface cable read.
            const bool after = !staged.cabletabs.empty();
            cable->boreholeafter = after;
            const int number = after ? staged.surfaceCableCount() : 1;
            staged.boreholetabs.push_back({std::move(cable), number, after});
        } else {
            staged.cabletabs.push_back(std::move(cable));
        }
    }
    staged.adoptCables();
    staged.spreadid = ids;
    staged.origids = ids;

    staged.updateborecabletabs();
    // The overlap pass is meant once per surface cable, but a second pass over a freshly read
    // line finds every overlap slot marked already and renumbers and places alike: once is the
    // same, without numbering the whole line again for every cable.
    staged.reorderoverlaps(true);

    // The electrode-count slider stays enabled only while the spread has no cables.
    staged.electrodessliderenabled = !staged.hasCables();
    staged.updateborecabletabs();
    staged.rewriteborecabletabs();
    staged.setelectrodeids();

    // Counts the surface cables not flagged as overlap; when at most one is unflagged,
    // cableoverlapvar takes the last cable's flag.
    int clearFlags = 0;
    for (const auto& cable : staged.cabletabs)
        clearFlags += cable->overlapbool() ? 0 : 1;
    if (clearFlags <= 1 && !staged.cabletabs.empty())
        staged.cableoverlapvar = staged.cabletabs.back()->overlapbool();
    staged.spreadupdated = false;

    // The only write to `spread`: each earlier return leaves it exactly as it was passed in.
    spread = std::move(staged);
    return true;
}

// Ids that do not parse are skipped without failing, and no range check is applied; a non-Spread
// root returns false with `ids` emptied.
bool spreadDocumentIds(const XmlDocument& document, std::vector<int>& ids)
{
    ids.clear();
    if (document.elements.empty() || document.root().name != "Spread")
        return false;
    for (const XmlElement* cable : document.children(document.root(), "Cable")) {
        for (const XmlElement* electrode : document.children(*cable, "Electrode")) {
            long long id = 0;
            if (parseInteger(textOf(document, *electrode, "Id"), id))
                ids.push_back(static_cast<int>(id));
        }
    }
    return true;
}

}  // namespace qv
