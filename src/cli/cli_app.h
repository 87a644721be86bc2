#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command-line front end: `glyphmill-cli COMMAND [OPTIONS]`. Each command drives the
// same core engines as the windows. Returns the process exit code; usage errors give 2,
// failures of the work itself 1.
namespace glyphmill::cli {

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace glyphmill::cli
