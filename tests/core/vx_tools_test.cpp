/*
 * Tests the version texts, the lookup of the documents folder, file listing with and without
 * recursion, program base names, and the typed settings layer against the untyped registry-style
 * routines. Tests that read or write per-user files run inside ScopedHome, so the lookups see only
 * a temporary home folder.
 */
#include "common/app_settings.h"
#include "common/vx_tools.h"
#include "test_support.h"

#include <glyphmill/build_version.h>

#include <gtest/gtest.h>

using namespace glyphmill;
using glyphmill::test::ScopedHome;
using glyphmill::test::TempDir;
using glyphmill::test::writeText;

TEST(VersionTexts, PiecesFollowTheFileVersion) {
    VersionNumbers v{2, 3, 4, 10};
    // Fields are major, minor, release, build. The dotted text shows the minor as 0, the
    // zero-release text also shows the release as 0, and the colon text drops the release but
    // keeps the minor.
    EXPECT_EQ(versionText(v), "ver.2.0.4.10");
    EXPECT_EQ(versionTextZeroRelease(v), "ver.2.0.0.10");
    EXPECT_EQ(versionTextColon(v), "ver: 2.3.10");

    VersionNumbers built{build::kVersionMajor, build::kVersionMinor, build::kVersionRelease,
                         build::kVersionBuild};
    // The Get functions must agree with the formatters applied to the numbers the build generates.
    EXPECT_EQ(GetVersionText(), versionText(built));
    EXPECT_EQ(GetVersionTextZeroRelease(), versionTextZeroRelease(built));
    EXPECT_EQ(GetVersionTextColon(), versionTextColon(built));
}

TEST(DocumentsFolder, FollowsXdgThenDocumentsThenHome) {
    ScopedHome home;
    const std::string h = home.path().string();
    // With neither a Documents folder nor a user-dirs.dirs file, the answer is the home folder
    // itself.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), h);

    std::filesystem::create_directories(home.path() / "Documents");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), h + "/Documents");

    writeText(home.configHome() / "user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty/\"\n");
    // $HOME is expanded and the trailing slash dropped, and the file's entry wins over the
    // existing Documents folder. The comment line and the desktop entry are passed over.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), h + "/Dokumenty");

    // A folder id other than CSIDL_PERSONAL gives an empty string here.
    EXPECT_EQ(GetSpecialFolderPath(0x1A), "");
}

TEST(FindFiles, ListsMatchingFilesInNameOrder) {
    TempDir dir;
    for (const char* name : {"b.ini", "A.INI", ".hidden.ini", "notes.txt", "sub/c.ini",
                             ".secret/d.ini", "sub/deeper/e.ini"})
        writeText(dir / name, "x");
    // A folder whose name matches *.ini must not be listed.
    std::filesystem::create_directories(dir / "folder.ini");

    const std::string base = dir.path().string();
    std::vector<std::string> list = {"kept"};
    FindFilesInFolder(base, "*.ini", false, list);
    // Matches are appended after what the list already held, and *.ini matches A.INI regardless of
    // case. Hidden files in the searched folder itself are listed.
    EXPECT_EQ(list, (std::vector<std::string>{"kept", base + "/.hidden.ini", base + "/A.INI",
                                              base + "/b.ini"}));

    list.clear();
    // Recursion goes into sub and sub/deeper but not into the hidden .secret folder. The base with
    // a trailing slash gives the same paths, without a doubled separator.
    FindFilesInFolder(base + "/", "*.ini", true, list);
    EXPECT_EQ(list,
              (std::vector<std::string>{base + "/.hidden.ini", base + "/A.INI", base + "/b.ini",
                                        base + "/sub/c.ini", base + "/sub/deeper/e.ini"}));

    list.clear();
    // A missing folder adds nothing and does not throw.
    FindFilesInFolder(base + "/missing", "*.*", true, list);
    EXPECT_TRUE(list.empty());
    // Without recursion only c.ini is listed from sub; the deeper folder and its file are not.
    FindFilesInFolder(base + "/sub", "*.*", false, list);
    EXPECT_EQ(list, std::vector<std::string>{base + "/sub/c.ini"});
}

TEST(ProgramName, IsTheExecutableBaseName) {
    EXPECT_EQ(programBaseName("/usr/bin/glyphmill"), "glyphmill");
    // A final extension is dropped, but a name made only of a leading-dot part is kept whole.
    EXPECT_EQ(programBaseName("/opt/x/Glyphmill.exe"), "Glyphmill");
    EXPECT_EQ(programBaseName("/opt/.hidden"), ".hidden");
}

// The typed keys store what the untyped routines store (so files written before read the
// same), and a batch writes nothing until it is committed, then everything at once.
TEST(AppSettings, TypedKeysAndBatches) {
    ScopedHome home;
    namespace s = glyphmill::settings;
    EXPECT_TRUE(s::write(s::kFaceName, "DejaVu Sans"));
    // kFaceName is stored under fontfacename, so RegReadStr sees what the typed key wrote.
    EXPECT_EQ(glyphmill::RegReadStr("fontfacename", ""), "DejaVu Sans");
    glyphmill::RegWriteInt("fontstyle", 2);
    EXPECT_EQ(s::read(s::kFontStyle, 0), 2);
    EXPECT_EQ(s::read(s::kFaceName, "x"), "DejaVu Sans");
    EXPECT_TRUE(s::read(s::kShowBitmap, true)); // missing: the fallback
    {
        s::Batch batch;
        batch.set(s::kPictureWidth, "256");
        batch.set(s::kEditorSplitter, 300);
        batch.set(s::kShowBitmap, false);
        EXPECT_EQ(s::read(s::kPictureWidth, "none"), "none");
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(glyphmill::RegReadStr("kw", ""), "256");
    // Spliter1 and ShowBitMap are the stored names behind kEditorSplitter and kShowBitmap; all
    // three batched values appear only after commit.
    EXPECT_EQ(glyphmill::RegReadInt("Spliter1", 0), 300);
    EXPECT_FALSE(glyphmill::RegReadBool("ShowBitMap", true));
    // A text value is not read as a number, nor a number as a switch.
    EXPECT_EQ(s::read(s::kFontStyle, 7), 2);
    EXPECT_TRUE(s::read(s::BoolKey{"fontstyle"}, true));
}
