#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A folder under the system's temporary folder that belongs to this test process alone, so
// that several test runs on one machine at once never share (and lock, or empty) a file.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}
