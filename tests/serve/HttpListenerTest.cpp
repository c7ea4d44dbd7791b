// The listener's refusals: an address it cannot use is a serve::ListenError naming it.
#include "serve/HttpListener.h"
#include "serve/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fw::serve;

class NoAnswers final : public RequestHandler {
public:
    std::shared_ptr<const HttpResponse> Handle(const HttpRequest&) override { return nullptr; }
};

TEST(HttpListener, AnAddressThatCannotBeUsedIsAListenError) {
    NoAnswers handler;
    ListenOptions options;
    options.port = 0;
    options.address = "localhost"; // a name, not an address
    try {
        StartHttpListener(options, handler);
        ADD_FAILURE() << "listening on a name";
    } catch (const ListenError& error) {
        EXPECT_EQ(std::string(error.what()), "not an IP address: localhost");
    }
    // The port of a listener already there (a free port the system chose).
    ListenOptions free;
    free.port = 0;
    const std::unique_ptr<HttpListener> first = StartHttpListener(free, handler);
    ListenOptions same;
    same.port = first->Port();
    try {
        StartHttpListener(same, handler);
        ADD_FAILURE() << "two listeners on one port";
    } catch (const ListenError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("cannot listen on 127.0.0.1 port ", 0), 0u)
            << error.what();
    }
}

} // namespace
