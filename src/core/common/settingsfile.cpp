/*
 * Reads, writes and tests the one-line settings file and splits chosen file paths at their last
 * "/". Every filesystem query passes an error_code, so a missing or unreadable path gives a
 * fallback value instead of an exception.
 */
#include "common/settingsfile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/filebytes.h"

namespace qv {

std::string readworkingdir(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return ".";
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line))
        return ".";
    // A trailing carriage return from a CRLF line is dropped so it never ends up inside the
    // directory.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return ".";
    const auto lastEquals = line.rfind('=');
    // Without any "=" the whole line is taken as the directory; "a=b=c" gives "c".
    return lastEquals == std::string::npos ? line : line.substr(lastEquals + 1);
}

bool settingsFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool makeSettingsFolder(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name has an empty parent and needs no folder.
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    return !error;
}

bool saveworkingdir(const std::string& path, const std::string& workingdir)
{
    std::string error;
    return writeFile(path, "workingdir=" + workingdir, error);
}

std::string directoryOfPath(const std::string& path)
{
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos)
        return ".";
    // "/x" gives "/" rather than an empty string.
    if (lastSlash == 0)
        return "/";
    return path.substr(0, lastSlash);
}

std::string fileNameOfPath(const std::string& path)
{
    const auto lastSlash = path.rfind('/');
    return lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
}

}  // namespace qv
