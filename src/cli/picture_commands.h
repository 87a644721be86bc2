#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// `glyphmill-cli mono`: a picture to a C table, raw binary or BMP, as the graphics tab saves.
int runMonoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `glyphmill-cli rgb`: a picture to ".rg8"/".rg5" or to the RGB header C text.
int runRgbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `glyphmill-cli presets`: the display presets and what each sets.
int runPresetsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `glyphmill-cli hex`: byte values from C text painted into a picture.
int runHexCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
