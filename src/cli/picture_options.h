#pragma once

#include "common/raster.h"
#include "display/display_presets.h"
#include "mono/colour_scheme.h"
#include "mono/mono_export.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// What the picture commands (mono, rgb in the program; hex in the picture module) share:
// option values, the output-over-input check, writing OUT, and the error report.
namespace glyphmill::cli {

class Args;

mono::ColourScheme parseScheme(const std::string& text);

// --preset NAME: a display's layout as the start values of the options (which still win), or
// nullptr without the option. A preset of the other kind of panel is refused: "the preset K is
// a 1-bit panel" (or "a colour or grey panel") followed by `wrongKindAdvice`.
const display::DisplayPreset* presetOption(const Args& a, display::PresetKind kind,
                                           const std::string& wrongKindAdvice);
mono::ByteOrientation parseOrientation(const std::string& text);

// An output that would replace the input (the same file, also through links) is refused
// before anything is read or written.
void refuseOutputOverInput(const std::string& output, const std::string& input);

// OUT is a file (written whole or not at all), or - for standard output.
void writeBytes(const std::string& path, std::string_view view, std::ostream& out);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::ostream& out);
// The same for an output made in blocks: `make` hands each block to the sink it is given,
// and a large output is never held whole.
void writeStreamed(const std::string& path, std::ostream& out,
                   const std::function<void(const std::function<void(std::string_view)>&)>& make);

// The picture cut, turned, mirrored and sized as --crop, --rotate, --flip, --resize, --fit,
// --align and --background ask; with --preset and no --resize, fitted to the panel (said once
// on `err` when the picture had another size). A crop outside the picture is a UsageError.
Raster shapePicture(const Args& a, const display::DisplayPreset* preset, Raster picture, std::ostream& err,
                    const char* command);




} // namespace glyphmill::cli
