#pragma once
// Running the built program in the tests: command lines with quoted arguments, standard
// output and error captured, a temporary folder and a registry of the test's own.

#include "common/TempDir.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// Starts `program` with `args` and returns its process id (-1 when it cannot start),
// without waiting for it. SIGINT, SIGTERM and SIGHUP act as they do by default, whatever
// the test runner set. The environment is `set` followed by this process's entries that
// start with none of `replaced`. Standard input is /dev/null; standard output and error
// go to the files `out` and `err` (made or emptied).
inline pid_t StartWithDefaultSignals(const std::string& program,
                                     const std::vector<std::string>& args,
                                     std::vector<std::string> set,
                                     const std::vector<std::string_view>& replaced,
                                     const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &stops);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        bool keep = true;
        for (std::string_view prefix : replaced)
            keep = keep && !entry.starts_with(prefix);
        if (keep) set.emplace_back(entry);
    }
    std::vector<char*> envp, argv;
    for (auto& e : set)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = args;
    copies.insert(copies.begin(), program);
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return error == 0 ? pid : -1;
}

} // namespace fw::test
