/*
 * Opens Spread and Protocol files for the command-line commands and writes Protocol files, turning
 * each problem into an InputError that names the file at fault. openProtocol reads the protocol
 * text first, then opens either the given Spread file or the one the text links, and only then
 * reads the protocol against that spread into the program data. Both ways of opening a spread end
 * in requireCables. refuseOverwritingAnInput belongs before any write, and writeProtocolFile
 * checks the channels before it writes and warns afterwards.
 */
#include "protocolinput.h"

#include <iostream>

#include "app/protocolopening.h"
#include "commands.h"
#include "common/filebytes.h"
#include "common/settingsfile.h"
#include "protocol/protocolfile.h"
#include "protocol/protocolreader.h"

namespace {

// A spread that opened without a reported problem is still refused when it has no cables.
void requireCables(const qv::GUIdata& data, const std::string& spreadPath)
{
    if (!data.spread.hasCables())
        throw InputError(spreadPath, "is not a valid spread file: it has no cables");
}

}  // namespace

void openSpread(qv::GUIdata& data, const std::string& spreadPath)
{
    if (std::optional<std::string> problem = qv::openSpreadFile(data, spreadPath))
        throw InputError(spreadPath, *problem);
    requireCables(data, spreadPath);
}

// A nullopt from readProtocolSpreadFiles means the text is not a Protocol file. An empty list or
// an empty first name is refused. Only the first link is used, joined to the protocol's directory
// with "/".
std::string linkedSpreadPath(const std::string& protocolPath, std::string_view text)
{
    const std::optional<std::vector<std::string>> linked = qv::readProtocolSpreadFiles(text);
    if (!linked)
        throw InputError(protocolPath, qv::notProtocolProblem(text));
    if (linked->empty() || linked->front().empty())
        throw InputError(protocolPath, "links no Spread file; name one with --spread");
    return qv::directoryOfPath(protocolPath) + "/" + linked->front();
}

std::unique_ptr<OpenedProtocol> openProtocol(const std::string& protocolPath,
                                             const std::string& spreadPath)
{
    auto opened = std::make_unique<OpenedProtocol>();
    opened->protocolPath = protocolPath;
    std::string text;
    if (std::optional<std::string> problem = qv::readProtocolFile(protocolPath, text))
        throw InputError(protocolPath, *problem);
    // An empty spreadPath means --spread was not given, so the protocol's own link is followed.
    if (spreadPath.empty()) {
        // A link is followed only to a regular file of a Spread file's size: it may lead anywhere.
        opened->spreadPath = linkedSpreadPath(protocolPath, text);
        if (std::optional<std::string> problem =
                qv::openLinkedSpreadFile(opened->data, opened->spreadPath))
            throw InputError(protocolPath,
                             "links the Spread file " + opened->spreadPath + ", which " + *problem);
        requireCables(opened->data, opened->spreadPath);
    } else {
        opened->spreadPath = spreadPath;
        openSpread(opened->data, opened->spreadPath);
    }

    qv::ProtocolFileContent content;
    if (std::optional<std::string> problem =
            qv::readProtocolAgainstSpread(opened->data, text, content))
        throw InputError(protocolPath, *problem + " (" + opened->spreadPath + ")");
    // The window reports such Measures in a message; here they are a warning on one line.
    if (const std::size_t dropped = content.dropped.unreadable; dropped > 0)
        std::cerr << "qv-protocol: " << protocolPath << ": warning: " << dropped
                  << " of its measures are left out: they cannot be read (see qv-protocol "
                     "check)\n";
    // A protocol without an Arraycode keeps -1.
    opened->arraycode = content.arraycode.value_or(-1);
    // The content is handed over only after the spread has opened and the protocol has been read
    // against it without a problem.
    opened->data.takeProtocolFile(std::move(content), false);
    return opened;
}

void refuseOverwritingAnInput(const std::string& output, const std::vector<std::string>& inputs)
{
    // "-" is the standard output, which can never be one of the input files.
    if (output == "-")
        return;
    // Each input is compared in turn, and the first one that is the same file as the output
    // throws.
    for (const std::string& input : inputs)
        if (qv::sameExistingFile(output, input))
            throw InputError(output, "is the input file " + input + "; name another file to write");
}

void writeProtocolFile(qv::GUIdata& data, int arraycode, const std::string& path)
{
    // The check is taken before writing and reused for the warning. A failed write throws first,
    // so no warning is printed for it.
    const qv::ChannelCheck check = data.checkChannelsBeforeWriting();
    std::string error;
    if (!qv::writeProtocolFile(path, data.protocolFileInput(arraycode), error))
        throw InputError(path, "cannot be written: " + error);
    if (const std::string unassigned = data.unassignedChannelsReport(check); !unassigned.empty())
        std::cerr << "qv-protocol: " << path << ": warning: " << unassigned << "\n";
}
