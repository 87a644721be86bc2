#pragma once

#include "cli/args.h"
#include "libfonts/font_preview.h"

#include <iosfwd>
#include <optional>
#include <string>

// --preview-png on the font commands: what the firmware will draw, from the bytes just
// written, as a PNG picture.
namespace glyphmill::cli {

struct PreviewRequest {
    std::string path;
    std::optional<std::string> text; // default: the font's own characters
    int zoom = 4;
};

// The request of --preview-png, --preview-text, --preview-zoom (read with the other
// options, so a usage error comes before any work); nullopt without --preview-png. The
// picture commands draw at 1 by default, the font commands' samples at 4.
std::optional<PreviewRequest> previewRequest(const Args& a, int defaultZoom = 4);

// Draws the sample from the decoded font into the PNG file. Characters the font cannot draw
// are named on `err`.
void writePreviewPng(const PreviewRequest& request, const libfonts::FirmwareFont& font,
                     const char* command, std::ostream& err);

} // namespace glyphmill::cli
