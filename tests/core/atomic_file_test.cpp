#include "common/atomic_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
} // namespace glyphmill
