#include "cli/picture_commands.h"

#include "cli/args.h"
#include "cli/option_tables.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "imageio/picture_io.h"
#include "mono/colour_scheme.h"
#include "mono/hex_import.h"
#include "mono/mono_export.h"
#include "mono/threshold.h"
#include "rgb/rgb_format.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <ostream>

namespace glyphmill::cli {
namespace {

std::string lowerExtension(const std::string& path) {
    return foldCase(std::filesystem::path(path).extension().string());
}

// Pictures through Qt's decoders; the raw ".rg8"/".rg5" files through their own readers.
Raster loadInputPicture(const std::string& path) {
    return imageio::openAnyPicture(QString::fromStdString(path)).picture;
}

// An output that would replace the input (the same file, also through links) is refused
// before anything is read or written.
void refuseOutputOverInput(const std::string& output, const std::string& input) {
    if (output != "-" && input != "-" && isSameFile(output, input))
        throw std::runtime_error("the output " + output + " is the input file " + input +
                                 "; nothing was written");
}

// OUT is a file, or - for standard output.
void writeBytes(const std::string& path, std::string_view view, std::ostream& out) {
    if (path == "-")
        out << view;
    else
        writeFileAtomically(path, view, false);
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::ostream& out) {
    writeBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               out);
}

mono::ColourScheme parseScheme(const std::string& text) {
    const std::string s = foldCase(text);
    if (s == "two-color" || s == "two-colour")
        return mono::ColourScheme::bluePanel(true);
    if (s == "blue")
        return mono::ColourScheme::bluePanel(false);
    if (s == "white")
        return mono::ColourScheme::whitePanel();
    if (s == "mono-white")
        return mono::ColourScheme::monoWhiteBackground();
    throw UsageError("option '--scheme': use two-color, blue, white or mono-white");
}

mono::ByteOrientation parseOrientation(const std::string& text) {
    const std::string s = foldCase(text);
    if (s == "t2b")
        return mono::ByteOrientation::T2B;
    if (s == "b2t")
        return mono::ByteOrientation::B2T;
    if (s == "l2r")
        return mono::ByteOrientation::L2R;
    if (s == "r2l")
        return mono::ByteOrientation::R2L;
    throw UsageError("option '--orientation': use T2B, B2T, L2R or R2L");
}

int reportErrors(const std::string& command, std::ostream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const UsageError& e) {
        err << "glyphmill-cli " << command << ": " << e.what() << "\nTry 'glyphmill-cli " << command
            << " --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        err << "glyphmill-cli " << command << ": " << e.what() << "\n";
        return 1;
    }
}

constexpr const char* kMonoHelp = R"(Usage: glyphmill-cli mono [OPTIONS] IN OUT

Turns a picture into what the graphics tab saves: a C table for AVR GCC, a raw binary
file or a BMP file. IN is a BMP, JPEG, GIF, ICO or PNG picture, or a raw .rg8/.rg5 file;
OUT is a file name, or - for standard output.

The picture is imported as the graphics tab imports it: optionally made black and white
by a threshold, then recoloured in the colour scheme (non-black pixels become ink). A
pixel is lit when it is not black; rows or columns past the picture's edge count as lit.

Options:
      --format FORMAT       c (AVR GCC file), bin (binary file) or bmp (BMP file);
                            default from OUT's extension (.bin, .bmp, else c)
  -o, --orientation DIR     T2B (default), B2T, L2R or R2L
      --inverted            invert every bit
      --rle                 RLE-compress the bytes (C table and binary file)
      --no-header           leave out the 5-byte size header (it is on by default;
                            it reaches the compressed outputs and the preview only)
  -n, --name NAME           C table name (default picture)
      --width-text TEXT     width written in the comment and headers (default: the
                            picture's width)
      --height-text TEXT    height likewise (default: the picture's height)
  -t, --threshold T         make the picture black and white first: a pixel whose
                            packed value B*65536 + G*256 + R is below T turns black,
                            the others white (decimal or 0x hex; the import window
                            starts at 0x8F8F8F)
      --dither METHOD       make the picture black and white by error diffusion
                            instead: floyd-steinberg (fs) or atkinson; the grey of
                            --threshold (its blue byte, default 0x8F8F8F) is the
                            decision level; none (default) keeps the threshold rule
      --scheme SCHEME       colour scheme: two-color (default), blue, white, mono-white
      --preview             write the C Source Preview text instead of the saved file
      --stats               print the compression statistics to standard error
  -h, --help                show this help

Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)";

constexpr const char* kRgbHelp = R"(Usage: glyphmill-cli rgb [OPTIONS] IN OUT

Converts a colour picture into RGB888 or RGB565 data for a colour display: a raw file
(picture header and pixels; ".rg8" or ".rg5" is added to OUT unless OUT already holds
it), or with --header-only the C text of the RGB header window written to OUT (- for
standard output). IN is a BMP, JPEG, GIF, ICO or PNG picture, or a raw .rg8/.rg5 file.

Options:
  -f, --format FORMAT       888 (default) or 565
  -b, --byte-order ORDER    little (default) or big, for 565 pixels
  -c, --comment TEXT        comment stored in the picture header (trimmed; each
                            character keeps its low 8 bits)
      --header-only         write the C text ("generuj tylko plik nagłówkowy *.h")
      --no-header           leave the picture header out of the C text ("generuj dane
                            bez nagłówka"); raw files always carry it
  -h, --help                show this help

Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)";

constexpr const char* kHexHelp = R"(Usage: glyphmill-cli hex [OPTIONS] [IN] OUT

Paints byte values pasted from C source ("0x1F," ...) into a new picture, as the "Read HEX
from C file" window does, and writes the picture as BMP or PNG (by OUT's extension). IN is
a text file, or - (or nothing) for standard input. Blanks and TABs are removed; the text is
split at commas; each value is what follows the first lower-case "x". The conversion stops
at the first token that is not a hexadecimal value (for example a declaration, a comment,
or a line break after the last comma); what was painted stays.

Options:
  -W, --width N             picture width (default 128)
  -H, --height N            picture height (default 64)
      --wrap-width TEXT     the "Width" field: pixels per row before wrapping (default
                            the picture width; 128 when not a number)
      --vertical            bytes are columns of 8 pixels, first pixel in bit 0 (T2B);
                            default horizontal: rows, first pixel in bit 7 (R2L)
      --scheme SCHEME       colour scheme: two-color (default), blue, white, mono-white
  -h, --help                show this help

Exit status: 0 when every value was painted, 3 when the conversion stopped at a token
that is not a value (the picture is written anyway), 1 when the work fails, 2 for a usage
error.
)";

} // namespace

int runMonoCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("mono", err, [&] {
        const OptionTable& table = monoOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << kMonoHelp;
            return 0;
        }
        if (a.positional().size() != 2)
            throw UsageError("give the input picture and the output file");
        const std::string in = a.positional()[0];
        const std::string outPath = a.positional()[1];
        refuseOutputOverInput(outPath, in);

        std::optional<int> threshold;
        if (auto t = a.value("threshold")) {
            threshold = parseIntOrHex(trimView(*t));
            if (!threshold)
                throw UsageError("option '--threshold': '" + *t + "' is not a valid integer value");
        }
        const auto dither = mono::parseDither(foldCase(a.value("dither").value_or("none")));
        if (!dither)
            throw UsageError("option '--dither': use none, floyd-steinberg or atkinson");
        if (*dither != mono::Dither::None && !threshold)
            threshold = 0x8F8F8F;
        const mono::ColourScheme scheme = parseScheme(a.value("scheme").value_or("two-color"));
        mono::ExportSettings s;
        s.tableName = a.value("name").value_or("picture");
        s.orientation = parseOrientation(a.value("orientation").value_or("T2B"));
        s.inverted = a.flag("inverted");
        s.rle = a.flag("rle");
        s.includeHeader = !a.flag("no-header");

        Raster picture = loadInputPicture(in);
        if (threshold)
            mono::convertToMono(picture, *threshold, *dither);
        mono::applyDarkRule(picture, scheme); // what the graphics tab does after an import
        s.widthText = a.value("width-text").value_or(std::to_string(picture.width()));
        s.heightText = a.value("height-text").value_or(std::to_string(picture.height()));
        const std::string format =
            foldCase(a.value("format").value_or(lowerExtension(outPath) == ".bin"   ? "bin"
                                                : lowerExtension(outPath) == ".bmp" ? "bmp"
                                                                                    : "c"));
        if (format == "c")
            s.format = mono::OutputFormat::AvrGcc;
        else if (format == "bin")
            s.format = mono::OutputFormat::Binary;
        else if (format == "bmp")
            s.format = mono::OutputFormat::Bmp;
        else
            throw UsageError("option '--format': use c, bin or bmp");

        if (a.flag("preview")) {
            if (s.format != mono::OutputFormat::AvrGcc)
                throw UsageError("--preview is the C Source Preview of an AVR GCC file");
            const mono::OutputText text = mono::previewText(picture, s);
            writeBytes(outPath, std::string_view(text.text), out);
            return 0;
        }
        const mono::SavedFile file = mono::saveContent(picture, s);
        writeBytes(outPath, file.bytes, out);
        if (a.flag("stats") && s.format != mono::OutputFormat::Bmp)
            err << "Normal size: " << file.stats.normalSize
                << "\nCompressed size: " << file.stats.compressedSize
                << "\nYou can save bytes: " << file.stats.saveBytes << "\n"
                << file.stats.percent << "\n";
        return 0;
    });
}

int runRgbCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("rgb", err, [&] {
        const OptionTable& table = rgbOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << kRgbHelp;
            return 0;
        }
        if (a.positional().size() != 2)
            throw UsageError("give the input picture and the output file");
        const std::string f = foldCase(a.value("format").value_or("888"));
        rgb::RgbFormat format;
        if (f == "888" || f == "rgb888")
            format = rgb::RgbFormat::Rgb888;
        else if (f == "565" || f == "rgb565")
            format = rgb::RgbFormat::Rgb565;
        else
            throw UsageError("option '--format': use 888 or 565");
        const std::string o = foldCase(a.value("byte-order").value_or("little"));
        if (o != "little" && o != "big")
            throw UsageError("option '--byte-order': use little or big");
        const rgb::ByteOrder order =
            o == "big" ? rgb::ByteOrder::BigEndian : rgb::ByteOrder::LittleEndian;
        const std::u16string comment = utf8ToUtf16(a.value("comment").value_or(""));

        const std::string target = a.positional()[1];
        refuseOutputOverInput(a.flag("header-only") || target == "-"
                                  ? target
                                  : rgb::rawFileName(target, format).string(),
                              a.positional()[0]);
        const Raster picture = loadInputPicture(a.positional()[0]);
        if (a.flag("header-only")) {
            std::string text =
                rgb::headerTextJoined(picture, format, order, comment, a.flag("no-header"));
            text += "\r\n";
            writeBytes(target, std::string_view(text), out);
        } else {
            if (target == "-")
                writeBytes(target, rgb::rawFile(picture, format, order, comment), out);
            else
                writeBytes(rgb::rawFileName(target, format).string(),
                           rgb::rawFile(picture, format, order, comment), out);
        }
        return 0;
    });
}

int runHexCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("hex", err, [&] {
        const OptionTable& table = hexOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << kHexHelp;
            return 0;
        }
        const auto& pos = a.positional();
        if (pos.empty() || pos.size() > 2)
            throw UsageError("give the output picture (and the input text file)");
        const std::string outPath = pos.back();
        if (pos.size() == 2)
            refuseOutputOverInput(outPath, pos[0]);
        std::string text;
        if (pos.size() == 2 && pos[0] != "-") {
            auto data = readWholeFile(pos[0]);
            if (!data)
                throw std::runtime_error("Cannot read the text file " + pos[0]);
            text = *data;
        } else {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        }
        const int width = parseIntOption("width", a.value("width").value_or("128"));
        const int height = parseIntOption("height", a.value("height").value_or("64"));
        if (width < 1 || height < 1)
            throw UsageError("the picture size must be at least 1 pixel a side");
        imageio::checkPictureSize(width, height); // the limit of every picture command
        const mono::ColourScheme scheme = parseScheme(a.value("scheme").value_or("two-color"));
        Raster picture(width, height, scheme.paper);
        auto result =
            mono::hexImport(text, picture, a.value("wrap-width").value_or(std::to_string(width)),
                            a.flag("vertical"), scheme.ink, scheme.paper);
        mono::reapplyScheme(picture, scheme);
        imageio::savePicture(picture, QString::fromStdString(outPath));
        if (result.error) {
            err << "glyphmill-cli hex: error: stopped at a token that is not a hexadecimal value ("
                << result.valuesPainted << " values painted)\n";
            return 3;
        }
        return 0;
    });
}

} // namespace glyphmill::cli

// The module's entry: the program loads this file only for these commands. Picture decoding
// finds Qt's image plug-ins through an application object; no display is ever needed.
extern "C" __attribute__((visibility("default"))) int
glyphmill_picture_command(const char* name, const std::vector<std::string>* args, std::ostream* out,
                          std::ostream* err) {
    static int argc = 1;
    static char programName[] = "glyphmill-cli";
    static char* argv[] = {programName, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    const std::string command = name;
    if (command == "mono")
        return glyphmill::cli::runMonoCommand(*args, *out, *err);
    if (command == "rgb")
        return glyphmill::cli::runRgbCommand(*args, *out, *err);
    if (command == "hex")
        return glyphmill::cli::runHexCommand(*args, *out, *err);
    *err << "glyphmill-cli: unknown picture command '" << command << "'\n";
    return 2;
}
