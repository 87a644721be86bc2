#pragma once

#include "fontconv/output_settings.h"

#include <filesystem>
#include <string>
#include <vector>

// Output profiles: OutputSettings kept as INI files in the profile folder.
namespace glyphmill::fontconv {

// The settings dialog's "load defaults" template: the start template with one more space
// in front of its second to sixth lines.
std::vector<std::string> dialogDefaultTemplate();

// Every field from the file, each missing key giving its INI default (numbers 0, the
// default type names and formats, an empty own-includes template). A missing or unreadable
// file gives the defaults for everything.
OutputSettings readProfile(const std::filesystem::path& file);

// Writes the USTAWIENIA keys in order and the own-includes list (section erased first) in
// one go. Throws FileWriteError "Unable to write to <file>".
void writeProfile(const std::filesystem::path& file, const OutputSettings& settings);

// File names (without folder) of the *.ini files in the folder.
std::vector<std::string> listProfiles(const std::string& folder);

} // namespace glyphmill::fontconv
