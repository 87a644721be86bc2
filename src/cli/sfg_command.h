#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// `glyphmill-cli sfg`: a ".vxf" font to its C texts, or a ".vxf" built from an installed font.
int runSfgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
