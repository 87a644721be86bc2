#pragma once

#include "fontconv/font_codegen.h"
#include "fontconv/output_settings.h"
#include "project/project_file.h"

#include <filesystem>
#include <string>
#include <vector>

// The Tekst page's font as an asset of a build project: the keys that make
// `glyphmill-cli build` write what "Generuj" writes.
namespace glyphmill::fontconv {

struct FontAssetSource {
    std::string face;     // the face box
    std::string fontFile; // a font file instead of an installed face (empty: none)
    int faceIndex = 0;
    std::string sizeText; // points, as typed
    int style = 0;
    std::u16string text; // the memo
    OutputSettings settings;
    Orientation orientation = Orientation::Horizontal;
    std::string downSpace = "1";
    bool sdPointer = false;
};

struct FontAsset {
    project::AssetEntry entry;
    // Settings no option names (C types, declaration formats, own includes) differ from the
    // start values: they go to a profile beside the project, which the entry names.
    bool needsProfile = false;
    std::filesystem::path profileFile;
};

// The entry of the font under `name` for the project file `projectFile` (paths relative to its
// folder): the face or font file, size, style and characters, then each setting that differs
// from the command's start value.
FontAsset fontAsset(const FontAssetSource& source, const std::string& name,
                    const std::filesystem::path& projectFile);

// Writes the profile when the asset needs one, then adds the entry to the project file.
// Throws project::ProjectFileError (or FileWriteError for the profile).
FontAsset addFontToProject(const std::filesystem::path& projectFile, const FontAssetSource& source,
                           const std::string& name);

} // namespace glyphmill::fontconv
