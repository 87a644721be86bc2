#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// `glyphmill-cli build`: the assets of a project file, each when it is stale. `program` is the
// glyphmill-cli that converts each asset (this program).
int runBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
