#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The ways the character memo is filled: the nine built-in ranges, or the lines of the
// national characters file.
namespace glyphmill::fontconv {

struct CharRange {
    std::u16string name;
    std::u16string characters;
};

const std::vector<CharRange>& builtInRanges();

// The memo text after the add button: in national characters mode the chosen line
// replaces the text; otherwise the chosen range is appended (nothing for an index outside
// the built-in list). Throws std::out_of_range "List index out of bounds (i)" in national
// mode when no line is chosen.
std::u16string addCharacters(const std::u16string& memo, int index, bool nationalMode,
                             const std::vector<std::u16string>& nationalItems);

// <documents>/Glyphmill/national_characters.txt
std::filesystem::path nationalCharactersFile(const std::string& documentsFolder);

// Writes the built-in range names, one a line (UTF-8, CR LF), when the file is missing,
// then reads its lines (UTF-8 with or without a byte-order mark, or UTF-16 with one).
// Throws FileWriteError / std::runtime_error with the message for the user.
std::vector<std::u16string> loadNationalCharacters(const std::filesystem::path& file);

} // namespace glyphmill::fontconv
