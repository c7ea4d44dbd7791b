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
    Registry().insert_or_assign(name, std::move(command));
}

const Command* FindCommand(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::string HelpText() {
    std::string text = "Folioweaver: turns a folder of web pages into one self-contained eBook.\n\n"
                       "Usage:\n"
                       "  folioweaver                     open the authoring window\n"
                       "  folioweaver PAGE.htm            open it on that page\n"
                       "  folioweaver COMMAND [ARGS...]   work without a window\n\n"
                       "Commands:\n";
    for (const auto& [name, command] : Registry())
        text += "  folioweaver " + command.usage + "\n      " + command.summary + "\n";
    text += "\n"
            "  folioweaver help COMMAND        the help of one command (or COMMAND --help)\n"
            "  folioweaver --version           the program's version and the Qt it is built with\n"
            "\n"
            "An eBook started with one argument opens that document instead of its home page.\n";
    return text;
}

std::string CommandHelpText(const Command& command) {
    std::string summary = command.summary;
    if (!summary.empty() && summary[0] >= 'a' && summary[0] <= 'z')
        summary[0] = char(summary[0] - 32);
    std::string text = "Usage: folioweaver " + command.usage + "\n\n" + summary + ".\n";
    if (!command.details.empty()) text += "\n" + command.details;
    if (!text.ends_with('\n')) text += '\n';
    return text;
}

} // namespace fw::app
