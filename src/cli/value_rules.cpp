/*
 * Builds, for each command, a table from option name to a ValueRule: the words to offer and a
 * check that turns a refused value into the command line's error text. Each table is built once,
 * on first use, as a function-local static. rulesOf maps a command name to its table, and
 * valueRule, ruledOptions and checkOptionValues all look options up through it. The rules come
 * from a few builders: oneOf compares with fixed words, readBy runs a parser and keeps its
 * UsageError text, foundBy asks a lookup, and preset checks a display panel's kind. choiceProblem
 * writes the shared "use A, B or C" message that most of them fall back on.
 */
#include "cli/value_rules.h"

#include "cli/args.h"
#include "common/error_diffusion.h"
#include "common/picture_geometry.h"
#include "common/text.h"
#include "display/display_presets.h"
#include "common/code_page.h"
#include "fontconv/glyph_rasterizer.h"
#include "libfonts/font_format.h"
#include "rgb/colour_formats.h"
#include "rgb/word_arrays.h"

#include <algorithm>
#include <map>

namespace glyphmill::cli {

std::string choiceProblem(const std::string& option, const std::vector<std::string>& choices,
                          const std::string& value) {
    // The choices are joined with commas and " or " before the last, so {"1","2","4"} gives "1, 2
    // or 4". A single choice stands alone.
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    std::vector<std::string> folded;
    for (const std::string& c : choices)
        folded.push_back(foldCase(c));
    // A short word is not "near" a word it shares a letter with: gif is no misspelt bin.
    const std::string asked = foldCase(trimView(value));
    // The edit limit given to nearestName grows with the trimmed, folded word: 4 or more
    // characters allow 2, exactly 3 allow 1. Anything shorter allows 0, so no suggestion is sought
    // at all.
    const int edits = asked.size() >= 4 ? 2 : asked.size() == 3 ? 1 : 0;
    const std::string near = edits > 0 ? nearestName(asked, folded, edits) : std::string();
    std::string message = "option '--" + option + "': use " + list + " (not '" + value + "'";
    if (!near.empty()) {
        // near is a folded spelling, so its position in folded picks the same choice as it is
        // written, for the message.
        const auto at = std::find(folded.begin(), folded.end(), near) - folded.begin();
        message += "; did you mean '" + choices[static_cast<size_t>(at)] + "'?";
    }
    // This closes the "(not '…'" opened above, with or without the suggestion.
    return message + ")";
}

namespace {

using Problem = std::optional<std::string>;

// One of the words, in any case and trimmed; `more` are other spellings the command takes.
ValueRule oneOf(std::vector<std::string> choices, std::vector<std::string> more = {}, bool anyCase = true) {
    // choices are only the words offered in help and messages. accepted adds the `more` spellings,
    // so they pass the check but are never shown.
    ValueRule r;
    r.choices = choices;
    std::vector<std::string> accepted = choices;
    accepted.insert(accepted.end(), more.begin(), more.end());
    // With anyCase the value is trimmed and compared without case; without it the comparison is
    // exact, with no trimming. A refusal lists only `choices`.
    r.problem = [choices, accepted, anyCase](const std::string& option, const std::string& value) -> Problem {
        for (const std::string& a : accepted)
            if (anyCase ? equalsNoCase(trimView(value), a) : value == a)
                return std::nullopt;
        return choiceProblem(option, choices, value);
    };
    return r;
}

// A value the command's own reader takes (it throws a UsageError for any other).
ValueRule readBy(std::function<void(const std::string& option, const std::string& value)> read,
                 std::vector<std::string> choices = {}) {
    ValueRule r;
    r.choices = std::move(choices);
    // Only whether the reader throws a UsageError matters, and its message becomes the problem.
    // Any other exception is not caught here and passes through.
    r.problem = [read = std::move(read)](const std::string& option, const std::string& value) -> Problem {
        try {
            read(option, value);
        } catch (const UsageError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
    return r;
}

// A found value of the reader, or the choices' problem.
ValueRule foundBy(std::function<bool(const std::string& value)> found, std::vector<std::string> choices) {
    ValueRule r;
    r.choices = choices;
    // The value goes to `found` untouched; any trimming or folding is up to the lookup.
    r.problem = [found = std::move(found), choices](const std::string& option, const std::string& value) -> Problem {
        if (found(value))
            return std::nullopt;
        return choiceProblem(option, choices, value);
    };
    return r;
}

ValueRule wholeNumber(int lowest, int highest) {
    return readBy([lowest, highest](const std::string& option, const std::string& value) {
        // The range check and its message are those of parseIntOption.
        parseIntOption(option, value, lowest, highest);
    });
}

ValueRule anyWholeNumber() {
    return readBy([](const std::string& option, const std::string& value) { parseIntOption(option, value); });
}

// Decimal or 0x hex, as the threshold and the codes are written.
ValueRule numberOrHex(long long lowest, long long highest, const std::string& example) {
    return readBy([=](const std::string& option, const std::string& value) {
        // Both bounds pass: for --from, 0 and 255 are taken, while 256 or 0x100 is refused. Text
        // that parseIntOrHex cannot read gets the same message.
        const auto v = parseIntOrHex(trimView(value));
        if (!v || *v < lowest || *v > highest)
            throw UsageError("option '--" + option + "': a whole number, decimal or 0x hex, from " +
                             std::to_string(lowest) + " to " + std::to_string(highest) + " (" + example +
                             "), not '" + value + "'");
    });
}

// Keys come in the order of displayPresets.
std::vector<std::string> presetKeys(display::PresetKind kind) {
    std::vector<std::string> keys;
    for (const display::DisplayPreset& p : display::displayPresets())
        if (p.kind == kind)
            keys.push_back(p.key);
    return keys;
}

// A panel of the command's kind; one of the other kind is named as such, with the command
// that takes it.
ValueRule preset(display::PresetKind kind, std::string advice = {}) {
    ValueRule r;
    r.choices = presetKeys(kind);
    // findPreset gets the raw value. An unknown name gets the list of this kind's keys. A known
    // preset of the other kind is named with its kind and followed by `advice`, or, when advice is
    // empty, by the command for that kind.
    r.problem = [kind, advice, choices = r.choices](const std::string& option, const std::string& value) -> Problem {
        const display::DisplayPreset* p = display::findPreset(value);
        if (!p)
            return choiceProblem(option, choices, value);
        if (p->kind == kind)
            return std::nullopt;
        return "option '--" + option + "': the preset " + p->key + " is a " +
               (p->kind == display::PresetKind::Mono ? "1-bit panel" : "colour or grey panel") +
               (!advice.empty() ? advice
                : p->kind == display::PresetKind::Mono ? ": use glyphmill-cli mono"
                                                        : ": use glyphmill-cli rgb");
    };
    return r;
}

std::vector<std::string> fontFormatKeys() {
    std::vector<std::string> keys;
    for (const libfonts::FormatChoice& c : libfonts::formatChoices())
        if (std::find(keys.begin(), keys.end(), libfonts::formatKey(c.format)) == keys.end())
            keys.push_back(libfonts::formatKey(c.format));
    return keys;
}

ValueRule fontFormat() {
    return foundBy([](const std::string& v) { return libfonts::parseFontFormat(v).has_value(); }, fontFormatKeys());
}

const std::vector<std::string> kDithers = {"none", "floyd-steinberg", "fs", "atkinson"};
const std::vector<std::string> kPictureOrientations = {"T2B", "B2T", "L2R", "R2L"};

using Rules = std::map<std::string, ValueRule, std::less<>>;

const Rules& fontRules() {
    static const Rules rules = [] {
        Rules r;
        r["face-index"] = wholeNumber(0, 65535);
        r["size"] = readBy([](const std::string& option, const std::string& value) {
            const fontconv::TypedSize typed = fontconv::splitTypedSize(value);
            // Only the number part that splitTypedSize takes out is checked, against 1 to 1000
            // inclusive.
            const int n = parseIntOption(option, typed.number);
            if (n < 1 || n > 1000)
                throw UsageError("option '--" + option + "': the size must be from 1 to 1000");
        });
        r["style"] = oneOf({"regular", "bold", "italic", "bolditalic"}, {"0", "1", "2", "3", "brak", "bold-italic"});
        r["format"] = fontFormat();
        r["bpp"] = oneOf({"1", "2", "4"});
        r["width"] = oneOf({"fixed", "tighest"}, {"0", "1", "tightest", "proportional"});
        r["height"] = oneOf({"fixed", "tighest"}, {"0", "1", "tightest", "cropped"});
        r["interspace"] = wholeNumber(0, 255);
        r["space"] = wholeNumber(0, 255);
        // 1 << 30 is 1073741824.
        r["flash-size"] = wholeNumber(1, 1 << 30);
        // "unicode" is offered first, then each code page name. The check takes "unicode" in any
        // case and trimmed, or any name findCodePage finds.
        std::vector<std::string> codes = {"unicode"};
        for (const std::string& page : glyphmill::codePageNames())
            codes.push_back(page);
        r["codes"] = foundBy(
            [](const std::string& v) {
                return equalsNoCase(trimView(v), "unicode") || glyphmill::findCodePage(v).has_value();
            },
            codes);
        r["layout"] = oneOf({"contiguous", "ranges"});
        r["coding"] = oneOf({"plain", "rle"});
        r["orientation"] = readBy(
            [](const std::string& option, const std::string& value) {
                const std::string m = foldCase(value);
                // The value is folded but not trimmed. "pages" is accepted but not offered, and a
                // refusal lists only the three offered words.
                if (m != "horizontal" && m != "vertical" && m != "t2b" && m != "pages")
                    throw UsageError(choiceProblem(option, {"horizontal", "vertical", "t2b"}, value));
            },
            {"horizontal", "vertical", "t2b"});
        // Only Mono presets pass here. For a colour preset, this advice replaces the default
        // pointer to the rgb command.
        r["preset"] = preset(display::PresetKind::Mono,
                             "; a font module is 1 bit a pixel (its anti-aliased glyphs go to --format lvgl --bpp 4)");
        // With anyCase false, "Source" or " source" is refused.
        r["emit"] = oneOf({"source", "header", "companion"}, {}, false);
        r["preview-zoom"] = wholeNumber(1, 32);
        // 1 << 20 is 1048576.
        r["max-size"] = wholeNumber(0, 1 << 20);
        return r;
    }();
    return rules;
}

// The size and shape options of the picture commands.
void addGeometryRules(Rules& r) {
    // These rules are shared by the mono and rgb tables. Whether a crop text is read is up to
    // parseCrop, and the message gives 0,0,128,64 as an example.
    r["crop"] = readBy([](const std::string& option, const std::string& value) {
        if (!geometry::parseCrop(value))
            throw UsageError("option '--" + option + "': X,Y,W,H in whole pixels (0,0,128,64), not '" + value + "'");
    });
    r["rotate"] = oneOf({"90", "180", "270"});
    r["flip"] = oneOf({"h", "v"});
    r["resize"] = readBy([](const std::string& option, const std::string& value) {
        if (!geometry::parseSize(value))
            throw UsageError("option '--" + option + "': WxH, each from 1 to " + std::to_string(geometry::kMaxFittedSide) +
                             " (128x64), not '" + value + "'");
    });
    r["fit"] = oneOf({"contain", "cover", "stretch"});
    r["align"] = oneOf({"centre", "top", "bottom", "left", "right", "top-left", "top-right", "bottom-left", "bottom-right"},
                       {"center"});
    // The five names are only offered; any value that parseColour reads is taken.
    r["background"] = readBy(
        [](const std::string& option, const std::string& value) {
            if (!geometry::parseColour(value))
                throw UsageError("option '--" + option + "': #RRGGBB or a name: white, black, red, green or blue (not '" +
                                 value + "')");
        },
        {"white", "black", "red", "green", "blue"});
}

const Rules& monoRules() {
    static const Rules rules = [] {
        Rules r;
        r["format"] = oneOf({"c", "bin", "bmp", "xbm", "gfx"});
        r["bmp-bits"] = oneOf({"24", "1", "4", "8"});
        r["orientation"] = oneOf(kPictureOrientations);
        r["input-byte-order"] = oneOf({"little", "big", "guess"});
        r["threshold"] = readBy([](const std::string& option, const std::string& value) {
            // Only the parse is checked, so any value that parseIntOrHex reads is taken.
            if (!parseIntOrHex(trimView(value)))
                throw UsageError("option '--" + option + "': a colour's packed value B*65536 + G*256 + R, "
                                 "decimal or 0x hex (0x8F8F8F), not '" + value + "'");
        });
        // The value is folded before parseDither, so any case of an offered name passes.
        r["dither"] = foundBy([](const std::string& v) { return parseDither(foldCase(v)).has_value(); },
                              {"none", "floyd-steinberg", "fs", "atkinson", "bayer2", "bayer4", "bayer8"});
        r["threshold-mode"] = oneOf({"packed", "luma", "luma709"});
        // "two-colour" is taken as a second spelling but is not offered.
        r["scheme"] = oneOf({"two-color", "blue", "white", "mono-white"}, {"two-colour"});
        r["preset"] = preset(display::PresetKind::Mono);
        addGeometryRules(r);
        r["preview-zoom"] = wholeNumber(1, 32);
        return r;
    }();
    return rules;
}

const Rules& rgbRules() {
    static const Rules rules = [] {
        Rules r;
        std::vector<std::string> formats;
        // Pixel format keys come first, then word array keys. A value passes when either parser
        // reads it.
        for (const rgb::FormatInfo& f : rgb::pixelFormats())
            formats.push_back(f.key);
        for (const rgb::WordArrayInfo& w : rgb::wordArrays())
            formats.push_back(w.key);
        r["format"] = foundBy(
            [](const std::string& v) { return rgb::parsePixelFormat(v).has_value() || rgb::parseWordArray(v).has_value(); },
            formats);
        r["byte-order"] = oneOf({"little", "big"});
        r["dither"] = foundBy([](const std::string& v) { return rgb::parseDiffusion(v).has_value(); },
                              {"none", "floyd-steinberg", "fs", "atkinson", "bayer2", "bayer4", "bayer8"});
        r["input-byte-order"] = oneOf({"little", "big", "guess"});
        r["input-order"] = oneOf({"rgb", "bgr"});
        r["preset"] = preset(display::PresetKind::Colour);
        addGeometryRules(r);
        r["preview-zoom"] = wholeNumber(1, 32);
        return r;
    }();
    return rules;
}

const Rules& sfgRules() {
    static const Rules rules = [] {
        Rules r;
        r["orientation"] = oneOf(kPictureOrientations);
        // Decimal or 0x hex, 0 to 255 inclusive, as numberOrHex checks.
        r["from"] = numberOrHex(0, 255, "32 or 0x20");
        r["to"] = numberOrHex(0, 255, "127 or 0x7F");
        r["interspace"] = wholeNumber(0, 255);
        r["space"] = wholeNumber(0, 255);
        // Checked in exact case, as the font command's emit is.
        r["emit"] = oneOf({"single", "source", "header"}, {}, false);
        r["format"] = fontFormat();
        // Any whole number that parseIntOption reads, with no range given here.
        r["descent"] = anyWholeNumber();
        r["size"] = wholeNumber(1, 500);
        r["width"] = anyWholeNumber();
        r["height"] = anyWholeNumber();
        r["preview-zoom"] = wholeNumber(1, 32);
        return r;
    }();
    return rules;
}

const Rules& hexRules() {
    static const Rules rules = [] {
        Rules r;
        r["scheme"] = oneOf({"two-color", "blue", "white", "mono-white"}, {"two-colour"});
        return r;
    }();
    return rules;
}

const Rules& buildRules() {
    static const Rules rules = [] {
        Rules r;
        r["jobs"] = wholeNumber(1, 256);
        r["format"] = oneOf({"text", "json"});
        return r;
    }();
    return rules;
}

const Rules* rulesOf(std::string_view command) {
    // Function pointers keep each table unbuilt until its command is first asked for.
    static const std::map<std::string, const Rules& (*)(), std::less<>> commands = {
        {"font", fontRules}, {"mono", monoRules}, {"rgb", rgbRules},
        {"sfg", sfgRules},   {"hex", hexRules},   {"build", buildRules}};
    const auto it = commands.find(command);
    // Calling the function yields its static table, so the returned pointer stays valid for the
    // rest of the run. An unknown command gives nullptr.
    return it == commands.end() ? nullptr : &it->second();
}

} // namespace

// nullptr both for an unknown command and for an option without a rule in its table.
const ValueRule* valueRule(std::string_view command, std::string_view option) {
    const Rules* rules = rulesOf(command);
    if (!rules)
        return nullptr;
    const auto it = rules->find(option);
    return it == rules->end() ? nullptr : &it->second;
}

std::vector<std::string> ruledOptions(std::string_view command) {
    std::vector<std::string> names;
    // Names come in the map's sorted order; an unknown command gives an empty list.
    if (const Rules* rules = rulesOf(command))
        for (const auto& [option, rule] : *rules)
            names.push_back(option);
    return names;
}

// An unknown command checks nothing. Options are walked in sorted name order, and each option's
// values in the order Args gives them; only the first problem is thrown. For example, mono with
// --rotate 45 and --flip x reports flip, since "flip" sorts before "rotate".
void checkOptionValues(const Args& a, std::string_view command) {
    const Rules* rules = rulesOf(command);
    if (!rules)
        return;
    for (const auto& [option, rule] : *rules)
        for (const std::string& value : a.values(option))
            if (auto problem = rule.problem(option, value))
                throw UsageError(*problem);
}

} // namespace glyphmill::cli
