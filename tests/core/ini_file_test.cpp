/*
 * Tests the INI helpers against real files in a temporary folder. Reads of a missing file or key
 * return the caller's default. Writes create the file, or rewrite it while keeping its comments,
 * its leading bytes, its other sections and its line-break style, and a failed write throws
 * FileWriteError. Section and key names match without regard to case, and string lists are stored
 * as numbered keys or an empty flag.
 */
#include "common/ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace glyphmill;
using glyphmill::test::readText;
using glyphmill::test::TempDir;
using glyphmill::test::writeText;

namespace {

// Builds n strings of the stem plus an index, e.g. numbered(3, "new ") gives "new 0", "new 1" and
// "new 2"; n of zero or less gives an empty vector.
std::vector<std::string> numbered(int n, const std::string& stem) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(stem + std::to_string(i));
    return out;
}

} // namespace

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    TempDir dir;
    auto file = dir / "profile.ini";
    EXPECT_EQ(IniReadInt(file, "Output", "UST_width", 1), 1);
    EXPECT_EQ(IniReadStr(file, "Output", "name", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(file));

    IniWriteInt(file, "Output", "UST_width", 7);
    IniWriteStr(file, "Output", "name", "vx");
    // A new file gets CR LF breaks, its section header first and its keys in the order they were
    // written.
    EXPECT_EQ(readText(file), "[Output]\r\nUST_width=7\r\nname=vx\r\n");
    // The differently cased section and key still find the value written above.
    EXPECT_EQ(IniReadInt(file, "output", "ust_WIDTH", 1), 7);
}

TEST(IniFile, IntegerReadingAcceptsDecimalAndHexOnly) {
    TempDir dir;
    auto file = dir / "a.ini";
    writeText(file, "[S]\nd=-12\nh=0x1F\nbad=abc\nspaced = 5 \nmixed=12abc\n");
    EXPECT_EQ(IniReadInt(file, "S", "d", 0), -12);
    // 0x1F is 16 + 15 = 31.
    EXPECT_EQ(IniReadInt(file, "S", "h", 0), 31);
    EXPECT_EQ(IniReadInt(file, "S", "bad", 9), 9);
    // Spaces around the key and the value are trimmed before the number is parsed.
    EXPECT_EQ(IniReadInt(file, "S", "spaced", 0), 5);
    // Trailing letters reject the whole value, so the default 9 comes back rather than 12.
    EXPECT_EQ(IniReadInt(file, "S", "mixed", 9), 9);
}

TEST(IniFile, RewriteKeepsCommentsOtherSectionsAndLineBreakStyle) {
    TempDir dir;
    auto file = dir / "a.ini";
    writeText(file, "\xEF\xBB\xBF; made by hand\n[One]\nA=1\n\n[Two]\nB=2\n");
    // "one" matches [One], so c=3 goes after A=1 and before the blank line, with the file's LF
    // breaks.
    IniWriteStr(file, "one", "c", "3");
    IniWriteStr(file, "Two", "b", "20");
    EXPECT_EQ(readText(file), "\xEF\xBB\xBF; made by hand\n[One]\nA=1\nc=3\n\n[Two]\nB=20\n");
}

// Files as editors leave them: the last line without a line break, CR alone, CR LF, and
// blank lines; every value is read, and a rewrite keeps the last value.
TEST(IniFile, EveryLineBreakStyleAndNoFinalBreak) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"no final break", "[S]\r\na=1\r\nlast=9"},
                          Case{"CR only", "[S]\ra=1\rlast=9\r"},
                          Case{"LF and blanks", "\n[S]\n\na=1\nlast=9\n\n"},
                          Case{"CR LF", "[S]\r\na=1\r\nlast=9\r\n"}}) {
        auto file = dir / "a.ini";
        writeText(file, c.text);
        EXPECT_EQ(IniReadInt(file, "S", "a", 0), 1) << c.name;
        EXPECT_EQ(IniReadInt(file, "S", "last", 0), 9) << c.name;
        // The rewrite must keep the unterminated or CR-only last line, checked by the read after
        // it.
        IniWriteInt(file, "S", "a", 2);
        EXPECT_EQ(IniReadInt(file, "S", "last", 0), 9) << c.name;
    }
}

TEST(IniFile, ValuesComeBackExactly) {
    TempDir dir;
    auto file = dir / "a.ini";
    // Unlike the integer read, a string keeps its leading and trailing spaces and any '=' inside
    // it.
    IniWriteStr(file, "S", "k", "    indented = with equals ");
    EXPECT_EQ(IniReadStr(file, "S", "k", ""), "    indented = with equals ");
}

TEST(IniFile, WriteErrorsReachTheCaller) {
    TempDir dir;
    auto missingFolder = dir / "no" / "such" / "x.ini";
    try {
        IniWriteInt(missingFolder, "S", "k", 1);
        FAIL() << "expected an error";
    } catch (const FileWriteError& e) {
        // The message carries the full path that could not be written.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + missingFolder.string());
    }

    if (::geteuid() != 0) { // root writes read-only files anyway
        auto readOnly = dir / "ro.ini";
        writeText(readOnly, "[S]\nk=1\n");
        ::chmod(readOnly.c_str(), 0444);
        EXPECT_THROW(IniWriteInt(readOnly, "S", "k", 2), FileWriteError);
        // The failed write leaves the old value in place.
        EXPECT_EQ(IniReadInt(readOnly, "S", "k", 0), 1);
    }
}

TEST(IniStringList, EmptyListRoundTrip) {
    TempDir dir;
    auto file = dir / "a.ini";
    IniWriteStringList(file, "Includes", "strings", {});
    // An empty list is written as a flag key, so a read can tell an empty list from no list at
    // all.
    EXPECT_EQ(readText(file), "[Includes]\r\nstringsEmptyFlag=Empty\r\n");
    std::vector<std::string> list = {"stale"};
    // The read returns true and clears the entries the vector already held.
    EXPECT_TRUE(IniReadStringList(file, "Includes", "strings", list));
    EXPECT_TRUE(list.empty());
}

TEST(IniStringList, ShorterListReplacesLongerOne) {
    TempDir dir;
    auto file = dir / "a.ini";
    IniWriteStr(file, "Before", "x", "1");
    IniWriteStringList(file, "Includes", "strings", numbered(20, "line "));
    IniWriteStr(file, "After", "y", "2");
    IniWriteStringList(file, "Includes", "strings", numbered(12, "new "));

    IniFile ini(file);
    auto section = ini.readSection("Includes");
    // Writing 12 entries over 20 removes strings12 to strings19 and leaves the neighbouring
    // sections alone.
    ASSERT_EQ(section.size(), 12u);
    for (size_t i = 0; i < section.size(); ++i)
        EXPECT_EQ(section[i].first, "strings" + std::to_string(i));
    std::vector<std::string> list;
    EXPECT_TRUE(IniReadStringList(file, "Includes", "strings", list));
    EXPECT_EQ(list, numbered(12, "new "));
    EXPECT_EQ(ini.read("Before", "x"), "1");
    EXPECT_EQ(ini.read("After", "y"), "2");

    // A non-empty list after an empty one drops the flag.
    IniWriteStringList(file, "Includes", "strings", {});
    IniWriteStringList(file, "Includes", "strings", {"only"});
    EXPECT_TRUE(IniReadStringList(file, "Includes", "strings", list));
    EXPECT_EQ(list, std::vector<std::string>{"only"});
}

TEST(IniStringList, HandEditedSectionKeepsFileOrder) {
    TempDir dir;
    auto file = dir / "a.ini";
    writeText(file, "[Includes]\r\nstringsX=1\r\nstrings3=c\r\nother=9\r\nSTRINGS0=a=b\r\n");
    std::vector<std::string> list;
    EXPECT_TRUE(IniReadStringList(file, "includes", "strings", list));
    // Only the stem followed by digits counts, in any case; stringsX and other are skipped, the
    // entries come in file order rather than by index, and a value keeps its '='.
    EXPECT_EQ(list, (std::vector<std::string>{"c", "a=b"}));

    writeText(file, "[Includes]\r\nother=9\r\n");
    // False when the section has no list keys, and also when the file does not exist.
    EXPECT_FALSE(IniReadStringList(file, "Includes", "strings", list));
    EXPECT_FALSE(IniReadStringList(dir / "missing.ini", "Includes", "strings", list));
}
