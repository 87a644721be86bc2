/*
 * Sets fontconv::OutputSettings from the font command's options through one table of option name,
 * flag bit and setter. applySettingOptions walks the table and calls a setter only for an option
 * the Args holds, so the fields of absent options keep the caller's values, such as a profile's.
 * fontSettingOptions reports the same names and flag bits.
 */
#include "cli/font_setting_options.h"

#include "cli/args.h"
#include "common/code_page.h"
#include "common/text.h"
#include "fontconv/glyph_rasterizer.h"
#include "libfonts/font_format.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace glyphmill::cli {
namespace {

// The output settings each option sets.
using SettingSetter = void (*)(fontconv::OutputSettings&, const std::string& value);
struct SettingOption {
    const char* option;
    // True for an option without a value; its setter then receives an empty string and ignores it.
    bool flag;
    SettingSetter set;
};

// Matches when the value, trimmed and passed through foldCase, equals one of the words exactly.
bool isOneOf(const std::string& value, std::initializer_list<std::string_view> words) {
    const std::string m = foldCase(trimView(value));
    return std::find(words.begin(), words.end(), m) != words.end();
}

const SettingOption kSettingOptions[] = {
    {"width", false,
     [](fontconv::OutputSettings& s, const std::string& v) {
         // Only "fixed" or "0" selects fixed width; any other value, not just "tighest", selects
         // the proportional mode. The height, layout and coding setters follow the same pattern:
         // one word against a default.
         s.WidthMode = isOneOf(v, {"fixed", "0"}) ? fontconv::kWidthFixed : fontconv::kWidthTighest;
     }},
    {"height", false,
     [](fontconv::OutputSettings& s, const std::string& v) { s.HeightMode = isOneOf(v, {"fixed", "0"}) ? 0 : 1; }},
    {"interspace", false,
     [](fontconv::OutputSettings& s, const std::string& v) { s.InterspacePixels = parseIntOption("interspace", v, 0, 255); }},
    {"space", false,
     [](fontconv::OutputSettings& s, const std::string& v) { s.SpacePixels = parseIntOption("space", v, 0, 255); }},
    {"codes", false,
     [](fontconv::OutputSettings& s, const std::string& v) {
         // "unicode" leaves the code page empty. Any other name is looked up, and value() throws
         // std::bad_optional_access when findCodePage finds nothing.
         s.CodePage = isOneOf(v, {"unicode"}) ? std::string() : glyphmill::findCodePage(v).value().name;
     }},
    {"layout", false, [](fontconv::OutputSettings& s, const std::string& v) { s.RangesLayout = isOneOf(v, {"ranges"}); }},
    {"lookup", true, [](fontconv::OutputSettings& s, const std::string&) { s.LookupRoutine = true; }},
    {"split-arrays", true, [](fontconv::OutputSettings& s, const std::string&) { s.SplitArrays = true; }},
    {"coding", false, [](fontconv::OutputSettings& s, const std::string& v) { s.Compressed = isOneOf(v, {"rle"}); }},
    {"skip-missing", true, [](fontconv::OutputSettings& s, const std::string&) { s.SkipMissing = true; }},
    {"flash-size", false,
     [](fontconv::OutputSettings& s, const std::string& v) { s.FlashBytes = parseIntOption("flash-size", v, 1, 1 << 30); }},
    {"format", false,
     [](fontconv::OutputSettings& s, const std::string& v) {
         const libfonts::FontFormat format = libfonts::parseFontFormat(v).value();
         // The module format is stored as an empty string, and every other format as its key.
         s.FontFormat = format == libfonts::FontFormat::Module ? "" : libfonts::formatKey(format);
     }},
    {"gfx-wide-range", true, [](fontconv::OutputSettings& s, const std::string&) { s.GfxWideRange = true; }},
    {"bpp", false, [](fontconv::OutputSettings& s, const std::string& v) { s.BitsPerPixel = parseIntOption("bpp", v, 1, 4); }},
};

} // namespace

void applySettingOptions(const Args& a, fontconv::OutputSettings& settings) {
    // Each setter writes a different field, so no option overrides another and the table order
    // does not change the result.
    for (const SettingOption& o : kSettingOptions) {
        // A flag can only switch its field on, and an absent flag leaves the field as it was. The
        // conditional below gives every flag nullopt, so a flag's setter runs only through this
        // branch.
        if (o.flag && a.flag(o.option))
            o.set(settings, {});
        else if (const auto v = o.flag ? std::nullopt : a.value(o.option))
            o.set(settings, *v);
    }
}

std::vector<std::pair<std::string, bool>> fontSettingOptions() {
    std::vector<std::pair<std::string, bool>> names;
    for (const SettingOption& o : kSettingOptions)
        names.emplace_back(o.option, o.flag);
    return names;
}

} // namespace glyphmill::cli
