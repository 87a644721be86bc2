#include "cli/cli_app.h"

#include <iostream>

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return glyphmill::cli::runCli(args, std::cout, std::cerr);
}
