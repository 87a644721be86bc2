/*
 * Dispatches the glyphmill-cli command line. The first argument picks a command from a fixed table
 * of name, summary and handler, and the remaining arguments go to that handler with the output and
 * error streams. The same table drives the help listing, the completion scripts and the suggestion
 * for a mistyped command. No arguments or an unknown command return 2.
 */
#include "cli/cli_app.h"
#include "common/text.h"

#include "cli/build_command.h"
#include "cli/font_command.h"
#include "cli/option_tables.h"
#include "cli/completions.h"
#include "cli/picture_commands.h"
#include "cli/picture_module.h"
#include "cli/sfg_command.h"
#include "common/vx_tools.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace glyphmill::cli {
namespace {

struct Command {
    const char* name;
    const char* summary;
    std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> run;
};

const std::vector<Command>& commands() {
    // Built once on first use. "version" must stay first, because -V runs the front entry, and the
    // completion entry reads this list only when it runs, after it is built.
    static const std::vector<Command> list = {
        {"version", "print the program version",
         [](const std::vector<std::string>&, std::ostream& out, std::ostream&) {
             out << "glyphmill-cli " << GetVersionText() << "\n";
             return 0;
         }},
        {"font", "render an installed font and generate its C font module", runFontCommand},
        {"mono", "a picture to a 1-bit C table, binary file or BMP",
         runMonoCommand},
        {"rgb", "a picture to RGB888/RGB565 raw files or C text",
         runRgbCommand},
        {"hex", "byte values from C text painted into a picture",
         [](const auto& a, auto& o, auto& e) { return runPictureCommand("hex", a, o, e); }},
        {"sfg", "a hand-drawn .vxf font to C source, or a .vxf from an installed font",
         runSfgCommand},
        {"build", "build the fonts and pictures of a project file that changed", runBuildCommand},
        {"presets", "list the display presets (--preset of mono, rgb and font)", runPresetsCommand},
        {"completion", "print the shell completion script (completion bash, zsh or fish)",
         [](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
             const auto& shells = completionShells();
             // Exactly one argument is accepted, and it must be one of the known shells.
             if (a.size() != 1 || std::find(shells.begin(), shells.end(), a.front()) == shells.end()) {
                 err << "glyphmill-cli completion: give the shell: bash, zsh or fish\n";
                 return 2;
             }
             std::vector<CommandSummary> summaries;
             for (const auto& c : commands())
                 summaries.push_back({c.name, c.summary});
             out << completionScript(a.front(), summaries);
             return 0;
         }},
    };
    return list;
}

void printHelp(std::ostream& out) {
    out << "Usage: glyphmill-cli COMMAND [OPTIONS]\n"
           "\n"
           "Turns fonts and pictures into data for small displays, without a window.\n"
           "\n"
           "Commands:\n";
    // Names are padded to 12 columns: "font" gets 8 spaces before its summary.
    for (const auto& c : commands())
        out << "  " << c.name << std::string(12 - std::string(c.name).size(), ' ') << c.summary
            << "\n";
    out << "\n"
           "Options:\n"
           "  -h, --help     show this help (COMMAND --help shows a command's options)\n"
           "  -V, --version  print the program version\n";
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Without arguments, help goes to stderr with 2; an explicit help goes to stdout with 0.
    if (args.empty()) {
        printHelp(err);
        return 2;
    }
    const std::string& first = args.front();
    if (first == "-h" || first == "--help" || first == "help") {
        printHelp(out);
        return 0;
    }
    // Relies on "version" being the first command.
    if (first == "-V" || first == "--version")
        return commands().front().run({}, out, err);
    for (const auto& c : commands())
        if (first == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    std::vector<std::string> names;
    for (const auto& c : commands())
        names.push_back(c.name);
    // An empty nearest name leaves the suggestion out.
    const std::string nearest = nearestName(first, names);
    err << "glyphmill-cli: unknown command '" << first << "'"
        << (nearest.empty() ? std::string() : "; did you mean '" + nearest + "'?") << "\n"
        << "Try 'glyphmill-cli --help'.\n";
    return 2;
}

} // namespace glyphmill::cli
