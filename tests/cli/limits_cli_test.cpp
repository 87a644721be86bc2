// What a file, a size or an option can make the command-line tool do: bounded work, clear
// refusals, nothing half-written, no input replaced by an output.
#include "cli_run.h"
#include "common/atomic_file.h"
#include "imageio/picture_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <signal.h>

using namespace glyphmill;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace {
const std::string kCli = GLYPHMILL_CLI;
}

TEST(CliLimits, AHugeFontModuleIsRefusedBeforeAnyWork) {
    Folder dir;
    const auto r =
        run(kCli + " font -f 'DejaVu Sans' -s 1000 -r 0x20-0xFFFF -d " + dir / "" + " 2>&1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("MB of text, more than the limit of 1024 MB"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
    // The limit is an option.
    const auto small = run(kCli + " font -f 'DejaVu Sans' -s 12 -r 32-126 --max-size 0 2>&1");
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_NE(small.out.find("would be about "), std::string::npos) << small.out;
    EXPECT_EQ(small.out.find("about 0 "), std::string::npos) << small.out;
    EXPECT_NE(small.out.find(" KB of text, more than the limit of 0 MB"), std::string::npos) << small.out;
    EXPECT_EQ(run(kCli + " font -f 'DejaVu Sans' -s 12 -r 32-126 > /dev/null").exitCode, 0);
}

// A module the target cannot hold is refused before a line is written: exit status 1, the
// object and its size named, nothing on standard output and no file in the folder. The same
// glyphs for a 32-bit target's profile (wide fields, no PROGMEM) are generated.
TEST(CliLimits, AModuleTheTargetCannotHoldIsRefused) {
    Folder dir;
    const std::string wide = dir / "wide.ini";
    std::ofstream(wide) << "[USTAWIENIA]\nUST_8_bit_typ=uint16_t\nUST_16_bit_typ=uint32_t\n"
                           "UST_bitmaps=const uint8_t {0}Bitmaps[]\n"
                           "UST_char_info=const FONT_CHAR_INFO {0}Descriptors[]\n";
    struct Case {
        std::string options;
        std::string refusal; // empty: generated
    };
    const Case cases[] = {
        {"-s 72px --range 0x20-0x7E",
         "The array DejaVuSans72pxBitmaps would take 63,450 bytes; avr-gcc compiles one object "
         "of at most 32,767 bytes."},
        {"-s 48px --range 0xA0-0x24F --width tighest", "would take 93,620 bytes"}, // every glyph whole
        {"-s 12px -t 'A\xE4\xB8\x80'",
         "The array DejaVuSans12pxDescriptors would take 59,712 bytes"},
        {"-s 16px --range 0x20-0x7E", ""},
        {"-s 72px --range 0x20-0x7E --profile " + wide, ""},
    };
    std::filesystem::create_directories(dir / "out");
    for (const Case& c : cases) { // the refusals first: the folder stays empty through them
        const auto out = run(kCli + " font -f 'DejaVu Sans' " + c.options + " --date-time D -d " +
                             dir / "out" + " 2>&1");
        const auto piped =
            run(kCli + " font -f 'DejaVu Sans' " + c.options + " --date-time D 2>/dev/null");
        if (c.refusal.empty()) {
            EXPECT_EQ(piped.exitCode, 0) << c.options;
            continue;
        }
        EXPECT_EQ(out.exitCode, 1) << c.options;
        EXPECT_NE(out.out.find(c.refusal), std::string::npos) << c.options << "\n" << out.out;
        EXPECT_EQ(piped.exitCode, 1) << c.options;
        EXPECT_TRUE(piped.out.empty()) << c.options;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << c.options;
    }
}

TEST(CliLimits, OptionsOutsideTheirRangeAreRefusedNamingTheRange) {
    const std::pair<const char*, const char*> cases[] = {
        {"--max-size -1", "option '--max-size': use 0 to 1048576, not -1"},
        {"--interspace 300", "option '--interspace': use 0 to 255, not 300"},
        {"--space -2147483648", "option '--space': use 0 to 255, not -2147483648"},
    };
    for (auto [option, message] : cases) {
        const auto r = run(kCli + " font -f 'DejaVu Sans' -s 12 -r 32-126 " + option + " 2>&1");
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
    // A profile's value the record's uint8_t fields cannot hold is refused as well.
    Folder dir;
    writeFileAtomically(dir / "p.ini", "[USTAWIENIA]\r\nUST_interspace_px=300\r\n");
    const auto r = run(kCli + " font -f 'DejaVu Sans' -s 12 -r 32-126 --profile " + (dir / "p.ini") +
                       " 2>&1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("The interspace must be from 0 to 255 pixels, not 300."),
              std::string::npos)
        << r.out;
}

TEST(CliLimits, PicturesPastTheLimitGetOneMessage) {
    Folder dir;
    const auto hex =
        run("echo 0x00 | " + kCli + " hex - " + dir / "big.png" + " -W 32768 -H 32768 2>&1");
    EXPECT_EQ(hex.exitCode, 1);
    EXPECT_NE(hex.out.find("pictures may have at most 67108864 pixels"), std::string::npos)
        << hex.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "big.png"));
    // A raw file whose header announces 9000 x 9000: refused from the header.
    writeFileAtomically(dir / "huge.rg5", std::string("\x28\x23\x28\x23\x00", 5));
    const auto rgb = run(kCli + " rgb " + dir / "huge.rg5" + " " + dir / "out" + " 2>&1");
    EXPECT_EQ(rgb.exitCode, 1);
    EXPECT_NE(rgb.out.find("pictures may have at most 67108864 pixels"), std::string::npos)
        << rgb.out;
    // The controllers' layouts likewise, even when the (sparse) file holds every byte the
    // header asks for: nothing is read past the header.
    const std::pair<const char*, const char*> layouts[] = {
        {"huge.rg4", ""}, {"huge.rg3", ""}, {"huge.rg6", ""}, {"huge.gr2", ""}, {"huge.gr4", ""},
        {"huge.ep2", ""}, {"huge_bgr.rg8", " --input-order bgr"},
    };
    for (auto [name, option] : layouts) {
        writeFileAtomically(dir / name, std::string("\xff\xff\xff\xff\x00", 5));
        std::filesystem::resize_file(dir / name, 5 + std::uint64_t{65535} * 65535 * 3);
        const auto r = run(kCli + " rgb " + dir / name + " " + dir / "out" + option + " 2>&1");
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE(r.out.find("pictures may have at most 67108864 pixels"), std::string::npos) << r.out;
    }
}

TEST(CliLimits, AnOutputNeverReplacesAnInput) {
    Folder dir;
    imageio::savePicture(Raster(8, 8, kWhite), QString::fromStdString(dir / "in.png"));
    const auto before = readWholeFile(dir / "in.png");
    std::filesystem::create_symlink(dir / "in.png", dir / "link.png");
    for (const std::string& out : {dir / "in.png", dir / "link.png"}) {
        const auto r = run(kCli + " mono " + dir / "in.png" + " " + out + " --format bmp 2>&1");
        EXPECT_EQ(r.exitCode, 1) << out;
        EXPECT_NE(r.out.find("is the input file"), std::string::npos) << r.out;
    }
    EXPECT_EQ(readWholeFile(dir / "in.png"), before);

    ASSERT_EQ(run(kCli +
                  " sfg --import-font 'DejaVu Sans' --size 8 -W 6 -H 9 --from 65 --to 70 "
                  "--output " +
                  dir / "f.vxf")
                  .exitCode,
              0);
    const auto font = readWholeFile(dir / "f.vxf");
    const auto sfg = run(kCli + " sfg " + dir / "f.vxf" + " --source " + dir / "f.vxf" + " 2>&1");
    EXPECT_EQ(sfg.exitCode, 1);
    EXPECT_EQ(readWholeFile(dir / "f.vxf"), font);

    writeFileAtomically(dir / "chars.txt", std::string("abc"));
    std::filesystem::create_directory(dir.path / "out");
    std::filesystem::create_symlink(dir / "chars.txt", dir / "out/DejaVuSans12pt.c");
    const auto f = run(kCli + " font -f 'DejaVu Sans' -s 12 --text-file " + dir / "chars.txt" +
                       " -d " + dir / "out" + " 2>&1");
    EXPECT_EQ(f.exitCode, 1) << f.out;
    EXPECT_EQ(readWholeFile(dir / "chars.txt"), std::string("abc"));
}

TEST(CliLimits, AFailedFontRunLeavesEveryOldFile) {
    Folder dir;
    writeFileAtomically(dir / "vx_fonts.h", std::string("old header"));
    const auto r = run(kCli + " font -f 'DejaVu Sans' -s 12 -t abc --binary --bin-file " +
                       dir / "missing/font.bin" + " -d " + dir / "" + " 2>&1");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(readWholeFile(dir / "vx_fonts.h"), std::string("old header"));
    EXPECT_FALSE(std::filesystem::exists(dir / "DejaVuSans12pt.c"));
    // No temporary files are left behind either.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("glyphmill-tmp"), std::string::npos);
}

TEST(CliLimits, StaleTemporariesOfAnInterruptedWriteAreRemovedOnTheNextWrite) {
    Folder dir;
    using namespace std::chrono;
    const auto stale = dir.path / ".DejaVuSans12pt.c.glyphmill-tmp.Ab12Cd";   // hours old
    const auto leftover = dir.path / ".font.bin.glyphmill-tmp.Qq11Ww";       // a minute old
    const auto held = dir.path / ".other.c.glyphmill-tmp.Hh22Jj";            // a writer holds it
    const auto young = dir.path / ".vx_fonts.h.glyphmill-tmp.Zz99Yy";        // just made
    const auto foreign = dir.path / ".notes.txt.swp";
    for (const auto& p : {stale, leftover, held, young, foreign})
        writeFileAtomically(p, std::string(100, 'x'));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(stale, now - hours(2));
    std::filesystem::last_write_time(leftover, now - minutes(1));
    std::filesystem::last_write_time(held, now - hours(2));
    std::filesystem::last_write_time(foreign, now - hours(2));
    // A writer in another process holds its temporary's lock (whatever its age or number).
    FILE* holder =
        ::popen(("flock " + held.string() + " sleep 8 >/dev/null 2>&1 & echo $!").c_str(), "r");
    ASSERT_NE(holder, nullptr);
    int holderPid = 0;
    ASSERT_EQ(std::fscanf(holder, "%d", &holderPid), 1);
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_EQ(run(kCli + " font -f 'DejaVu Sans' -s 12 -t abc -d " + dir / "").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(leftover)); // nobody holds it: no ten-minute wait
    EXPECT_TRUE(std::filesystem::exists(held));      // a write in progress elsewhere
    EXPECT_TRUE(std::filesystem::exists(young));     // may be locked the next moment
    EXPECT_TRUE(std::filesystem::exists(foreign));   // not ours
    ::kill(holderPid, SIGTERM);
    ::pclose(holder);
}

TEST(CliLimits, AFaceNotInstalledIsRefusedUnlessAStandInIsAllowed) {
    // A script gets the font it names or an error naming the closest installed faces.
    const auto refused = run(kCli + " font -f 'DejaVu Sanz' -s 12 -t abc 2>&1 >/dev/null");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("no installed face is named \"DejaVu Sanz\" (the closest: \"DejaVu Sans\""),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("--allow-substitute"), std::string::npos) << refused.out;
    const auto r = run(kCli + " font -f 'No Such Face Here' --allow-substitute -s 12 -t abc 2>&1 >/dev/null");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("warning: no face named \"No Such Face Here\" is installed; using"),
              std::string::npos)
        << r.out;
    // The same face under another name (fontconfig's metric alias) and the default face are
    // taken as installed.
    for (const char* line : {" font -f Arial -s 12 -t abc", " font -s 12 -t abc", " font -f monospace -s 12 -t abc"}) {
        const auto alias = run(kCli + line + " 2>&1 >/dev/null");
        EXPECT_EQ(alias.exitCode, 0) << line << ": " << alias.out;
    }
    // An installed face: no warning (the flash report is all standard error holds).
    const auto quiet = run(kCli + " font --verbose -f 'DejaVu Sans' -s 12 -t abc 2>&1 >/dev/null");
    EXPECT_EQ(quiet.out.find("warning"), std::string::npos) << quiet.out;
    EXPECT_EQ(quiet.out.rfind("glyphmill-cli font: flash on AVR (contiguous, Unicode): ", 0), 0u)
        << quiet.out;
}

// The notes of a successful run (the flash report) reach a terminal or --verbose; a pipe or a
// file stays clean, --quiet silences a terminal, and warnings are always printed.
TEST(CliLimits, NotesOnATerminalOrWithVerbose) {
    const std::string font = kCli + " font -f 'DejaVu Sans' -s 12 -t abc";
    EXPECT_EQ(run(font + " 2>&1 >/dev/null").out, "");
    EXPECT_NE(run(font + " --verbose 2>&1 >/dev/null").out.find("flash on AVR"), std::string::npos);
    EXPECT_EQ(run(font + " --verbose --quiet 2>&1 >/dev/null").out, "");
    // A terminal: script(1) gives the run one.
    const auto onTerminal = run("script -qec \"" + font + " >/dev/null\" /dev/null");
    EXPECT_NE(onTerminal.out.find("flash on AVR"), std::string::npos) << onTerminal.out;
    const auto silenced = run("script -qec \"" + font + " --quiet >/dev/null\" /dev/null");
    EXPECT_EQ(silenced.out.find("flash on AVR"), std::string::npos) << silenced.out;
    // A warning is printed without --verbose.
    const auto warned = run(kCli + " font -f 'No Such Face' --allow-substitute -s 12 -t abc 2>&1 >/dev/null");
    EXPECT_NE(warned.out.find("warning:"), std::string::npos) << warned.out;
    EXPECT_EQ(warned.out.find("flash on AVR"), std::string::npos) << warned.out;
}

TEST(CliLimits, TheHandDrawnFontsTextsAreWrittenTogetherOrNotAtAll) {
    Folder dir;
    ASSERT_EQ(run(kCli + " sfg --import-font 'DejaVu Sans' --size 8 -W 6 -H 11 --from 48 --to 57" +
                  " --output " + (dir / "f.vxf"))
                  .exitCode,
              0);
    writeFileAtomically(dir / "s.c", std::string("old single"));
    writeFileAtomically(dir / "l.c", std::string("old source"));
    const auto r = run(kCli + " sfg " + (dir / "f.vxf") + " --single " + (dir / "s.c") +
                       " --source " + (dir / "l.c") + " --header " + (dir / "nodir/h.h") + " 2>&1");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(readWholeFile(dir / "s.c"), std::string("old single"));
    EXPECT_EQ(readWholeFile(dir / "l.c"), std::string("old source"));
}

// "-" is standard output for every command's outputs, and what goes there is the file's
// bytes exactly.
TEST(CliLimits, DashIsStandardOutputForEveryCommand) {
    Folder dir;
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    struct Case {
        std::string toFile, toOutput, file;
    };
    ASSERT_EQ(run(kCli + " sfg --import-font 'DejaVu Sans' --size 8 --from 65 --to 70 --output " +
                  dir / "f.vxf")
                  .exitCode,
              0);
    const std::vector<Case> cases = {
        {" hex - " + dir / "h.bmp" + " -W 16 -H 8 < " + dir / "values.txt",
         " hex - - -W 16 -H 8 < " + dir / "values.txt", dir / "h.bmp"},
        {" sfg --import-font 'DejaVu Sans' --size 8 --from 65 --to 70 --output " + dir / "g.vxf",
         " sfg --import-font 'DejaVu Sans' --size 8 --from 65 --to 70 --output -", dir / "g.vxf"},
        {" font -f 'DejaVu Sans' -s 12 -t abc --binary --date-time x -d " + dir / "" +
             " --bin-file " + dir / "b.bin",
         " font -f 'DejaVu Sans' -s 12 -t abc --binary --date-time x -d " + dir / "" +
             " --bin-file -",
         dir / "b.bin"},
        {" mono " + dir / "h.bmp" + " " + dir / "m.bmp", " mono " + dir / "h.bmp" + " - --format bmp",
         dir / "m.bmp"},
        {" rgb " + dir / "h.bmp" + " " + dir / "r.rg5" + " --format 565",
         " rgb " + dir / "h.bmp" + " - --format 565", dir / "r.rg5"},
    };
    {
        std::ofstream values(dir / "values.txt");
        values << "0x81,0x42,0x24,0x18,0x18,0x24,0x42,0x81,0xFF,0x00,0xAA,0x55,";
    }
    for (const auto& c : cases) {
        ASSERT_EQ(run(kCli + c.toFile).exitCode, 0) << c.toFile;
        const auto toOutput = run(kCli + c.toOutput);
        EXPECT_EQ(toOutput.exitCode, 0) << c.toOutput;
        EXPECT_FALSE(toOutput.out.empty()) << c.toOutput;
        EXPECT_EQ(toOutput.out, bytesOf(c.file)) << c.toOutput;
    }
    // Standard output carries the font's text unless the texts go to a folder.
    EXPECT_EQ(run(kCli + " font -f 'DejaVu Sans' -s 12 -t abc --binary --bin-file - 2>&1").exitCode,
              2);
}

// Characters the face lacks are drawn as the face draws a missing one, and named in a
// warning (exit status 0; the module is the same as without the warning).
TEST(CliLimits, MissingCharactersAreNamed) {
    const auto withMissing =
        run(kCli + " font -f 'DejaVu Sans' -s 12 -t 'A\xCD\xB8' --date-time x 2>&1 >/dev/null");
    EXPECT_EQ(withMissing.exitCode, 0);
    EXPECT_NE(withMissing.out.find("warning: DejaVu Sans has no glyph for 1 of the characters: "
                                   "U+0378"),
              std::string::npos)
        << withMissing.out;
    const auto complete = run(kCli + " font -f 'DejaVu Sans' -s 12 -t 'AB' --date-time x 2>&1 >/dev/null");
    EXPECT_EQ(complete.out.find("no glyph"), std::string::npos) << complete.out;
    // Control characters are named by their code alone: nothing invisible in the list.
    const auto controls = run(kCli + " font -f 'DejaVu Sans' -s 12 -r 0x7F-0x80 --date-time x 2>&1 >/dev/null");
    EXPECT_NE(controls.out.find("of the characters: U+007F, U+0080."), std::string::npos) << controls.out;
}

// Inputs with no bound of their own (a comment without its end, a strings file of a million
// lines, a key of thousands of parts, padding) are refused at once, naming the limit, or read
// in bounded work; what the file format cannot carry is said, not written.
TEST(CliLimits, UnboundedInputsAreRefusedWithTheirLimit) {
    Folder dir;
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path / name, std::ios::binary) << bytes;
    };
    const std::string font = kCli + " font -f 'DejaVu Sans' -s 10 -d " + dir / "out";
    std::filesystem::create_directories(dir.path / "out");
    put("endless.rg8", std::string("\x10\x00\x10\x00", 4) + std::string(200'000, 'c'));
    put("long.txt", "LONG=" + std::string(40'000, 'a') + "\n");
    std::string many;
    for (int i = 0; i < 120'000; ++i)
        many += "S" + std::to_string(i) + "=a\n";
    put("many.txt", many);
    put("bad.txt", "OK=fine\nBAD=caf\xe9\n");
    put("big.ini", std::string(1'100'000, '\n'));
    std::string deep = "[";
    for (int i = 0; i < 35'000; ++i)
        deep += "a.";
    put("deep.toml", deep + "a]\n");
    std::string nested = "x = ";
    for (int i = 0; i < 35'000; ++i)
        nested += "[";
    put("nested.toml", nested + "\n");
    put("padded.bdf", "STARTFONT 2.1\n" + std::string(33u << 20, '\n'));
    put("nuls.txt", std::string(3u << 20, '\0'));
    put("twice.bdf", "STARTFONT 2.1\nFONT x\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 0\n"
                     "STARTPROPERTIES 4\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                     "FONT_ASCENT 6\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 3\n"
                     "STARTCHAR a\nENCODING 65\nSWIDTH 500 0\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                     "STARTCHAR b\nENCODING 65\nSWIDTH 500 0\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n00\nENDCHAR\n"
                     "STARTCHAR c\nENCODING 66\nSWIDTH 500 0\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                     "ENDFONT\n");
    struct Case {
        const char* what;
        std::string command;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"a comment without its end", kCli + " rgb " + dir / "endless.rg8" + " - -f 565", 1,
         "The comment runs past 65535 characters without its ending zero"},
        {"a string past avr-gcc's object", font + " --strings " + dir / "long.txt" + " --strings-out " +
                                               dir / "s.h",
         1, "Line 1: The array LONG would take 40,001 bytes; avr-gcc compiles one object of at most 32,767 bytes"},
        {"a strings file past its limit", font + " --strings " + dir / "many.txt" + " --strings-out " + dir / "s.h",
         1, "a strings file is read up to 1,048,576 bytes"},
        {"a strings file that is not UTF-8", font + " --strings " + dir / "bad.txt" + " --strings-out " + dir / "s.h",
         1, "Line 2 of bad.txt is not UTF-8: the byte 0xE9 at column 8 begins no character"},
        {"a profile past the INI limit", font + " -t a --profile " + dir / "big.ini", 1,
         "bytes, more than a profile of this program holds (1,048,576); it was not read"},
        {"a key of 35,000 parts", kCli + " build " + dir / "deep.toml", 2,
         "deep.toml:1: a key of more than 64 parts; a project needs a few"},
        {"35,000 nested lists", kCli + " build " + dir / "nested.toml", 2,
         "nested.toml:1: more than 64 nested tables or lists"},
        {"a BDF padded past its limit", kCli + " sfg --import-bdf " + dir / "padded.bdf" + " --output " + dir / "p.vxf",
         1, "the reader takes up to 33,554,432 bytes"},
        {"a text of NULs", kCli + " hex " + dir / "nuls.txt" + " " + dir / "n.png" + " -W 64 -H 64", 1,
         "the text has no value separator in its first 1,054,824 bytes"},
        {"codes given twice", kCli + " sfg --import-bdf " + dir / "twice.bdf" + " --output " + dir / "t.vxf", 0,
         "1 code given to more than one glyph in the file (the first glyph kept): U+0041"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.command + " 2>&1");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << ": " << r.out.substr(0, 2000);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "s.h"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "p.vxf"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "n.png"));
}
