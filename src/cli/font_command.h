#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// `glyphmill-cli font`: renders a system font and generates its C font module.
int runFontCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
