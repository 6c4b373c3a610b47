#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/progress.h"
#include "protocol/protocolreader.h"

// The read of a Protocol file in the open flow.
struct ProtocolFileRead {
    bool cancelled = false;                            // the user pressed "Cancel"
    std::optional<qv::ProtocolFileContent> content;  // absent: unreadable or not a Protocol file
};

// Reads the file's bytes in one go and the protocol straight from them, asking `poll` between
// slices; the bytes are gone when it returns. Nothing of the model is touched, so a cancelled
// read leaves it as it was.
ProtocolFileRead readProtocolFile(const QString& path,
                                  const std::vector<int>* spreadid,
                                  qv::WorkPoll& poll);
