// The server's address as the compiler options give it. Apart from the sending itself
// (SmtpMail.cpp, libcurl), so that the form actions check it without the mail library.
#include "feedback/SmtpMail.h"

#include <cctype>

namespace fw::feedback {

namespace {

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

std::optional<int> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

} // namespace

std::optional<SmtpServerAddress> ParseSmtpServer(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    SmtpServerAddress address;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close < 2) return std::nullopt;
        const std::string_view inside = text.substr(1, close - 1);
        for (char c : inside)
            if (!IsIpv6Char(c)) return std::nullopt;
        address.host = std::string(text.substr(0, close + 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else {
        const std::size_t colon = text.find(':');
        const std::string_view host = text.substr(0, colon);
        if (host.empty() || host.front() == '-' || host.front() == '.') return std::nullopt;
        for (char c : host)
            if (!IsHostChar(c)) return std::nullopt;
        address.host = std::string(host);
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
    }
    if (!port.empty()) {
        const std::optional<int> number = ParsePort(port);
        if (!number) return std::nullopt;
        address.port = *number;
    }
    return address;
}

} // namespace fw::feedback
