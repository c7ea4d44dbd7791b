#include "compress/Methods.h"

namespace fw::compress {

namespace {
constexpr std::string_view kTags[kMethodCount] = {"NON", "RLE", "LZH", "CUS", "LH5"};
}

std::string_view MethodTag(int method) {
    if (method < 0 || method >= kMethodCount) return {};
    return kTags[method];
}

std::optional<int> MethodFromTag(std::string_view tag) {
    for (int i = 0; i < kMethodCount; ++i)
        if (kTags[i] == tag) return i;
    return std::nullopt;
}

} // namespace fw::compress
