#pragma once

#include <string>

#include "app/guidata.h"

namespace qv {

// The protocol's name and description as typed into the overview's entries, each keystroke
// recorded; the keys typed into one entry one after another make one step ("Protocol Name").
void editProtocolName(GUIdata& app, const std::string& name);
void editProtocolDescription(GUIdata& app, const std::string& description);

inline constexpr const char* protocolNameEdit = "Protocol Name";
inline constexpr const char* protocolDescriptionEdit = "Protocol Description";

}  // namespace qv
