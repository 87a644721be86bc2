// cost COMMAND [ARGS...]: runs the command once (standard output to /dev/null) and prints
// its CPU time in ms (user + system), its peak resident memory in MB, its exit status and
// the last line it wrote to standard error. The hostile-files benchmark measures each
// reproducer with it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    int errPipe[2];
    if (pipe(errPipe) != 0)
        return 1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(errPipe[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<size_t>(n));
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0)
        return 1;
    while (!err.empty() && err.back() == '\n')
        err.pop_back();
    const size_t lastBreak = err.rfind('\n');
    const std::string last = lastBreak == std::string::npos ? err : err.substr(lastBreak + 1);
    const double ms = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                      usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    std::printf("%9.0f ms %6.0f MB  exit %d  %s\n", ms, usage.ru_maxrss / 1024.0,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                last.substr(0, 110).c_str());
    return 0;
}
