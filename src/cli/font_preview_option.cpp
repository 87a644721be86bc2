/*
 * Checks the --preview-png options and draws a font's sample line into a PNG file. previewRequest
 * reads the options into a request; writePreviewPng takes that request and a decoded font, renders
 * the given text or else the font's own sample, lists on the error stream the characters the font
 * lacks, and writes the picture.
 */
#include "cli/font_preview_option.h"

#include "common/atomic_file.h"
#include "common/text.h"
#include "imageio/png_writer.h"

#include <ostream>

namespace glyphmill::cli {

std::optional<PreviewRequest> previewRequest(const Args& a, int defaultZoom) {
    const auto path = a.value("preview-png");
    if (!path) {
        // Without a file, these options would have no effect, so giving them alone is a usage
        // error.
        for (const char* option : {"preview-text", "preview-zoom"})
            if (a.value(option))
                throw UsageError(std::string("--") + option + " needs --preview-png FILE");
        return std::nullopt;
    }
    PreviewRequest r;
    r.path = *path;
    r.text = a.value("preview-text");
    // The zoom falls back to the caller's defaultZoom and is parsed within 1 to 32.
    r.zoom = parseIntOption("preview-zoom", a.value("preview-zoom").value_or(std::to_string(defaultZoom)), 1, 32);
    return r;
}

void writePreviewPng(const PreviewRequest& request, const libfonts::FirmwareFont& font,
                     const char* command, std::ostream& err) {
    std::u32string sample;
    if (request.text) {
        for (char16_t c : utf8ToUtf16(*request.text))
            sample += c; // the Basic Multilingual Plane: what the fonts hold
    } else {
        sample = libfonts::sampleOf(font);
    }
    const libfonts::PreviewLine line = libfonts::previewLine(font, sample);
    if (!line.missing.empty()) {
        std::u16string missing;
        // Each missing character is narrowed to 16 bits so it can be printed as UTF-8.
        for (char32_t c : line.missing)
            missing += static_cast<char16_t>(c);
        err << "glyphmill-cli " << command << ": preview: not in the font (drawn as nothing): "
            << utf16ToUtf8(missing) << "\n";
    }
    // A non-empty coverage holds grey levels, so it is encoded in place of the one-bit picture, at
    // the picture's size.
    writeFileAtomically(request.path,
                        line.coverage.empty()
                            ? imageio::encodeMonoPng(line.picture, request.zoom)
                            : imageio::encodeCoveragePng(line.coverage, line.picture.width(),
                                                         line.picture.height(), request.zoom));
}

} // namespace glyphmill::cli
