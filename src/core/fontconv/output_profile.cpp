/*
 * Loads and saves OutputSettings as an INI profile: numbers, type names and format strings live in
 * the USTAWIENIA section, and the own-includes lines live in owner_settings as a list keyed by
 * strings. readProfile first rejects files that are too large, then fills each field from its key,
 * falling back field by field. writeProfile writes the keys that are always present, erases the
 * newer keys whose value is the default, and saves once. listProfiles gives the file names a
 * profile picker can offer.
 */
#include "fontconv/output_profile.h"

#include "common/c_limits.h"

#include "common/ini_file.h"
#include "common/text.h"
#include "common/vx_tools.h"

#include <algorithm>
#include <utility>

namespace glyphmill::fontconv {
namespace {
constexpr const char* kSection = "USTAWIENIA";
constexpr const char* kIncludesSection = "owner_settings";
constexpr const char* kIncludesPrefix = "strings";
} // namespace

std::vector<std::string> dialogDefaultTemplate() {
    std::vector<std::string> lines = defaultOwnIncludes();
    // The second to sixth entries (indices 1 to 5) each get one leading space; the size test keeps
    // a shorter template from being indexed past its end.
    for (size_t i = 1; i <= 5 && i < lines.size(); ++i)
        lines[i] = " " + lines[i];
    return lines;
}

OutputSettings readProfile(const std::filesystem::path& file) {
    // A default-built record, read only for the defaults of the three format strings.
    const OutputSettings start;
    OutputSettings s;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is checked only when it could be read; a missing file skips the check and goes
    // straight on to IniFile.
    if (!ec && size > kMaxIniBytes)
        throw ProfileError("The profile " + file.string() + " has " + groupedNumber(size) +
                           " bytes, more than a profile of this program holds (" + groupedNumber(kMaxIniBytes) +
                           "); it was not read.");
    IniFile ini(file);
    auto readInt = [&](const char* key) {
        auto v = ini.read(kSection, key);
        // A missing or unparsable key gives 0 rather than the field's own default, so a profile
        // without UST_interspace_px reads as 0, not 3.
        if (!v)
            return 0;
        return parseIntOrHex(trimView(*v)).value_or(0);
    };
    auto readStr = [&](const char* key, const std::string& def) {
        return ini.read(kSection, key).value_or(def);
    };
    s.HeightMode = readInt("UST_height");
    s.WidthMode = readInt("UST_width");
    s.InterspacePixels = readInt("UST_interspace_px");
    s.SpacePixels = readInt("UST_space_px");
    s.Type8Bit = readStr("UST_8_bit_typ", "uint8_t");
    s.Type16Bit = readStr("UST_16_bit_typ", "uint16_t");
    s.BitmapsFormat = readStr("UST_bitmaps", start.BitmapsFormat);
    s.CharInfoFormat = readStr("UST_char_info", start.CharInfoFormat);
    s.FontInfoFormat = readStr("UST_font_info", start.FontInfoFormat);
    s.SkipMissing = readInt("UST_skip_missing") != 0;
    s.CodePage = trim(readStr("UST_codes", ""));
    s.RangesLayout = foldCase(trim(readStr("UST_layout", ""))) == "ranges";
    s.LookupRoutine = readInt("UST_lookup") != 0;
    s.Compressed = foldCase(trim(readStr("UST_coding", ""))) == "rle";
    s.SplitArrays = readInt("UST_split") != 0;
    s.FontFormat = foldCase(trim(readStr("UST_format", "")));
    // The value module names the C module, which the settings store as an empty format.
    if (s.FontFormat == "module")
        s.FontFormat.clear();
    s.GfxWideRange = foldCase(trim(readStr("UST_gfx_codes", ""))) == "unicode";
    // Only 2 and 4 are accepted; any other value, 0 included, leaves the default of 1.
    if (const int bpp = readInt("UST_bpp"); bpp == 2 || bpp == 4)
        s.BitsPerPixel = bpp;
    if (const auto flash = ini.read(kSection, "UST_flash_size"))
        s.FlashBytes = std::max(0, parseDecimalInt(trimView(*flash)).value_or(0));
    ini.readStringList(kIncludesSection, kIncludesPrefix, s.OwnIncludes);
    return s;
}

void writeProfile(const std::filesystem::path& file, const OutputSettings& s) {
    IniFile ini(file);
    ini.write(kSection, "UST_height", std::to_string(s.HeightMode));
    ini.write(kSection, "UST_width", std::to_string(s.WidthMode));
    ini.write(kSection, "UST_interspace_px", std::to_string(s.InterspacePixels));
    ini.write(kSection, "UST_space_px", std::to_string(s.SpacePixels));
    ini.write(kSection, "UST_8_bit_typ", s.Type8Bit);
    ini.write(kSection, "UST_16_bit_typ", s.Type16Bit);
    ini.write(kSection, "UST_bitmaps", s.BitmapsFormat);
    ini.write(kSection, "UST_char_info", s.CharInfoFormat);
    ini.write(kSection, "UST_font_info", s.FontInfoFormat);
    // The keys added later are written only when they differ from the default (an empty
    // value): a profile saved with default settings stays as it always was.
    const std::pair<const char*, std::string> optional[] = {
        {"UST_flash_size", s.FlashBytes > 0 ? std::to_string(s.FlashBytes) : ""},
        {"UST_skip_missing", s.SkipMissing ? "1" : ""},
        {"UST_split", s.SplitArrays ? "1" : ""},
        {"UST_coding", s.Compressed ? "rle" : ""},
        {"UST_lookup", s.LookupRoutine ? "1" : ""},
        {"UST_layout", s.RangesLayout ? "ranges" : ""},
        {"UST_codes", s.CodePage},
        {"UST_format", s.FontFormat},
        {"UST_gfx_codes", s.GfxWideRange ? "unicode" : ""},
        {"UST_bpp", s.BitsPerPixel != 1 ? std::to_string(s.BitsPerPixel) : ""},
    };
    // An empty value erases the key, so a default setting leaves no key, and reading it back
    // yields the same default.
    for (const auto& [key, value] : optional) {
        if (value.empty())
            ini.eraseKey(kSection, key);
        else
            ini.write(kSection, key, value);
    }
    ini.writeStringList(kIncludesSection, kIncludesPrefix, s.OwnIncludes);
    ini.save();
}

std::vector<std::string> listProfiles(const std::string& folder) {
    std::vector<std::string> paths;
    // The search is not recursive (false), and only the last path component of each match is kept.
    FindFilesInFolder(folder, "*.ini", false, paths);
    std::vector<std::string> names;
    for (const auto& p : paths)
        names.push_back(std::filesystem::path(p).filename().string());
    return names;
}

} // namespace glyphmill::fontconv
