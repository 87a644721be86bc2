#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glyphmill {

// A file could not be written; the message is the one the user sees.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so readers (and a crash at any moment) see either the old or the new file.
// Keeps the permissions of a file being replaced. Throws FileWriteError with
// "Unable to write to <path>" on any failure; the old file is then left untouched.
// `flushToDisk` false skips the fsync calls: the file is still whole or absent after a crash
// of the program, but not guaranteed after a crash of the machine (build outputs, which
// compilers do not flush either).
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool flushToDisk = true);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace glyphmill
