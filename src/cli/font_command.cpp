#include "cli/font_command.h"

#include "cli/args.h"
#include "cli/font_preview_option.h"
#include "cli/font_setting_options.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "cli/picture_options.h"
#include "common/atomic_file.h"
#include "common/c_limits.h"
#include "display/display_presets.h"
#include "common/code_page.h"
#include "fontconv/ui_strings.h"
#include "common/text.h"
#include "fontconv/font_codegen.h"
#include "fontconv/font_module.h"
#include "fontconv/glyph_rasterizer.h"
#include "fontconv/module_decode.h"
#include "fontconv/output_profile.h"
#include "libfonts/font_format.h"
#include "libfonts/font_preview.h"
#include "libfonts/library_font.h"
#include "render/text_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

namespace glyphmill::cli {
namespace {

char16_t parseCode(const std::string& text) {
    auto v = parseIntOrHex(trimView(text));
    if (!v || *v < 1 || *v > 0xFFFF)
        throw UsageError("option '--range': '" + text +
                         "' is not a character code from 1 to 0xFFFF");
    return static_cast<char16_t>(*v);
}

std::u16string parseRange(const std::string& text) {
    auto dash = text.find('-', 1);
    char16_t from = parseCode(text.substr(0, dash));
    char16_t to = dash == std::string::npos ? from : parseCode(text.substr(dash + 1));
    if (from > to)
        throw UsageError("option '--range': '" + text + "' runs backwards");
    std::u16string s;
    for (unsigned c = from; c <= to; ++c)
        s += static_cast<char16_t>(c);
    return s;
}

std::string formatTime(std::time_t t, bool utc) {
    std::tm tm{};
    if (utc)
        ::gmtime_r(&t, &tm);
    else
        ::localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string dateTimeText(const Args& a) {
    if (auto v = a.value("date-time"))
        return *v;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        long long secs = std::strtoll(epoch, &end, 10);
        if (*end != '\0' || secs < 0)
            throw UsageError("SOURCE_DATE_EPOCH is not a number of seconds");
        return formatTime(static_cast<std::time_t>(secs), true);
    }
    return formatTime(std::time(nullptr), false);
}

// A module of more text than this is refused unless --max-size allows it.
constexpr std::uint64_t kDefaultMaxModuleBytes = std::uint64_t{1024} << 20;

// Build logs should show when fontconfig chose another face than the one named.
void warnAboutStandIn(std::ostream& err, const std::string& face, const std::string& used) {
    if (!face.empty() && foldCase(face) != foldCase(used))
        err << "glyphmill-cli font: warning: no face named \"" << face
            << "\" is installed; using \"" << used << "\"\n";
}

} // namespace

namespace {

// What a command line asks for, read and checked before any work: the module to make and
// where its texts go.
struct FontPlan {
    fontconv::FontModuleRequest request;
    bool pixels = false; // the size was given in pixels ("16px")
    int sizeNumber = 0;
    std::string emit;   // what goes to standard output without --out-dir
    std::uint64_t limit = kDefaultMaxModuleBytes;
    std::filesystem::path outDir;
    std::filesystem::path sourceOut, headerOut; // --source-out, --header-out: the texts' own names
    std::string binFile; // --bin-file as given ("-": standard output)
    std::vector<std::string> inputs; // files read, which no output may replace
    std::string fontFile; // --font-file: the face read from this file, no fontconfig
    int faceIndex = 0;
    bool faceGiven = false; // -f as well: the names come from it
    bool allowSubstitute = false; // a face not installed takes fontconfig's stand-in
    std::ostream* notes = nullptr;  // the flash report and notes (see notesStream)
    std::vector<fontconv::UiString> strings; // --strings
    std::string stringsFile;
    std::filesystem::path stringsOut;
    std::optional<PreviewRequest> preview; // --preview-png
};

// The face, its size and style, and the C name.
void planFace(const Args& a, FontPlan& plan) {
    fontconv::FontModuleRequest& in = plan.request;
    in.faceName = a.value("face").value_or("Arial");
    plan.faceGiven = a.value("face").has_value();
    plan.allowSubstitute = a.flag("allow-substitute");
    if (auto file = a.value("font-file")) {
        if (!std::filesystem::is_regular_file(*file))
            throw std::runtime_error("Cannot read the font file " + *file);
        plan.fontFile = *file;
        plan.inputs.push_back(*file);
    }
    if (auto index = a.value("face-index")) {
        if (plan.fontFile.empty())
            throw UsageError("--face-index needs --font-file");
        plan.faceIndex = parseIntOption("face-index", *index, 0, 65535);
    }
    const fontconv::TypedSize typed = fontconv::splitTypedSize(a.value("size").value_or("12"));
    plan.pixels = typed.pixels;
    const std::string& size = typed.number;
    plan.sizeNumber = parseIntOption("size", size);
    if (plan.sizeNumber < 1 || plan.sizeNumber > 1000)
        throw UsageError("option '--size': the size must be from 1 to 1000");
    in.sizeText = a.value("size-text").value_or(size);
    in.sizeUnit = typed.unit();
    in.symbolName = symbolNameOption(a).value_or("");
    in.style = a.value("style") ? parseStyle(*a.value("style")) : 0;

}

// The characters: the strings' always join them, so the two cannot drift apart.
void planCharacters(const Args& a, FontPlan& plan) {
    std::u16string raw;
    if (auto f = a.value("strings")) {
        std::error_code ec;
        if (const auto bytes = std::filesystem::file_size(*f, ec); !ec && bytes > fontconv::kMaxUiStringsBytes)
            throw std::runtime_error("The strings file " + *f + " has " + groupedNumber(bytes) +
                                     " bytes; a strings file is read up to " +
                                     groupedNumber(fontconv::kMaxUiStringsBytes) +
                                     " bytes (more than any AVR's flash holds)");
        const auto data = readWholeFile(*f);
        if (!data)
            throw std::runtime_error("Cannot read the strings file " + *f);
        plan.strings = fontconv::readUiStrings(*data, std::filesystem::path(*f).filename().string());
        plan.stringsFile = *f;
        plan.inputs.push_back(*f);
        const auto out = a.value("strings-out");
        if (!out)
            throw UsageError("--strings needs --strings-out FILE, the header to write");
        plan.stringsOut = *out;
        raw += fontconv::uiStringCharacters(plan.strings);
    } else if (a.value("strings-out")) {
        throw UsageError("--strings-out needs --strings FILE");
    }
    if (auto t = a.value("text"))
        raw += utf8ToUtf16(*t);
    // The strings file as the text file: the strings' characters are the set.
    if (auto f = a.value("text-file"); f && !(plan.stringsFile.size() && isSameFile(*f, plan.stringsFile))) {
        auto data = readWholeFile(*f);
        if (!data)
            throw std::runtime_error("Cannot read the text file " + *f);
        std::string_view text = *data;
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        raw += utf8ToUtf16(text);
    }
    for (const auto& r : a.values("range"))
        raw += parseRange(r);
    if (fontconv::isBlankText(raw))
        throw UsageError("no characters to convert: give --text, --text-file, --range or --strings");
    plan.request.text = raw;

}

// The output settings: start values or a profile, then the quick settings; what only the
// module has is refused for a library format.
fontconv::OutputSettings planOutputSettings(const Args& a) {
    fontconv::OutputSettings settings;
    if (auto p = a.value("profile")) {
        if (!std::filesystem::is_regular_file(*p))
            throw std::runtime_error("Cannot read the profile " + *p);
        settings = fontconv::readProfile(*p);
    }
    applySettingOptions(a, settings);
    if (settings.BitsPerPixel > 1 && settings.FontFormat != "lvgl")
        throw UsageError("anti-aliased glyphs (--bpp " + std::to_string(settings.BitsPerPixel) +
                         ") are written by --format lvgl only; the other formats hold ink and paper");
    if (!settings.FontFormat.empty()) {
        // What only the module has.
        for (const char* option : {"binary", "sd-pointer"})
            if (a.flag(option))
                throw UsageError("--" + std::string(option) + " belongs to the module format, not " +
                                 settings.FontFormat);
        if (a.value("bin-file"))
            throw UsageError("--bin-file belongs to the module format, not " + settings.FontFormat);
        if (a.value("emit") && *a.value("emit") != "source")
            throw UsageError("--emit " + *a.value("emit") + " belongs to the module format, not " +
                             settings.FontFormat);
    }

    return settings;
}

// The bytes' orientation: a preset's, unless --orientation says.
fontconv::Orientation planOrientation(const Args& a) {
    fontconv::Orientation orientation = fontconv::Orientation::Horizontal;
    if (const display::DisplayPreset* preset =
            presetOption(a, display::PresetKind::Mono,
                         "; a font module is 1 bit a pixel (its anti-aliased glyphs go to --format lvgl --bpp 4)")) {
        orientation = display::takesPageColumns(*preset) ? fontconv::Orientation::PageColumns
                                                         : fontconv::Orientation::Horizontal;
    }
    if (auto o = a.value("orientation")) {
        std::string m = foldCase(*o);
        if (m == "horizontal")
            orientation = fontconv::Orientation::Horizontal;
        else if (m == "vertical")
            orientation = fontconv::Orientation::Vertical;
        else if (m == "t2b" || m == "pages")
            orientation = fontconv::Orientation::PageColumns;
        else
            throw UsageError("option '--orientation': use horizontal, vertical or t2b");
    }
    return orientation;
}

// Where the texts go, and the rest of the module's choices.
void planOutputs(const Args& a, FontPlan& plan) {
    fontconv::FontModuleRequest& in = plan.request;
    const fontconv::OutputSettings& settings = in.settings;
    const std::string emit = a.value("emit").value_or("source");
    if (emit != "source" && emit != "header" && emit != "companion")
        throw UsageError("option '--emit': use source, header or companion");

    in.binary = a.flag("binary");
    in.sdPointer = a.flag("sd-pointer");
    in.downSpaceText = a.value("down-space").value_or("1");
    in.dateTime = dateTimeText(a);
    if (auto c = a.value("credit"))
        in.credit = *c;
    plan.emit = emit;
    if (auto m = a.value("max-size"))
        plan.limit = static_cast<std::uint64_t>(parseIntOption("max-size", *m, 0, 1 << 20)) << 20;
    plan.outDir = a.value("out-dir").value_or("");
    plan.sourceOut = a.value("source-out").value_or("");
    plan.headerOut = a.value("header-out").value_or("");
    if (!plan.sourceOut.empty() || !plan.headerOut.empty()) {
        if (!plan.outDir.empty())
            throw UsageError("--source-out and --header-out name the files instead of --out-dir");
        if (plan.sourceOut.empty())
            throw UsageError("--header-out needs --source-out");
        if (settings.FontFormat.empty() && plan.headerOut.empty())
            throw UsageError("--source-out needs --header-out: the module is a source and its header");
        if (!settings.FontFormat.empty() && !plan.headerOut.empty())
            throw UsageError("--header-out belongs to the module format; " + settings.FontFormat +
                             " is one text (--source-out)");
        if (in.binary)
            throw UsageError("--source-out and --header-out write a text module; binary mode writes to --out-dir");
        in.headerName = plan.headerOut.filename().string();
        in.sourceName = plan.sourceOut.filename().string();
    }
    plan.binFile = a.value("bin-file").value_or("");
    // "-" sends the binary font file to standard output, which then carries nothing else.
    if (in.binary && plan.binFile == "-" && plan.outDir.empty())
        throw UsageError("--bin-file - needs --out-dir (standard output carries the text)");
    for (const char* input : {"text-file", "profile"})
        if (auto path = a.value(input))
            plan.inputs.push_back(*path);
    plan.preview = previewRequest(a);
}


FontPlan planFontCommand(const Args& a) {
    if (!a.positional().empty())
        throw UsageError("unexpected argument '" + a.positional().front() + "'");
    FontPlan plan;
    planFace(a, plan);
    planCharacters(a, plan);
    fontconv::FontModuleRequest& in = plan.request;
    in.settings = planOutputSettings(a);
    in.orientation = planOrientation(a);
    planOutputs(a, plan);
    return plan;
}

// A display library's format: the whole font rendered into the model, then written.
int runLibraryFormat(const FontPlan& plan, const fontconv::FontModuleRequest& in,
                     render::TextRenderer& renderer, const fontconv::FontNames& names,
                     std::ostream& out, std::ostream& err) {
    const libfonts::FontFormat format = *libfonts::parseFontFormat(in.settings.FontFormat);
    const fontmodel::Font font = in.settings.BitsPerPixel > 1 ? fontconv::renderGreyFont(in, renderer)
                                                              : fontconv::renderFont(in, renderer);
    libfonts::LibraryWriteOptions options;
    options.codePage = in.settings.CodePage;
    options.wideRange = in.settings.GfxWideRange;
    options.title = names.FontTitle;
    options.name = in.symbolName;
    options.baseName = names.FontId;
    const libfonts::LibraryOutput written = libfonts::writeLibraryFormat(format, font, options);
    if (!written.warning.empty())
        err << "glyphmill-cli font: warning: " << written.warning << "\n";
    if (written.flashBytes > 0)
        *plan.notes << "glyphmill-cli font: flash: " << written.flashBytes << " bytes"
            << (written.flashTarget.empty() ? "" : " " + written.flashTarget) << "\n";
    std::string stringsHeader;
    if (!plan.stringsOut.empty())
        stringsHeader = fontconv::uiStringsHeader(plan.strings, fontconv::moduleGlyphSet(in, renderer),
                                                  in.settings.CodePage,
                                                  plan.stringsOut.filename().string(), names.FontTitle);
    AtomicFileSet files;
    std::vector<std::pair<std::filesystem::path, const std::string*>> targets;
    if (!plan.outDir.empty())
        targets.emplace_back(plan.outDir / ((written.name.empty() ? names.FontId : written.name) + written.extension),
                             &written.text);
    else if (!plan.sourceOut.empty())
        targets.emplace_back(plan.sourceOut, &written.text);
    if (!plan.stringsOut.empty())
        targets.emplace_back(plan.stringsOut, &stringsHeader);
    for (const auto& [target, text] : targets) {
        for (const auto& input : plan.inputs)
            if (isSameFile(target, input))
                throw std::runtime_error("the output " + target.string() + " is the input file " +
                                         input + "; nothing was written");
        files.add(target, *text);
    }
    files.commit(false);
    if (plan.outDir.empty() && plan.sourceOut.empty())
        out << written.text;
    if (plan.preview)
        writePreviewPng(*plan.preview, libfonts::decodeWritten(format, written.text, options), "font", err);
    return 0;
}

// The face as asked: a script must not get another font than it names without a word (a
// face asked for is installed, or the same face under another name, or the stand-in is
// allowed); from a file, the names come from the file's family. Characters the face lacks are
// drawn as its "missing" box: said, not left out.
void settleFace(const FontPlan& plan, fontconv::FontModuleRequest& in, const render::TextRenderer& renderer,
                std::ostream& err) {
    if (plan.fontFile.empty()) {
        if (plan.faceGiven && !plan.allowSubstitute &&
            !render::TextRenderer::resolvesAsAsked(in.faceName, renderer.matchedFamily())) {
            std::string names;
            for (const std::string& f : render::TextRenderer::closestFaces(in.faceName))
                names += (names.empty() ? "" : ", ") + ("\"" + f + "\"");
            throw std::runtime_error("no installed face is named \"" + in.faceName + "\" (the closest: " + names +
                                     "); correct the name, give --font-file, or --allow-substitute to take "
                                     "\"" + renderer.matchedFamily() + "\" instead");
        }
        warnAboutStandIn(err, in.faceName, renderer.matchedFamily());
    }
    else if (!plan.faceGiven)
        in.faceName = renderer.matchedFamily(); // the names come from the file's family
    if (const std::string note = fontconv::missingCharactersNote(renderer, in.text); !note.empty())
        err << "glyphmill-cli font: warning: " << note
            << (in.settings.SkipMissing ? " They are left out (empty descriptors)." : "") << "\n";
}

// Bound the work before rendering: the text grows with every pixel of every glyph.
void boundTheWork(const FontPlan& plan, const fontconv::FontModuleRequest& in, const render::TextRenderer& renderer,
                  int pixelSize) {
    const std::uint64_t estimate = fontconv::estimateModuleTextBytes(
        fontconv::BuildGlyphSet(in.text).size(), renderer.lineHeight(), pixelSize);
    if (estimate > plan.limit)
        throw std::runtime_error(
            "the module would be about " +
            (estimate < (1u << 20) ? std::to_string((estimate + 1023) >> 10) + " KB"
                                   : std::to_string((estimate + (1u << 20) - 1) >> 20) + " MB") +
            " of text, more than the limit of " + std::to_string(plan.limit >> 20) +
            " MB: choose fewer characters or a smaller size, or raise the limit with "
            "--max-size MB");

}

// The module: its files known before the work starts (none may be an input), written all or
// none, the source streamed glyph by glyph.
// Where a module's outputs go: the binary font file (unless to standard output), and the
// texts to --out-dir under the derived names or to the files named.
struct ModuleTargets {
    bool binToOutput = false;
    std::filesystem::path bin; // empty: none, or standard output
    bool toFiles = false;
    std::filesystem::path source, header, companion;

    std::vector<std::filesystem::path> all(const FontPlan& plan, bool binary) const {
        std::vector<std::filesystem::path> targets;
        if (!bin.empty())
            targets.push_back(bin);
        if (toFiles)
            targets.insert(targets.end(), {source, header});
        if (toFiles && binary)
            targets.push_back(companion);
        if (!plan.stringsOut.empty())
            targets.push_back(plan.stringsOut);
        return targets;
    }
};

ModuleTargets moduleTargets(const FontPlan& plan, const fontconv::FontModuleRequest& in,
                            const fontconv::FontNames& names) {
    const std::filesystem::path& outDir = plan.outDir;
    ModuleTargets t;
    t.binToOutput = in.binary && plan.binFile == "-";
    if (in.binary && !t.binToOutput) {
        t.bin = plan.binFile;
        if (t.bin.empty())
            t.bin = (outDir.empty() ? std::filesystem::path(".") : outDir) / names.BinFileName;
        else if (std::filesystem::is_directory(t.bin))
            t.bin /= names.BinFileName;
    }
    const bool named = !plan.sourceOut.empty();
    t.toFiles = named || !outDir.empty();
    t.source = named ? plan.sourceOut : outDir / (names.FontId + ".c");
    t.header = named ? plan.headerOut : outDir / "vx_fonts.h";
    t.companion = outDir / "vx_fonts.c";
    return t;
}

void refuseInputsAsOutputs(const std::vector<std::filesystem::path>& targets, const std::vector<std::string>& inputs) {
    for (const auto& target : targets)
        for (const auto& input : inputs)
            if (isSameFile(target, input))
                throw std::runtime_error("the output " + target.string() + " is the input file " + input +
                                         "; nothing was written");
}

// Where the source goes as it is made, glyph by glyph: its file, standard output, or `held`
// (binary mode's short source, shown after the files are written); also into `preview` when
// the preview decodes it.
std::function<void(std::string_view)> sourceSink(const FontPlan& plan, const ModuleTargets& t, bool binary,
                                                 AtomicFileSet& files, std::string& held, std::string& preview,
                                                 std::ostream& out) {
    std::function<void(std::string_view)> sink = [](std::string_view) {};
    if (t.toFiles)
        sink = [&stream = files.stream(t.source)](std::string_view text) { stream.write(text); };
    else if (plan.emit == "source" && binary)
        sink = [&held](std::string_view text) { held += text; };
    else if (plan.emit == "source")
        sink = [&out](std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); };
    if (!plan.preview)
        return sink;
    return [inner = sink, &preview](std::string_view text) {
        preview += text;
        inner(text);
    };
}

// The module's files besides its source (which went out as it was made).
void addModuleFiles(AtomicFileSet& files, const ModuleTargets& t, const FontPlan& plan, bool binary,
                    const fontconv::FontModule& module, const std::string& stringsHeader) {
    if (!t.bin.empty())
        files.add(t.bin, std::string(reinterpret_cast<const char*>(module.binaryFile.data()), module.binaryFile.size()));
    if (t.toFiles)
        files.add(t.header, fontconv::joinLines(module.headerLines));
    if (t.toFiles && binary)
        files.add(t.companion, fontconv::joinLines(module.companionLines));
    if (!plan.stringsOut.empty())
        files.add(plan.stringsOut, stringsHeader);
}

void writeModulePreview(const FontPlan& plan, const fontconv::FontModuleRequest& in,
                        const fontconv::FontModule& module, const std::string& previewSource, std::ostream& err) {
    // In binary mode the glyphs are read from the font file for the card.
    const std::string headerText = fontconv::joinLines(module.headerLines);
    writePreviewPng(*plan.preview,
                    libfonts::firmwareFontOfModule(
                        in.binary ? fontconv::decodeBinaryModule(previewSource, headerText, module.binaryFile)
                                  : fontconv::decodeModuleText(previewSource, headerText),
                        module.flashBytes),
                    "font", err);
}

int runModule(const FontPlan& plan, const fontconv::FontModuleRequest& in, render::TextRenderer& renderer,
              const fontconv::FontNames& names, std::ostream& out, std::ostream& err) {
    if (in.binary && !names.LongBinFileName.empty())
        *plan.notes << "glyphmill-cli font: note: the font file is named " << names.BinFileName << " instead of "
                    << names.LongBinFileName << " (Petit FatFs opens ASCII 8.3 names only)\n";
    const ModuleTargets t = moduleTargets(plan, in, names);
    refuseInputsAsOutputs(t.all(plan, in.binary), plan.inputs);

    // All files are written, or none: a failure leaves the old ones as they were.
    AtomicFileSet files;
    std::string held, previewSource;
    const auto sink = sourceSink(plan, t, in.binary, files, held, previewSource, out);
    // The strings in the module's code space, made before the module goes out: a character
    // the font leaves out (--skip-missing) refuses them, and nothing is written.
    std::string stringsHeader;
    if (!plan.stringsOut.empty())
        stringsHeader = fontconv::uiStringsHeader(plan.strings, fontconv::moduleGlyphSet(in, renderer),
                                                  in.settings.CodePage, plan.stringsOut.filename().string(),
                                                  names.FontTitle);
    fontconv::BlockLineWriter writer(sink);
    const fontconv::FontModule module = fontconv::streamFontModule(in, renderer, writer);
    writer.finish();
    if (!module.flashWarning.empty())
        err << "glyphmill-cli font: warning: " << module.flashWarning << "\n";
    for (const std::string& line : module.flashReport())
        *plan.notes << "glyphmill-cli font: " << line << "\n";

    addModuleFiles(files, t, plan, in.binary, module, stringsHeader);
    files.commit(false);
    if (t.binToOutput)
        out.write(reinterpret_cast<const char*>(module.binaryFile.data()),
                  static_cast<std::streamsize>(module.binaryFile.size()));
    if (plan.preview)
        writeModulePreview(plan, in, module, previewSource, err);
    if (t.toFiles)
        return 0;
    if (plan.emit == "source")
        out << held; // empty unless binary: the text has gone out already
    else
        out << fontconv::joinLines(plan.emit == "header" ? module.headerLines : module.companionLines);
    out << "\r\n";
    return 0;
}

int runFontPlan(const FontPlan& plan, std::ostream& out, std::ostream& err) {
    fontconv::FontModuleRequest in = plan.request;
    const int pixelSize =
        plan.pixels ? plan.sizeNumber : render::pointsToPixels(plan.sizeNumber);
    in.fontFile = plan.fontFile;
    in.faceIndex = plan.faceIndex;
    in.pixelSize = pixelSize;
    render::TextRenderer renderer(fontconv::renderRequest(in));
    settleFace(plan, in, renderer, err);
    boundTheWork(plan, in, renderer, pixelSize);
    if (!plan.outDir.empty() && !std::filesystem::is_directory(plan.outDir))
        throw std::runtime_error("The output folder " + plan.outDir.string() + " does not exist");
    const fontconv::FontNames names =
        fontconv::deriveFontNames(in.faceName, in.sizeText, in.style, in.sizeUnit, in.symbolName);
    if (!in.settings.FontFormat.empty())
        return runLibraryFormat(plan, in, renderer, names, out, err);
    return runModule(plan, in, renderer, names, out, err);
}

} // namespace

// Options read into a plan first (every usage error found before any work), then the plan
// carried out.
int runFontCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("font", err, [&] {
        const OptionTable& table = fontOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << helpText(fontHelp());
            return 0;
        }
        checkOptionValues(a, "font");
        FontPlan plan = planFontCommand(a);
        plan.notes = &notesStream(a, err);
        return runFontPlan(plan, out, err);
    });
}

} // namespace glyphmill::cli
