#pragma once
// The command-line commands of the program. Each command lives in its own file under
// src/app/commands/ and registers itself with a static FW_COMMAND object, so main()
// needs no list of them.

#include <string>
#include <utility>
#include <vector>

namespace fw::app {

struct Command {
    Command(std::string name, std::string usage, std::string summary,
            int (*run)(const std::vector<std::string>& args), std::string details = {})
        : name(std::move(name)), usage(std::move(usage)), summary(std::move(summary)), run(run),
          details(std::move(details)) {}

    std::string name;    // "list"
    std::string usage;   // "list EBOOK"
    std::string summary; // one line for --help
    // Runs the command with the arguments after its name; returns the exit status.
    // Errors go to standard error; exceptions that escape are printed by main().
    int (*run)(const std::vector<std::string>& args);
    // What `folioweaver help NAME` and `folioweaver NAME --help` print after the usage
    // line: what the command does, its options, its exit status.
    std::string details;
};

void RegisterCommand(Command command);
const Command* FindCommand(const std::string& name);
// The --help text.
std::string HelpText();
// The help of one command: its usage line, its summary and its details.
std::string CommandHelpText(const Command& command);
// "folioweaver 0.1.0" and the versions of Qt and the browser engine it is built with.
std::string VersionText();

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { RegisterCommand(std::move(command)); }
};

} // namespace fw::app

#define FW_CONCAT_INNER(a, b) a##b
#define FW_CONCAT(a, b) FW_CONCAT_INNER(a, b)
#define FW_COMMAND(...)                                                                            \
    static const ::fw::app::CommandRegistrar FW_CONCAT(fwCommandRegistrar_, __LINE__) {            \
        ::fw::app::Command {                                                                       \
            __VA_ARGS__                                                                            \
        }                                                                                          \
    }
