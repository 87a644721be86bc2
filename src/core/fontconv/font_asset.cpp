#include "fontconv/font_asset.h"

#include "common/text.h"
#include "fontconv/output_profile.h"

namespace glyphmill::fontconv {

FontAsset fontAsset(const FontAssetSource& source, const std::string& name,
                    const std::filesystem::path& projectFile) {
    const std::filesystem::path folder = std::filesystem::absolute(projectFile).parent_path();
    FontAsset asset;
    project::AssetEntry& e = asset.entry;
    e.kind = "font";
    e.name = name;
    auto add = [&e](const char* key, project::Value value) { e.keys.emplace_back(key, std::move(value)); };

    if (!source.fontFile.empty()) {
        add("font-file", project::projectPathValue(source.fontFile, folder));
        if (source.faceIndex != 0)
            add("face-index", static_cast<long long>(source.faceIndex));
    }
    // The face names the generated identifiers also for a font file.
    add("face", trim(source.face));
    add("size", trim(source.sizeText));
    static const char* const styles[] = {"regular", "bold", "italic", "bolditalic"};
    if (source.style > 0 && source.style < 4)
        add("style", std::string(styles[source.style]));
    add("text", utf16ToUtf8(source.text));

    const OutputSettings& s = source.settings;
    const OutputSettings start;
    // The settings no option names: a profile holds them, the options below still apply over it.
    if (s.Type8Bit != start.Type8Bit || s.Type16Bit != start.Type16Bit || s.BitmapsFormat != start.BitmapsFormat ||
        s.CharInfoFormat != start.CharInfoFormat || s.FontInfoFormat != start.FontInfoFormat ||
        s.OwnIncludes != start.OwnIncludes) {
        asset.needsProfile = true;
        asset.profileFile = folder / (name + ".ini");
        add("profile", name + ".ini");
    }
    if (!s.FontFormat.empty())
        add("format", s.FontFormat);
    if (s.GfxWideRange)
        add("gfx-wide-range", true);
    if (s.BitsPerPixel != start.BitsPerPixel)
        add("bpp", static_cast<long long>(s.BitsPerPixel));
    if ((s.WidthMode != 0) != (start.WidthMode != 0))
        add("width", std::string(s.WidthMode != 0 ? "tighest" : "fixed"));
    if (s.HeightMode != start.HeightMode)
        add("height", std::string(s.HeightMode != 0 ? "tighest" : "fixed"));
    if (s.InterspacePixels != start.InterspacePixels)
        add("interspace", static_cast<long long>(s.InterspacePixels));
    if (s.SpacePixels != start.SpacePixels)
        add("space", static_cast<long long>(s.SpacePixels));
    if (!s.CodePage.empty())
        add("codes", s.CodePage);
    if (s.RangesLayout)
        add("layout", std::string("ranges"));
    if (s.Compressed)
        add("coding", std::string("rle"));
    if (s.SplitArrays)
        add("split-arrays", true);
    if (s.LookupRoutine)
        add("lookup", true);
    if (s.SkipMissing)
        add("skip-missing", true);
    if (s.FlashBytes > 0)
        add("flash-size", s.FlashBytes);
    // The module's own choices.
    if (s.FontFormat.empty()) {
        if (source.orientation != Orientation::Horizontal)
            add("orientation", std::string(source.orientation == Orientation::Vertical ? "vertical" : "t2b"));
        if (trim(source.downSpace) != "1")
            add("down-space", source.downSpace);
        if (source.sdPointer)
            add("sd-pointer", true);
    }
    return asset;
}

FontAsset addFontToProject(const std::filesystem::path& projectFile, const FontAssetSource& source,
                           const std::string& name) {
    FontAsset asset = fontAsset(source, name, projectFile);
    project::refuseTakenName(projectFile, name); // before the profile is written
    if (asset.needsProfile) {
        if (std::filesystem::exists(asset.profileFile))
            throw project::ProjectFileError("The profile " + asset.profileFile.string() +
                                            " exists already; choose another asset name");
        writeProfile(asset.profileFile, source.settings);
    }
    project::addAsset(projectFile, asset.entry);
    return asset;
}

} // namespace glyphmill::fontconv
