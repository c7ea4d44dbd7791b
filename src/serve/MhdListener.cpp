// The HTTP listener over libmicrohttpd: its thread pool (one polling thread per worker,
// epoll where there is one), its bounds (connection memory, which holds the request line
// and headers; connections; idle time) and strict parsing of what clients send. This is
// the only file that includes the library, so that the command line can later load it
// only when `serve` runs.
#include "serve/Error.h"
#include "serve/HttpListener.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fw::serve {

namespace {

// What one request keeps between the library's calls.
struct RequestState {
    std::string target; // as sent, before the library decodes anything
    bool seen = false;  // the library's first call (headers read) has been
    bool answered = false;
};

class MhdRequest final : public HttpRequest {
public:
    MhdRequest(MHD_Connection* connection, std::string_view method, std::string_view target)
        : connection_(connection), method_(method), target_(target) {}
    std::string_view Method() const override { return method_; }
    std::string_view Target() const override { return target_; }
    const char* Header(const char* name) const override {
        return MHD_lookup_connection_value(connection_, MHD_HEADER_KIND, name);
    }

private:
    MHD_Connection* connection_;
    std::string_view method_;
    std::string_view target_;
};

class MhdPrepared final : public PreparedResponse {
public:
    explicit MhdPrepared(MHD_Response* response) : response_(response) {}
    ~MhdPrepared() override { MHD_destroy_response(response_); }
    MHD_Response* get() const { return response_; }

private:
    MHD_Response* response_;
};

void FreeBytes(void* bytes) {
    delete static_cast<compress::SharedBytes*>(bytes);
}

void FreeFileBody(void* body) {
    delete static_cast<FileBody*>(body);
}

ssize_t ReadFileBody(void* cls, uint64_t pos, char* buf, size_t max) {
    const FileBody& body = *static_cast<const FileBody*>(cls);
    if (pos >= body.length) return MHD_CONTENT_READER_END_OF_STREAM;
    const uint64_t want = std::min<uint64_t>(max, body.length - pos);
    try {
        const size_t got = body.file->ReadAt(body.offset + pos, buf, static_cast<size_t>(want));
        if (got == 0) return MHD_CONTENT_READER_END_WITH_ERROR; // the file shrank
        return static_cast<ssize_t>(got);
    } catch (const std::exception&) {
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
}

// A large body sent again and again is copied once into a file in memory, so that the
// kernel sends it from there (sendfile) instead of copying it from our memory for every
// response; each connection sends from its own offset. -1 when there is no such file.
int BodyInMemoryFile(const compress::SharedBytes& body) {
    const int fd = ::memfd_create("folioweaver-response", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t written = 0;
    while (written < body.size()) {
        const ssize_t n =
            ::pwrite(fd, body.data() + written, body.size() - written, static_cast<off_t>(written));
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += size_t(n);
    }
    return fd;
}

constexpr size_t kSendFromFileAbove = 64 * 1024;

// The library's response for the body alone.
MHD_Response* BuildBody(const HttpResponse& response) {
    if (response.reusable && !response.fromFile && response.body.size() > kSendFromFileAbove) {
        const int fd = BodyInMemoryFile(response.body);
        if (fd >= 0) {
            // The library closes the file with the response.
            if (MHD_Response* built =
                    MHD_create_response_from_fd_at_offset64(response.body.size(), fd, 0))
                return built;
            ::close(fd);
        }
    }
    if (response.fromFile) {
        auto* body = new FileBody(response.file);
        MHD_Response* built = MHD_create_response_from_callback(response.file.length, 256 * 1024,
                                                                ReadFileBody, body, FreeFileBody);
        if (!built) delete body;
        return built;
    }
    if (response.body.empty())
        return MHD_create_response_from_buffer(0, const_cast<char*>(""), MHD_RESPMEM_PERSISTENT);
    // The body's buffer is shared, not copied; the library lets it go when it has sent
    // the response for the last time.
    auto* body = new compress::SharedBytes(response.body);
    MHD_Response* built = MHD_create_response_from_buffer_with_free_callback_cls(
        body->size(), const_cast<uint8_t*>(body->data()), FreeBytes, body);
    if (!built) delete body;
    return built;
}

// The library's response for ours; nullptr when it cannot be made.
MHD_Response* Build(const HttpResponse& response) {
    MHD_Response* built = BuildBody(response);
    if (!built) return nullptr;
    for (const HttpHeader& header : response.headers)
        MHD_add_response_header(built, header.name.c_str(), header.value.c_str());
    return built;
}

class MhdListener final : public HttpListener {
public:
    MhdListener(const ListenOptions& options, RequestHandler& handler) : handler_(handler) {
        sockaddr_storage address{};
        socklen_t length = 0;
        bool ipv6 = false;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        if (::inet_pton(AF_INET, options.address.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(options.port);
            length = sizeof *v4;
        } else if (::inet_pton(AF_INET6, options.address.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(options.port);
            length = sizeof *v6;
            ipv6 = true;
        } else {
            throw ListenError("not an IP address: " + options.address);
        }
        (void)length;
        unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD;
        if (ipv6) flags |= MHD_USE_IPv6;
        const unsigned threads = options.threads == 0 ? 1 : options.threads;
        errno = 0;
        daemon_ = MHD_start_daemon(
            flags, options.port, nullptr, nullptr, &MhdListener::Access, this, MHD_OPTION_SOCK_ADDR,
            reinterpret_cast<sockaddr*>(&address), MHD_OPTION_URI_LOG_CALLBACK, &MhdListener::Begin,
            this, MHD_OPTION_NOTIFY_COMPLETED, &MhdListener::Completed, this,
            MHD_OPTION_CONNECTION_LIMIT, options.connectionLimit, MHD_OPTION_CONNECTION_TIMEOUT,
            options.idleTimeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
            options.connectionMemory, MHD_OPTION_LISTEN_BACKLOG_SIZE, 511u,
            MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_THREAD_POOL_SIZE,
            threads > 1 ? threads : 0u, MHD_OPTION_END);
        if (!daemon_) {
            const int error = errno;
            throw ListenError("cannot listen on " + options.address + " port " +
                              std::to_string(options.port) +
                              (error ? std::string(": ") + std::strerror(error) : ""));
        }
        const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
        port_ = info && info->port ? info->port : options.port;
    }

    ~MhdListener() override { Stop(); }

    std::uint16_t Port() const override { return port_; }

    void Stop() override {
        if (daemon_) MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }

private:
    static void* Begin(void*, const char* uri, MHD_Connection*) {
        auto* state = new RequestState;
        state->target = uri ? uri : "";
        return state;
    }

    static void Completed(void*, MHD_Connection*, void** requestState, MHD_RequestTerminationCode) {
        delete static_cast<RequestState*>(*requestState);
        *requestState = nullptr;
    }

    static MHD_Result Access(void* self, MHD_Connection* connection, const char*,
                             const char* method, const char*, const char*, size_t* uploadSize,
                             void** requestState) {
        auto* state = static_cast<RequestState*>(*requestState);
        if (!state) return MHD_NO;
        if (state->answered) {
            // A body nobody asked for: dropped.
            *uploadSize = 0;
            return MHD_YES;
        }
        const std::string_view verb = method ? method : "";
        // A request answered before it has been read whole closes its connection; so GET
        // and HEAD are answered on the library's second call, when the request is complete.
        // Anything else is answered at once (its body is never read).
        if ((verb == "GET" || verb == "HEAD") && !state->seen) {
            state->seen = true;
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            *uploadSize = 0;
            return MHD_YES;
        }
        state->answered = true;
        const MhdRequest request(connection, verb, state->target);
        std::shared_ptr<const HttpResponse> response;
        try {
            response = static_cast<MhdListener*>(self)->handler_.Handle(request);
        } catch (const std::exception&) {
            return MHD_NO; // closes the connection
        }
        if (!response) return MHD_NO;
        if (response->reusable) {
            std::shared_ptr<PreparedResponse> prepared;
            {
                std::lock_guard guard(response->preparedLock);
                if (!response->prepared) {
                    MHD_Response* built = Build(*response);
                    if (!built) return MHD_NO;
                    response->prepared = std::make_shared<MhdPrepared>(built);
                }
                prepared = response->prepared;
            }
            // The library counts its own references: once queued, the response outlives
            // our prepared form while it is being sent.
            return MHD_queue_response(connection, static_cast<unsigned>(response->status),
                                      static_cast<const MhdPrepared&>(*prepared).get());
        }
        MHD_Response* built = Build(*response);
        if (!built) return MHD_NO;
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(response->status), built);
        MHD_destroy_response(built);
        return queued;
    }

    RequestHandler& handler_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
};

} // namespace

std::unique_ptr<HttpListener> StartHttpListener(const ListenOptions& options,
                                                RequestHandler& handler) {
    return std::make_unique<MhdListener>(options, handler);
}

} // namespace fw::serve
