#pragma once

#include "common/raster.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace glyphmill::cli {

// The picture module holds what needs Qt: it is loaded on first use from the program's
// folder (or ../lib/glyphmill beside it).

// Runs "hex" from the picture module.
int runPictureCommand(const std::string& name, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err);

// Reads a picture with Qt's readers, in the picture module. Throws std::runtime_error with
// the message for the user.
Raster loadPictureThroughModule(const std::string& path);

} // namespace glyphmill::cli
