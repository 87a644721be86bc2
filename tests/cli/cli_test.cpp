#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command line, capturing standard output (and standard error with 2>&1).
ProcessResult run(const std::string& command) {
    ProcessResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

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
    EXPECT_NE(unknownErr.out.find("unknown command 'frobnicate'"), std::string::npos);
    EXPECT_EQ(run(kCli + " 2>/dev/null").exitCode, 2);
}

TEST(App, SaysClearlyWhenThereIsNoDisplay) {
    ProcessResult app = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                  GLYPHMILL_APP + " 2>&1");
    EXPECT_EQ(app.exitCode, 2);
    EXPECT_NE(app.out.find("no display was found"), std::string::npos) << app.out;
}
