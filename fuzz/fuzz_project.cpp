// Asset project files (glyphmill.toml): a firmware repository's own file, read by
// glyphmill-cli build and the CMake package. Anything but a ProjectError (a message naming
// the file, line and asset) escaping the reader is a fault.
#include "cli/asset_project.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)glyphmill::cli::parseProject(text, "/nonexistent-glyphmill-fuzz/glyphmill.toml");
    } catch (const glyphmill::cli::ProjectError&) {
    }
    return 0;
}
