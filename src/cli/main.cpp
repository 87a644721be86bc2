#include "cli/cli_app.h"

#include <malloc.h>

#include <iostream>

int main(int argc, char* argv[]) {
    // A run holds a few large buffers one after the other (file bytes, pixels, output):
    // keep freed memory for the next one instead of handing it back to the system and
    // taking fresh pages, which costs more than the conversion itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest glibc takes
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    return glyphmill::cli::runCli(args, std::cout, std::cerr);
}
