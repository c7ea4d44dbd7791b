#include "shell/browser/EngineSwitches.h"

#include "shell/browser/ContentScheme.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace fw::shell {

namespace {

constexpr const char* kSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr std::string_view kProgramSwitches[] = {
    "--disable-ipc-flooding-protection",
    "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
};
// Added only when the environment does not name the switch: its own value stands.
constexpr std::string_view kDefaultSwitches[] = {
    "--js-flags=--optimize-for-size",
};

// The switch's name: the word up to its "=".
std::string_view SwitchName(std::string_view word) {
    return word.substr(0, word.find('='));
}

} // namespace

std::string EngineSwitches(std::string_view environment) {
    std::vector<std::string> words;
    std::istringstream given{std::string(environment)};
    for (std::string word; given >> word;)
        words.push_back(word);
    for (std::string_view wanted : kProgramSwitches) {
        // The program's value stands: the same switch with another value goes.
        std::erase_if(words, [&](const std::string& word) {
            return SwitchName(word) == SwitchName(wanted) && word != wanted;
        });
        if (std::find(words.begin(), words.end(), wanted) == words.end())
            words.emplace_back(wanted);
    }
    for (std::string_view wanted : kDefaultSwitches) {
        if (std::none_of(words.begin(), words.end(), [&](const std::string& word) {
                return SwitchName(word) == SwitchName(wanted);
            }))
            words.emplace_back(wanted);
    }
    std::string switches;
    for (const std::string& word : words) {
        if (!switches.empty()) switches += ' ';
        switches += word;
    }
    return switches;
}

void PrepareBrowserEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const char* given = std::getenv(kSwitchesVariable);
    setenv(kSwitchesVariable, EngineSwitches(given ? given : "").c_str(), 1);
    // The engine builds a page's accessible tree once the toolkit's accessibility is active
    // (a screen reader on the accessibility bus); on Linux this engine version does so only
    // with this variable set. A value the environment gives stands ("0": never).
    setenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1", 0);
    RegisterContentScheme();
}

} // namespace fw::shell
