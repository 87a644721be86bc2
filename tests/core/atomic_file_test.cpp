#include "common/atomic_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphmill {
namespace {

std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? separator : "") + lines[i];
    return out;
}

// Lines written a block at a time give the same bytes as the joined text, whatever their
// lengths against the block: empty lines, none at all, and lines longer than a block.
TEST(AtomicFileSet, LinesAreWrittenJoinedBySeparator) {
    const std::string big(300 * 1024, 'x');
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"a", "", "b"},
        {big, "y", big, ""},
        std::vector<std::string>(100000, "// a short line of a module"),
    };
    test::TempDir dir;
    for (size_t i = 0; i < cases.size(); ++i) {
        AtomicFileSet files;
        const auto path = dir.path() / ("f" + std::to_string(i) + ".c");
        files.addLines(path, cases[i], "\r\n");
        files.add(dir.path() / "other.h", "header");
        files.commit(false);
        EXPECT_EQ(readWholeFile(path), joined(cases[i], "\r\n")) << "case " << i;
        EXPECT_EQ(readWholeFile(dir.path() / "other.h"), std::string("header"));
    }
}

TEST(AtomicFileSet, AFileThatCannotBeWrittenLeavesTheOthersUntouched) {
    test::TempDir dir;
    writeFileAtomically(dir.path() / "a.c", std::string("old"));
    AtomicFileSet files;
    files.addLines(dir.path() / "a.c", {"new", "text"}, "\r\n");
    files.add(dir.path() / "missing" / "b.bin", "bytes");
    EXPECT_THROW(files.commit(false), FileWriteError);
    EXPECT_EQ(readWholeFile(dir.path() / "a.c"), std::string("old"));
}

} // namespace
} // namespace glyphmill
