/*
 * Helpers shared by the picture commands: they turn option text into scheme, orientation and
 * preset values, guard and write the output, and shape a picture. An output named "-" goes to the
 * given stream, and any other path goes through the atomic file helpers. shapePicture builds one
 * geometry from all the options and applies it. It then fits the result to a preset's panel only
 * when there is no --resize and the size differs.
 */
#include "cli/picture_options.h"

#include "common/picture_geometry.h"

#include "cli/args.h"
#include "common/atomic_file.h"
#include "common/text.h"

#include <ostream>

namespace glyphmill::cli {

// "-" on either side stands for a standard stream, so no file comparison is made in that case.
void refuseOutputOverInput(const std::string& output, const std::string& input) {
    if (output != "-" && input != "-" && isSameFile(output, input))
        throw std::runtime_error("the output " + output + " is the input file " + input +
                                 "; nothing was written");
}

void writeBytes(const std::string& path, std::string_view view, std::ostream& out) {
    if (path == "-")
        out << view;
    else
        writeFileAtomically(path, view, false);
}

// The byte vector is viewed as chars through the string_view overload, so the same "-"-or-file
// rule applies.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::ostream& out) {
    writeBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               out);
}

// With "-", each block goes to `out` as soon as `make` produces it. Otherwise the blocks go to one
// AtomicFileSet stream, and commit runs only after `make` returns; an exception from `make` skips
// the commit.
void writeStreamed(const std::string& path, std::ostream& out,
                   const std::function<void(const std::function<void(std::string_view)>&)>& make) {
    if (path == "-") {
        make([&](std::string_view block) { out << block; });
        return;
    }
    AtomicFileSet files;
    AtomicFileSet::Stream& file = files.stream(path);
    make([&](std::string_view block) { file.write(block); });
    files.commit(false);
}

// An unknown key and a preset for the other panel kind are both UsageErrors. For the second,
// `wrongKindAdvice` is appended directly after "1-bit panel" or "colour or grey panel".
const display::DisplayPreset* presetOption(const Args& a, display::PresetKind kind,
                                           const std::string& wrongKindAdvice) {
    const auto key = a.value("preset");
    if (!key)
        return nullptr;
    const display::DisplayPreset* preset = display::findPreset(*key);
    if (!preset)
        throw UsageError("option '--preset': no preset " + *key + " (glyphmill-cli presets lists them)");
    if (preset->kind != kind)
        throw UsageError("the preset " + std::string(preset->key) + " is a " +
                         (preset->kind == display::PresetKind::Mono ? "1-bit panel" : "colour or grey panel") +
                         wrongKindAdvice);
    return preset;
}

// Matching uses foldCase, so "Blue" and "BLUE" are the same. Both spellings of two-colour select
// bluePanel(true), while "blue" selects bluePanel(false).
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

Raster shapePicture(const Args& a, const display::DisplayPreset* preset, Raster picture, std::ostream& err,
                    const char* command) {
    geometry::Geometry g;
    if (auto v = a.value("crop"))
        g.crop = geometry::parseCrop(*v);
    if (auto v = a.value("rotate"))
        g.rotate = parseIntOption("rotate", *v);
    // Only the first character of the trimmed, case-folded value is kept.
    if (auto v = a.value("flip"))
        g.flip = foldCase(trimView(*v)).front();
    // If a --fit, --align or --background value is not recognised, it falls back to contain, the
    // default Align or white; it does not raise an error.
    g.fit = geometry::parseFit(a.value("fit").value_or("contain")).value_or(geometry::Fit::Contain);
    g.align = geometry::parseAlign(a.value("align").value_or("centre")).value_or(geometry::Align{});
    g.background = geometry::parseColour(a.value("background").value_or("white")).value_or(kWhite);
    if (auto v = a.value("resize"))
        g.size = geometry::parseSize(*v);
    try {
        // Any std::invalid_argument from applying the geometry is reported as a UsageError under
        // '--crop'.
        picture = applyGeometry(std::move(picture), g);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("option '--crop': ") + e.what());
    }
    // Fitting is skipped when there is no preset, when --resize is given, or when the size already
    // matches. Example: a 100x50 picture with a 128x64 preset gets one note on err and is fitted
    // to 128x64.
    if (!preset || g.size || (picture.width() == preset->width && picture.height() == preset->height))
        return picture;
    // A preset makes the panel's size.
    err << "glyphmill-cli " << command << ": the " << picture.width() << "x" << picture.height()
        << " picture is fitted to the " << preset->width << "x" << preset->height << " of the " << preset->name
        << " (--fit " << foldCase(a.value("fit").value_or("contain")) << "; --resize WxH sets another size)\n";
    return geometry::fitPicture(picture, preset->width, preset->height, g.fit, g.align, g.background);
}

} // namespace glyphmill::cli
