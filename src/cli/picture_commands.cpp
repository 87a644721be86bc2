#include "cli/picture_commands.h"

#include "cli/args.h"
#include "cli/option_tables.h"
#include "cli/picture_module.h"
#include "cli/picture_options.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "imageio/direct_decoders.h"
#include "mono/mono_export.h"
#include "mono/threshold.h"
#include "rgb/rgb_format.h"

#include <filesystem>
#include <ostream>

namespace glyphmill::cli {
namespace {

std::string lowerExtension(const std::string& path) {
    return foldCase(std::filesystem::path(path).extension().string());
}

// PNG, JPEG, plain BMP and the raw ".rg8"/".rg5" files are read here; any other picture by
// Qt's readers in the picture module, loaded only then.
//
// A ".rg5" input does not say in which byte order its pixels were written:
// --input-byte-order says it (little, as before, by default), or "guess" looks at the
// pixels and says on standard error what it took.
Raster loadInputPicture(const std::string& path, const std::optional<std::string>& orderOption,
                        std::ostream& err, const char* command) {
    rgb::ByteOrder order = rgb::ByteOrder::LittleEndian;
    const std::string o = foldCase(orderOption.value_or("little"));
    if (o == "big") {
        order = rgb::ByteOrder::BigEndian;
    } else if (o == "guess") {
        if (lowerExtension(path) == ".rg5") {
            const auto bytes = readWholeFile(path);
            const auto guess = bytes ? rgb::guessByteOrder565(std::vector<std::uint8_t>(
                                           bytes->begin(), bytes->end()))
                                     : std::nullopt;
            order = guess.value_or(rgb::ByteOrder::LittleEndian);
            err << "glyphmill-cli " << command << ": "
                << (guess ? std::string("the pixels of ") + path + " look "
                          : std::string("the picture of ") + path +
                                " does not tell its byte order; taking ")
                << (order == rgb::ByteOrder::BigEndian ? "big" : "little") << " endian\n";
        }
    } else if (o != "little") {
        throw UsageError("option '--input-byte-order': use little, big or guess");
    }
    if (auto opened = imageio::openDirectly(path, order))
        return std::move(opened->picture);
    return loadPictureThroughModule(path);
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
      --input-byte-order ORDER
                            how a .rg5 input was written: little (default), big, or
                            guess (from its pixels; the guess is said on stderr)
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
      --input-byte-order ORDER
                            how a .rg5 input was written: little (default), big, or
                            guess (from its pixels; the guess is said on stderr)
  -c, --comment TEXT        comment stored in the picture header (trimmed; characters
                            U+0001 to U+00FF, one byte each)
      --header-only         write the C text ("generuj tylko plik nagłówkowy *.h")
  -n, --name NAME           the C array's name in the text (default empty; made a valid
                            C identifier)
      --no-header           leave the picture header out of the C text ("generuj dane
                            bez nagłówka"); raw files always carry it
  -h, --help                show this help

Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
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

        Raster picture = loadInputPicture(in, a.value("input-byte-order"), err, "mono");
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
        if (s.format == mono::OutputFormat::Bmp) {
            // Handed on a block of rows at a time: a large picture's bitmap is never held
            // twice.
            writeStreamed(outPath, out, [&](const auto& sink) { mono::writeBmp24(picture, sink); });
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
        const Raster picture =
            loadInputPicture(a.positional()[0], a.value("input-byte-order"), err, "rgb");
        // Both outputs are handed on in blocks as they are made: a large picture's text or
        // raw file is never held whole.
        if (a.flag("header-only")) {
            writeStreamed(target, out, [&](const auto& sink) {
                rgb::writeHeaderText(picture, format, order, comment, a.flag("no-header"),
                                     a.value("name").value_or("empty"), sink);
                sink("\r\n");
            });
        } else {
            writeStreamed(target == "-" ? target : rgb::rawFileName(target, format).string(), out,
                          [&](const auto& sink) {
                              rgb::writeRawFile(picture, format, order, comment, sink);
                          });
        }
        return 0;
    });
}

} // namespace glyphmill::cli
