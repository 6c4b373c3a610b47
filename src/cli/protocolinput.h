#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/guidata.h"

namespace qv {
class VisualModel;
}

// A Protocol file opened over its Spread file as the window opens them: first the Spread file,
// then the Protocol file against it.
struct OpenedProtocol {
    qv::GUIdata data{""};
    std::string protocolPath;
    std::string spreadPath;
    int arraycode = -1;  // the file's `Arraycode`, -1 when it has none
};

// Opens `protocolPath` over `spreadPath`, or, when that is empty, over the first Spread file the
// protocol links, looked for beside the protocol. Throws `InputError` naming the file at fault.
std::unique_ptr<OpenedProtocol> openProtocol(const std::string& protocolPath,
                                             const std::string& spreadPath);

// The first Spread file the protocol's text links, looked for beside the protocol. Throws
// `InputError` when the text is not a Protocol file or links none.
std::string linkedSpreadPath(const std::string& protocolPath, std::string_view text);

// Opens a Spread file alone into fresh program data. Throws `InputError`.
void openSpread(qv::GUIdata& data, const std::string& spreadPath);

// Throws `InputError` when `output` names one of the files read (after links), which the write
// would destroy: an export over its Protocol file, a protocol over its Spread file.
void refuseOverwritingAnInput(const std::string& output, const std::vector<std::string>& inputs);

// Writes the Protocol file of `data` (with the design view's array code) to `path`, after every
// injection with channels was checked and, where needed, assigned afresh. A warning on one line
// names the injections whose pairs cannot be read at once and are written without channels.
// Throws `InputError` when the file cannot be written.
void writeProtocolFile(qv::GUIdata& data, int arraycode, const std::string& path);
