#pragma once

#include <string>

#include <QString>

#include "common/progress.h"

// The window's file reads and writes, through the program's one reader and writer.

// Reads a whole file; false with the reason when it cannot be read (a directory, no rights).
// With `poll`, asked every few megabytes; a stop asked for gives false with an empty reason.
bool readFileBytes(const QString& path,
                   std::string& bytes,
                   QString& error,
                   qv::WorkPoll* poll = nullptr);

// Writes a whole file: through a link to its target, directly to a device, and otherwise through
// a temporary file that replaces the old file only once everything is written; false with the
// reason, leaving any old file as it was.
bool writeFileBytes(const QString& path, const std::string& bytes, QString& error);
