/*
 * Turns a library format's written text, or a decoded module, into a FirmwareFont and draws sample
 * lines from it the way the firmware addresses glyphs. decodeWritten sends the text to the
 * format's decoder and recovers a flash figure. firmwareFontOfModule rebuilds the module's glyphs
 * with its interspace and space width. previewLine maps each sample character to the code the
 * firmware passes, through the font's code page when it has one, and draws only the glyphs it
 * finds. sampleOf goes the other way, from codes back to characters.
 */
#include "libfonts/font_preview.h"

#include "common/code_page.h"
#include "libfonts/bdf.h"
#include "libfonts/gfxfont.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace glyphmill::libfonts {

namespace {

// The flash a written C font states in its "Flash: about N bytes" comment (0 without one).
std::uint64_t writtenFlash(std::string_view text) {
    // 13 is the length of the searched prefix. The digits and commas after it are read, so "Flash:
    // about 1,234 bytes" gives 1234.
    const size_t at = text.find("Flash: about ");
    if (at == std::string_view::npos)
        return 0;
    std::uint64_t value = 0;
    for (size_t i = at + 13; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i)
        if (text[i] != ',')
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return value;
}

} // namespace

FirmwareFont decodeWritten(FontFormat format, std::string_view written,
                           const LibraryWriteOptions& options) {
    FirmwareFont out;
    out.format = format;
    switch (format) {
    case FontFormat::Bdf:
        // Read with the default limits; an exchange format keeps a flash figure of 0.
        out.font = readBdf(written).font;
        break;
    case FontFormat::GfxFont: {
        GfxDecoded d = decodeGfxFont(written);
        out.font = std::move(d.font);
        // This is the same sum that writeGfxFont states: bitmap bytes, 7 per glyph record and 9
        // for the font record. A font without ink already holds the writer's single padding byte.
        out.flashBytes = d.bitmap.size() + d.records.size() * 7 + 9;
        // An 8-bit GFX font's codes are bytes of a code page, ISO 8859-1 when none was chosen.
        // With 16-bit codes, codePage stays empty and the codes are Unicode.
        if (!options.wideRange)
            out.codePage = options.codePage.empty() ? "iso-8859-1" : options.codePage;
        break;
    }
    case FontFormat::Lvgl:
        out.font = decodeLvglFont(written);
        // LVGL's figure is read back from the comment in its text, not recomputed.
        out.flashBytes = writtenFlash(written);
        break;
    case FontFormat::U8g2: {
        const std::vector<std::uint8_t> bytes = u8g2FontBytes(written);
        out.font = decodeU8g2Bytes(bytes);
        out.flashBytes = bytes.size(); // the string is all a u8g2 font takes
        break;
    }
    case FontFormat::Module:
        throw LibraryFontError("The module is previewed from its own decoder");
    }
    return out;
}

FirmwareFont firmwareFontOfModule(const fontconv::DecodedModule& module, std::uint64_t flashBytes) {
    FirmwareFont out;
    out.format = FontFormat::Module;
    out.flashBytes = flashBytes;
    out.codePage = module.codePage;
    LibraryFont& font = out.font;
    font.name = module.font.name;
    font.pixelSize = module.font.height;
    font.ascent = module.font.height;
    // ascent is the full cell height, and each advance adds the module's interspace to the glyph's
    // own advance.
    for (const fontmodel::Glyph& g : module.font.glyphs)
        font.glyphs.push_back(glyphFromBox(g.code, g.pixels, font.ascent, 0,
                                           g.advance + module.interspacePixels));
    // drawString moves the pen over a space by the font's space pixels, whatever the table holds.
    std::erase_if(font.glyphs, [](const LibraryGlyph& g) { return g.code == U' '; });
    // The space has no ink and advances spacePixels. lower_bound puts it at its place by code,
    // which needs the glyphs already sorted by code.
    const LibraryGlyph space{U' ', module.spacePixels, 0, 0, {}};
    font.glyphs.insert(std::lower_bound(font.glyphs.begin(), font.glyphs.end(), space,
                                        [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code < b.code; }),
                       space);
    return out;
}

namespace {

std::optional<char32_t> firmwareCode(const FirmwareFont& font, char32_t c) {
    // Unicode fonts, and code 0, pass through unchanged.
    if (font.codePage.empty() || c == 0)
        return c;
    // The page is cached per thread and looked up again only when a font names another page.
    static thread_local std::optional<glyphmill::CodePage> page;
    if (!page || page->name != font.codePage)
        page = glyphmill::findCodePage(font.codePage);
    // With no page, or for a character past 0xFFFF, which byteOf cannot take, there is no code.
    if (!page || c > 0xFFFF)
        return std::nullopt;
    const auto byte = page->byteOf(static_cast<char16_t>(c));
    return byte ? std::optional<char32_t>(*byte) : std::nullopt;
}

char32_t characterOf(const FirmwareFont& font, char32_t code) {
    if (font.codePage.empty())
        return code;
    const auto page = glyphmill::findCodePage(font.codePage);
    // This is the reverse of firmwareCode: the page's character at a byte. It gives 0 for codes
    // from 256 up or for an unknown page.
    return page && code < 256 ? page->chars[code] : 0;
}

} // namespace

PreviewLine previewLine(const FirmwareFont& font, std::u32string_view sample, int margin) {
    PreviewLine out;
    std::u32string codes;
    for (char32_t c : sample) {
        // A character is drawn only when it has a code and the decoded font holds a glyph at that
        // code.
        const auto code = firmwareCode(font, c);
        if (code && font.font.find(*code)) {
            codes += *code;
        } else if (out.missing.find(c) == std::u32string::npos) {
            out.missing += c;
        }
    }
    // The drawable codes are drawn side by side, with no gap where a missing character stood.
    out.picture = drawLine(font.font, codes, margin);
    if (font.font.bitsPerPixel > 1)
        out.coverage = drawCoverage(font.font, codes, margin);
    return out;
}

std::u32string sampleOf(const FirmwareFont& font, size_t count) {
    std::u32string s;
    // Glyphs are walked in stored order, up to count characters.
    for (const LibraryGlyph& g : font.font.glyphs) {
        if (s.size() >= count)
            break;
        const char32_t c = characterOf(font, g.code);
        // This drops controls, the space, and codes whose character came back as 0.
        if (c > U' ')
            s += c;
    }
    return s;
}

} // namespace glyphmill::libfonts
