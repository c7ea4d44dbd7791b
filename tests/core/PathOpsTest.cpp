#include "core/PathOps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string in, out;
};

TEST(NormalisePath, EscapesSeparatorsAndFolderSteps) {
    const Case cases[] = {
        {"c:\\site\\sub\\..\\page.htm", "c:/site/page.htm"},
        {"a/b/./c.htm", "a/b/c.htm"},
        {"..\\x.htm", "x.htm"},
        {"c:\\site%2Fa%20b.htm", "c:/site/a b.htm"},
        {"C|/dir/f.htm", "C:/dir/f.htm"},
        {"c:\\site%2fa.htm", "c:/site%2fa.htm"}, // escapes are matched in exact case
        {"a%22b%5Fc", "a\"b_c"},
        {"a%2520b", "a%2520b"}, // one pass: "%25" is no escape, "%20" is not formed
        {"C:\\Site\\Index.HTM", "C:/Site/Index.HTM"}, // case kept
        {"/home/ann/site/\r\nsub\t/../a.htm", "/home/ann/site/a.htm"},
        {"fv32pp:/home/ann/site/./img/../a.htm", "fv32pp:/home/ann/site/a.htm"},
        {"/a/b/../../c.htm", "/c.htm"},
        // ".." at the root stays at the root; a first folder goes with it.
        {"/a/../x", "/x"},
        {"/../x", "/x"},
        {"fv32pp:/../x", "fv32pp:/x"},
        {"c:\\..\\x", "c:/x"},
        {"abc/../x", "x"},
        {"../../x", "x"},
        // Dots inside names are no folder steps.
        {"/a/v1./b..c/x.htm", "/a/v1./b..c/x.htm"},
        {"/a/b../x", "/a/b../x"},
        {"", ""},
        // Folder steps are resolved in the path alone: none in a query or fragment
        // reaches the path.
        {"fv32pp:/site/sub/../search.html?q=x", "fv32pp:/site/search.html?q=x"},
        {"fv32pp:/site/page.htm?/../../a.doc", "fv32pp:/site/page.htm?/../../a.doc"},
        {"fv32pp:/site/page.htm#/../../a.doc", "fv32pp:/site/page.htm#/../../a.doc"},
        {"/site/a%20b.htm?q=a%20b|c#x%2Fy/../z", "/site/a b.htm?q=a b:c#x/y/../z"},
        {"/site/forms/PRINT?receipt%20a.htm+thanks.htm",
         "/site/forms/PRINT?receipt a.htm+thanks.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::NormalisePath(c.in), c.out) << c.in;
}

TEST(NormalisePath, LongPathsAreNotCut) {
    const std::string longPath = "/" + std::string(300, 'a') + "%20/" + std::string(300, 'b');
    EXPECT_EQ(fw::NormalisePath(longPath),
              "/" + std::string(300, 'a') + " /" + std::string(300, 'b'));
}

TEST(LinkTests, ContentUrlsSchemeAndFragments) {
    EXPECT_TRUE(fw::IsContentOrScriptUrl("fv32pp:/home/a.htm"));
    EXPECT_FALSE(fw::IsContentOrScriptUrl("FV32PP:/home/a.htm"));
    EXPECT_TRUE(fw::IsContentOrScriptUrl("JavaScript:void(0)"));
    EXPECT_TRUE(fw::IsContentOrScriptUrl("javascriptx"));
    EXPECT_FALSE(fw::IsContentOrScriptUrl("javascrip"));
    EXPECT_FALSE(fw::IsContentOrScriptUrl("http://example.org/"));

    EXPECT_EQ(fw::StripScheme("fv32pp:/a.htm"), "/a.htm");
    EXPECT_EQ(fw::StripScheme("abcdefg/x"), "/x"); // seven characters, whatever they are
    EXPECT_EQ(fw::StripScheme("short"), "");
    EXPECT_EQ(fw::StripFragment("/a.htm#top#x"), "/a.htm");
    EXPECT_EQ(fw::StripFragment("/a.htm"), "/a.htm");
    for (const auto& [link, path] : std::initializer_list<std::pair<std::string, std::string>>{
             {"/site/search.html?q=x", "/site/search.html"},
             {"/site/functions.html?x=1", "/site/functions.html"},
             {"/site/a.pdf?page=2#x", "/site/a.pdf"},
             {"/site/a.htm#top?x", "/site/a.htm"},
             {"/site/a.htm", "/site/a.htm"},
             {"?q", ""}}) {
        EXPECT_EQ(fw::StripQueryAndFragment(link), path) << link;
        EXPECT_EQ(fw::LinkPathLength(link), path.size()) << link;
    }

    EXPECT_EQ(fw::Unquote("\"a b\""), "a b");
    EXPECT_EQ(fw::Unquote("\""), "");
    EXPECT_EQ(fw::Unquote(""), "");
    EXPECT_EQ(fw::Unquote("a\""), "a\"");
    EXPECT_EQ(fw::StripTrailingSeparator("/a/"), "/a");
    EXPECT_EQ(fw::StripTrailingSeparator("c:\\a\\"), "c:\\a");
    EXPECT_EQ(fw::StripTrailingSeparator(""), "");
    EXPECT_EQ(fw::StripControlChars("a\r\nb\tc"), "abc");
}

TEST(LinkTests, ProgramLinkMarkers) {
    EXPECT_EQ(fw::ProgramLinkMarker(">run.sh"), 1u);
    EXPECT_EQ(fw::ProgramLinkMarker("%3erun.sh"), 3u);
    EXPECT_EQ(fw::ProgramLinkMarker("%3Erun.sh"), 3u); // as the engine escapes ">"
    for (const char* none : {"", "%3", "%3f", "run.sh", " >run.sh", "%%3e"})
        EXPECT_EQ(fw::ProgramLinkMarker(none), 0u) << none;
}

TEST(LinkTests, SplitCommand) {
    struct Split {
        std::string in, path, params;
    };
    const Split cases[] = {
        {"prog.exe -a -b", "prog.exe", "-a -b"},
        {"\"My Prog.exe\"  -a  ", "My Prog.exe", "-a"},
        {"\"My Prog.exe\"", "My Prog.exe", ""},
        {"tool", "tool", ""},
        {"dir/a\" \"b.exe x", "dir/a\" \"b.exe", "x"}, // a quoted space does not split
        {" lead", "", "lead"},
    };
    for (const auto& c : cases) {
        const auto parts = fw::SplitCommand(c.in);
        EXPECT_EQ(parts.path, c.path) << c.in;
        EXPECT_EQ(parts.parameters, c.params) << c.in;
    }
}

TEST(LinkTests, ScriptServerPagesAndStoreUnchanged) {
    EXPECT_TRUE(fw::IsScriptOrServerLink("JAVASCRIPT:alert(1)"));
    EXPECT_TRUE(fw::IsScriptOrServerLink("VBScript:x"));
    EXPECT_TRUE(fw::IsScriptOrServerLink("/cgi/run.CGI"));
    EXPECT_TRUE(fw::IsScriptOrServerLink("/bin/isapi.dll"));
    EXPECT_FALSE(fw::IsScriptOrServerLink("/a/javascript:.htm"));
    EXPECT_TRUE(fw::IsScriptOrServerLink("/cgi/run.cgi?q=1"));
    EXPECT_TRUE(fw::IsScriptOrServerLink("/bin/isapi.dll#x"));
    EXPECT_FALSE(fw::IsScriptOrServerLink("/a.htm?x=run.cgi"));

    struct Name {
        std::string name;
        bool page, compress;
    };
    const Name names[] = {
        {"a.htm", true, true},
        {"A.HTML", true, true},
        {"a.htmx", true, true},
        {"a.ht", false, true},
        {"a.htm/readme", false, true},
        {"dir.x/a", false, true},
        {"a.JPG", false, false},
        {"a.jpeg", false, true},
        {"a.mpeg", false, false},
        {"a.Pdf", false, false},
        {"noext", false, true},
        {"a.tiff", false, false},
        {"c:\\pics.d\\b.gif", false, false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(fw::IsPage(n.name), n.page) << n.name;
        EXPECT_EQ(fw::ShouldCompress(n.name), n.compress) << n.name;
    }
    EXPECT_EQ(fw::FileExtension("/a.b/c"), "");
    EXPECT_EQ(fw::FileExtension("c:x.doc"), ".doc");
    EXPECT_EQ(fw::FileNamePart("c:\\a\\b.doc"), "b.doc");
    EXPECT_EQ(fw::FolderPart("/a/b.doc"), "/a");
}

} // namespace
