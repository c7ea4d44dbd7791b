#include "core/SpecialLinks.h"

namespace fw {

std::string_view FindSpecialLink(std::string_view url) {
    std::string_view found;
    for (const SpecialLink& link : kSpecialLinks)
        if (url.ends_with(link.name)) found = link.name;
    return found;
}

std::string_view SpecialLinkCommand(std::string_view name) {
    for (const SpecialLink& link : kSpecialLinks)
        if (name == link.name) return link.command;
    return {};
}

} // namespace fw
