/*
 * Turns the text page's font choices into a build-project asset entry and, when needed, a profile
 * file beside the project. fontAsset builds the ordered key list without touching the disk. The
 * source keys come first, then the profile reference, then each setting that differs from a
 * default-constructed OutputSettings, then the module's own choices. addFontToProject then checks
 * the name, writes the profile if there is one and appends the entry.
 */
#include "fontconv/font_asset.h"

#include "common/text.h"
#include "fontconv/output_profile.h"

namespace glyphmill::fontconv {

namespace {

using Key = std::pair<const char*, project::Value>;

// The settings no option names: a profile holds them, the options still apply over it.
bool needsProfile(const OutputSettings& s) {
    // A default-constructed OutputSettings is the reference; a change to any of these six fields
    // means the options alone cannot reproduce the output.
    const OutputSettings start;
    return s.Type8Bit != start.Type8Bit || s.Type16Bit != start.Type16Bit || s.BitmapsFormat != start.BitmapsFormat ||
           s.CharInfoFormat != start.CharInfoFormat || s.FontInfoFormat != start.FontInfoFormat ||
           s.OwnIncludes != start.OwnIncludes;
}

// The keys of the output settings that differ from the start values, as the font command's
// options name them.
std::vector<Key> settingKeys(const OutputSettings& s) {
    const OutputSettings start;
    // Each row pairs a differs-test with the key it would add, and the kept keys stay in this
    // order in the entry. Numbers go in as long long, words as std::string and switches as true.
    const std::pair<bool, Key> keys[] = {
        {!s.FontFormat.empty(), {"format", s.FontFormat}},
        {s.GfxWideRange, {"gfx-wide-range", true}},
        {s.BitsPerPixel != start.BitsPerPixel, {"bpp", static_cast<long long>(s.BitsPerPixel)}},
        {(s.WidthMode != 0) != (start.WidthMode != 0), {"width", std::string(s.WidthMode != 0 ? "tighest" : "fixed")}},
        {s.HeightMode != start.HeightMode, {"height", std::string(s.HeightMode != 0 ? "tighest" : "fixed")}},
        {s.InterspacePixels != start.InterspacePixels, {"interspace", static_cast<long long>(s.InterspacePixels)}},
        {s.SpacePixels != start.SpacePixels, {"space", static_cast<long long>(s.SpacePixels)}},
        {!s.CodePage.empty(), {"codes", s.CodePage}},
        {s.RangesLayout, {"layout", std::string("ranges")}},
        {s.Compressed, {"coding", std::string("rle")}},
        {s.SplitArrays, {"split-arrays", true}},
        {s.LookupRoutine, {"lookup", true}},
        {s.SkipMissing, {"skip-missing", true}},
        {s.FlashBytes > 0, {"flash-size", s.FlashBytes}},
    };
    std::vector<Key> out;
    for (const auto& [differs, key] : keys)
        if (differs)
            out.push_back(key);
    return out;
}

// The module's own choices.
std::vector<Key> moduleKeys(const FontAssetSource& source) {
    std::vector<Key> out;
    if (source.orientation != Orientation::Horizontal)
        out.emplace_back("orientation", std::string(source.orientation == Orientation::Vertical ? "vertical" : "t2b"));
    if (trim(source.downSpace) != "1")
        out.emplace_back("down-space", source.downSpace);
    if (source.sdPointer)
        out.emplace_back("sd-pointer", true);
    return out;
}

} // namespace

FontAsset fontAsset(const FontAssetSource& source, const std::string& name,
                    const std::filesystem::path& projectFile) {
    // The profile's place and the paths in the entry are taken from the project file's folder; the
    // path is made absolute first so that a bare file name still has a parent.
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
    // Style 0 and any value outside 1..3 add no key.
    if (source.style > 0 && source.style < 4)
        add("style", std::string(styles[source.style]));
    add("text", utf16ToUtf8(source.text));
    const OutputSettings& s = source.settings;
    // The profile is named after the asset: asset "big" gives big.ini beside the project, and the
    // profile key holds big.ini.
    if (needsProfile(s)) {
        asset.needsProfile = true;
        asset.profileFile = folder / (name + ".ini");
        add("profile", name + ".ini");
    }
    for (auto& [key, value] : settingKeys(s))
        add(key, std::move(value));
    // Module keys (orientation, down space, SD pointer) are written only when no font format is
    // set.
    if (s.FontFormat.empty())
        for (auto& [key, value] : moduleKeys(source))
            add(key, std::move(value));
    return asset;
}

FontAsset addFontToProject(const std::filesystem::path& projectFile, const FontAssetSource& source,
                           const std::string& name) {
    FontAsset asset = fontAsset(source, name, projectFile);
    // Checked before anything is written, so a refused name leaves no profile behind; an existing
    // profile is refused rather than overwritten.
    project::refuseTakenName(projectFile, name); // before the profile is written
    if (asset.needsProfile) {
        if (std::filesystem::exists(asset.profileFile))
            throw project::ProjectFileError("The profile " + asset.profileFile.string() +
                                            " exists already; choose another asset name");
        writeProfile(asset.profileFile, source.settings);
    }
    // The entry is added last, after the profile it names exists.
    project::addAsset(projectFile, asset.entry);
    return asset;
}

} // namespace glyphmill::fontconv
