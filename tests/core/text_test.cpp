/*
 * Tests the text helpers (UTF-8 and UTF-16 conversion, comparison without regard to case, integer
 * parsing, C identifier making), the mapping from bitmap-font character sets to code-page tables,
 * and the bit writer and reader. Most tests walk a table of cases and stream the input into the
 * failure message, so a failing row names itself.
 */
#include "common/text.h"
#include "common/bit_stream.h"
#include "common/code_page.h"

#include <gtest/gtest.h>

using namespace glyphmill;

TEST(Text, Utf16RoundTripKeepsPolishAndAstralCharacters) {
    const std::string s = "Zażółć gęślą jaźń \xF0\x9F\x98\x80";
    std::u16string u = utf8ToUtf16(s);
    // Index 2 is the third letter, because each character before it takes one UTF-16 unit.
    EXPECT_EQ(u[2], u'\u017C');
    // The round trip must give back the same bytes, including the four escaped bytes at the end,
    // which need a surrogate pair in UTF-16.
    EXPECT_EQ(utf16ToUtf8(u), s);
}

TEST(Text, CaseFoldingCoversPolishLetters) {
    // Ł, Ó and Ź fall outside ASCII, so this passes only if case folding goes beyond a byte-wise
    // ASCII lower-casing.
    EXPECT_TRUE(equalsNoCase("ŁÓDŹ", "łódź"));
    EXPECT_TRUE(equalsNoCase("Software\\Glyphmill", "SOFTWARE\\glyphmill"));
    EXPECT_FALSE(equalsNoCase("abc", "abd"));
}

TEST(Text, IntegerParsing) {
    struct Case {
        const char* text;
        std::optional<int> decimal;
        std::optional<int> withHex;
    };
    // decimal is what parseDecimalInt must give and withHex what parseIntOrHex must give; nullopt
    // means the text is refused. Both refuse trailing junk and the empty string. Only the second
    // accepts the 0x and $ hex spellings, and there 0xFFFFFFFF comes back as -1, its 32-bit
    // pattern. Decimal 2147483648 is one past INT_MAX and is refused. INT_MIN is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const Case cases[] = {
        {"300", 300, 300},
        {"-5", -5, -5},
        {"+7", 7, 7},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, 31},
        {"$10", std::nullopt, 16},
        {"0xFFFFFFFF", std::nullopt, -1},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"2147483648", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDecimalInt(c.text), c.decimal) << c.text;
        EXPECT_EQ(parseIntOrHex(c.text), c.withHex) << c.text;
    }
}

TEST(Text, CIdentifiersFromTypedNames) {
    // Blanks are dropped. Other characters a C identifier cannot hold become one underscore each,
    // so a multi-byte letter gives one underscore (€uro gives _uro). The keyword int gets a
    // trailing underscore. A name that would start with a digit, or would be empty, gets the
    // prefix p_ ("2nd logo-ą" gives p_2ndlogo__).
    const std::pair<const char*, const char*> cases[] = {
        {"picture", "picture"},         {"2nd logo-ą", "p_2ndlogo__"}, {"My Digits", "MyDigits"},
        {"int", "int_"},                {"", "p_"},                    {"a.b", "a_b"},
        {"_under", "_under"},           {"  spaced  ", "spaced"},      {"€uro", "_uro"},
    };
    for (auto [typed, id] : cases)
        EXPECT_EQ(cIdentifier(typed, "p_"), id) << typed;
}

// A bitmap font's X11 character set names its code page: each spelling maps to its table,
// and a byte of each reads as the letter the set has there (a wrong mapping gives another
// set's letter).
TEST(CodePages, BdfCharacterSetsMapToTheirTables) {
    struct Case {
        const char* registry;
        const char* encoding;
        const char* page;
        std::uint8_t byte;
        char16_t ch;
    };
    // Registry and encoding are matched without regard to case, as the mixed spellings (ISO8859
    // and iso8859, Microsoft and microsoft, KOI8 and koi8) show.
    const Case cases[] = {
        {"ISO8859", "2", "iso-8859-2", 0xA1, u'Ą'},     {"iso8859", "1", "iso-8859-1", 0xE9, u'é'},
        {"ISO8859", "5", "iso-8859-5", 0xB0, u'А'},     {"microsoft", "cp1250", "windows-1250", 0xA5, u'Ą'},
        {"Microsoft", "CP1251", "windows-1251", 0xC0, u'А'}, {"IBM", "cp437", "cp437", 0x80, u'Ç'},
        {"ibm", "cp852", "cp852", 0xA4, u'Ą'},          {"KOI8", "R", "koi8-r", 0xC1, u'а'},
        {"koi8", "u", "koi8-u", 0xA4, u'є'},
    };
    for (const Case& c : cases) {
        const auto page = glyphmill::codePageOfCharset(c.registry, c.encoding);
        ASSERT_TRUE(page) << c.registry << "-" << c.encoding;
        EXPECT_EQ(page->name, c.page);
        EXPECT_EQ(page->chars[c.byte], c.ch) << c.page;
        // byteOf is the reverse lookup, so each case checks the table in both directions.
        EXPECT_EQ(page->byteOf(c.ch), c.byte) << c.page;
    }
    // Unicode and sets without a table: none.
    EXPECT_FALSE(glyphmill::codePageOfCharset("ISO10646", "1"));
    EXPECT_FALSE(glyphmill::codePageOfCharset("", ""));
    // A registry with a dotted year suffix is refused like the others without a one-byte table.
    EXPECT_FALSE(glyphmill::codePageOfCharset("JISX0208.1983", "0"));
}

// The one bit packing of the writers: fields of any width read back in either order, each
// order filling a byte from its own end, a new byte after alignToByte, and a read past the
// end refused.
TEST(BitStream, FieldsReadBackInEitherOrder) {
    // The widths add up to 3+1+1+8+2+11+4 = 30 bits, which round up to 4 bytes with 2 spare bits.
    // Those spare bits are why has(2) is true and has(3) false below.
    const std::vector<std::pair<std::uint32_t, int>> fields = {{5, 3}, {0, 1}, {1, 1}, {200, 8}, {3, 2}, {1000, 11}, {0, 4}};
    for (const BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
        BitWriter w(order);
        for (const auto& [value, bits] : fields)
            w.put(value, bits);
        const std::vector<std::uint8_t> bytes = w.take();
        EXPECT_EQ(bytes.size(), 4u); // 30 bits
        BitReader r(bytes.data(), bytes.size(), order);
        for (const auto& [value, bits] : fields)
            EXPECT_EQ(r.get(bits), value);
        EXPECT_TRUE(r.has(2));
        EXPECT_FALSE(r.has(3));
        // Asking for more bits than remain throws instead of returning padding.
        EXPECT_THROW(r.get(3), std::runtime_error);
    }
    BitWriter msb(BitOrder::MsbFirst), lsb(BitOrder::LsbFirst);
    for (BitWriter* w : {&msb, &lsb}) {
        w->put(0b101, 3);
        w->alignToByte();
        w->put(1, 1);
    }
    // MSB-first puts 101 at the top of the first byte (1010 0000 = 0xA0), and the bit written
    // after alignToByte goes to the top of the second byte (0x80). LSB-first fills from bit 0,
    // which gives 0x05 and 0x01.
    EXPECT_EQ(msb.bytes(), (std::vector<std::uint8_t>{0xA0, 0x80}));
    EXPECT_EQ(lsb.bytes(), (std::vector<std::uint8_t>{0x05, 0x01}));
}
