#pragma once
// Whether the pages of one eBook may reach the network. An eBook is an offline book: its
// pages reach its own files, and a request of a page for any network address (a web site,
// a WebSocket, 127.0.0.1 too) goes out only when the reader allowed it for this eBook. The
// first time a page tries, the window asks the reader once (naming the host of that first
// request); until the reader allows, every such request is refused at once.
//
// The answer is kept in the Registry: for an eBook in its network key
// (EBookKeys::networkKey, value "Allowed"), for a page previewed in the authoring window in
// kPreviewNetworkKey, one value per source page (named by the page's path). The value is a
// boolean: true allowed, false blocked; no value (or one of another type) means the reader
// has not answered, and is asked.
//
// NetworkConsent is the live state of one window: the answer in force for what the window
// presents, and which hosts pages have tried. The browser engine asks it from its own
// thread for every request (Request); the window changes it on its thread. Plain C++.

#include "core/Registry.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

enum class NetworkAnswer {
    Unasked, // the reader has not answered: refused, and asked the first time
    Allowed,
    Blocked,
};

// The answer kept in value `name` of `key`; Unasked when there is none (or it is no
// boolean). Throws RegistryError when the store cannot be used.
NetworkAnswer LoadNetworkAnswer(const Registry& registry, std::string_view key,
                                std::string_view name);
// Keeps `answer` (Unasked removes the value, so that the reader is asked again). Throws
// RegistryError when the store cannot be used.
void SaveNetworkAnswer(Registry& registry, std::string_view key, std::string_view name,
                       NetworkAnswer answer);

class NetworkConsent {
public:
    // The most hosts remembered, and the longest host name kept (a DNS name's limit).
    static constexpr std::size_t kHostsKept = 16, kLongestHost = 253;

    struct Decision {
        bool allowed = false; // the request may go out
        bool ask = false;     // the first request while unanswered: the reader is to be asked
    };

    // A page's request for a network address on `host`. Any thread. Records the host
    // (bounded) and says whether the request may go out; `ask` is true once per scope, for
    // the first request while the reader has not answered.
    Decision Request(std::string_view host);

    // A new scope (another eBook, another previewed page) whose kept answer is `stored`:
    // the hosts tried so far are forgotten and the reader may be asked again.
    void Begin(NetworkAnswer stored);
    // The reader's answer, in force from the next request on (Unasked: the next request
    // asks again).
    void SetAnswer(NetworkAnswer answer);

    NetworkAnswer Answer() const;
    // The hosts pages tried in this scope, each once, the first first.
    std::vector<std::string> Hosts() const;

private:
    mutable std::mutex lock_;
    NetworkAnswer answer_ = NetworkAnswer::Unasked;
    bool asked_ = false;
    std::vector<std::string> hosts_;
};

} // namespace fw::reader
