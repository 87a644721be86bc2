#include "common/settings_store.h"
#include "common/vx_tools.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace glyphmill;
using glyphmill::test::ScopedHome;

namespace {

SettingsStore store() {
    return SettingsStore::currentUser();
}

} // namespace

TEST(SettingsStore, ValuesKeepTheirRegistryRepresentation) {
    ScopedHome home;
    ASSERT_TRUE(RegWriteInt("Spliter1", 300));
    ASSERT_TRUE(RegWriteBool("ShowBitMap", true));
    ASSERT_TRUE(RegWriteStr("fontsize", "12"));
    // Integers are text values, booleans 32-bit numbers.
    EXPECT_EQ(store().readValue(kAppRegKey, "Spliter1"), StoredValue::fromText("300"));
    EXPECT_EQ(store().readValue(kAppRegKey, "ShowBitMap"), StoredValue::fromDword(1));
    EXPECT_EQ(RegReadInt("Spliter1", 0), 300);
    EXPECT_TRUE(RegReadBool("ShowBitMap", false));
    EXPECT_EQ(RegReadStr("fontsize", "x"), "12");

    ASSERT_TRUE(RegWriteInt("zero", 0));
    EXPECT_EQ(store().readValue(kAppRegKey, "zero"), StoredValue::fromText("0"));
    EXPECT_EQ(RegReadInt("zero", 77), 0);
}

TEST(SettingsStore, WrongTypeOrTextGivesTheDefault) {
    ScopedHome home;
    RegWriteStr("abc", "abc");
    RegWriteStr("minus", "-5");
    RegWriteBool("flag", true);
    RegWriteStr("textflag", "1");
    EXPECT_EQ(RegReadInt("abc", 42), 42);
    EXPECT_EQ(RegReadInt("minus", 42), -5);
    EXPECT_EQ(RegReadInt("flag", 42), 42); // a number stored where text is read
    EXPECT_EQ(RegReadStr("flag", "dflt"), "dflt");
    EXPECT_FALSE(RegReadBool("textflag", false)); // text where a number is read
    EXPECT_TRUE(RegReadBool("textflag", true));
    ASSERT_TRUE(RegWriteBool("other", false));
    EXPECT_FALSE(RegReadBool("other", true));
}

TEST(SettingsStore, ReadsCreateNothingAndWritesCreateKeysWithParents) {
    ScopedHome home;
    EXPECT_EQ(RegReadInt("Width", 5, "\\Software\\Glyphmill\\Form1"), 5);
    EXPECT_EQ(RegReadStr("x", "d", "Software\\Missing"), "d");
    EXPECT_FALSE(std::filesystem::exists(SettingsStore::defaultPath()));

    ASSERT_TRUE(RegWriteInt("Width", 640, "\\Software\\Glyphmill\\Form1"));
    EXPECT_TRUE(store().keyExists("Software"));
    EXPECT_TRUE(store().keyExists("Software\\Glyphmill"));
    EXPECT_FALSE(store().keyExists("Software\\Missing"));
    EXPECT_EQ(RegReadInt("Width", 5, "software\\GLYPHMILL\\form1\\"), 640);
}

TEST(SettingsStore, NamesCompareWithoutRegardToCase) {
    ScopedHome home;
    RegWriteStr("FontName", "one");
    RegWriteStr("FONTNAME", "two");
    EXPECT_EQ(RegReadStr("fontname", ""), "two");
    auto hive = parseSettings(glyphmill::test::readText(SettingsStore::defaultPath()));
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->findKey(kAppRegKey)->values.size(), 1u);
}

TEST(SettingsStore, EmptyNamesAreRefused) {
    ScopedHome home;
    EXPECT_FALSE(RegWriteInt("", 1));
    EXPECT_FALSE(RegWriteStr("x", "1", ""));
    EXPECT_EQ(RegReadInt("", 9), 9);
    EXPECT_EQ(RegReadInt("x", 9, ""), 9);
}

TEST(SettingsStore, TextsRoundTripWhateverTheyHold) {
    ScopedHome home;
    const std::string awkward = "C:\\path \"quoted\"\r\nline two\ttab ąęł = [x]";
    ASSERT_TRUE(RegWriteStr("awkward \"name\"", awkward));
    EXPECT_EQ(RegReadStr("AWKWARD \"NAME\"", ""), awkward);
}

TEST(SettingsStore, UnreadableStoreGivesDefaultsAndIsKeptAside) {
    ScopedHome home;
    const std::string garbage = "this is not a settings file\n[[[\n";
    glyphmill::test::writeText(SettingsStore::defaultPath(), garbage);
    EXPECT_EQ(RegReadInt("x", 3), 3);
    EXPECT_EQ(glyphmill::test::readText(SettingsStore::defaultPath()), garbage);

    ASSERT_TRUE(RegWriteInt("x", 4));
    EXPECT_EQ(RegReadInt("x", 3), 4);
    auto aside = store().setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(glyphmill::test::readText(aside.front()), garbage);
}

// A writer killed at random moments in the middle of its writes: the store must always
// read back as a whole, with some value that was written completely.
TEST(SettingsStore, SurvivesAWriterKilledMidWrite) {
    ScopedHome home;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayMs(0, 15);
    long lastCounter = 0;
    int sawProgress = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(SETTINGS_WRITER_HELPER), nullptr};
        ASSERT_EQ(::posix_spawn(&pid, SETTINGS_WRITER_HELPER, nullptr, nullptr, argv, environ), 0);
        // Let the writer land at least one round of its own, then kill it at a random
        // moment of the rounds that follow.
        auto started = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
            auto c = store().readValue(kAppRegKey, "Counter");
            if (c && std::stol(c->text) > lastCounter)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        auto text = readWholeFile(SettingsStore::defaultPath());
        if (!text)
            continue; // killed before the very first write landed
        auto hive = parseSettings(*text);
        ASSERT_TRUE(hive) << "store unreadable after round " << round;
        auto counter = store().readValue(kAppRegKey, "Counter");
        auto blob = store().readValue(kAppRegKey, "Blob");
        ASSERT_TRUE(blob); // the first value each round
        if (!counter) {
            // Killed between the very first two writes ever made.
            ASSERT_EQ(lastCounter, 0);
            continue;
        }
        long value = std::stol(counter->text);
        EXPECT_GE(value, lastCounter);
        if (value > lastCounter)
            ++sawProgress;
        lastCounter = value;
        // The blob is one number repeated; a torn write would mix two.
        std::string unit = blob->text.substr(0, blob->text.find(';') + 1);
        ASSERT_FALSE(unit.empty());
        for (size_t i = 0; i < blob->text.size(); i += unit.size())
            ASSERT_EQ(blob->text.compare(i, unit.size(), unit), 0) << "torn value";
    }
    EXPECT_GT(sawProgress, 0);
    EXPECT_TRUE(store().setAsideFiles().empty());
}

// Many keys and deep key paths parse, and are found whatever their case (their speed is in
// bench/parsers_bench.cpp: lookups once walked every other key).
TEST(SettingsStore, ManyKeysAndDeepPaths) {
    SettingsHive built;
    for (int i = 0; i < 2000; ++i)
        built.openOrCreateKey("Software\\Glyphmill\\k" + std::to_string(i))
            .values.emplace_back("v", StoredValue::fromText("x"));
    std::string deepPath = "Software\\Glyphmill";
    for (int i = 0; i < 300; ++i)
        deepPath += "\\d";
    built.openOrCreateKey(deepPath).values.emplace_back("v", StoredValue::fromDword(1));
    const auto back = parseSettings(serialiseSettings(built));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys.size(), built.keys.size());
    EXPECT_EQ(back->keys.size(), 2u + 2000u + 300u);
    ASSERT_TRUE(back->findKey("software\\GLYPHMILL\\k1999"));
    EXPECT_EQ(back->findKey("software\\GLYPHMILL\\k1999")->values.size(), 1u);
    ASSERT_TRUE(back->findKey(deepPath));
    EXPECT_EQ(back->findKey(deepPath)->values.front().second.dword, 1u);
    // A key added to the list directly is found too.
    SettingsHive direct = *back;
    direct.keys.push_back({"Extra", {}});
    EXPECT_TRUE(direct.findKey("EXTRA"));
}
