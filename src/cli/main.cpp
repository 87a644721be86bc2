#include "cli/cli_app.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    // Picture decoding finds Qt's image plug-ins through the application object; no
    // display is ever needed.
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return glyphmill::cli::runCli(args, std::cout, std::cerr);
}
