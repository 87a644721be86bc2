/*
 * Runs the "sfg" command on the program's .vxf fonts. runSfgCommand parses options from the sfg
 * table, answers --help, checks the option values, and then takes one path. --import-bdf reads a
 * BDF font into a new or existing font; --import-font renders an installed face the same way.
 * Otherwise the single .vxf argument is exported, either in a display library's format or as the C
 * texts. Font files are written with SaveFontFile, and other file outputs go through
 * AtomicFileSet.
 */
#include "cli/sfg_command.h"

#include "cli/args.h"
#include "cli/font_preview_option.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "libfonts/bdf.h"
#include "libfonts/font_format.h"
#include "libfonts/font_preview.h"
#include "render/text_renderer.h"
#include "sfg/sfg_bdf.h"
#include "sfg/sfg_export.h"
#include "sfg/sfg_file.h"
#include "sfg/sfg_import.h"

#include <filesystem>
#include <ostream>

namespace glyphmill::cli {
namespace {

// Same four keys as the mono picture parser, case-insensitive, but mapped to the sfg font
// orientation enum.
sfg::RFontOrientation parseOrientation(const std::string& text) {
    const std::string s = foldCase(text);
    if (s == "t2b")
        return sfg::RFontOrientation::foT2b;
    if (s == "b2t")
        return sfg::RFontOrientation::foB2t;
    if (s == "l2r")
        return sfg::RFontOrientation::foL2r;
    if (s == "r2l")
        return sfg::RFontOrientation::foR2l;
    throw UsageError("option '--orientation': use T2B, B2T, L2R or R2L");
}

// The trimmed text is parsed by parseIntOrHex; unparseable text or any value outside 0..255 is a
// UsageError, so "300" is refused.
int codeOption(const Args& a, const char* name, int fallback) {
    auto v = a.value(name);
    if (!v)
        return fallback;
    auto code = parseIntOrHex(trimView(*v));
    if (!code || *code < 0 || *code > 255)
        throw UsageError(std::string("option '--") + name + "': a character code from 0 to 255");
    return *code;
}

// The codes --from..--to of a hand-drawn font in a display library's format.
int writeLibraryFormat(const Args& a, const sfg::SfgFont& font, libfonts::FontFormat format,
                       std::ostream& out, std::ostream& err) {
    // The defaults are the font's whole range, so with neither --from nor --to every code is
    // exported.
    const int first = codeOption(a, "from", font.rangeFrom);
    const int last = codeOption(a, "to", font.rangeTo());
    // Example: for a font covering 32..127, "--from 40 --to 30" fails the first > last test, and
    // "--to 200" fails the upper bound.
    if (first < font.rangeFrom || last > font.rangeTo() || first > last)
        throw UsageError("the exported codes must lie within the font's range " +
                         std::to_string(font.rangeFrom) + ".." + std::to_string(font.rangeTo()));
    // The font's own descent (a BDF import keeps it in the .vxf) unless --descent says otherwise.
    const int descent = parseIntOption("descent", a.value("descent").value_or(std::to_string(font.descent)), 0,
                                       font.charHeight - 1);
    const fontmodel::Font model = sfg::libraryModel(font, first, last, descent);
    libfonts::LibraryWriteOptions options = sfg::libraryWriteOptions(font, a.flag("gfx-wide-range"));
    options.name = symbolNameOption(a).value_or("");
    const libfonts::LibraryOutput written = libfonts::writeLibraryFormat(format, model, options);
    // Notes go through notesStream(a, err), while warnings always go straight to err.
    if (!written.note.empty())
        notesStream(a, err) << "glyphmill-cli sfg: note: " << written.note << "\n";
    if (!written.warning.empty())
        err << "glyphmill-cli sfg: warning: " << written.warning << "\n";
    const auto preview = previewRequest(a);
    const std::string output = a.value("output").value_or("-");
    if (output == "-") {
        out << written.text;
    } else {
        // The output is compared with the .vxf input only when it is a file; "-" is never
        // compared.
        if (isSameFile(output, a.positional().front()))
            throw std::runtime_error("the output " + output + " is the input file " +
                                     a.positional().front() + "; nothing was written");
        AtomicFileSet files;
        files.add(output, written.text);
        files.commit(false);
    }
    // The preview decodes the written text back, so it shows what the library format actually
    // holds for these codes.
    if (preview)
        writePreviewPng(*preview, libfonts::decodeWritten(format, written.text, options), "sfg", err);
    return 0;
}

} // namespace

namespace {

// A .vxf file, or standard output for "-".
void saveFont(const sfg::SfgFont& font, const std::string& path, std::ostream& out) {
    // "-" writes the font file text to out; any other path goes to SaveFontFile.
    if (path == "-")
        out << sfg::fontFileText(font);
    else
        sfg::SaveFontFile(font, path);
}

void refuseOutputOverInput(const std::string& output, const std::string& input) {
    if (isSameFile(output, input))
        throw std::runtime_error("the output " + output + " is the input file " + input + "; nothing was written");
}

// Codes asked for within the font's range, or a UsageError naming it (`what`: "imported").
std::pair<int, int> codesWithin(const Args& a, const sfg::SfgFont& font, const char* what) {
    const int first = codeOption(a, "from", font.rangeFrom);
    const int last = codeOption(a, "to", font.rangeTo());
    if (first < font.rangeFrom || last > font.rangeTo() || first > last)
        throw UsageError(std::string("the ") + what + " codes must lie within the font's range " +
                         std::to_string(font.rangeFrom) + ".." + std::to_string(font.rangeTo()));
    return {first, last};
}

// --import-bdf: a BDF font as a new .vxf, or into the range of one.
int importBdf(const Args& a, const std::string& bdfFile, std::ostream& out, std::ostream& err) {
    // --output is required here, although saveFont would accept "-" as its value.
    auto output = a.value("output");
    if (!output)
        throw UsageError("--import-bdf needs --output FILE.vxf");
    if (a.positional().size() > 1)
        throw UsageError("give at most one .vxf font file to import into");
    // This check runs before the BDF file is read, so a clash is reported without parsing
    // anything.
    for (const std::string& input : a.positional())
        refuseOutputOverInput(*output, input);
    const libfonts::BdfFont bdf = libfonts::readBdfFile(bdfFile);
    // With no .vxf argument, a new font is made and named by --name or else the BDF family. With
    // one, the BDF glyphs are imported into the loaded font.
    sfg::LibraryImport imported = a.positional().empty()
                                      ? sfg::fontFromLibrary(bdf.font, a.value("name").value_or(bdf.family))
                                      : sfg::importIntoFont(sfg::LoadFontFile(a.positional().front()), bdf.font);
    // Copies bdf.repeated into the import result that importSummary reports.
    imported.repeated = bdf.repeated;
    sfg::SfgFont font = imported.font;
    // --name also renames a font that the BDF was imported into.
    if (auto name = a.value("name"))
        font.fontName = *name;
    saveFont(font, *output, out);
    // The summary goes line by line to err, so standard output carries only the font text when
    // --output is "-".
    for (const std::string& line : splitTextLines(sfg::importSummary(imported)))
        err << "glyphmill-cli sfg: " << line << "\n";
    return 0;
}

// --import-font: an installed face rendered into a new .vxf, or into the range of one (the
// same rendering as the import tool of the window).
int importFace(const Args& a, const std::string& face, std::ostream& out, std::ostream& err) {
    auto output = a.value("output");
    if (!output)
        throw UsageError("--import-font needs --output FILE.vxf");
    auto size = a.value("size");
    if (!size)
        throw UsageError("--import-font needs --size N");
    // Only 1..500 points are accepted; for example, 0 and 501 are refused.
    const int points = parseIntOption("size", *size);
    if (points < 1 || points > 500)
        throw UsageError("option '--size': from 1 to 500 points");
    // The cell size defaults to 8x8 and is used only when a new font is built.
    const int width = parseIntOption("width", a.value("width").value_or("8"));
    const int height = parseIntOption("height", a.value("height").value_or("8"));
    {
        // Build logs should show when fontconfig chose another face.
        const render::TextRenderer probe({face, render::pointsToPixels(points), 0});
        // The probe renderer exists only to ask which family was matched. The comparison ignores
        // case, and a mismatch is a warning, not an error.
        if (foldCase(probe.matchedFamily()) != foldCase(face))
            err << "glyphmill-cli sfg: warning: no face named \"" << face << "\" is installed; using \""
                << probe.matchedFamily() << "\"\n";
    }
    // Any count other than one .vxf argument, including none or several, builds a new font for the
    // codes --from..--to, which default to 32..127.
    if (a.positional().size() != 1) {
        saveFont(sfg::importFont(face, points, codeOption(a, "from", 32), codeOption(a, "to", 127), width, height,
                                 a.value("name").value_or("Untitled")),
                 *output, out);
        return 0;
    }
    const std::string input = a.positional().front();
    refuseOutputOverInput(*output, input);
    sfg::SfgEditor editor;
    editor.setFont(sfg::LoadFontFile(input));
    // The codes are checked against the loaded font's range; with no --from or --to, the whole
    // range is rendered again.
    const auto [first, last] = codesWithin(a, editor.font, "imported");
    render::TextRenderer renderer({face, render::pointsToPixels(points), 0});
    sfg::importRange(editor, renderer, first, last);
    if (auto name = a.value("name"))
        editor.font.fontName = *name;
    saveFont(editor.font, *output, out);
    return 0;
}

sfg::SfgExportSettings exportSettings(const Args& a) {
    sfg::SfgExportSettings s;
    // Defaults: T2B orientation, avr on unless --no-avr, down-space "0", interspace and space 2.
    // Interspace and space are each limited to 0..255.
    s.orientation = parseOrientation(a.value("orientation").value_or("T2B"));
    s.avr = !a.flag("no-avr");
    s.includeWidth = a.flag("include-width");
    s.lookup = a.flag("lookup");
    s.delphiSyntax = a.flag("delphi");
    // exportWindowOpen is always set here, whatever the options say.
    s.exportWindowOpen = true;
    s.downSpaceText = a.value("down-space").value_or("0");
    s.interspacePixels = parseIntOption("interspace", a.value("interspace").value_or("2"), 0, 255);
    s.spacePixels = parseIntOption("space", a.value("space").value_or("2"), 0, 255);
    s.symbolName = symbolNameOption(a).value_or("");
    if (auto name = a.value("header-name")) {
        // A header name is refused when it is empty or contains a double quote, a backslash, a CR
        // or an LF.
        if (name->empty() || name->find_first_of("\"\\\r\n") != std::string::npos)
            throw UsageError("option '--header-name': a file name without quotes or line breaks");
        s.headerName = *name;
    }
    return s;
}

// The texts asked for, written together or not at all ("-" is standard output); with none
// asked, the one --emit names goes to standard output.
void writeExportTexts(const Args& a, const sfg::SfgExportTexts& texts, std::ostream& out) {
    // A text that cannot work on its target is refused before anything is written.
    for (const auto& [option, problem] :
         {std::pair{"single", &texts.singleProblem}, std::pair{"source", &texts.larchleafProblem}})
        if (a.value(option) && !problem->empty())
            throw std::runtime_error(*problem);
    // Only single and source are checked for problems above; the header is never checked. Each
    // requested output here goes either straight to out ("-") or into a single AtomicFileSet.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"single", &texts.singleFile}, {"source", &texts.larchleafSource}, {"header", &texts.larchleafHeader}};
    bool wrote = false;
    AtomicFileSet files;
    for (const auto& [option, text] : outputs) {
        if (auto path = a.value(option)) {
            if (*path == "-")
                out << *text;
            else
                files.add(*path, *text);
            wrote = true;
        }
    }
    // commit runs even when nothing was staged. `wrote` counts "-" outputs as well as files, so
    // any explicit output suppresses the --emit fallback.
    files.commit(false);
    if (wrote)
        return;
    // With no output options, --emit picks one text for standard output, defaulting to single; for
    // example, --emit header prints the header text. Any other value is a UsageError.
    const std::string emit = a.value("emit").value_or("single");
    for (const auto& [option, text] : outputs)
        if (emit == option) {
            out << *text;
            return;
        }
    throw UsageError("option '--emit': use single, source or header");
}

// A .vxf font's C export (or a display library's format).
int exportFont(const Args& a, std::ostream& out, std::ostream& err) {
    if (a.positional().size() != 1)
        throw UsageError("give one .vxf font file");
    // Each file output is checked against the input before the font is loaded.
    for (const char* option : {"single", "source", "header"})
        if (auto path = a.value(option))
            refuseOutputOverInput(*path, a.positional().front());
    const sfg::SfgFont font = sfg::LoadFontFile(a.positional().front());
    if (auto f = a.value("format")) {
        const auto format = libfonts::parseFontFormat(*f);
        if (!format)
            throw UsageError("option '--format': use " + libfonts::formatKeyList());
        // The Module format falls through to the C export path below instead of the library
        // writer.
        if (*format != libfonts::FontFormat::Module)
            return writeLibraryFormat(a, font, *format, out, err);
    }
    // The settings are parsed before the range, so an orientation error is reported before a range
    // error.
    const sfg::SfgExportSettings s = exportSettings(a);
    const auto [first, last] = codesWithin(a, font, "exported");
    writeExportTexts(a, sfg::GenerateCsources(font, s, first, last), out);
    return 0;
}

} // namespace

int runSfgCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    // The lambda's return value becomes the exit code through reportErrors, which receives the
    // command name "sfg" and err.
    return reportErrors("sfg", err, [&] {
        const OptionTable& table = sfgOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        // --help is answered before checkOptionValues, so it still works when other option values
        // are invalid.
        if (a.flag("help")) {
            out << helpText(sfgHelp());
            return 0;
        }
        checkOptionValues(a, "sfg");
        // When both are given, --import-bdf wins over --import-font.
        if (auto bdfFile = a.value("import-bdf"))
            return importBdf(a, *bdfFile, out, err);
        if (auto face = a.value("import-font"))
            return importFace(a, *face, out, err);
        return exportFont(a, out, err);
    });
}

} // namespace glyphmill::cli
