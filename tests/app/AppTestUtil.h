#pragma once
// Running the built program in the tests: command lines with quoted arguments, standard
// output and error captured, a temporary folder and a registry of the test's own.

#include "TempDir.h"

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

// Runs `program` (the built program, or an eBook made by it) with `args`; `registry`
// becomes FOLIOWEAVER_REGISTRY, `environment` ("NAME=value ...", quoted as needed) is set
// as well. A run that takes longer than two minutes is ended (status 124).
inline RunResult RunExecutable(const std::string& program, const std::vector<std::string>& args,
                               const std::string& registry, const std::string& scratch,
                               const std::string& environment = {}) {
    std::string command = "FOLIOWEAVER_REGISTRY=" + Quote(registry) + " " + environment +
                          " timeout 120 " + Quote(program);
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

// Runs the program with `args`; `registry` becomes FOLIOWEAVER_REGISTRY.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& registry,
                            const std::string& scratch) {
    return RunExecutable(FW_PROGRAM, args, registry, scratch);
}

} // namespace fw::test
