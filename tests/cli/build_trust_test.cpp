// A project folder can come from anyone (a cloned repository, an unpacked archive): what the
// build finds in it is data, never an order. Planted journals, state files and links move,
// truncate or remove nothing outside what the project's assets write; inputs and outputs stay
// in the project's folder unless the project says otherwise; builds side by side all finish.
#include "cli_run.h"
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

using glyphmill::readWholeFile;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace fs = std::filesystem;

namespace {

const std::string kCli = GLYPHMILL_CLI;

// A 4 x 2 24-bit BMP, half ink.
void writeBmp(const fs::path& file) {
    glyphmill::test::writeBmp(file, 4, 2, [](int x, int y) { return (y == 0) == (x >= 2); });
}

// A project in root/repo with its outputs in root/repo/gen, and a victim's folder beside it.
struct ProjectFolder {
    Folder root;
    fs::path repo = root.path / "repo";
    fs::path gen = repo / "gen";
    fs::path victim = root.path / "victim";
    explicit ProjectFolder(const std::string& assets = "[mono.logo]\ninput = \"logo.bmp\"\n") {
        fs::create_directories(repo);
        fs::create_directories(victim / "logo");
        std::ofstream(victim / "data.txt") << "precious";
        std::ofstream(victim / "logo.log") << "precious";
        std::ofstream(victim / "logo/keep.txt") << "precious";
        writeBmp(repo / "logo.bmp");
        std::ofstream(repo / "glyphmill.toml") << "output = \"gen\"\n\n" << assets;
    }
    glyphmill::test::ProcessResult build(const std::string& options = "") const {
        return run("cd " + repo.string() + " && " + kCli + " build " + options + " 2>&1");
    }
    void victimUntouched(const std::string& what) const {
        EXPECT_EQ(readWholeFile(victim / "data.txt"), std::string("precious")) << what;
        EXPECT_EQ(readWholeFile(victim / "logo.log"), std::string("precious")) << what;
        EXPECT_EQ(readWholeFile(victim / "logo/keep.txt"), std::string("precious")) << what;
    }
};

} // namespace

// A rename journal planted in an output folder finishes nothing but the program's own renames.
TEST(BuildTrust, APlantedJournalMovesNoFileIntoPlace) {
    ProjectFolder s;
    const fs::path dl = s.root.path / "dl";
    fs::create_directories(dl);
    std::ofstream(dl / ".evil.glyphmill-tmp.Ab12Cd") << "attacker";
    const std::string journal = ".glyphmill-journal.Ab12Cd34Ef56";
    std::ofstream(dl / journal) << ".evil.glyphmill-tmp.Ab12Cd\t../victim/data.txt\n";
    ::chmod((dl / journal).c_str(), 0600);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& e : fs::directory_iterator(dl))
        fs::last_write_time(e.path(), old);
    const auto r = run(kCli + " mono " + (s.repo / "logo.bmp").string() + " " + (dl / "out.c").string() + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("warning: left " + (dl / journal).string()), std::string::npos) << r.out;
    s.victimUntouched("journal");
    EXPECT_TRUE(fs::exists(dl / journal));
}

// The state file names what to clean only through the project's assets.
TEST(BuildTrust, CleanRemovesOnlyTheAssetsOutputs) {
    ProjectFolder s;
    ASSERT_EQ(s.build().exitCode, 0);
    ASSERT_TRUE(fs::exists(s.gen / "logo.c"));
    std::ofstream(s.gen / ".glyphmill-build")
        << "# glyphmill build state 1\nlogo 0 ../../victim/data.txt=0 " << (s.victim / "logo.log").string()
        << "=0 logo.c=0\nother 0 ../../victim/logo=0\n../../victim/data 0 x=0\n";
    const auto r = s.build("--clean");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    s.victimUntouched("clean");
    EXPECT_FALSE(fs::exists(s.gen / "logo.c"));
    EXPECT_TRUE(fs::exists(s.repo / "logo.bmp"));
}

// Links and files planted where the build keeps its own files are refused, and nothing is
// written, truncated or removed through them.
TEST(BuildTrust, LinksInTheOutputFolderAreNeverFollowed) {
    struct Case {
        const char* what;
        std::string planted;   // in gen/
        std::string linkTo;    // in the victim's folder; empty: a plain folder of this name
        std::string refusal;   // empty: the build goes on
    };
    const Case cases[] = {
        {"staging folder", ".glyphmill-staging", "", ""},
        {"staging folder as a link", ".glyphmill-staging", ".", ".glyphmill-staging is not a plain folder (a link?)"},
        {"state file", ".glyphmill-build", "data.txt", ".glyphmill-build is a link"},
        {"lock file", ".glyphmill-build.lock", "data.txt", ".glyphmill-build.lock is a link"},
        {"an old log", ".glyphmill-staging/logo.log", "logo.log", ""},
        {"an old staging folder", ".glyphmill-staging/logo", "logo", ""},
        {"output", "logo.c", "data.txt", ""},
    };
    for (const Case& c : cases) {
        ProjectFolder s;
        const fs::path planted = s.gen / c.planted;
        fs::create_directories(planted.parent_path());
        if (c.linkTo.empty())
            fs::create_directories(planted);
        else
            fs::create_symlink(c.linkTo == "." ? s.victim : s.victim / c.linkTo, planted);
        const auto r = s.build();
        if (c.refusal.empty()) {
            EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.out;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.gen / "logo.c"))) << c.what;
        } else {
            EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.out;
            EXPECT_NE(r.out.find(c.refusal), std::string::npos) << c.what << ": " << r.out;
        }
        s.victimUntouched(c.what);
        EXPECT_EQ(s.build("--clean").exitCode, 0) << c.what;
        s.victimUntouched(std::string(c.what) + ", cleaned");
    }
}

// Inputs and outputs stay in the project's folder unless the project allows a path by name;
// a file that looks like an option is still a file.
TEST(BuildTrust, InputsAndOutputsStayInTheProject) {
    struct Case {
        const char* what;
        std::string project;
        std::string refusal; // empty: builds
    };
    const Case cases[] = {
        {"input above the project", "[mono.a]\ninput = \"../../../../../../etc/passwd\"\n",
         "glyphmill.toml:2: asset a: the input ../../../../../../etc/passwd is outside the project folder"},
        {"absolute text file", "[font.a]\nface = \"DejaVu Sans\"\ntext-file = \"/etc/hostname\"\n",
         "glyphmill.toml:3: asset a: the file /etc/hostname is outside the project folder"},
        {"absolute output", "output = \"/tmp/gm-out\"\n[mono.a]\ninput = \"logo.bmp\"\n",
         "glyphmill.toml:1: the output folder /tmp/gm-out is outside the project folder"},
        {"output above", "output = \"../x\"\n[mono.a]\ninput = \"logo.bmp\"\n",
         "glyphmill.toml:1: the output folder ../x is outside the project folder"},
        {"a link out of the project", "[mono.a]\ninput = \"link.bmp\"\n", "the input link.bmp is outside"},
        {"allowed by name", "[mono.a]\ninput = { path = \"../shared.bmp\", allow-outside = true }\n", ""},
        {"an allowed output", "output = { path = \"../out\", allow-outside = true }\n[mono.a]\ninput = \"logo.bmp\"\n",
         ""},
        {"a file named like an option", "[mono.a]\ninput = \"--inverted\"\n", ""},
        {"a bad path table", "[mono.a]\ninput = { file = \"logo.bmp\" }\n",
         "glyphmill.toml:2: asset a: 'input' as a table holds path"},
    };
    for (const Case& c : cases) {
        Folder root;
        const fs::path repo = root.path / "repo";
        fs::create_directories(repo);
        writeBmp(repo / "logo.bmp");
        writeBmp(repo / "--inverted");
        writeBmp(root.path / "shared.bmp");
        fs::create_symlink(root.path / "shared.bmp", repo / "link.bmp");
        std::ofstream(repo / "glyphmill.toml") << c.project;
        const auto r = run("cd " + repo.string() + " && " + kCli + " build 2>&1");
        if (c.refusal.empty()) {
            EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.out;
        } else {
            EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.out;
            EXPECT_NE(r.out.find(c.refusal), std::string::npos) << c.what << ": " << r.out;
        }
        EXPECT_FALSE(fs::exists("/tmp/gm-out")) << c.what;
    }
    // The file named like an option is converted as a picture, not read as --inverted.
    Folder a, b;
    for (const Folder* f : {&a, &b})
        writeBmp(f->path / "--inverted");
    std::ofstream(a.path / "glyphmill.toml") << "[mono.a]\ninput = \"--inverted\"\n";
    std::ofstream(b.path / "p.bmp") << readWholeFile(b.path / "--inverted").value();
    std::ofstream(b.path / "glyphmill.toml") << "[mono.a]\ninput = \"p.bmp\"\n";
    ASSERT_EQ(run("cd " + a.path.string() + " && " + kCli + " build").exitCode, 0);
    ASSERT_EQ(run("cd " + b.path.string() + " && " + kCli + " build").exitCode, 0);
    EXPECT_EQ(readWholeFile(a.path / "a.c"), readWholeFile(b.path / "a.c"));
    // The caller's --out-dir is the caller's to choose.
    Folder out;
    const auto r = run("cd " + a.path.string() + " && " + kCli + " build --out-dir " + out / "gen" + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(fs::exists(out.path / "gen/a.c"));
}

// Builds side by side: a build system's single-asset builds and whole builds of one project at
// once all finish, each output whole and right.
TEST(BuildTrust, BuildsSideBySideAllFinish) {
    std::string assets;
    for (int i = 0; i < 4; ++i)
        assets += "[mono.p" + std::to_string(i) + "]\ninput = \"logo.bmp\"\n" + (i % 2 ? "inverted = true\n" : "");
    ProjectFolder s(assets);
    ASSERT_EQ(s.build().exitCode, 0);
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 4; ++i)
        expected["p" + std::to_string(i) + ".c"] = readWholeFile(s.gen / ("p" + std::to_string(i) + ".c")).value();
    const std::string cd = "cd " + s.repo.string() + " && ";
    int runs = 0;
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(s.build("--clean").exitCode, 0);
        // Four at a time: two single-asset builds, two whole builds.
        const std::string line = cd + "( " + kCli + " build p" + std::to_string(round % 4) + " -j 1 & a=$!; " + kCli +
                                 " build p" + std::to_string((round + 1) % 4) + " -j 1 & b=$!; " + kCli +
                                 " build -j 2 & c=$!; " + kCli + " build -j 2 & d=$!; " +
                                 "fail=0; for p in $a $b $c $d; do wait $p || fail=1; done; exit $fail ) 2>&1";
        const auto r = run("bash -c '" + line + "'");
        runs += 4;
        ASSERT_EQ(r.exitCode, 0) << "round " << round << ": " << r.out;
        for (const auto& [name, bytes] : expected)
            ASSERT_EQ(readWholeFile(s.gen / name), bytes) << name << " in round " << round;
        ASSERT_FALSE(fs::exists(s.gen / ".glyphmill-staging")) << "round " << round;
        ASSERT_EQ(s.build("--dry-run").out, "") << "every asset recorded in round " << round;
    }
    EXPECT_EQ(runs, 400);
}
