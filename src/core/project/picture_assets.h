#pragma once

#include "common/raster.h"
#include "mono/colour_scheme.h"
#include "mono/mono_export.h"
#include "project/project_file.h"
#include "rgb/colour_formats.h"
#include "rgb/rgb_format.h"

#include <optional>

#include <filesystem>
#include <string>

// The picture pages' pictures as assets of a build project. A page's picture is what the user
// made of a file (imported with a threshold, drawn on, fitted to the display), so the asset's
// input is the picture itself, saved losslessly beside the project as NAME.bmp; the keys are
// the page's output settings, so that `glyphmill-cli build` writes what the page saves.
namespace glyphmill::project {

struct PictureAsset {
    AssetEntry entry;
    std::filesystem::path pictureFile; // NAME.bmp beside the project
};

// The Grafika page: its picture (in its colour scheme) and its save settings.
PictureAsset monoAsset(const mono::ExportSettings& settings, const mono::ColourScheme& scheme,
                       const Raster& picture, const std::string& name, const std::filesystem::path& projectFile);

struct RgbChoices {
    rgb::PixelLayout layout; // 888 by default
    std::u16string comment;
    bool headerOnly = false;
    bool withoutHeader = false;
    std::string tableName;
    std::string wordArray; // a 565 C text as a library's words: "gfx-rgb565" or "rgb565-words"
};
// The RGB page: its display picture and its choices.
PictureAsset rgbAsset(const RgbChoices& choices, const std::string& name, const std::filesystem::path& projectFile);

// Saves the picture as the asset's input and adds the entry. Refused (ProjectFileError) when the
// project has an asset of the name or the picture file exists, before anything is written.
void addPictureToProject(const std::filesystem::path& projectFile, const PictureAsset& asset, const Raster& picture);

} // namespace glyphmill::project
