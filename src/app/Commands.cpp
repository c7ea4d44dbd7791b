#include "app/Commands.h"

#include <algorithm>
#include <map>

namespace fw::app {

namespace {
std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}
} // namespace

void RegisterCommand(Command command) {
    auto name = command.name;
    Registry()[name] = std::move(command);
}

std::vector<Command> AllCommands() {
    std::vector<Command> result;
    for (const auto& [name, command] : Registry())
        result.push_back(command);
    return result;
}

const Command* FindCommand(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::string HelpText() {
    std::string text = "Folioweaver: turns a folder of web pages into one self-contained eBook.\n\n"
                       "Usage:\n"
                       "  folioweaver                     open the authoring window\n"
                       "  folioweaver COMMAND [ARGS...]   work without a window\n\n"
                       "Commands:\n";
    size_t width = 0;
    for (const auto& [name, command] : Registry())
        width = std::max(width, command.usage.size());
    for (const auto& [name, command] : Registry()) {
        text += "  " + command.usage + std::string(width - command.usage.size() + 3, ' ') +
                command.summary + "\n";
    }
    text += "\nAn eBook started with one argument opens that document instead of its home page.\n";
    return text;
}

} // namespace fw::app
