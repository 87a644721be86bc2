// Files and texts from outside the program, mangled at random: every reader must either
// read them or refuse them with its own error, never crash or read out of bounds (the
// sanitizer build runs this too).
#include "common/ini_file.h"
#include "common/raster.h"
#include "common/settings_store.h"
#include "mono/hex_import.h"
#include "rgb/rgb_format.h"
#include "sfg/sfg_file.h"
#include "sfg/sfg_font.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace glyphmill;

namespace {

// Byte flips, cuts, duplications and inserted separators on a valid sample.
std::vector<std::string> mutations(const std::string& sample, unsigned seed, int count) {
    // A fixed seed makes every run produce the same mutants, so a failure can be reproduced.
    std::mt19937 rng(seed);
    // The explicit length of 22 keeps the embedded NUL; built from the literal alone, the string
    // would stop at it.
    const std::string interesting(",:\r\n\0 *1-.!\"\\[]=x\xEF\xBB\xBF\xFF\xFE", 22);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string s = sample;
        // Each mutant gets 1 to 6 edits; the loop stops once the string is empty, because rng() %
        // s.size() would then divide by zero.
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const size_t at = rng() % s.size();
            switch (rng() % 5) {
            case 0:
                s[at] = static_cast<char>(rng() & 0xFF);
                break;
            case 1:
                // Erases 0 to 7 characters; std::string::erase clamps the count at the end of the
                // string.
                s.erase(at, rng() % 8);
                break;
            case 2:
                s.insert(at, 1, interesting[rng() % interesting.size()]);
                break;
            case 3:
                // Truncates at the chosen position; at 0 this empties the string and ends the
                // edits.
                s.resize(at);
                break;
            default:
                // Duplicates up to 15 following characters in place; substr clamps at the end of
                // the string.
                s.insert(at, s.substr(at, rng() % 16));
                break;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

TEST(Robustness, FontFiles) {
    // One set pixel and a changed marker put those parts into the text, so mutations can damage
    // them as well.
    sfg::SfgFont f = sfg::BuildEmptyFont(30, 40, 5, 6, true, u"abc", "R,b");
    f.tbmp_buf[3].pixels.setInk(2, 2, true);
    f.tbmp_buf[3].marker = '.';
    int read = 0;
    for (const auto& text : mutations(sfg::fontFileText(f), 7, 3000)) {
        try {
            sfg::SfgFont g = sfg::parseFontFile(text);
            // An accepted font must be consistent: one bitmap per counted character, and a range
            // ending no later than 255.
            ASSERT_EQ(static_cast<int>(g.tbmp_buf.size()), g.charCount);
            ASSERT_LE(g.rangeTo(), 255);
            ++read;
        } catch (const sfg::SfgError&) {
        }
    }
    // If nothing is ever read, the loop has only exercised refusal paths.
    EXPECT_GT(read, 0);
}

TEST(Robustness, SettingsAndIniFiles) {
    SettingsHive hive;
    hive.openOrCreateKey("Software\\Glyphmill")
        .values.emplace_back("a", StoredValue::fromText("x\"y\\z"));
    hive.openOrCreateKey("Software\\Glyphmill\\Form1")
        .values.emplace_back("b", StoredValue::fromDword(7));
    int parsedCount = 0, refused = 0;
    for (const auto& text : mutations(serialiseSettings(hive), 11, 3000)) {
        auto parsed = parseSettings(text);
        if (!parsed) {
            ++refused;
            continue;
        }
        // Whatever parses writes back to a text that parses to the same store.
        ++parsedCount;
        // Serialising twice must give identical text, so parsing and serialising are stable on
        // anything the parser accepts.
        const std::string again = serialiseSettings(*parsed);
        auto reparsed = parseSettings(again);
        ASSERT_TRUE(reparsed) << again;
        ASSERT_EQ(serialiseSettings(*reparsed), again);
    }
    // The mutations reach both outcomes, so the loop really exercised the parser.
    EXPECT_GT(parsedCount, 0);
    EXPECT_GT(refused, 0);
    test::TempDir dir;
    const auto file = dir / "p.ini";
    for (const auto& text : mutations(
             "[USTAWIENIA]\r\nUST_width=1\r\n[owner_settings]\r\nstrings0=a=b\r\n", 13, 500)) {
        test::writeText(file, text);
        std::vector<std::string> list;
        // Return values are ignored here; these reads only have to survive the mangled text.
        IniReadStringList(file, "owner_settings", "strings", list);
        IniReadInt(file, "USTAWIENIA", "UST_width", 0);
        IniWriteStringList(file, "owner_settings", "strings", {"x"});
        // After the write, the list must be exactly {"x"}, so writing replaces whatever mangled
        // strings entries were there.
        ASSERT_TRUE(IniReadStringList(file, "owner_settings", "strings", list));
        ASSERT_EQ(list, std::vector<std::string>{"x"});
    }
}

TEST(Robustness, RawPicturesAndHexText) {
    Raster p(3, 2, makeColorRef(1, 2, 3));
    const auto bytes = rgb::rawFile(p, rgb::RgbFormat::Rgb565, rgb::ByteOrder::LittleEndian, u"hi");
    int readCount = 0, refused = 0;
    for (const auto& text : mutations(std::string(bytes.begin(), bytes.end()), 17, 2000)) {
        try {
            auto r = rgb::loadRgbBytes(std::vector<std::uint8_t>(text.begin(), text.end()),
                                       rgb::RgbFormat::Rgb565);
            // The sizes are cast to size_t before multiplying so large mangled dimensions cannot
            // overflow int; the picture must fit in the bytes at 2 bytes per pixel.
            ASSERT_LE(static_cast<size_t>(r.picture.width()) *
                          static_cast<size_t>(r.picture.height()) * 2,
                      text.size());
            ++readCount;
        } catch (const rgb::RgbFileError&) {
            ++refused;
        }
    }
    EXPECT_GT(readCount, 0);
    EXPECT_GT(refused, 0);

    // HEX text: the picture keeps its size, only ink and paper are painted, at most 8 pixels
    // per value, and the text is kept as given.
    int painted = 0, stopped = 0;
    for (const auto& text : mutations("\t0x80,0x01,0xFF,x7,0x00,\r\n\t0x12,", 19, 2000)) {
        Raster target(9, 9, makeColorRef(1, 2, 3));
        // The width text alternates between "8" and "-3" with the parity of the text length, and
        // the flag is set when the length is a multiple of 3, so both settings get exercised.
        const auto r = mono::hexImport(text, target, text.size() % 2 ? "8" : "-3",
                                       text.size() % 3 == 0, kWhite, kBlack);
        ASSERT_EQ(target.width(), 9);
        ASSERT_EQ(target.height(), 9);
        int changed = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const ColorRef c = target.pixel(x, y);
                // A pixel may only be one of the two given colours or the untouched fill.
                ASSERT_TRUE(c == kWhite || c == kBlack || c == makeColorRef(1, 2, 3));
                changed += c != makeColorRef(1, 2, 3);
            }
        // Each painted value accounts for at most 8 changed pixels.
        ASSERT_LE(changed, r.valuesPainted * 8);
        if (r.error) {
            // The reported error span must lie inside the text that was given.
            ASSERT_LE(r.errorOffset + r.errorLength, text.size());
        }
        painted += r.valuesPainted > 0;
        stopped += r.error;
    }
    // Both counters must be nonzero, so the mutants reach both painting and stopping on an error.
    EXPECT_GT(painted, 0);
    EXPECT_GT(stopped, 0);
}
