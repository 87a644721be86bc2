#include "imageio/png_filters.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace glyphmill::imageio {
namespace {

int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Byte after byte, as the format defines it; `filter` is 1..4.
void undoPlain(int filter, std::uint8_t* row, const std::uint8_t* prev, size_t bytes,
               size_t bpp) {
    for (size_t i = 0; i < bytes; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= bpp ? prev[i - bpp] : 0;
        const int predicted = filter == 1   ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) >> 1
                                            : paethPredictor(a, b, c);
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
}

#ifdef __SSE2__
// One pixel at a time in a vector register: the chain from pixel to pixel is a few vector
// instructions instead of a few instructions for every byte. A pixel is read as 4 bytes
// with the fourth masked off (reading 3 through memory stalls on the store just made);
// the row's last pixel, whose fourth byte may lie past the buffer, is read byte by byte.
template <size_t BPP, bool LAST>
__m128i load(const std::uint8_t* p) {
    std::uint32_t v;
    if constexpr (BPP == 3 && LAST) {
        v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    } else {
        std::memcpy(&v, p, 4);
        if constexpr (BPP == 3)
            v &= 0x00FFFFFFu;
    }
    return _mm_cvtsi32_si128(static_cast<int>(v));
}
template <size_t BPP>
void store(std::uint8_t* p, __m128i v) {
    const auto bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    if constexpr (BPP == 4) {
        std::memcpy(p, &bits, 4);
    } else {
        const auto low = static_cast<std::uint16_t>(bits);
        std::memcpy(p, &low, 2);
        p[2] = static_cast<std::uint8_t>(bits >> 16);
    }
}

__m128i ifThenElse(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
__m128i abs16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

// The filters that chain along the row; `a` is the pixel to the left (undone), `c` the
// pixel above-left.
template <size_t BPP>
struct Chain {
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();

    template <bool LAST>
    void sub(std::uint8_t* row) {
        a = _mm_add_epi8(a, load<BPP, LAST>(row));
        store<BPP>(row, a);
    }
    template <bool LAST>
    void average(std::uint8_t* row, const std::uint8_t* prev) {
        const __m128i b = load<BPP, LAST>(prev);
        // floor((a + b) / 2): the rounded-up average less the bit it rounded up.
        const __m128i mean = _mm_sub_epi8(
            _mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
        a = _mm_add_epi8(load<BPP, LAST>(row), mean);
        store<BPP>(row, a);
    }
    template <bool LAST>
    void paeth(std::uint8_t* row, const std::uint8_t* prev) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i b8 = load<BPP, LAST>(prev);
        const __m128i a16 = _mm_unpacklo_epi8(a, zero);
        const __m128i b16 = _mm_unpacklo_epi8(b8, zero);
        const __m128i c16 = _mm_unpacklo_epi8(c, zero);
        const __m128i bc = _mm_sub_epi16(b16, c16);
        const __m128i ac = _mm_sub_epi16(a16, c16);
        const __m128i pa = abs16(bc);
        const __m128i pb = abs16(ac);
        const __m128i pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        // c, unless b is as near, unless a is as near: the format's order of preference.
        __m128i nearest = c16;
        nearest = ifThenElse(_mm_cmpeq_epi16(pb, smallest), b16, nearest);
        nearest = ifThenElse(_mm_cmpeq_epi16(pa, smallest), a16, nearest);
        a = _mm_add_epi8(load<BPP, LAST>(row), _mm_packus_epi16(nearest, zero));
        store<BPP>(row, a);
        c = b8;
    }
};

template <size_t BPP>
void undoVector(int filter, std::uint8_t* row, const std::uint8_t* prev, size_t bytes) {
    if (filter == 2) {
        for (size_t i = 0; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        return;
    }
    if (bytes < BPP)
        return;
    Chain<BPP> chain;
    const size_t last = bytes - BPP;
    size_t i = 0;
    switch (filter) {
    case 1:
        for (; i < last; i += BPP)
            chain.template sub<false>(row + i);
        chain.template sub<true>(row + last);
        break;
    case 3:
        for (; i < last; i += BPP)
            chain.template average<false>(row + i, prev + i);
        chain.template average<true>(row + last, prev + last);
        break;
    case 4:
        for (; i < last; i += BPP)
            chain.template paeth<false>(row + i, prev + i);
        chain.template paeth<true>(row + last, prev + last);
        break;
    default:
        break;
    }
}
#endif

} // namespace

bool undoPngFilter(int filter, std::uint8_t* row, const std::uint8_t* prev, size_t bytes,
                   size_t bpp) {
    if (filter < 0 || filter > 4)
        return false;
    if (filter == 0)
        return true;
#ifdef __SSE2__
    if (bpp == 3 && bytes % 3 == 0) {
        undoVector<3>(filter, row, prev, bytes);
        return true;
    }
    if (bpp == 4 && bytes % 4 == 0) {
        undoVector<4>(filter, row, prev, bytes);
        return true;
    }
#endif
    undoPlain(filter, row, prev, bytes, bpp);
    return true;
}

} // namespace glyphmill::imageio
