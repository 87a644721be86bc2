// The floor for the font command: a bare converter that opens a font file with FreeType,
// renders each character of a range two-level, and writes the bitmaps as one plain C
// array, a line of "0xAB," per bitmap row, followed by a table of widths and offsets.
// No font lookup, no measuring, no comments. Written the way a careful minimal tool would
// be: hex digits from a table into a line buffer, one buffered write per row.
//
// Usage: bare_font_to_c FONT_FILE PIXELS FIRST LAST [OUT.c]   (codes in decimal or 0x hex)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s FONT_FILE PIXELS FIRST LAST [OUT.c]\n", argv[0]);
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    const unsigned long first = std::strtoul(argv[3], nullptr, 0);
    const unsigned long last = std::strtoul(argv[4], nullptr, 0);
    FILE* out = argc > 5 ? std::fopen(argv[5], "wb") : stdout;
    if (!out)
        return 1;
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)))
        return 1;

    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    std::vector<unsigned long> widths;
    std::vector<unsigned long> offsets;
    unsigned long offset = 0;
    std::fputs("#include <stdint.h>\n\nconst uint8_t font_bitmaps[] = {\n", out);
    for (unsigned long code = first; code <= last; ++code) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
        const FT_Bitmap& bm = face->glyph->bitmap;
        const unsigned bytes = (bm.width + 7) / 8;
        for (unsigned r = 0; r < bm.rows; ++r) {
            const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
            line.clear();
            for (unsigned b = 0; b < bytes; ++b) {
                const char text[5] = {'0', 'x', kHex[row[b] >> 4], kHex[row[b] & 15], ','};
                line.append(text, 5);
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), out);
        }
        widths.push_back(bm.width);
        offsets.push_back(offset);
        offset += static_cast<unsigned long>(bytes) * bm.rows;
    }
    std::fputs("};\n\nconst uint16_t font_glyphs[][2] = {\n", out);
    for (size_t i = 0; i < widths.size(); ++i)
        std::fprintf(out, "{%lu,%lu},\n", widths[i], offsets[i]);
    std::fputs("};\n", out);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return std::fclose(out) == 0 ? 0 : 1;
}
