#include "core/Messages.h"

#include <array>
#include <mutex>

namespace fw {

namespace {

constexpr std::array<std::string_view, kMessageCount> kDefaults{
    "EMail via MAPI failed with MAPI code %s",
    "Credit Card number %s is invalid",
    "Saved Search File not saved by this presentation",
};

struct Table {
    std::mutex lock;
    std::array<std::string, kMessageCount> texts;
    Table() { Reset(); }
    void Reset() {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = std::string(kDefaults[i]);
    }
};

Table& Messages() {
    static Table table;
    return table;
}

bool Valid(int index) {
    return index >= 1 && index <= kMessageCount;
}

} // namespace

std::string MessageText(int index) {
    if (!Valid(index)) return {};
    Table& t = Messages();
    std::lock_guard guard(t.lock);
    return t.texts[static_cast<std::size_t>(index - 1)];
}

void SetMessageText(int index, std::string_view text) {
    if (!Valid(index)) return;
    Table& t = Messages();
    std::lock_guard guard(t.lock);
    t.texts[static_cast<std::size_t>(index - 1)] = std::string(text);
}

void ResetMessageTexts() {
    Table& t = Messages();
    std::lock_guard guard(t.lock);
    t.Reset();
}

std::string FormatMessageText(int index, std::string_view arg) {
    std::string text = MessageText(index);
    const std::size_t p = text.find("%s");
    if (p != std::string::npos) text.replace(p, 2, arg);
    return text;
}

} // namespace fw
