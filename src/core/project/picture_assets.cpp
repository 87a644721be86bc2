/*
 * Turns the picture pages' state into build-project assets. Each asset is an entry whose input is
 * NAME.bmp beside the project file, and most of its keys are written only where the page differs
 * from what is otherwise left out. monoAsset and rgbAsset only build the entry and the picture's
 * path. Nothing is written until addPictureToProject: it checks the name and the picture file,
 * writes the picture as a 24-bit BMP, then appends the entry to the project. The order in which
 * keys are added here is the order they appear in the file.
 */
#include "project/picture_assets.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <algorithm>

namespace glyphmill::project {
namespace {

// T2B, and any value the switch does not list, falls through to the last return. monoAsset only
// calls this when the orientation is not T2B.
const char* orientationKey(mono::ByteOrientation o) {
    switch (o) {
    case mono::ByteOrientation::B2T:
        return "B2T";
    case mono::ByteOrientation::L2R:
        return "L2R";
    case mono::ByteOrientation::R2L:
        return "R2L";
    case mono::ByteOrientation::T2B:
        break;
    }
    return "T2B";
}

// The command's name of the page's scheme; empty for a scheme it has no name for.
std::string schemeKey(const mono::ColourScheme& scheme) {
    // bluePanel(true) is tried first and named two-color. monoAsset writes no scheme key for that
    // name, so only the other three schemes reach the file.
    if (scheme == mono::ColourScheme::bluePanel(true))
        return "two-color";
    if (scheme == mono::ColourScheme::bluePanel(false))
        return "blue";
    if (scheme == mono::ColourScheme::whitePanel())
        return "white";
    if (scheme == mono::ColourScheme::monoWhiteBackground())
        return "mono-white";
    return {};
}

// An asset of the kind whose input is the page's picture, saved beside the project as NAME.bmp.
PictureAsset pictureAsset(const char* kind, const std::string& name, const std::filesystem::path& projectFile) {
    PictureAsset a;
    // absolute() ties the picture to the project file's folder even for a bare relative name. For
    // "proj.toml" and the name "logo", the picture is logo.bmp in the current folder.
    a.pictureFile = std::filesystem::absolute(projectFile).parent_path() / (name + ".bmp");
    a.entry.kind = kind;
    a.entry.name = name;
    // The input key is the bare file name, naming the bmp in the project's own folder, which is
    // exactly where pictureFile puts it.
    a.entry.keys.emplace_back("input", name + ".bmp");
    return a;
}

} // namespace

PictureAsset monoAsset(const mono::ExportSettings& s, const mono::ColourScheme& scheme, const Raster& picture,
                       const std::string& name, const std::filesystem::path& projectFile) {
    PictureAsset a = pictureAsset("mono", name, projectFile);
    AssetEntry& e = a.entry;
    // A format key of "c" is never written; any other format's key text is.
    const char* format = mono::outputFormatInfo(s.format).key;
    if (std::string(format) != "c")
        e.keys.emplace_back("format", std::string(format));
    // For formats isLibraryBitmap accepts, orientation and rle are not written even when they are
    // set.
    if (s.orientation != mono::ByteOrientation::T2B && !mono::isLibraryBitmap(s.format))
        e.keys.emplace_back("orientation", std::string(orientationKey(s.orientation)));
    if (s.format == mono::OutputFormat::Bmp && s.bmpBits != 24)
        e.keys.emplace_back("bmp-bits", static_cast<long long>(s.bmpBits));
    if (s.inverted)
        e.keys.emplace_back("inverted", true);
    if (s.rle && !mono::isLibraryBitmap(s.format))
        e.keys.emplace_back("rle", true);
    // decoder is written only together with rle, and only for AvrGcc output.
    if (s.rle && s.rleDecoder && s.format == mono::OutputFormat::AvrGcc)
        e.keys.emplace_back("decoder", true);
    if (!s.includeHeader)
        e.keys.emplace_back("no-header", true);
    // The name key is always written, taken from effectiveTableName rather than from the raw
    // table-name field.
    e.keys.emplace_back("name", mono::effectiveTableName(s.tableName));
    if (const std::string key = schemeKey(scheme); !key.empty() && key != "two-color")
        e.keys.emplace_back("scheme", key);
    // The width and height texts are kept only when they say something other than the picture's
    // size in digits. For a 128-pixel-wide picture, "128" writes nothing and "WIDTH" writes
    // width-text = "WIDTH".
    if (!s.widthText.empty() && s.widthText != std::to_string(picture.width()))
        e.keys.emplace_back("width-text", s.widthText);
    if (!s.heightText.empty() && s.heightText != std::to_string(picture.height()))
        e.keys.emplace_back("height-text", s.heightText);
    return a;
}

PictureAsset rgbAsset(const RgbChoices& c, const std::string& name, const std::filesystem::path& projectFile) {
    PictureAsset a = pictureAsset("rgb", name, projectFile);
    AssetEntry& e = a.entry;
    // The keys the command line takes: a 565 as the number it has always been written as,
    // the byte order of a 16-bit pixel, the diffusion of grey and e-paper, their inversions.
    const rgb::PixelFormat format = c.layout.format;
    // A word-array format stands for the whole choice. Only the format, the byte order for
    // rgb565-words and the name are written; comment, dithering and header choices are left out.
    if (!c.wordArray.empty()) { // the words as the command line writes them
        e.keys.emplace_back("format", c.wordArray);
        if (c.wordArray == "rgb565-words" && c.layout.bigEndian)
            e.keys.emplace_back("byte-order", std::string("big"));
        e.keys.emplace_back("name", mono::effectiveTableName(c.tableName));
        return a;
    }
    // Rgb565 is written as the number 565, Rgb888 not at all, and any other format as its key
    // text.
    if (format == rgb::PixelFormat::Rgb565)
        e.keys.emplace_back("format", 565LL);
    else if (format != rgb::PixelFormat::Rgb888)
        e.keys.emplace_back("format", std::string(rgb::formatInfo(format).key));
    if (rgb::isSixteenBit(format) && c.layout.bigEndian)
        e.keys.emplace_back("byte-order", std::string("big"));
    // Dither is written only for the grey and e-paper formats, and only when diffusion is on; the
    // two inversions only for e-paper.
    const bool grey = format == rgb::PixelFormat::Grey2 || format == rgb::PixelFormat::Grey4;
    const bool epaper = format == rgb::PixelFormat::Epaper;
    if ((grey || epaper) && c.layout.diffusion != rgb::Diffusion::None)
        e.keys.emplace_back("dither", std::string(ditherKey(c.layout.diffusion)));
    if (epaper && c.layout.invertBlackWhite)
        e.keys.emplace_back("invert-bw", true);
    if (epaper && c.layout.invertRed)
        e.keys.emplace_back("invert-red", true);
    if (!c.comment.empty())
        e.keys.emplace_back("comment", utf16ToUtf8(c.comment));
    // no-header and name are written only for header-only output, name only when the table name is
    // non-empty; otherwise this asset gets no name key at all.
    if (c.headerOnly) {
        e.keys.emplace_back("header-only", true);
        if (c.withoutHeader)
            e.keys.emplace_back("no-header", true);
        if (!c.tableName.empty())
            e.keys.emplace_back("name", c.tableName);
    }
    return a;
}

// The name is refused first, then an existing picture file, so either refusal happens before the
// picture or the project is touched.
void addPictureToProject(const std::filesystem::path& projectFile, const PictureAsset& asset, const Raster& picture) {
    refuseTakenName(projectFile, asset.entry.name);
    if (std::filesystem::exists(asset.pictureFile))
        throw ProjectFileError("The picture " + asset.pictureFile.string() +
                               " exists already; choose another asset name");
    std::string bytes;
    // The whole BMP is collected into one string so that it can be written in a single atomic
    // step.
    mono::writeBmp24(picture, [&bytes](std::string_view block) { bytes.append(block); });
    try {
        // A failed write is turned into ProjectFileError, the error type the callers of this file
        // handle.
        writeFileAtomically(asset.pictureFile, bytes);
    } catch (const FileWriteError& e) {
        throw ProjectFileError(e.what());
    }
    // The entry is added only after the picture exists; addAsset reads the project again and
    // checks the name once more against what it finds.
    addAsset(projectFile, asset.entry);
}

} // namespace glyphmill::project
