// folioweaver serve EBOOK...: the HTTP server (libmicrohttpd) runs in the serve module
// (src/app/serve), so that no other command maps its libraries.
#include "app/Commands.h"
#include "app/EmbeddedModules.h"

#include <string>
#include <vector>

namespace fw::app {

namespace {

int RunServe(const std::vector<std::string>& args) {
    std::vector<std::string> strings{"folioweaver", "serve"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return RunEmbeddedModule("serve", "serve", int(strings.size()), argv.data());
}

} // namespace

FW_COMMAND("serve", "serve EBOOK... [--address ADDR] [--port PORT] [--threads N]",
           "serve eBooks over HTTP to any browser", RunServe,
           R"(Serves the eBooks to web browsers until SIGINT or SIGTERM, then closes its
connections and exits with 0. The first line printed is "serving on http://ADDR:PORT/".

Addresses:
  /                       the library: every eBook with its title and page count
  /BOOK/                  the eBook's home page (BOOK: the eBook's file name)
  /BOOK/NAME              a stored file by its name below the source folder: the bytes
                          `cat` gives, typed by its extension
  /BOOK/-/search?q=TEXT[&scope=all|titles|keywords][&format=json]
                          the pages holding TEXT, as `search` finds them

Only stored files are served, never a file beside the eBook. Program links and form
actions of the pages belong to the desktop viewer: the server shows a notice and runs
nothing. An eBook recompiled over its file is served anew without a restart.

Options:
  --address ADDR   the address to listen on (default 127.0.0.1; 0.0.0.0 for every
                   address of the machine)
  --port PORT      the port (default 8080; 0: a free port, printed on the first line)
  --threads N      worker threads (default: one per core)
  --max-age S      how long browsers and shared caches may keep a stored file before
                   they ask again (default 300 seconds)
  --cache-mb MB    memory for the files kept ready to send (default 256)

Exit status: 0 after a stop signal, 1 when an eBook cannot be read or the address
cannot be used, 2 for bad arguments.
)");

} // namespace fw::app
