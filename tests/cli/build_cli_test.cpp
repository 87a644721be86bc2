// glyphmill-cli build: project files read and checked, assets rebuilt exactly when they are
// stale, the same bytes from any folder and any number of jobs, and a killed build finished by
// the next one.
#include "cli_run.h"
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using glyphmill::readWholeFile;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace fs = std::filesystem;

namespace {

// The command every test runs: the CLI executable named by the build's GLYPHMILL_CLI definition.
const std::string kCli = GLYPHMILL_CLI;

// A 16 x 8 24-bit BMP whose pixels follow the seed.
void writeBmp(const fs::path& file, int seed) {
    // A pixel is set where (x + y + seed) % 3 != 0, so at (0, 0) seed 0 leaves it clear and seed 1
    // sets it. Any seed gives a file of the same size but other bytes.
    glyphmill::test::writeBmp(file, 16, 8, [seed](int x, int y) { return (x + y + seed) % 3 != 0; });
}

const char* kProject = R"(# a firmware's assets
output = "generated"

[defaults.font]
face = "DejaVu Sans"
size = "12px"

[font.digits]
text = "0123456789"

[font.big]
size = "40px"
range = ["32-126"]
format = "lvgl"
bpp = 4

[font.label]
text-file = "text/label.txt"
format = "u8g2"

[mono.splash]
input = "art/splash.bmp"
name = "splash"

[rgb.logo]
input = "art/logo.bmp"
format = 565

[sfg.hand]
input = "hand.vxf"
)";

// A temporary folder holding the project file and every input it names, ready to be built.
struct Project {
    Folder folder;
    explicit Project(const std::string& text = kProject) {
        fs::create_directories(folder.path / "art");
        fs::create_directories(folder.path / "text");
        writeBmp(folder.path / "art/splash.bmp", 0);
        writeBmp(folder.path / "art/logo.bmp", 1);
        std::ofstream(folder.path / "text/label.txt") << "Start Stop";
        std::ofstream(folder.path / "glyphmill.toml") << text;
        // hand.vxf is made by the CLI's own sfg command from the digits 48..57. Merging stderr
        // puts the command's error into the failure message.
        const auto made = run(kCli + " sfg --import-font 'DejaVu Sans' --size 8 --from 48 --to 57 --output " +
                              folder / "hand.vxf" + " 2>&1");
        EXPECT_EQ(made.exitCode, 0) << made.out;
    }
    // Builds run inside the project folder, so the toml's relative paths resolve from there.
    glyphmill::test::ProcessResult build(const std::string& options = "") const {
        return run("cd " + folder.path.string() + " && " + kCli + " build " + options + " 2>&1");
    }
    // The assets a build with --progress converted.
    std::vector<std::string> built(const std::string& options = "") const {
        // With --progress, each converted asset prints a line that starts with "[" and ends with
        // its name after the last space. For example, "[2/6] font digits" gives "digits".
        const auto r = build("--progress " + options);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> names;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("[", 0) == 0)
                names.push_back(line.substr(line.rfind(' ') + 1));
        // The names are sorted, so the order in which parallel jobs finish never matters.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::map<std::string, std::string> outputs() const {
        std::map<std::string, std::string> files;
        // Names starting with '.' are skipped, which keeps the build state and staging files out
        // of the outputs.
        for (const auto& e : fs::directory_iterator(folder.path / "generated"))
            if (e.is_regular_file() && e.path().filename().string().front() != '.')
                files[e.path().filename().string()] = readWholeFile(e.path()).value_or("");
        return files;
    }
    void edit(const std::string& from, const std::string& to) const {
        std::string text = readWholeFile(folder.path / "glyphmill.toml").value();
        // Only the first occurrence is replaced. For size = "12px" that is the default in
        // [defaults.font], not a font's own size.
        text.replace(text.find(from), from.size(), to);
        std::ofstream(folder.path / "glyphmill.toml") << text;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(Build, EveryKindOfAssetAndItsOutputs) {
    Project p;
    EXPECT_EQ(p.built(), (Names{"big", "digits", "hand", "label", "logo", "splash"}));
    const auto files = p.outputs();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    // Only digits and hand get headers here, and logo's 565 format writes a raw .rg5 file rather
    // than C.
    EXPECT_EQ(names, (Names{"big.c", "digits.c", "digits.h", "hand.c", "hand.h", "label.c", "logo.rg5", "splash.c"}));
    // The module's source includes its own header, and the date is the reproducible one.
    EXPECT_NE(files.at("digits.c").find("#include \"digits.h\""), std::string::npos);
    EXPECT_NE(files.at("digits.c").find("//digits.c"), std::string::npos);
    // Without SOURCE_DATE_EPOCH, the date written is time zero.
    EXPECT_NE(files.at("digits.c").find("1970-01-01 00:00:00"), std::string::npos);
    EXPECT_NE(files.at("hand.c").find("#include \"hand.h\""), std::string::npos);
    EXPECT_NE(files.at("big.c").find(".bpp = 4,"), std::string::npos);
    // No absolute path or user name reaches an output.
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(bytes.find(p.folder.path.string()), std::string::npos) << name;
        // Only names longer than three characters are looked for, so a short name cannot match
        // other text by chance.
        if (const char* user = std::getenv("USER"); user && std::string(user).size() > 3) {
            EXPECT_EQ(bytes.find(std::string("/") + user), std::string::npos) << name;
        }
    }
    // The list a build system reads at configure time.
    const auto list = p.build("--list-outputs");
    EXPECT_EQ(list.exitCode, 0);
    // --list-outputs gives, for each asset, three lines: its name, its input's absolute path and
    // its output's absolute path.
    EXPECT_NE(list.out.find("asset label\ninput " + (p.folder.path / "text/label.txt").string() + "\noutput " +
                            (p.folder.path / "generated/label.c").string() + "\n"),
              std::string::npos)
        << list.out;
}

TEST(Build, OnlyWhatChangedIsRebuilt) {
    Project p;
    p.built();
    // A second build with nothing changed converts nothing.
    EXPECT_EQ(p.built(), Names{}) << "nothing changed";
    fs::last_write_time(p.folder.path / "art/splash.bmp", fs::file_time_type::clock::now());
    // A new modification time with the same bytes is not stale: staleness follows content.
    EXPECT_EQ(p.built(), Names{}) << "a touched input with the same bytes";
    writeBmp(p.folder.path / "art/splash.bmp", 2);
    // --dry-run prints the stale assets one a line and builds nothing.
    EXPECT_EQ(p.build("--dry-run").out, "splash\n");
    EXPECT_EQ(p.built(), Names{"splash"});
    std::ofstream(p.folder.path / "text/label.txt") << "Start Stop Pause";
    EXPECT_EQ(p.built(), Names{"label"});
    p.edit("text = \"0123456789\"", "text = \"0123456789:\"");
    EXPECT_EQ(p.built(), Names{"digits"});
    // digits and label take the default size and are rebuilt. big sets its own 40px and is
    // untouched.
    p.edit("size = \"12px\"", "size = \"13px\""); // a default: every font that takes it
    EXPECT_EQ(p.built(), (Names{"digits", "label"}));
    std::ofstream(p.folder.path / "generated/logo.rg5") << "spoiled";
    fs::remove(p.folder.path / "generated/hand.h");
    // An output rewritten or deleted after the build makes its asset stale again.
    EXPECT_EQ(p.built(), (Names{"hand", "logo"})) << "outputs changed or lost since the build";
    // With named targets only those assets are considered, and both are current.
    EXPECT_EQ(p.built("digits splash"), Names{});
    writeBmp(p.folder.path / "art/splash.bmp", 0);
    writeBmp(p.folder.path / "art/logo.bmp", 0);
    // Only the named logo is built, although splash changed too; the next full build picks splash
    // up.
    EXPECT_EQ(p.built("logo"), Names{"logo"}) << "a named target only";
    EXPECT_EQ(p.built(), Names{"splash"});
    // A new date: the outputs that carry one.
    const auto epoch = p.build("--progress --dry-run");
    // A dry run with progress prints nothing when every asset is current.
    EXPECT_EQ(epoch.out, "");
    // A new SOURCE_DATE_EPOCH makes every asset stale, and -n lists them in the project's order,
    // unsorted.
    EXPECT_EQ(run("cd " + p.folder.path.string() + " && SOURCE_DATE_EPOCH=86400 " + kCli + " build -n").out,
              "digits\nbig\nlabel\nsplash\nlogo\nhand\n")
        << "the date is part of every asset's key";
    // Clean removes what the builds wrote.
    EXPECT_EQ(p.build("--clean").exitCode, 0);
    // The build state file goes too, so the next build starts afresh.
    EXPECT_TRUE(p.outputs().empty());
    EXPECT_FALSE(fs::exists(p.folder.path / "generated/.glyphmill-build"));
}

// A no-op build trusts a file's stamp (device, inode, size, time) from an earlier run instead
// of reading it, once the file has stood still for a while; any change to the file, the same
// size kept, is still seen.
TEST(Build, StampsSpareReadingButMissNoChange) {
    Project p;
    p.built();
    // Everything two hours old: the next no-op learns the stamps.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& e : fs::recursive_directory_iterator(p.folder.path))
        if (e.is_regular_file())
            fs::last_write_time(e.path(), old);
    EXPECT_EQ(p.built(), Names{});
    const std::string state = readWholeFile(p.folder.path / "generated/.glyphmill-build").value();
    // The state file names each stamped file, inputs and outputs alike, after a tab.
    EXPECT_NE(state.find("\t" + (p.folder.path / "art/splash.bmp").string() + "\n"), std::string::npos) << state;
    EXPECT_NE(state.find("\t" + (p.folder.path / "generated/digits.c").string() + "\n"), std::string::npos);
    EXPECT_EQ(p.built(), Names{});
    // The same size, other bytes: a new time, so read again.
    writeBmp(p.folder.path / "art/splash.bmp", 5);
    EXPECT_EQ(p.built(), Names{"splash"});
    // An output spoiled with its size and time kept is the one change a stamp cannot see
    // (as with make); a changed time is seen.
    std::string logo = readWholeFile(p.folder.path / "generated/logo.rg5").value();
    // Flipping one bit keeps the size. Rewriting the file sets a new time, which the stamp
    // catches, so logo is rebuilt.
    logo.back() ^= 1;
    std::ofstream(p.folder.path / "generated/logo.rg5", std::ios::binary) << logo;
    EXPECT_EQ(p.built(), Names{"logo"});
}

TEST(Build, SameBytesFromAnyFolderAndAnyNumberOfJobs) {
    // Two projects in different folders must give byte-identical outputs.
    Project a, b;
    ASSERT_EQ(a.build("-j 1").exitCode, 0);
    ASSERT_EQ(b.build("-j 4").exitCode, 0);
    const auto first = a.outputs();
    EXPECT_EQ(first, b.outputs());
    // After --clean, a build with another job count gives the same bytes again.
    EXPECT_EQ(a.build("--clean").exitCode, 0);
    ASSERT_EQ(a.build("-j 2").exitCode, 0);
    EXPECT_EQ(first, a.outputs());
    // SOURCE_DATE_EPOCH is honoured.
    const auto dated = run("cd " + a.folder.path.string() + " && SOURCE_DATE_EPOCH=86400 " + kCli + " build 2>&1");
    ASSERT_EQ(dated.exitCode, 0) << dated.out;
    // 86400 seconds is one day after time zero, hence 1970-01-02.
    EXPECT_NE(a.outputs().at("digits.c").find("1970-01-02 00:00:00"), std::string::npos);
}

TEST(Build, AKilledBuildLeavesWholeFilesAndTheNextOneFinishes) {
    // A conversion long enough (a third of a second) to be killed in the middle of it.
    const std::string project = std::string(kProject) +
                                "\n[font.huge]\nsize = \"300px\"\nrange = [\"32-1200\"]\nformat = \"bdf\"\n"
                                "skip-missing = true\n";
    Project clean(project);
    ASSERT_EQ(clean.build().exitCode, 0);
    const auto expected = clean.outputs();
    // Two delays, so the kill lands at two different stages of the build.
    for (int delayMs : {30, 150}) {
        Project p(project);
        // The build and its conversions in a group of their own, killed together mid-way.
        const auto started = run("cd " + p.folder.path.string() + " && { setsid " + kCli +
                                 " build -j 2 > /dev/null 2>&1 & echo $!; }");
        const pid_t group = std::stoi(started.out);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(-group, SIGKILL);
        // Gives the killed processes time to die before the folder is inspected.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A kill before the output folder exists leaves nothing to check. Any file present must
        // equal the one from a complete build.
        if (fs::exists(p.folder.path / "generated")) {
            for (const auto& [name, bytes] : p.outputs())
                EXPECT_EQ(bytes, expected.at(name)) << name << " after " << delayMs << " ms";
        }
        const auto next = p.build("--progress");
        EXPECT_EQ(next.exitCode, 0) << next.out;
        EXPECT_EQ(p.outputs(), expected);
        // The finished build removes the staging folder the killed one left behind.
        EXPECT_FALSE(fs::exists(p.folder.path / "generated/.glyphmill-staging"));
        // huge shows up in the progress output, so the next build converted it.
        EXPECT_NE(next.out.find("] font huge\n"), std::string::npos) << "the next build finished the killed one's work";
    }
}

TEST(Build, MistakesAreNamedWithTheirLine) {
    struct Case {
        const char* name;
        std::string project;
        std::string message;
    };
    // Each case pairs a project text with a piece of the expected message, which names the toml
    // line the mistake is on.
    const Case cases[] = {
        {"unknown key", "[font.a]\nface = \"DejaVu Sans\"\nsise = 12\n",
         "glyphmill.toml:3: asset a: unknown key 'sise' (the keys are the options of glyphmill-cli font"},
        {"missing file", "[mono.pic]\n\ninput = \"nothere.png\"\n",
         "glyphmill.toml:1: asset pic: the input file nothere.png does not exist"},
        {"unresolvable face", "[font.a]\nface = \"DejaVu Sanz\"\ntext = \"A\"\n",
         "glyphmill.toml:1: asset a: no installed face is named \"DejaVu Sanz\" (the closest: \"DejaVu Sans\""},
        {"duplicate output", "[mono.a]\ninput = \"p.bmp\"\n[rgb.a]\ninput = \"p.bmp\"\n",
         "glyphmill.toml:3: asset a: a second asset of this name"},
        {"owned option", "[font.a]\nface = \"DejaVu Sans\"\nout-dir = \"x\"\n",
         "glyphmill.toml:3: asset a: 'out-dir' chooses what the build writes itself"},
        {"flag with a value", "[mono.a]\ninput = \"p.bmp\"\nrle = \"yes\"\n",
         "glyphmill.toml:3: asset a: 'rle' is a switch: true or false"},
        {"unknown kind", "[picture.a]\ninput = \"p.bmp\"\n", "glyphmill.toml:1: unknown key 'picture'"},
        {"no input", "[rgb.a]\nformat = 565\n", "glyphmill.toml:1: asset a: no 'input'"},
        {"bad format", "[mono.a]\ninput = \"p.bmp\"\nformat = \"gif\"\n",
         "glyphmill.toml:3: asset a: 'format' = \"gif\": use c, bin, bmp, xbm or gfx (not 'gif')\n"},
        // Every value is checked as its command checks it, when the project is read.
        {"threshold", "[mono.a]\ninput = \"p.bmp\"\n\nthreshold = \"dark\"\n",
         "glyphmill.toml:4: asset a: 'threshold' = \"dark\": a colour's packed value"},
        {"near choice", "[rgb.a]\ninput = \"p.bmp\"\nformat = \"565x\"\n",
         "glyphmill.toml:3: asset a: 'format' = \"565x\": use 888, 565, bgr888, bgr565, 444, 332, 666, grey2, "
         "grey4, epaper, gfx-rgb565 or rgb565-words (not '565x'; did you mean '565'?)"},
        {"number out of range", "[font.a]\nface = \"DejaVu Sans\"\ninterspace = 300\n",
         "glyphmill.toml:3: asset a: 'interspace' = \"300\": use 0 to 255, not 300"},
        {"size", "[font.a]\nface = \"DejaVu Sans\"\nsize = \"16pc\"\n",
         "glyphmill.toml:3: asset a: 'size' = \"16pc\": "},
        {"one of a list", "[font.a]\nface = \"DejaVu Sans\"\nrange = [\"32-126\"]\nbpp = 3\n",
         "glyphmill.toml:4: asset a: 'bpp' = \"3\": use 1, 2 or 4 (not '3')\n"},
        {"a default's value", "[defaults.mono]\ndither = \"floyd\"\n[mono.a]\ninput = \"p.bmp\"\n",
         "glyphmill.toml:2: asset defaults.mono: 'dither' = \"floyd\": use none, floyd-steinberg, fs, atkinson, bayer2, bayer4 or bayer8"},
        {"name no C identifier", "[mono.a]\ninput = \"p.bmp\"\nname = \"my logo\"\n",
         "glyphmill.toml:3: asset a: 'name' = \"my logo\": is no C identifier"},
        {"syntax", "[font.a]\nface = \"DejaVu Sans\n", "glyphmill.toml:2: "},
        {"unknown target", "[mono.a]\ninput = \"p.bmp\"\n", "no asset named zz (the assets: a)"},
    };
    for (const Case& c : cases) {
        Folder f;
        writeBmp(f.path / "p.bmp", 0);
        std::ofstream(f.path / "glyphmill.toml") << c.project;
        // Only the unknown-target case names a target, zz.
        const std::string target = std::string(c.name) == "unknown target" ? " zz" : "";
        const auto all = run("cd " + f.path.string() + " && " + kCli + " build" + target + " 2>&1");
        // Exit code 2 marks a mistake in the project or the command line, found before any
        // conversion.
        EXPECT_EQ(all.exitCode, 2) << c.name << ": " << all.out;
        EXPECT_NE(all.out.find(c.message), std::string::npos) << c.name << ": " << all.out;
        // What a build system runs at configure time stops on it as well.
        const auto dry = run("cd " + f.path.string() + " && " + kCli + " build --dry-run" + target + " 2>&1");
        EXPECT_EQ(dry.exitCode, 2) << c.name << ": " << dry.out;
        // The mistake stopped the build before any output was written.
        EXPECT_FALSE(fs::exists(f.path / "a.c")) << c.name;
    }
}

TEST(Build, AFailedConversionIsReportedAndTheOthersBuilt) {
    Folder f;
    writeBmp(f.path / "p.bmp", 0);
    std::ofstream(f.path / "glyphmill.toml") << "[mono.good]\ninput = \"p.bmp\"\n"
                                                "[font.bad]\nface = \"DejaVu Sans\"\nrange = [\"70-60\"]\n";
    const auto r = run("cd " + f.path.string() + " && " + kCli + " build 2>&1");
    // Exit code 1 means a conversion failed, as against 2 for a mistake in the project.
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // The font command's own error is quoted after the asset's name.
    EXPECT_NE(r.out.find("asset bad: the conversion failed:\nglyphmill-cli font: option '--range': '70-60' runs backwards"),
              std::string::npos)
        << r.out;
    // The good asset is still built beside the failed one.
    EXPECT_TRUE(fs::exists(f.path / "good.c"));
    EXPECT_FALSE(fs::exists(f.path / "bad.c"));
}

// Every output's C names are its asset's: two fonts of one face and size, two pictures and a
// colour header link into one program from two C files without an edit, and a changed size
// renames nothing. A name key wins over the asset's name.
TEST(Build, AssetsLinkSideBySideUnderTheirOwnNames) {
    // The asset name logo-2 becomes the C name logo_2, as main.c's declarations expect. photo's
    // name key makes its names photo_rgb_...
    Project p(R"(output = "generated"
[defaults.font]
face = "DejaVu Sans"
size = "12px"
[font.digits]
text = "0123456789"
[font.title]
text = "AB"
[mono.splash]
input = "art/splash.bmp"
[mono.logo-2]
input = "art/logo.bmp"
[rgb.icon]
input = "art/logo.bmp"
format = 565
header-only = true
[rgb.photo]
input = "art/splash.bmp"
header-only = true
name = "photo_rgb"
)");
    ASSERT_EQ(p.build().exitCode, 0);
    const fs::path out = p.folder.path / "generated";
    fs::create_directories(p.folder.path / "shim/avr");
    std::ofstream(p.folder.path / "shim/avr/io.h") << "#pragma once\n#include <stdint.h>\n";
    std::ofstream(p.folder.path / "shim/avr/pgmspace.h")
        << "#pragma once\n#include <stdint.h>\n#define PROGMEM\n#define pgm_read_byte(p) (*(const uint8_t*)(p))\n";
    // Both C files include every header, so any definition a header made twice would fail to link.
    const char* includes = "#include \"digits.h\"\n#include \"title.h\"\n#include \"icon.h\"\n#include \"photo.h\"\n"
                           "extern const uint8_t splash[], logo_2[];\n";
    std::ofstream(p.folder.path / "other.c") << includes
                                             << "int other(void) { return title.heightPixels + icon[0] + logo_2[0]; }\n";
    std::ofstream(p.folder.path / "main.c") << includes << R"(#include <stdio.h>
int other(void);
int main(void) {
    printf("%d %d %d %d %d\n", digits.heightPixels, title.heightPixels, icon_WIDTH, photo_rgb_HEIGHT,
           other() + splash[0] > 0);
    return 0;
}
)";
    // Compiles main.c, other.c and every generated .c file together, with warnings treated as
    // errors.
    auto link = [&] {
        std::string sources;
        for (const auto& e : fs::directory_iterator(out))
            if (e.path().extension() == ".c")
                sources += " " + e.path().string();
        return run("cc -std=c99 -Wall -Werror -I " + (p.folder.path / "shim").string() + " -I " + out.string() + " " +
                   (p.folder / "main.c") + " " + (p.folder / "other.c") + sources + " -o " + (p.folder / "prog") +
                   " 2>&1");
    };
    const auto linked = link();
    ASSERT_EQ(linked.exitCode, 0) << linked.out;
    const std::string first = run(p.folder / "prog").out;
    // The text after the second space is icon_WIDTH, photo_rgb_HEIGHT and the final test: 16 and 8
    // from the 16 x 8 BMPs, then 1. The font heights before it are skipped because they depend on
    // the face.
    EXPECT_EQ(first.substr(first.find(' ', first.find(' ') + 1)), " 16 8 1\n") << first;
    // A larger size for the title: the same names, main.c and other.c link unchanged.
    p.edit("text = \"AB\"", "text = \"AB\"\nsize = \"20px\"");
    ASSERT_EQ(p.build().exitCode, 0);
    ASSERT_EQ(link().exitCode, 0);
    // The program's output changes because title.heightPixels grew with the new size.
    EXPECT_NE(run(p.folder / "prog").out, first);
    // title.c still defines the font under the asset's name, so the files that use it need no
    // edit.
    EXPECT_NE(readWholeFile(out / "title.c").value().find("const FONT_INFO title PROGMEM"), std::string::npos);
}
