/*
 * Records one edit of a picture so it can be undone and redone. between() compares two rasters.
 * When their sizes differ it run-codes both whole pictures. Otherwise it finds the smallest band
 * of rows and byte columns that differ and XORs before with after inside it. It keeps that XOR
 * run-coded unless the raw bytes are smaller. undo() and redo() either rebuild a whole picture
 * from its runs or XOR the stored rectangle onto the picture they are given, which must be the
 * picture at the other end of the change.
 */
#include "mono/picture_change.h"

#include <algorithm>
#include <cstring>

namespace glyphmill::mono {

std::vector<std::uint8_t> encodeRuns(const std::uint8_t* data, size_t size) {
    std::vector<std::uint8_t> runs;
    for (size_t i = 0; i < size;) {
        size_t j = i + 1;
        while (j < size && data[j] == data[i])
            ++j;
        size_t length = j - i;
        // Lengths of 128 or more are written low seven bits first, each byte with the top bit set
        // while more follow; e.g. a run of 300 bytes of 5 becomes 0xAC, 0x02, 0x05.
        for (; length >= 0x80; length >>= 7)
            runs.push_back(static_cast<std::uint8_t>((length & 0x7F) | 0x80));
        runs.push_back(static_cast<std::uint8_t>(length));
        runs.push_back(data[i]);
        i = j;
    }
    // bytes() reports capacity, so trimming the growth slack makes the history's count match what
    // the runs really hold.
    runs.shrink_to_fit();
    return runs;
}

namespace {

Raster decodeWhole(const std::vector<std::uint8_t>& runs, int width, int height) {
    Raster picture(width, height, kBlack);
    std::uint8_t* bytes = picture.bytes().data();
    const size_t size = picture.bytes().size();
    forEachRun(runs, [&](size_t offset, std::uint8_t value, size_t length) {
        // Runs are laid down in order from offset 0; any part past the raster's end is dropped,
        // and bytes no run reaches stay black.
        if (offset < size)
            std::memset(bytes + offset, value, std::min(length, size - offset));
    });
    return picture;
}

} // namespace

PictureChange PictureChange::between(const Raster& before, const Raster& after) {
    PictureChange change;
    if (before.width() != after.width() || before.height() != after.height()) {
        change.m_kind = Kind::Whole;
        change.m_beforeWidth = before.width();
        change.m_beforeHeight = before.height();
        change.m_afterWidth = after.width();
        change.m_afterHeight = after.height();
        change.m_runs = encodeRuns(before.bytes().data(), before.bytes().size());
        change.m_after = encodeRuns(after.bytes().data(), after.bytes().size());
        return change;
    }
    const size_t rowBytes = before.rowBytes();
    int top = 0, bottom = before.height() - 1;
    // The scan from the top stops at the first differing row; if no row differs, the change stays
    // empty.
    while (top <= bottom && std::memcmp(before.row(top), after.row(top), rowBytes) == 0)
        ++top;
    if (top > bottom)
        return change; // nothing changed
    // No bound is needed here: row top is known to differ, so the scan from the bottom stops at or
    // below it.
    while (std::memcmp(before.row(bottom), after.row(bottom), rowBytes) == 0)
        --bottom;
    size_t first = rowBytes, last = 0;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = after.row(y);
        size_t l = 0;
        while (l < rowBytes && a[l] == b[l])
            ++l;
        if (l == rowBytes)
            continue; // an unchanged row between changed ones
        size_t r = rowBytes - 1;
        // Also unbounded, because byte l differs, so r stops at or after l.
        while (a[r] == b[r])
            --r;
        first = std::min(first, l);
        last = std::max(last, r);
    }
    // Whole pixels, so that a partial pixel never shifts the rectangle's columns.
    first -= first % 3;
    // Example: first 7 and last 10 become 6 and 11, the full bytes of pixels 2 and 3.
    last += 2 - last % 3;
    change.m_kind = Kind::Area;
    change.m_top = top;
    change.m_rows = bottom - top + 1;
    change.m_firstByte = first;
    change.m_byteCount = last - first + 1;
    std::vector<std::uint8_t> difference(change.m_byteCount * static_cast<size_t>(change.m_rows));
    for (int y = 0; y < change.m_rows; ++y) {
        const std::uint8_t* a = before.row(top + y) + first;
        const std::uint8_t* b = after.row(top + y) + first;
        std::uint8_t* d = difference.data() + static_cast<size_t>(y) * change.m_byteCount;
        for (size_t x = 0; x < change.m_byteCount; ++x)
            d[x] = a[x] ^ b[x];
    }
    change.m_runs = encodeRuns(difference.data(), difference.size());
    // When the runs are no shorter than the raw XOR, the raw bytes are kept instead, and m_plain
    // tells redo to read them row by row.
    if (change.m_runs.size() >= difference.size()) {
        difference.shrink_to_fit();
        change.m_runs = std::move(difference);
        change.m_plain = true;
    }
    return change;
}

void PictureChange::undo(Raster& picture) const {
    if (m_kind == Kind::Whole) {
        picture = decodeWhole(m_runs, m_beforeWidth, m_beforeHeight);
        return;
    }
    redo(picture); // the exclusive-or goes both ways
}

void PictureChange::redo(Raster& picture) const {
    if (m_kind == Kind::Whole) {
        picture = decodeWhole(m_after, m_afterWidth, m_afterHeight);
        return;
    }
    // A change with no kind leaves the picture untouched in both directions.
    if (m_kind != Kind::Area)
        return;
    if (m_plain) {
        for (int row = 0; row < m_rows; ++row) {
            std::uint8_t* p = picture.row(m_top + row) + m_firstByte;
            const std::uint8_t* d = m_runs.data() + static_cast<size_t>(row) * m_byteCount;
            for (size_t i = 0; i < m_byteCount; ++i)
                p[i] ^= d[i];
        }
        return;
    }
    // The runs cover the rectangle row after row: walk it along with them.
    int y = m_top;
    size_t x = 0;
    const int end = m_top + m_rows;
    forEachRun(m_runs, [&](size_t, std::uint8_t value, size_t length) {
        while (length > 0 && y < end) {
            // One run may span several rectangle rows: step cuts it at the rectangle's right edge
            // and x wraps to the next row. Runs of zero change nothing, so they only advance the
            // position.
            const size_t step = std::min(length, m_byteCount - x);
            if (value != 0) {
                std::uint8_t* p = picture.row(y) + m_firstByte + x;
                for (size_t i = 0; i < step; ++i)
                    p[i] ^= value;
            }
            length -= step;
            x += step;
            if (x == m_byteCount) {
                x = 0;
                ++y;
            }
        }
    });
}

} // namespace glyphmill::mono
