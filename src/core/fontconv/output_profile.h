#pragma once

#include "fontconv/output_settings.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Output profiles: OutputSettings kept as INI files in the profile folder.
namespace glyphmill::fontconv {

// The settings dialog's "load defaults" template: the start template with one more space
// in front of its second to sixth lines.
std::vector<std::string> dialogDefaultTemplate();

// A profile that cannot be a profile of this program (larger than any it writes).
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every field from the file, each missing key giving its INI default (numbers 0, the
// default type names and formats, an empty own-includes template). A missing or unreadable
// file gives the defaults for everything; a file past the INI limit (1 MB) throws
// ProfileError saying so, rather than reading as the defaults.
OutputSettings readProfile(const std::filesystem::path& file);

// Writes the USTAWIENIA keys in order and the own-includes list (section erased first) in
// one go. Throws FileWriteError "Unable to write to <file>".
void writeProfile(const std::filesystem::path& file, const OutputSettings& settings);

// File names (without folder) of the *.ini files in the folder.
std::vector<std::string> listProfiles(const std::string& folder);

} // namespace glyphmill::fontconv
