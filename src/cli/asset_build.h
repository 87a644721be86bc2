#pragma once

#include "cli/asset_project.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Building a project: each asset converted by its own glyphmill-cli process (so assets run in
// parallel and one that fails or crashes leaves the others alone), only when it is stale.
//
// An asset is stale unless the state file in the output folder (.glyphmill-build) holds, for
// it, the key of its inputs and the hashes of the outputs it wrote, and the outputs are still
// those. The key hashes the command line, the contents of every file it reads (a face named by
// name: the font file fontconfig resolves it to), SOURCE_DATE_EPOCH, and the Glyphmill and
// FreeType versions. A conversion writes into a staging folder; its outputs are renamed into
// place only when it succeeded, and the state is recorded after that, so a killed build leaves
// whole files and the next build redoes what it had not recorded.
namespace glyphmill::cli {

struct BuildOptions {
    std::filesystem::path program; // the glyphmill-cli that converts each asset
    int jobs = 1;
    bool dryRun = false;   // say what is stale, build nothing
    bool progress = false; // a line per asset as it starts
    std::vector<std::string> targets; // asset names; empty: every asset
    // A dependency file (Make syntax) per built asset, ASSET.d in this folder: its outputs and
    // every file it read. Empty: none.
    std::filesystem::path depfileFolder;
};

struct BuildReport {
    std::vector<std::string> built;
    std::vector<std::string> upToDate;
    std::vector<std::string> stale; // a dry run's answer
    std::vector<std::string> failed;
    bool ok() const { return failed.empty(); }
};

// Throws ProjectError for an unknown target or a face that does not resolve exactly; reports
// a failed conversion with its messages on `log` and in the report.
BuildReport buildProject(const Project& project, const BuildOptions& options, std::ostream& log);

// Removes the outputs the state file records (and the state file, the staging folder and the
// dependency files); returns the files removed.
std::vector<std::filesystem::path> cleanProject(const Project& project, const BuildOptions& options);

// For a build system at configure time: "asset NAME", then "input PATH" and "output PATH"
// lines, absolute paths, one asset after the other; or the same as one JSON object.
void listOutputs(const Project& project, std::ostream& out, bool json = false);

// The name of the state file in the output folder.
inline constexpr const char* kBuildStateFile = ".glyphmill-build";

} // namespace glyphmill::cli
