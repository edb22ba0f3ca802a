#pragma once
// Runs a command line through the shell and keeps its exit status and output (standard output,
// and standard error when the command sends it there with 2>&1). Header-only, for suites that
// check the programs the build makes.

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testing_support {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit on its own
    std::string out;
};

inline ProgramRun runProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The path in single quotes for the shell.
inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace testing_support
