// folioweaver serve EBOOK... [--address ADDR] [--port PORT] [--threads N] [--max-age S]
//                            [--cache-mb M], in the serve module
#include "app/serve/ServeCommand.h"

#include "app/StopSignals.h"
#include "app/TerminalText.h"
#include "serve/BookServer.h"
#include "serve/HttpListener.h"

#include <charconv>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace fw::app {

namespace {

constexpr const char* kUsage =
    "usage: folioweaver serve EBOOK... [--address ADDR] [--port PORT] [--threads N] "
    "[--max-age SECONDS] [--cache-mb MB]\n";

struct Arguments {
    std::vector<std::string> ebooks;
    serve::ListenOptions listen;
    serve::ServeOptions serve;
};

std::optional<unsigned long> Number(const std::string& text, unsigned long max) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::optional<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments a;
    a.listen.threads = std::max(1u, std::thread::hardware_concurrency());
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (!options || !arg.starts_with("--")) {
            a.ebooks.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            std::cerr << "folioweaver serve: " << TerminalSafe(arg) << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        std::optional<unsigned long> n;
        if (name == "--address") {
            a.listen.address = value;
            continue;
        } else if (name == "--port" && (n = Number(value, 65535))) {
            a.listen.port = static_cast<uint16_t>(*n);
        } else if (name == "--threads" && (n = Number(value, 256)) && *n > 0) {
            a.listen.threads = static_cast<unsigned>(*n);
        } else if (name == "--max-age" && (n = Number(value, 31536000))) {
            a.serve.maxAgeSeconds = static_cast<unsigned>(*n);
        } else if (name == "--cache-mb" && (n = Number(value, 1 << 20))) {
            a.serve.cacheBytes = static_cast<size_t>(*n) << 20;
        } else {
            std::cerr << "folioweaver serve: unknown option or bad value: " << TerminalSafe(arg)
                      << (value.empty() ? "" : " " + TerminalSafe(value)) << "\n"
                      << kUsage;
            return std::nullopt;
        }
    }
    if (a.ebooks.empty()) {
        std::cerr << kUsage;
        return std::nullopt;
    }
    return a;
}

const char* SignalName(int sig) {
    return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

} // namespace

int RunServe(const std::vector<std::string>& args) {
    const std::optional<Arguments> parsed = Parse(args);
    if (!parsed) return 2;
    const Arguments& a = *parsed;

    std::vector<std::unique_ptr<serve::ServedBook>> books;
    for (const std::string& path : a.ebooks) {
        const std::string name = std::filesystem::path(path).filename().string();
        try {
            books.push_back(std::make_unique<serve::ServedBook>(path, name));
        } catch (const std::exception& e) {
            PrintError("serve", e.what());
            return 1;
        }
    }
    std::unique_ptr<serve::BookServer> server;
    std::unique_ptr<serve::HttpListener> listener;
    try {
        server = std::make_unique<serve::BookServer>(std::move(books), a.serve,
                                                     serve::MimeTypes::FromSystem());
        listener = serve::StartHttpListener(a.listen, *server);
    } catch (const std::exception& e) {
        PrintError("serve", e.what());
        return 1;
    }

    std::mutex lock;
    std::condition_variable stopped;
    int signal = 0;
    OnStopSignal([&](int sig) {
        std::lock_guard guard(lock);
        signal = sig;
        stopped.notify_all();
    });
    const std::string host = a.listen.address.find(':') != std::string::npos
                                 ? "[" + a.listen.address + "]"
                                 : a.listen.address;
    std::cout << "serving on http://" << host << ":" << listener->Port() << "/" << std::endl;
    {
        std::unique_lock guard(lock);
        stopped.wait(guard, [&] { return signal != 0; });
    }
    listener->Stop();
    std::cerr << "folioweaver serve: stopped by " << SignalName(signal) << "\n";
    return 0;
}

} // namespace fw::app
