// The command line starts like a small tool: no command maps the browser engine, the
// widgets, the graphics stack or a library that one other command alone needs (the
// window's mail, the server). Those lie in embedded modules that only their roles load.
#include "AppTestUtil.h"
#include "common/TestEBook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

namespace fw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Libraries no command may map.
const std::regex kWindowLibrary(
    "lib(Qt6[A-Za-z]*|curl|qpdf|GL|EGL|GLX|gbm|X11|xcb[-a-z]*|xkbcommon|fontconfig|freetype|"
    "nss3|nspr4|dbus-1|gnutls|microhttpd)\\.so");

// Every library the loader looked for or started in the run's trace (LD_DEBUG=libs).
std::set<std::string> LibrariesOf(const std::string& trace) {
    std::set<std::string> names;
    const std::regex line("(find library=|calling init: )([^ ;\\n]+)");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}

std::vector<std::string> WindowLibraries(const std::set<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (std::regex_search(name, kWindowLibrary)) found.push_back(name);
    return found;
}

TEST(CommandLibraries, NoCommandMapsTheWindowsLibraries) {
    TempDir dir;
    const std::string registry = dir / "registry.db";
    TestEBookSpec spec;
    spec.tail.SourceRoot = dir / "site";
    spec.files = {{dir / "site/index.htm", "<title>Home</title><p>hello x</p>"},
                  {dir / "site/a.css", "p { color: red }", false}};
    const std::string book = dir / "book";
    WriteTestEBook(book, spec);

    // No display of any kind: the window's libraries are not needed to tell any of this.
    const std::string noDisplay =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=libs ";
    struct Case {
        std::vector<std::string> args;
        std::string out; // what standard output holds
    } cases[] = {
        {{"--version"}, "folioweaver "},
        {{"help"}, "Folioweaver: "},
        {{"help", "print"}, "Usage: folioweaver print"},
        {{"list", book}, "2 stored files"},
        {{"cat", book, "index.htm"}, "<title>Home</title>"},
        {{"check", book}, ""},
        {{"search", book, "hello"}, ""},
        {{"extract", book, dir / "out"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult r = RunProgram(c.args, registry, dir.path(), noDisplay);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr(c.out));
        const std::set<std::string> libraries = LibrariesOf(r.err);
        // The trace is there: the C library at least.
        EXPECT_FALSE(libraries.empty()) << r.err;
        EXPECT_THAT(WindowLibraries(libraries), IsEmpty());
    }
}

// The program names none of them as a library it needs, so the loader never looks for them
// before main() (and a system without them still runs every command).
TEST(CommandLibraries, TheProgramNeedsNoneOfThem) {
    FILE* pipe = popen(("readelf -d '" + std::string(FW_PROGRAM) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dynamic;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        dynamic.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);
    std::set<std::string> needed;
    const std::regex line("\\(NEEDED\\)[^\\[]*\\[([^\\]]+)\\]");
    for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), line);
         it != std::sregex_iterator(); ++it)
        needed.insert((*it)[1]);
    EXPECT_THAT(needed, ::testing::Contains(StartsWith("libc.so")));
    EXPECT_THAT(WindowLibraries(needed), IsEmpty());
}

} // namespace
} // namespace fw::test
