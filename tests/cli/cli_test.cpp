#include "cli_run.h"

#include <gtest/gtest.h>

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
