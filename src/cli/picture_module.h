#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// Runs "mono", "rgb" or "hex" from the picture module, loading it on first use from the
// program's folder (or ../lib/glyphmill beside it).
int runPictureCommand(const std::string& name, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
