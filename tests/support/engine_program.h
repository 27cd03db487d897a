// Runs the real tulka-engine program and returns its exit status and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tulka::testing {

struct EngineRun {
    int status;          // the exit status, -1 when the program did not exit normally
    std::string output;  // standard output; standard error goes to /dev/null
};

// Returns what tulka-engine with the arguments (a shell word list) printed and its status.
inline EngineRun runEngine(const std::string& arguments) {
    const std::string command = std::string("'") + TULKA_ENGINE + "' " + arguments + " 2>/dev/null";
    EngineRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int wait = pclose(pipe);
    if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
    return run;
}

// Returns the path of a fixture file, quoted for the shell.
inline std::string fixture(const std::string& name) {
    return "'" + std::string(TULKA_FIXTURES_DIR) + "/" + name + "'";
}

}  // namespace tulka::testing
