#pragma once

#include <string>

#include <QString>

// Reads a whole file; false with the reason when it cannot be read (a directory, no rights).
bool readFileBytes(const QString& path, std::string& bytes, QString& error);

// Writes a whole file through a temporary file in its directory that replaces the old file only
// once everything is written; false with the reason, leaving any old file as it was.
bool writeFileAtomically(const QString& path, const std::string& bytes, QString& error);
