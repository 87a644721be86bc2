/*
 * Runs the built command-line program and the app as child processes through run, then checks
 * their exit codes and captured output. The tests cover help and version text, usage errors on
 * standard error, the no-display refusal, the shared value rules against each command, the font
 * setting mapping against its option table, the shell completion scripts, and the JSON listing of
 * a project's outputs. Each test that needs files makes a Folder, removed when the test ends, and
 * writes small BMPs into it with writeBmp. Exit code 2 marks a refusal throughout, and 0 marks
 * success.
 */
#include "cli_run.h"
#include "cli/font_setting_options.h"
#include "cli/option_tables.h"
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

// The program's path comes from the GLYPHMILL_CLI macro; every command line is built by appending
// arguments to it.
const std::string kCli = GLYPHMILL_CLI;

} // namespace

TEST(Cli, HelpAndVersion) {
    ProcessResult help = run(kCli + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: glyphmill-cli COMMAND"), std::string::npos);
    EXPECT_NE(help.out.find("version"), std::string::npos);

    ProcessResult version = run(kCli + " --version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind with start position 0 can only match at the very beginning, so this checks that the
    // output starts with the prefix.
    EXPECT_EQ(version.out.rfind("glyphmill-cli ver.", 0), 0u) << version.out;
}

TEST(Cli, UsageErrorsGoToStandardError) {
    // Standard error is thrown away here, so the empty output shows that the unknown-command
    // message goes only to standard error.
    ProcessResult unknown = run(kCli + " frobnicate 2>/dev/null");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.empty());
    // Redirections apply left to right: standard error is joined to the pipe first, then standard
    // output goes to /dev/null, so out holds standard error alone.
    ProcessResult unknownErr = run(kCli + " frobnicate 2>&1 >/dev/null");
    EXPECT_NE(unknownErr.out.find("unknown command 'frobnicate'\n"), std::string::npos);
    EXPECT_NE(run(kCli + " fnot 2>&1 >/dev/null").out.find("unknown command 'fnot'; did you mean 'font'?"),
              std::string::npos);
    // Running with no command at all is also a usage error.
    EXPECT_EQ(run(kCli + " 2>/dev/null").exitCode, 2);
}

TEST(App, SaysClearlyWhenThereIsNoDisplay) {
    // env -u clears all three display variables, so the result does not depend on the environment
    // the tests run in.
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
    // Makes the font file the sfg line below reads: size 8, character codes 65 to 66.
    const auto made = run(kCli + " sfg --import-font 'DejaVu Sans' --size 8 --from 65 --to 66 --output " +
                          (dir / "f.vxf") + " 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.out;
    // Each line is a command with the arguments it needs; the loop appends one ruled option at a
    // time.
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
                // Only the absence of a complaint naming the option is checked, not the exit code,
                // so a value counts as taken even when the command fails for another reason.
                // Standard input from /dev/null keeps a command from waiting for input.
                const auto r = run(line + " --" + option + " '" + value + "' </dev/null 2>&1");
                EXPECT_EQ(r.out.find("option '--" + option + "'"), std::string::npos)
                    << command << " --" << option << " " << value << ": " << r.out;
                ++offered;
            }
            // zz-bogus matches no choice, so the command must refuse it with exit 2 and name the
            // option.
            const auto bad = run(line + " --" + option + " zz-bogus 2>&1");
            EXPECT_EQ(bad.exitCode, 2) << command << " --" << option;
            EXPECT_NE(bad.out.find("option '--" + option + "'"), std::string::npos) << bad.out;
            if (!rule->choices.empty()) {
                // The refusal lists the accepted values ending in " or " and the last choice.
                EXPECT_NE(bad.out.find(" or " + rule->choices.back()), std::string::npos) << bad.out;
            }
        }
    }
    // Keeps the test from passing with few or no values tried.
    EXPECT_GT(offered, 100);
    // The nearest choice is suggested.
    EXPECT_NE(run(lines.at("mono") + " --dither atkinsn 2>&1").out.find("did you mean 'atkinson'?"),
              std::string::npos);
}

// The options the font command maps to its output settings are its options, of their kind: a
// misspelt name in the mapping would leave the option without effect.
TEST(Cli, FontSettingOptionsAreOptionsOfTheirKind) {
    const glyphmill::cli::OptionTable& table = glyphmill::cli::fontOptions();
    const auto mapped = glyphmill::cli::fontSettingOptions();
    EXPECT_GE(mapped.size(), 14u);
    // A true flag means the option takes no value, so it is looked up in table.flags; otherwise it
    // is looked up in table.values. Exactly one match is required.
    for (const auto& [name, flag] : mapped)
        EXPECT_EQ((flag ? table.flags : table.values).count(name), 1u) << name;
}

// The completion scripts offer the commands, the options, an option's values and a project's
// assets, in bash and fish (run through the shells' own completion); zsh's parses.
TEST(Cli, CompletionsOfferOptionsValuesAndAssets) {
    glyphmill::test::Folder dir;
    for (const char* shell : {"bash", "zsh", "fish"}) {
        const auto script = run(kCli + " completion " + shell + " > " + (dir / shell));
        ASSERT_EQ(script.exitCode, 0) << shell;
        // shell -n only parses the script, so empty output means no syntax errors. zsh gets no
        // further check.
        ASSERT_EQ(run(std::string(shell) + " -n " + (dir / shell) + " 2>&1").out, "") << shell;
    }
    // A shell with no script is refused.
    EXPECT_EQ(run(kCli + " completion tcsh 2>/dev/null").exitCode, 2);
    glyphmill::test::writeBmp(dir.path / "p.bmp", 8, 4, [](int x, int) { return x % 2 == 0; });
    std::ofstream(dir / "glyphmill.toml") << "[mono.splash]\ninput = \"p.bmp\"\n[rgb.icon-2]\ninput = \"p.bmp\"\n";
    // The program's folder goes first on PATH, so a script calling glyphmill-cli by name finds the
    // built one.
    const std::string cli = std::filesystem::path(GLYPHMILL_CLI).parent_path().string();
    const std::string at = "cd " + dir.path.string() + " && PATH=" + cli + ":$PATH ";
    auto bash = [&](const std::string& words) {
        // COMP_CWORD points at the last word, as if the cursor ends it; the completion function
        // fills COMPREPLY, which is echoed space-joined.
        return run(at + "bash -c 'source " + (dir / "bash") + "; COMP_WORDS=(" + words +
                   "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _glyphmill_cli; echo \"${COMPREPLY[*]}\"'")
            .out;
    };
    EXPECT_EQ(bash("glyphmill-cli mo"), "mono\n");
    EXPECT_EQ(bash("glyphmill-cli font --form"), "--format\n");
    EXPECT_EQ(bash("glyphmill-cli font --format u"), "u8g2\n");
    EXPECT_EQ(bash("glyphmill-cli rgb -f e"), "epaper\n");
    EXPECT_NE(bash("glyphmill-cli mono --preset ssd").find("ssd1306-128x64"), std::string::npos);
    // Asset names come from the glyphmill.toml in the folder the command cd's into.
    EXPECT_EQ(bash("glyphmill-cli build ic"), "icon-2\n");
    auto fish = [&](const std::string& line) {
        // complete -C prints fish's candidates for the line, each with its description after a
        // tab, hence "splash\tasset" below.
        return run(at + "fish -c 'source " + (dir / "fish") + "; complete -C \"" + line + "\"'").out;
    };
    EXPECT_NE(fish("glyphmill-cli font --codes koi").find("koi8-r"), std::string::npos);
    EXPECT_NE(fish("glyphmill-cli build sp").find("splash\tasset"), std::string::npos);
    EXPECT_NE(fish("glyphmill-cli mono --sch").find("--scheme"), std::string::npos);
}

// A build system reads the project's assets, their C names, inputs and outputs as JSON.
TEST(Cli, ListOutputsAsJson) {
    glyphmill::test::Folder dir;
    glyphmill::test::writeBmp(dir.path / "p.bmp", 8, 4, [](int x, int) { return x % 2 == 0; });
    std::ofstream(dir / "glyphmill.toml") << "[rgb.icon-2]\ninput = \"p.bmp\"\nheader-only = true\n";
    const auto r = run("cd " + dir.path.string() + " && " + kCli + " build --list-outputs --format json");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string p = dir.path.string();
    // With no output key, the output folder is the project folder itself; the symbol is the name
    // with its hyphen made an underscore, icon-2 to icon_2.
    EXPECT_EQ(r.out, "{\n  \"project\": \"" + p + "/glyphmill.toml\",\n  \"output\": \"" + p +
                         "\",\n  \"assets\": [\n    {\"name\": \"icon-2\", \"kind\": \"rgb\", \"symbol\": \"icon_2\",\n"
                         "     \"inputs\": [\"" + p + "/p.bmp\"],\n     \"outputs\": [\"" + p + "/icon-2.h\", \"" + p +
                         "/icon-2.c\"]}\n  ]\n}\n");
    // --format json without --list-outputs is refused.
    EXPECT_EQ(run("cd " + dir.path.string() + " && " + kCli + " build --format json 2>/dev/null").exitCode, 2);
}
