#include "common/text.h"

#include <gtest/gtest.h>

using namespace glyphmill;

TEST(Text, Utf16RoundTripKeepsPolishAndAstralCharacters) {
    const std::string s = "Zażółć gęślą jaźń \xF0\x9F\x98\x80";
    std::u16string u = utf8ToUtf16(s);
    EXPECT_EQ(u[2], u'\u017C');
    EXPECT_EQ(utf16ToUtf8(u), s);
}

TEST(Text, CaseFoldingCoversPolishLetters) {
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
    const std::pair<const char*, const char*> cases[] = {
        {"picture", "picture"},         {"2nd logo-ą", "p_2ndlogo__"}, {"My Digits", "MyDigits"},
        {"int", "int_"},                {"", "p_"},                    {"a.b", "a_b"},
        {"_under", "_under"},           {"  spaced  ", "spaced"},      {"€uro", "_uro"},
    };
    for (auto [typed, id] : cases)
        EXPECT_EQ(cIdentifier(typed, "p_"), id) << typed;
}
