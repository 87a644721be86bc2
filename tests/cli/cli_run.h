#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace glyphmill::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command line, capturing standard output (and standard error with 2>&1).
inline ProcessResult run(const std::string& command) {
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

} // namespace glyphmill::test
