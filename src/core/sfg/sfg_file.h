#pragma once

#include "sfg/sfg_font.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The ".vxf" font file: a header line, two string lines for fonts built from handed-over
// text, and one record per character with its rows of "1" and "0".
namespace glyphmill::sfg {

// Cuts `text` at the first `delimiter`: returns the part before it and keeps what follows;
// both trimmed of spaces (only U+0020). Without the delimiter the whole text is the token.
std::string FetchToken(std::string& text, char delimiter);

// Refuses (SfgError naming the field) a font name the file cannot give back as it is: one
// with a line break or a ':', or beginning or ending with a space.
void checkFontName(const std::string& name);
// The file's text: CR LF after every line. Throws SfgError for a name checkFontName refuses;
// a glyph without columns is written as an empty glyph of the font's width.
std::string fontFileText(const SfgFont& font);
// Written completely or not at all. Throws FileWriteError.
void SaveFontFile(const SfgFont& font, const std::filesystem::path& path);

// The largest font file read (a font of 256 glyphs of 64 x 64 takes about 1.1 MB).
inline constexpr std::uintmax_t kMaxFontFileBytes = 4u * 1024 * 1024;

// Reads a font file into a new font (nothing of the caller's font is touched when it
// fails). Throws SfgError for a file that cannot be read, a header whose numbers are not
// decimal or whose range runs past 255, and records that the file does not hold.
SfgFont LoadFontFile(const std::filesystem::path& path);
SfgFont parseFontFile(const std::string& bytes);

// fontName_WxH_range_first-last, as "Save font" suggests it.
std::string suggestedFileName(const SfgFont& font);

} // namespace glyphmill::sfg
