#include "shell/browser/EngineSwitches.h"

#include "shell/browser/ContentScheme.h"

#include <cstdlib>
#include <sstream>

namespace fw::shell {

namespace {

constexpr const char* kSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr std::string_view kProgramSwitches[] = {"--disable-ipc-flooding-protection"};

bool Names(std::string_view switches, std::string_view wanted) {
    std::istringstream words{std::string(switches)};
    std::string word;
    while (words >> word)
        if (word == wanted) return true;
    return false;
}

} // namespace

std::string EngineSwitches(std::string_view environment) {
    std::string switches(environment);
    for (std::string_view wanted : kProgramSwitches) {
        if (Names(switches, wanted)) continue;
        if (!switches.empty() && switches.back() != ' ') switches += ' ';
        switches += wanted;
    }
    return switches;
}

void PrepareBrowserEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const char* given = std::getenv(kSwitchesVariable);
    setenv(kSwitchesVariable, EngineSwitches(given ? given : "").c_str(), 1);
    RegisterContentScheme();
}

} // namespace fw::shell
