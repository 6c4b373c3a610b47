#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "protocol/protocolreader.h"

class QWidget;

// The read of a Protocol file in the open flow.
struct ProtocolFileRead {
    bool cancelled = false;                            // the user pressed "Cancel"
    std::optional<qv::ProtocolFileContent> content;  // absent: unreadable or not a Protocol file
};

// Reads the file's bytes in one go and the protocol straight from them, on the user-interface
// thread with the busy cursor; a read that lasts longer than half a second shows a progress
// dialog whose "Cancel" abandons it. Nothing of the model is touched, so a cancelled read leaves
// it as it was.
ProtocolFileRead readProtocolFileWithProgress(QWidget* parent,
                                              const QString& path,
                                              const std::vector<int>* spreadid);
