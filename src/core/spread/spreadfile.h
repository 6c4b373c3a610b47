#pragma once

#include <string>

#include "common/xmltree.h"
#include "spread/spread.h"

namespace qv {

// The text of the Spread file for a spread, as the instrument reads it.
std::string spreadFileText(const Spread& spread);

// The most electrodes a Spread file may hold: as many as the switch addresses of the main unit
// (64) and of a chain of electrode selectors (64 each) reach.
inline constexpr int maximumElectrodeSelectors = 64;
inline constexpr int maximumSpreadElectrodes = 64 * (1 + maximumElectrodeSelectors);

// Rebuilds `spread` from a parsed Spread file. `spread` is expected to be freshly reset; on any
// failure it is left exactly as it was. Fails when the root is not `Spread` or when a value the
// reader needs is unusable (an `Id` or `SwitchAddress` that is not a non-negative integer, a
// coordinate that is not a number, a `Cable` without electrodes, more electrodes than the switch
// addresses reach).
bool readSpreadDocument(const XmlDocument& document, Spread& spread, std::string* error = nullptr);

// The electrode ids a Spread document names, for linking it to a protocol: the
// `Id` of every `Electrode` of every `Cable`, panel electrodes included. Empty for a document
// that is not a Spread file.
bool spreadDocumentIds(const XmlDocument& document, std::vector<int>& ids);

// The id base of the panel cable's electrodes: the last written id plus 50, rounded to the
// nearest hundred, a tie going to the even hundred.
int panelIdBase(int lastWrittenId);

}  // namespace qv
