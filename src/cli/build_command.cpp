/*
 * Runs `glyphmill-cli build`. It parses the options against the build table and takes the project
 * file and the asset names from the positional arguments. After reading the project it lists the
 * outputs, cleans them, or builds the stale assets. Project and build-folder errors print a
 * message and return 2, and failed conversions return 1. Usage mistakes are thrown as UsageError
 * for reportErrors to report.
 */
#include "cli/build_command.h"

#include "cli/args.h"
#include "cli/asset_build.h"
#include "cli/build_folder.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "common/text.h"

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <thread>

namespace glyphmill::cli {

int runBuildCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("build", err, [&] {
        const OptionTable& table = buildOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << helpText(buildHelp());
            return 0;
        }
        checkOptionValues(a, "build");
        std::vector<std::string> positional = a.positional();
        std::filesystem::path file = "glyphmill.toml";
        // The project is the first argument that names a file; the rest are assets.
        if (!positional.empty() && (std::filesystem::is_regular_file(positional.front()) ||
                                    positional.front().find_first_of("./") != std::string::npos)) {
            // Any dot or slash makes the first argument the project, even when no such file
            // exists: `build fonts.toml digits` takes fonts.toml and leaves it to the check below
            // to report, while `build digits` keeps glyphmill.toml and targets digits.
            file = positional.front();
            positional.erase(positional.begin());
        }
        if (!std::filesystem::is_regular_file(file))
            throw UsageError("no project file " + file.string() + " (give PROJECT)");
        // Each flag counts as 0 or 1, so `--clean --dry-run` sums to 2 and is refused.
        int modes = a.flag("clean") + a.flag("list-outputs") + a.flag("dry-run");
        if (modes > 1)
            throw UsageError("--clean, --list-outputs and --dry-run exclude each other");
        if (a.value("format") && !a.flag("list-outputs"))
            throw UsageError("--format is what --list-outputs prints");

        // Project mistakes are caught here rather than in reportErrors, so they print with the
        // FILE:LINE message and exit with 2.
        Project project;
        try {
            project = readProject(file);
        } catch (const ProjectError& e) {
            err << "glyphmill-cli build: " << e.what() << "\n";
            return 2;
        }
        // An --out-dir replaces the project's output folder and is made absolute from the current
        // folder, not from the project's folder.
        if (auto dir = a.value("out-dir"))
            project.output = std::filesystem::absolute(*dir).lexically_normal();

        BuildOptions options;
        // Each conversion runs this same executable, found through the Linux /proc link.
        options.program = std::filesystem::canonical("/proc/self/exe");
        // hardware_concurrency may report 0, so at least one job is kept.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        options.jobs = a.value("jobs") ? parseIntOption("jobs", *a.value("jobs"), 1, 256) : static_cast<int>(cores);
        options.dryRun = a.flag("dry-run");
        options.targets = positional;
        // Progress shows with --progress, or when stderr is a terminal and --quiet is not given.
        options.progress = a.flag("progress") || (!a.flag("quiet") && ::isatty(STDERR_FILENO));
        if (auto dir = a.value("depfile-dir"))
            options.depfileFolder = std::filesystem::absolute(*dir);

        try {
            if (a.flag("list-outputs")) {
                // The format is case-folded, so "JSON" gives JSON; any other value prints text.
                listOutputs(project, out, foldCase(a.value("format").value_or("text")) == "json");
                return 0;
            }
            if (a.flag("clean")) {
                for (const auto& removed : cleanProject(project, options))
                    if (options.progress)
                        err << "removed " << removed.string() << "\n";
                return 0;
            }
            const BuildReport report = buildProject(project, options, err);
            // A dry run prints the stale asset names one per line and succeeds whatever they are.
            if (options.dryRun) {
                for (const std::string& name : report.stale)
                    out << name << "\n";
                return 0;
            }
            if (!report.ok()) {
                // For example, 2 failed and 5 built prints "2 of 7 conversions failed".
                err << "glyphmill-cli build: " << report.failed.size() << " of "
                    << report.failed.size() + report.built.size() << " conversions failed\n";
                return 1;
            }
            return 0;
        } catch (const ProjectError& e) {
            err << "glyphmill-cli build: " << e.what() << "\n";
            return 2;
        } catch (const BuildFolderError& e) {
            err << "glyphmill-cli build: " << e.what() << "\n";
            return 2;
        }
    });
}

} // namespace glyphmill::cli
