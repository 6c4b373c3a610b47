#pragma once

#include <string>

namespace qv {

// The settings file holds one line, "workingdir=" followed by the directory in which every file
// dialog starts, written without a line end.
inline constexpr const char* settingsFileName = "settings.ini";

// The working directory the file names: "." when the file is missing, not a regular file, empty
// or unreadable; otherwise the text after the last "=" of its first line.
std::string readworkingdir(const std::string& path);

// Whether a regular file stands at the path.
bool settingsFileExists(const std::string& path);

// Makes the folder of a settings file when it is missing; false when it cannot be made.
bool makeSettingsFolder(const std::string& path);

// Rewrites the file as a whole (through a temporary file and a rename). Returns false when the
// file cannot be written; the caller passes over that without a message.
bool saveworkingdir(const std::string& path, const std::string& workingdir);

// The directory part of a chosen file path ("D:/p/x.xml" gives "D:/p"); "." for a bare name.
std::string directoryOfPath(const std::string& path);

// The short name of a file path: the text after the last "/".
std::string fileNameOfPath(const std::string& path);

}  // namespace qv
