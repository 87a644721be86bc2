#include "cli/picture_commands.h"

#include "cli/args.h"
#include "cli/font_preview_option.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "cli/picture_module.h"
#include "cli/picture_options.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "imageio/direct_decoders.h"
#include "imageio/png_writer.h"
#include "mono/mono_decode.h"
#include "mono/mono_export.h"
#include "mono/threshold.h"
#include "display/display_presets.h"
#include "rgb/colour_formats.h"
#include "rgb/rgb_format.h"
#include "rgb/word_arrays.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>
#include <ostream>

namespace glyphmill::cli {
namespace {

std::string lowerExtension(const std::string& path) {
    return foldCase(std::filesystem::path(path).extension().string());
}

// The picture commands' --preset: the other command for a panel of the other kind.
const display::DisplayPreset* presetOption(const Args& a, display::PresetKind kind, const char* command) {
    return presetOption(a, kind,
                        std::string(kind == display::PresetKind::Mono ? ": use glyphmill-cli rgb"
                                                                      : ": use glyphmill-cli mono") +
                            " (this is " + command + ")");
}

// A picture of another size than the preset's panel is converted all the same, and said.
// PNG, JPEG, BMP and the raw files of every layout are read here; any other picture by Qt's
// readers in the picture module, loaded only then.
//
// A ".rg5" input does not say in which byte order its pixels were written:
// --input-byte-order says it (little, as before, by default), or "guess" looks at the
// pixels and says on standard error what it took. Nor do ".rg8" and ".rg5" say their colour
// order: --input-order bgr reads them blue first. The other layouts' raw files (.rg4, .rg3,
// .rg6, .gr2, .gr4, .ep2) are read as written with the layout's start values.

// The most standard input is read for a picture ("-"): the largest picture the program
// takes, 67,108,864 pixels of 4 bytes, with room for a header.
constexpr size_t kMaxStandardInputBytes = (256u << 20) + (1u << 20);

// Standard input spooled to a private temporary file, which the readers take as any picture
// that says its own format (PNG, JPEG, BMP, GIF, ICO); removed when done.
class SpooledStandardInput {
public:
    SpooledStandardInput() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphmill-stdin-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw std::runtime_error("Cannot make a temporary file for standard input: " +
                                     std::string(std::strerror(errno)));
        m_path = pattern;
        try {
            spool(fd);
        } catch (...) {
            ::unlink(m_path.c_str()); // the destructor of an object never made does not run
            throw;
        }
    }
    ~SpooledStandardInput() {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    SpooledStandardInput(const SpooledStandardInput&) = delete;
    SpooledStandardInput& operator=(const SpooledStandardInput&) = delete;
    const std::string& path() const { return m_path; }

private:
    // Copies standard input into the open file, bounded; closes it.
    static void spool(int fd) {
        std::vector<char> block(1 << 16);
        size_t total = 0;
        for (;;) {
            std::cin.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto n = static_cast<size_t>(std::cin.gcount());
            if (n == 0)
                break;
            total += n;
            if (total > kMaxStandardInputBytes) {
                ::close(fd);
                throw std::runtime_error("standard input holds more than " +
                                         std::to_string(kMaxStandardInputBytes >> 20) +
                                         " MB, more than any picture the program takes");
            }
            for (size_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, block.data() + done, n - done);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    ::close(fd);
                    throw std::runtime_error("Cannot spool standard input: " + std::string(std::strerror(errno)));
                }
                done += static_cast<size_t>(w);
            }
        }
        ::close(fd);
        if (total == 0)
            throw std::runtime_error("standard input holds no picture");
    }

    std::string m_path;
};

Raster loadInputPicture(const std::string& path, const std::optional<std::string>& orderOption,
                        std::ostream& err, const char* command,
                        const std::optional<std::string>& colourOrder = std::nullopt);

// "-": the picture from standard input; messages name standard input, not the spool file.
Raster loadStandardInputPicture(const std::optional<std::string>& orderOption, std::ostream& err,
                                const char* command, const std::optional<std::string>& colourOrder) {
    const SpooledStandardInput spooled;
    try {
        return loadInputPicture(spooled.path(), orderOption, err, command, colourOrder);
    } catch (const std::exception& e) {
        std::string message = e.what();
        for (size_t at; (at = message.find(spooled.path())) != std::string::npos;)
            message.replace(at, spooled.path().size(), "standard input");
        if (dynamic_cast<const UsageError*>(&e))
            throw UsageError(message);
        throw std::runtime_error(message);
    }
}

Raster loadInputPicture(const std::string& path, const std::optional<std::string>& orderOption,
                        std::ostream& err, const char* command,
                        const std::optional<std::string>& colourOrder) {
    if (path == "-")
        return loadStandardInputPicture(orderOption, err, command, colourOrder);
    const std::string ext = lowerExtension(path);
    rgb::ByteOrder order = rgb::ByteOrder::LittleEndian;
    const std::string o = foldCase(orderOption.value_or("little"));
    if (o == "big") {
        order = rgb::ByteOrder::BigEndian;
    } else if (o == "guess") {
        if (ext == ".rg5") {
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
    const std::string colours = foldCase(colourOrder.value_or("rgb"));
    if (colours != "rgb" && colours != "bgr")
        throw UsageError("option '--input-order': use rgb or bgr");
    if (colours == "bgr" && ext != ".rg8" && ext != ".rg5")
        throw UsageError("--input-order bgr reads .rg8 and .rg5 files; " + path + " says its own order");
    if (const auto format = rgb::layoutOfRawExtension(ext, colours == "bgr"))
        return imageio::openColourRaw(path, {*format, order == rgb::ByteOrder::BigEndian}).picture;
    if (auto opened = imageio::openDirectly(path, order))
        return std::move(opened->picture);
    return loadPictureThroughModule(path);
}

// --header-only --source-out FILE: the text goes to FILE, including OUT by its name, and OUT
// declares the array, so that several C files may include the picture. `writeText` hands the
// single-file text to a sink.
template <class WriteText>
void writePictureText(const Args& a, const std::string& target, const std::string& declaration, std::ostream& out,
                      const WriteText& writeText) {
    const auto source = a.value("source-out");
    if (!source) {
        writeStreamed(target, out, [&](const auto& sink) {
            writeText(sink);
            sink("\r\n");
        });
        return;
    }
    if (target == "-" || *source == "-")
        throw UsageError("--source-out writes two files: name both (not -)");
    if (isSameFile(*source, target))
        throw UsageError("--source-out names the header itself");
    refuseOutputOverInput(*source, a.positional()[0]);
    writeStreamed(*source, out, [&](const auto& sink) {
        const auto withInclude = rgb::includingHeader(std::filesystem::path(target).filename().string(), sink);
        writeText(withInclude);
        withInclude("\r\n");
    });
    writeBytes(target, std::string_view(declaration), out);
}

} // namespace

namespace {

// The panel's picture decoded from the bytes just written, as a PNG (lit pixels as ink).
void writeMonoPreview(const PreviewRequest& preview, const std::vector<std::uint8_t>& written,
                      const mono::ExportSettings& s, const Raster& picture) {
    const mono::DecodedOutput d = mono::decodeOutput(written, s, picture.width(), picture.height());
    writeFileAtomically(preview.path, imageio::encodeMonoPng(d.panel, preview.zoom));
}

// --threshold, --dither and --threshold-mode: how the picture is made black and white, if at all.
struct MonoConversion {
    std::optional<int> threshold;
    mono::Dither dither = mono::Dither::None;
    mono::ThresholdMode mode = mono::ThresholdMode::Packed;
};
MonoConversion monoConversion(const Args& a) {
    MonoConversion c;
    if (auto t = a.value("threshold")) {
        c.threshold = parseIntOrHex(trimView(*t));
        if (!c.threshold)
            throw UsageError("option '--threshold': '" + *t + "' is not a valid integer value");
    }
    const auto dither = mono::parseDither(foldCase(a.value("dither").value_or("none")));
    if (!dither)
        throw UsageError("option '--dither': use none, floyd-steinberg, atkinson, bayer2, bayer4 or bayer8");
    c.dither = *dither;
    c.mode = mono::parseThresholdMode(foldCase(trimView(a.value("threshold-mode").value_or("packed"))))
                 .value_or(mono::ThresholdMode::Packed);
    if ((c.dither != mono::Dither::None || a.value("threshold-mode")) && !c.threshold)
        c.threshold = 0x8F8F8F;
    return c;
}

// The output's settings from the options and a preset (the size texts come with the picture).
mono::ExportSettings monoExportSettings(const Args& a, const display::DisplayPreset* preset, const std::string& outPath) {
    mono::ExportSettings s;
    s.tableName = a.value("name").value_or("picture");
    s.orientation = parseOrientation(a.value("orientation").value_or(preset ? preset->orientation : "T2B"));
    s.inverted = a.flag("inverted") || (preset && preset->inverted);
    s.rle = a.flag("rle");
    s.rleDecoder = a.flag("decoder");
    if (s.rleDecoder && !s.rle)
        throw UsageError("--decoder writes the decoder of a compressed table: give --rle");
    s.includeHeader = !a.flag("no-header");
    const std::string ext = lowerExtension(outPath);
    const std::string format = foldCase(a.value("format").value_or(ext == ".bin"   ? "bin"
                                                                   : ext == ".bmp" ? "bmp"
                                                                   : ext == ".xbm" ? "xbm"
                                                                                   : "c"));
    s.format = *mono::parseOutputFormat(format); // checked against the value rules
    if (const auto bits = a.value("bmp-bits")) {
        if (s.format != mono::OutputFormat::Bmp)
            throw UsageError("--bmp-bits is the BMP file's pixel size: give --format bmp (or OUT.bmp)");
        s.bmpBits = std::stoi(*bits); // checked against the value rules
    }
    if (mono::isLibraryBitmap(s.format) && (s.rle || a.value("orientation")))
        throw UsageError("--format " + format + " is rows of bits, as the library draws them: it takes "
                         "neither --rle nor --orientation");
    if (a.flag("preview") && s.format != mono::OutputFormat::AvrGcc)
        throw UsageError("--preview is the C Source Preview of an AVR GCC file");
    if (a.flag("preview") && a.value("preview-png"))
        throw UsageError("--preview-png draws the saved file; it does not go with --preview");
    return s;
}

// The saved file (or the C Source Preview), its preview picture and statistics on request.
void writeMonoOutput(const Args& a, const std::string& outPath, const Raster& picture, const mono::ExportSettings& s,
                     std::ostream& out, std::ostream& err) {
    const std::optional<PreviewRequest> preview = previewRequest(a, 1);
    if (a.flag("preview")) {
        const mono::OutputText text = mono::previewText(picture, s);
        writeBytes(outPath, std::string_view(text.text), out);
        return;
    }
    if (s.format == mono::OutputFormat::Bmp && s.bmpBits == 24) {
        // Handed on a block of rows at a time: a large picture's bitmap is never held twice.
        writeStreamed(outPath, out, [&](const auto& sink) { mono::writeBmp24(picture, sink); });
        if (preview)
            writeMonoPreview(*preview, mono::bmp24(picture), s, picture);
        return;
    }
    const mono::SavedFile file = mono::saveContent(picture, s);
    writeBytes(outPath, file.bytes, out);
    if (preview)
        writeMonoPreview(*preview, file.bytes, s, picture);
    if (a.flag("stats") && s.format != mono::OutputFormat::Bmp && !mono::isLibraryBitmap(s.format))
        err << "Normal size: " << file.stats.normalSize << "\nCompressed size: " << file.stats.compressedSize
            << "\nYou can save bytes: " << file.stats.saveBytes << "\n"
            << file.stats.percent << "\n";
}

} // namespace

int runMonoCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("mono", err, [&] {
        const OptionTable& table = monoOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << helpText(monoHelp());
            return 0;
        }
        checkOptionValues(a, "mono");
        if (a.positional().size() != 2)
            throw UsageError("give the input picture and the output file");
        const std::string in = a.positional()[0];
        const std::string outPath = a.positional()[1];
        refuseOutputOverInput(outPath, in);
        const MonoConversion conversion = monoConversion(a);
        const mono::ColourScheme scheme = parseScheme(a.value("scheme").value_or("two-color"));
        const display::DisplayPreset* preset = presetOption(a, display::PresetKind::Mono, "mono");
        mono::ExportSettings s = monoExportSettings(a, preset, outPath);

        Raster picture = loadInputPicture(in, a.value("input-byte-order"), err, "mono");
        picture = shapePicture(a, preset, std::move(picture), err, "mono");
        if (conversion.threshold)
            mono::convertToMono(picture, *conversion.threshold, conversion.dither, conversion.mode);
        mono::applyDarkRule(picture, scheme); // what the graphics tab does after an import
        s.widthText = a.value("width-text").value_or(std::to_string(picture.width()));
        s.heightText = a.value("height-text").value_or(std::to_string(picture.height()));
        writeMonoOutput(a, outPath, picture, s, out, err);
        return 0;
    });
}

int runPresetsCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("presets", err, [&] {
        const bool help = !argv.empty() && (argv.front() == "-h" || argv.front() == "--help");
        if (help)
            out << "Usage: glyphmill-cli presets\n\nLists the display presets (--preset NAME of the mono, "
                   "rgb and font commands)\nwith the panel's size and the options each sets:\n\n";
        else if (!argv.empty())
            throw UsageError("presets takes no arguments");
        for (const display::DisplayPreset& p : display::displayPresets()) {
            out << p.key << "\n    " << p.name << ": " << display::presetSettings(p);
            if (p.kind == display::PresetKind::Mono)
                out << "; font -o " << (display::takesPageColumns(p) ? "t2b" : "horizontal");
            out << "\n    " << p.description << "\n";
        }
        return 0;
    });
}

namespace {

// --dither (grey and e-paper layouts) and the e-paper planes' inversions (options, or a
// preset's).
void takeDitherAndPlanes(const Args& a, const display::DisplayPreset* preset, rgb::PixelLayout& layout) {
    const bool grey = layout.format == rgb::PixelFormat::Grey2 || layout.format == rgb::PixelFormat::Grey4;
    const bool epaper = layout.format == rgb::PixelFormat::Epaper;
    if (auto d = a.value("dither")) {
        if (!grey && !epaper)
            throw UsageError("--dither belongs to the grey and e-paper formats");
        layout.diffusion = *rgb::parseDiffusion(*d);
    }
    for (const char* option : {"invert-bw", "invert-red"})
        if (a.flag(option) && !epaper)
            throw UsageError(std::string("--") + option + " belongs to the e-paper format");
    const bool presetEpaper = epaper && preset;
    layout.invertBlackWhite = a.flag("invert-bw") || (presetEpaper && preset->invertBlackWhite);
    layout.invertRed = a.flag("invert-red") || (presetEpaper && preset->invertRed);
}

// The pixel layout the options (over a preset's) choose; options of another layout refused.
rgb::PixelLayout rgbLayoutOption(const Args& a, const display::DisplayPreset* preset) {
    const auto format = rgb::parsePixelFormat(a.value("format").value_or(preset ? preset->colourFormat : "888"));
    if (!format)
        throw UsageError("option '--format': unknown format"); // the value rules name the choices
    const std::string order = foldCase(a.value("byte-order").value_or(preset && preset->bigEndian ? "big" : "little"));
    rgb::PixelLayout layout{*format, order == "big"};
    takeDitherAndPlanes(a, preset, layout);
    // 888 takes the option as it always has (its bytes have no order); the other layouts but
    // the 16-bit ones refuse it.
    if (a.value("byte-order") && !rgb::isSixteenBit(*format) && *format != rgb::PixelFormat::Rgb888)
        throw UsageError("--byte-order is the order of a 16-bit pixel's bytes (565)");
    return layout;
}

// The C text of --header-only, handed on in blocks as it is made.
void writeRgbHeaderText(const Args& a, const std::string& target, const Raster& picture, const rgb::PixelLayout& layout,
                        const std::u16string& comment, std::ostream& out) {
    const std::string name = a.value("name").value_or("empty");
    const bool noHeader = a.flag("no-header");
    const std::uint64_t headerBytes =
        noHeader ? 0 : rgb::RgbPictureHeader(picture.width(), picture.height(), comment).size();
    writePictureText(a, target,
                     rgb::declarationHeader(rgb::pictureArrayName(name), rgb::formatInfo(layout.format).caption,
                                            picture.width(), picture.height(),
                                            rgb::encodedSize(picture.width(), picture.height(), layout.format),
                                            headerBytes, layout.format == rgb::PixelFormat::Epaper),
                     out, [&](const auto& sink) {
                         rgb::writeColourHeaderText(picture, layout, comment, noHeader, name, sink);
                     });
}

} // namespace

namespace {

// --format gfx-rgb565 or rgb565-words: the picture's 565 words as a C array, written to OUT
// as given.
int runWordArray(const Args& a, rgb::WordArray kind, const display::DisplayPreset* preset, std::ostream& out,
                 std::ostream& err) {
    for (const char* option : {"header-only", "no-header", "invert-bw", "invert-red"})
        if (a.flag(option))
            throw UsageError(std::string("--") + option + " does not go with --format " + *a.value("format") +
                             " (a C array of words)");
    for (const char* option : {"source-out", "dither", "comment"})
        if (a.value(option))
            throw UsageError(std::string("--") + option + " does not go with --format " + *a.value("format") +
                             " (a C array of words)");
    const bool swapped = foldCase(a.value("byte-order").value_or("little")) == "big";
    if (swapped && kind == rgb::WordArray::GfxRgbBitmap)
        throw UsageError("drawRGBBitmap takes the words as numbers: --byte-order goes with rgb565-words");
    const std::string target = a.positional()[1];
    refuseOutputOverInput(target, a.positional()[0]);
    Raster picture = loadInputPicture(a.positional()[0], a.value("input-byte-order"), err, "rgb", a.value("input-order"));
    picture = shapePicture(a, preset, std::move(picture), err, "rgb");
    const std::string text =
        rgb::wordArrayText(picture, kind, mono::effectiveTableName(a.value("name").value_or("picture")), swapped);
    writeBytes(target, std::string_view(text), out);
    if (const std::optional<PreviewRequest> preview = previewRequest(a, 1))
        writeFileAtomically(preview->path, imageio::encodeRasterPng(rgb::decodeWordArray(text, swapped), preview->zoom));
    return 0;
}

} // namespace

int runRgbCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("rgb", err, [&] {
        const OptionTable& table = rgbOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << helpText(rgbHelp());
            return 0;
        }
        checkOptionValues(a, "rgb");
        if (a.positional().size() != 2)
            throw UsageError("give the input picture and the output file");
        const display::DisplayPreset* preset = presetOption(a, display::PresetKind::Colour, "rgb");
        if (const auto words = rgb::parseWordArray(a.value("format").value_or("")))
            return runWordArray(a, *words, preset, out, err);
        const rgb::PixelLayout layout = rgbLayoutOption(a, preset);
        const std::u16string comment = utf8ToUtf16(a.value("comment").value_or(""));

        const bool headerOnly = a.flag("header-only");
        std::string target = a.positional()[1];
        if (!headerOnly && target != "-")
            target = rgb::rawFileName(target, rgb::formatInfo(layout.format).extension).string();
        refuseOutputOverInput(target, a.positional()[0]);
        Raster picture =
            loadInputPicture(a.positional()[0], a.value("input-byte-order"), err, "rgb", a.value("input-order"));
        picture = shapePicture(a, preset, std::move(picture), err, "rgb");
        // Both outputs are handed on in blocks as they are made: a large picture's text or raw
        // file is never held whole.
        if (headerOnly)
            writeRgbHeaderText(a, target, picture, layout, comment, out);
        else
            writeStreamed(target, out, [&](const auto& sink) { rgb::writeColourRawFile(picture, layout, comment, sink); });
        if (const std::optional<PreviewRequest> preview = previewRequest(a, 1)) {
            // The written bytes once more, read back as the panel shows them.
            const Raster shown =
                headerOnly ? rgb::decodeColourHeaderText(rgb::colourHeaderText(picture, layout, comment,
                                                                                a.flag("no-header"),
                                                                                a.value("name").value_or("empty")),
                                                         layout, a.flag("no-header"), picture.width(), picture.height())
                           : rgb::decodeColourRawFile(rgb::colourRawFile(picture, layout, comment), layout).picture;
            writeFileAtomically(preview->path, imageio::encodeRasterPng(shown, preview->zoom));
        }
        return 0;
    });
}

} // namespace glyphmill::cli
