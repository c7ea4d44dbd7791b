#pragma once
// A small HTTP client for the tests: sends a request as raw bytes to a port of this
// machine (so that malformed requests can be sent too) and reads the reply until the
// server closes the connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace fw::test {

struct HttpReply {
    int status = 0; // 0: no reply (the connection was closed without one)
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

inline HttpReply ParseReply(const std::string& raw) {
    HttpReply reply;
    const size_t end = raw.find("\r\n\r\n");
    if (!raw.starts_with("HTTP/1.") || end == std::string::npos) return reply;
    reply.status = std::stoi(raw.substr(9, 3));
    size_t line = raw.find("\r\n") + 2;
    while (line < end) {
        const size_t next = raw.find("\r\n", line);
        const std::string header = raw.substr(line, next - line);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            size_t v = colon + 1;
            while (v < header.size() && header[v] == ' ')
                ++v;
            reply.headers[name] = header.substr(v);
        }
        line = next + 2;
    }
    reply.body = raw.substr(end + 4);
    return reply;
}

// Sends `request` to 127.0.0.1:`port` and returns everything read until the server closes
// the connection (at most 30 seconds of silence). With `endSending` the sending side is
// closed after the request, so that a server waiting for more gives up at once (a proxy
// then drops a request it is still fetching: requests that ask for "Connection: close"
// need not end it).
inline std::string Exchange(uint16_t port, const std::string& request, bool endSending = true) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    if (endSending) ::shutdown(fd, SHUT_WR);
    std::string raw;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, size_t(n));
    }
    ::close(fd);
    return raw;
}

// A request with "Connection: close" and the given extra header lines ("Name: value\r\n").
inline HttpReply Request(uint16_t port, const std::string& target, const std::string& headers = "",
                         const std::string& method = "GET") {
    return ParseReply(Exchange(port,
                               method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                   headers + "Connection: close\r\n\r\n",
                               false));
}

} // namespace fw::test
