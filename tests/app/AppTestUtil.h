#pragma once
// Running the built program in the tests: command lines with quoted arguments, standard
// output and error captured, a temporary folder and a registry of the test's own.

#include "common/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fw::test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs the program with `args`; `registry` becomes FOLIOWEAVER_REGISTRY. A run that does
// not end within a minute is ended (status 124), so that a hang fails the test instead of
// stopping the suite. `shell` goes before the command, for the shell to set its limits.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& registry,
                            const std::string& scratch, const std::string& shell = "",
                            const std::string& program = FW_PROGRAM) {
    std::string command =
        shell + "FOLIOWEAVER_REGISTRY=" + Quote(registry) + " timeout -k 5 60 " + Quote(program);
    for (const auto& a : args)
        command += " " + Quote(a);
    command +=
        " >" + Quote(scratch + "/stdout") + " 2>" + Quote(scratch + "/stderr") + " </dev/null";
    RunResult r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(scratch + "/stdout");
    r.err = ReadText(scratch + "/stderr");
    return r;
}

} // namespace fw::test
