#pragma once

#include "common/raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One change of a picture kept small for the undo history. The page's pictures hold few
// colours and most edits touch a small part of them, so a step keeps only the rectangle that
// changed, as the exclusive-or of its bytes before and after, run-length coded: a stroke
// costs a few bytes, inverting a 4096 x 4096 picture a few hundred kilobytes instead of two
// 48 MB copies. A change of size keeps both pictures run-length coded. A change that codes to
// more than it is (noise) is kept as it is.
namespace glyphmill::mono {

class PictureChange {
public:
    PictureChange() = default;
    static PictureChange between(const Raster& before, const Raster& after);

    // The picture as it was before the change, from the picture after it; and back.
    void undo(Raster& picture) const;
    void redo(Raster& picture) const;

    bool empty() const { return m_kind == Kind::None; }
    // The memory the change holds.
    size_t bytes() const { return m_runs.capacity() + m_after.capacity() + sizeof(*this); }

private:
    enum class Kind { None, Area, Whole };
    Kind m_kind = Kind::None;
    // Area: the changed rows and the byte columns (pixel columns times 3) of the rectangle,
    // and the runs of its exclusive-or. Whole: the sizes and runs of both pictures.
    int m_top = 0, m_rows = 0;
    size_t m_firstByte = 0, m_byteCount = 0;
    int m_beforeWidth = 0, m_beforeHeight = 0, m_afterWidth = 0, m_afterHeight = 0;
    std::vector<std::uint8_t> m_runs;  // Area: the exclusive-or; Whole: the picture before
    std::vector<std::uint8_t> m_after; // Whole: the picture after
    bool m_plain = false; // Area: the exclusive-or kept as it is (noise codes to more)
};

// Bytes as runs of one value: the run's length (7 bits a byte, low bits first, the top bit
// set while more follow) and the value. Exposed for the tests.
std::vector<std::uint8_t> encodeRuns(const std::uint8_t* data, size_t size);
// Calls `out(offset, value, length)` for every run, in order.
template <class Out> void forEachRun(const std::vector<std::uint8_t>& runs, Out out) {
    size_t at = 0, offset = 0;
    while (at < runs.size()) {
        size_t length = 0;
        for (int shift = 0; at < runs.size(); shift += 7) {
            const std::uint8_t b = runs[at++];
            length |= static_cast<size_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        if (at >= runs.size())
            return;
        out(offset, runs[at++], length);
        offset += length;
    }
}

} // namespace glyphmill::mono
