#include "cli_run.h"
#include "cli/value_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

using glyphmill::test::ProcessResult;
using glyphmill::test::run;

const std::string kCli = GLYPHMILL_CLI;

} // namespace

TEST(Cli, HelpAndVersion) {
    ProcessResult help = run(kCli + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: glyphmill-cli COMMAND"), std::string::npos);
    EXPECT_NE(help.out.find("version"), std::string::npos);

    ProcessResult version = run(kCli + " --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("glyphmill-cli ver.", 0), 0u) << version.out;
}

TEST(Cli, UsageErrorsGoToStandardError) {
    ProcessResult unknown = run(kCli + " frobnicate 2>/dev/null");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.empty());
    ProcessResult unknownErr = run(kCli + " frobnicate 2>&1 >/dev/null");
    EXPECT_NE(unknownErr.out.find("unknown command 'frobnicate'\n"), std::string::npos);
    EXPECT_NE(run(kCli + " fnot 2>&1 >/dev/null").out.find("unknown command 'fnot'; did you mean 'font'?"),
              std::string::npos);
    EXPECT_EQ(run(kCli + " 2>/dev/null").exitCode, 2);
}

TEST(App, SaysClearlyWhenThereIsNoDisplay) {
    ProcessResult app = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                            GLYPHMILL_APP + " 2>&1");
    EXPECT_EQ(app.exitCode, 2);
    EXPECT_NE(app.out.find("no display was found"), std::string::npos) << app.out;
}

// The value rules the commands, the project reader and the completions share: every value a
// rule offers is one its command takes, and a value no rule takes is refused by the command
// before any work, naming the accepted ones.
TEST(Cli, EveryOfferedValueIsTakenAndOthersRefused) {
    glyphmill::test::Folder dir;
    glyphmill::test::writeBmp(dir.path / "p.bmp", 8, 4, [](int x, int) { return x % 2 == 0; });
    const auto made = run(kCli + " sfg --import-font 'DejaVu Sans' --size 8 --from 65 --to 66 --output " +
                          (dir / "f.vxf") + " 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const std::map<std::string, std::string> lines = {
        {"font", kCli + " font -f 'DejaVu Sans' -t A"},
        {"mono", kCli + " mono " + (dir / "p.bmp") + " " + (dir / "o.c")},
        {"rgb", kCli + " rgb " + (dir / "p.bmp") + " " + (dir / "o")},
        {"sfg", kCli + " sfg " + (dir / "f.vxf")},
        {"hex", kCli + " hex " + (dir / "o.bmp")},
        {"build", kCli + " build " + (dir / "none.toml")},
    };
    int offered = 0;
    for (const auto& [command, line] : lines) {
        for (const std::string& option : glyphmill::cli::ruledOptions(command)) {
            const glyphmill::cli::ValueRule* rule = glyphmill::cli::valueRule(command, option);
            ASSERT_NE(rule, nullptr);
            for (const std::string& value : rule->choices) {
                const auto r = run(line + " --" + option + " '" + value + "' </dev/null 2>&1");
                EXPECT_EQ(r.out.find("option '--" + option + "'"), std::string::npos)
                    << command << " --" << option << " " << value << ": " << r.out;
                ++offered;
            }
            const auto bad = run(line + " --" + option + " zz-bogus 2>&1");
            EXPECT_EQ(bad.exitCode, 2) << command << " --" << option;
            EXPECT_NE(bad.out.find("option '--" + option + "'"), std::string::npos) << bad.out;
            if (!rule->choices.empty()) {
                EXPECT_NE(bad.out.find(" or " + rule->choices.back()), std::string::npos) << bad.out;
            }
        }
    }
    EXPECT_GT(offered, 100);
    // The nearest choice is suggested.
    EXPECT_NE(run(lines.at("mono") + " --dither atkinsn 2>&1").out.find("did you mean 'atkinson'?"),
              std::string::npos);
}
