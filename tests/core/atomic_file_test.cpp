#include "common/atomic_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <string>

namespace glyphmill {
namespace {

size_t entriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                             std::filesystem::directory_iterator()));
}

// A streamed file takes its place with the others at commit; until then the old file
// stands, and a set dropped without commit leaves nothing behind.
TEST(AtomicFileSet, StreamedFileAppearsOnlyAtCommit) {
    test::TempDir dir;
    const auto path = dir.path() / "font.c";
    writeFileAtomically(path, std::string("old"));
    const std::string big(300 * 1024, 'x');
    {
        AtomicFileSet files;
        auto& s = files.stream(path);
        s.write("new ");
        s.write(big);
        files.add(dir.path() / "vx_fonts.h", "header");
        EXPECT_EQ(readWholeFile(path), std::string("old"));
        files.commit(false);
    }
    EXPECT_EQ(readWholeFile(path), "new " + big);
    EXPECT_EQ(readWholeFile(dir.path() / "vx_fonts.h"), std::string("header"));
    {
        AtomicFileSet files;
        files.stream(path).write("abandoned");
    }
    EXPECT_EQ(readWholeFile(path), "new " + big);
    EXPECT_EQ(entriesIn(dir.path()), 2u); // no temporary left
}

TEST(AtomicFileSet, AFileThatCannotBeWrittenLeavesTheOthersUntouched) {
    test::TempDir dir;
    writeFileAtomically(dir.path() / "a.c", std::string("old"));
    AtomicFileSet files;
    files.stream(dir.path() / "a.c").write("new text");
    files.add(dir.path() / "missing" / "b.bin", "bytes");
    EXPECT_THROW(files.commit(false), FileWriteError);
    EXPECT_EQ(readWholeFile(dir.path() / "a.c"), std::string("old"));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    EXPECT_THROW(files.stream(dir.path() / "missing" / "c.c"), FileWriteError);
}

// Outputs that are not plain files: a link is written through, a FIFO or a device in place
// (never replaced by a regular file), a read-only file is refused.
TEST(AtomicFile, LinksFifosDevicesAndReadOnlyFiles) {
    test::TempDir dir;
    const auto target = dir.path() / "real.c";
    const auto link = dir.path() / "link.c";
    writeFileAtomically(target, std::string("old"));
    std::filesystem::create_symlink(target, link);
    writeFileAtomically(link, std::string("through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(target), std::string("through the link"));
    {
        AtomicFileSet files;
        files.add(link, "set");
        files.commit(false);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(target), std::string("set"));

    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    writeFileAtomically(fifo, std::string("down the pipe"));
    reader.join();
    EXPECT_EQ(received, "down the pipe");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);

    writeFileAtomically("/dev/null", std::string("nothing"));
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);

    const auto locked = dir.path() / "locked.c";
    writeFileAtomically(locked, std::string("keep"));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read);
    try {
        writeFileAtomically(locked, std::string("new"));
        ADD_FAILURE();
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos);
    }
    EXPECT_EQ(readWholeFile(locked), std::string("keep"));
}

// A set killed between two renames leaves its journal; the next write in that folder
// finishes the renames, so the set is all new, never half old and half new.
TEST(AtomicFileSet, AnInterruptedSetIsFinishedByTheNextWrite) {
    test::TempDir dir;
    const auto source = dir.path() / "font.c";
    const auto header = dir.path() / "vx_fonts.h";
    // What a run killed after renaming the source leaves: the new source, the old header,
    // the header's temporary (unlocked) and the journal (unlocked), both a while old. (Made
    // by hand: this run's first write in the folder is the one that looks through it.)
    const std::string token = "Qq11Ww22Ee33";
    const auto headerTemp = dir.path() / (".vx_fonts.h.glyphmill-tmp." + token + "-Ab12Cd");
    {
        std::ofstream(source, std::ios::binary) << "new source";
        std::ofstream(header, std::ios::binary) << "old header";
        std::ofstream(headerTemp, std::ios::binary) << "new header";
    }
    const auto journal = dir.path() / (".glyphmill-journal." + token);
    {
        std::ofstream(journal, std::ios::binary)
            << ".font.c.glyphmill-tmp." << token << "-Zz99Yy\tfont.c\n" // renamed already
            << headerTemp.filename().string() << "\tvx_fonts.h\n";
    }
    ::chmod(journal.c_str(), 0600);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    std::filesystem::last_write_time(headerTemp, old);
    std::filesystem::last_write_time(journal, old);

    writeFileAtomically(dir.path() / "other.txt", std::string("x"));
    EXPECT_EQ(readWholeFile(header), std::string("new header"));
    EXPECT_EQ(readWholeFile(source), std::string("new source"));
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_FALSE(std::filesystem::exists(headerTemp));

    // A set that commits leaves no journal behind, also when its files are in two folders.
    std::filesystem::create_directory(dir.path() / "inc");
    {
        AtomicFileSet files;
        files.add(source, "newer source");
        files.add(header, "newer header");
        files.add(dir.path() / "inc/font.h", "header elsewhere");
        files.add(dir.path() / "inc/../strings.h", "the first folder spelt another way");
        files.commit(false);
    }
    EXPECT_EQ(readWholeFile(header), std::string("newer header"));
    EXPECT_EQ(readWholeFile(dir.path() / "inc/font.h"), std::string("header elsewhere"));
    EXPECT_EQ(entriesIn(dir.path()), 5u); // font.c, vx_fonts.h, other.txt, strings.h, inc
    EXPECT_EQ(entriesIn(dir.path() / "inc"), 1u);
}

// A folder can come from anyone: a journal planted in it renames nothing but this program's
// own temporaries within the folder, and what it leaves is said.
TEST(AtomicFileSet, APlantedJournalMovesNothingElse) {
    const std::string token = "Pp00Oo99Ii88";
    struct Case {
        const char* what;
        std::string temporary; // created in the folder, named in the journal
        std::string target;
        mode_t mode = 0600;
        bool otherOwner = false;
    };
    const std::string ownTemp = ".x.c.glyphmill-tmp." + token + "-Ab12Cd";
    const Case cases[] = {
        {"a target in another folder", ownTemp, "../victim/t.txt"},
        {"an absolute target", ownTemp, "@VICTIM@"},
        {"a temporary without the journal's token", ".x.c.glyphmill-tmp.Ab12Cd", "t.txt"},
        {"a file that is no temporary", "evil.txt", "t.txt"},
        {"a temporary in another folder", "../victim/" + ownTemp, "t.txt"},
        {"a journal others may write", ownTemp, "t.txt", 0666},
        {"a journal of another user", ownTemp, "t.txt", 0600, true},
    };
    for (const Case& c : cases) {
        test::TempDir root;
        const auto dir = root.path() / "repo";
        const auto victimDir = root.path() / "victim";
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(victimDir);
        const auto victim = victimDir / "t.txt";
        std::ofstream(victim) << "precious";
        std::ofstream(dir / "t.txt") << "precious";
        std::ofstream(victimDir / ownTemp) << "attacker";
        std::string target = c.target;
        if (target == "@VICTIM@")
            target = victim.string();
        if (c.temporary.find('/') == std::string::npos)
            std::ofstream(dir / c.temporary) << "attacker";
        const auto journal = dir / (".glyphmill-journal." + token);
        std::ofstream(journal) << c.temporary << "\t" << target << "\n";
        ::chmod(journal.c_str(), c.mode);
        if (c.otherOwner) {
            if (::geteuid() != 0)
                continue; // only root can give a file away
            ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
        }
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::last_write_time(e.path(), old);

        std::vector<std::string> warnings;
        setFileWarningHandler([&](const std::string& w) { warnings.push_back(w); });
        writeFileAtomically(dir / "out.c", std::string("x"));
        setFileWarningHandler({});

        EXPECT_EQ(readWholeFile(victim), std::string("precious")) << c.what;
        EXPECT_EQ(readWholeFile(dir / "t.txt"), std::string("precious")) << c.what;
        EXPECT_TRUE(std::filesystem::exists(journal)) << c.what << ": left for the user to see";
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(journal.string()), std::string::npos) << warnings[0];
    }
}

// A link named like a journal is not followed to the file it names.
TEST(AtomicFileSet, AJournalLinkIsNotFollowed) {
    test::TempDir root;
    const std::string token = "Ll00Kk99Jj88";
    const auto dir = root.path() / "repo";
    std::filesystem::create_directories(dir);
    const std::string temp = ".t.txt.glyphmill-tmp." + token + "-Ab12Cd";
    std::ofstream(dir / temp) << "attacker";
    std::ofstream(dir / "t.txt") << "precious";
    std::ofstream(root.path() / "real") << temp << "\tt.txt\n";
    ::chmod((root.path() / "real").c_str(), 0600);
    std::filesystem::create_symlink(root.path() / "real", dir / (".glyphmill-journal." + token));
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    std::filesystem::last_write_time(dir / temp, old);
    std::filesystem::last_write_time(root.path() / "real", old);
    writeFileAtomically(dir / "out.c", std::string("x"));
    EXPECT_EQ(readWholeFile(dir / "t.txt"), std::string("precious"));
}

} // namespace
} // namespace glyphmill
