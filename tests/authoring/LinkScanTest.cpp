// Finding the references of pages and style sheets, with their lines.
#include "authoring/LinkScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw::authoring {
namespace {

// "line source target" of each reference, one string per reference.
std::vector<std::string> Found(const std::vector<FoundLink>& links) {
    static const char* kSources[] = {"link",   "frame",   "refresh",  "object", "form",
                                     "script", "fetched", "metadata", "style",  "base"};
    std::vector<std::string> out;
    for (const FoundLink& link : links)
        out.push_back(std::to_string(link.Line) + " " + kSources[int(link.Source)] + " " +
                      link.Target);
    return out;
}

TEST(LinkScan, FindsEveryKindOfReferenceInAPage) {
    struct Case {
        const char* page;
        std::vector<std::string> found;
    } cases[] = {
        {"<a href=\"a.htm\">a</a> <A HREF=b.htm>b</A> <area href='c.htm'>",
         {"1 link a.htm", "1 link b.htm", "1 link c.htm"}},
        {"<img src=\"p.gif\" srcset=\"p1.png 1x, p2.png 2x,p3.png 3x\" lowsrc=l.gif>",
         {"1 fetched p.gif", "1 fetched p1.png", "1 fetched p2.png", "1 fetched p3.png",
          "1 fetched l.gif"}},
        {"<frameset><frame src=\"top.htm\"><frame src=main.htm></frameset><iframe "
         "src=\"in.htm\"></iframe>",
         {"1 frame top.htm", "1 frame main.htm", "1 frame in.htm"}},
        {"<link rel=\"stylesheet\" href=\"s.css\"><link rel=\"next\" href=\"n.htm\">"
         "<link rel=\"shortcut icon\" href=\"f.ico\"><base href=\"sub/\">",
         {"1 fetched s.css", "1 metadata n.htm", "1 fetched f.ico", "1 base sub/"}},
        {"<form action=\"GENERATE?t.htm+n.htm\"><input type=image src=go.gif>"
         "<button formaction=\"x.htm\">",
         {"1 form GENERATE?t.htm+n.htm", "1 fetched go.gif", "1 form x.htm"}},
        {"<object data=\"o.htm\"></object><embed src=\"e.swf\"><video src=v.mp4 "
         "poster=v.jpg><source src=\"s.webm\"><track src=t.vtt></video><body background=bg.gif>",
         {"1 object o.htm", "1 object e.swf", "1 fetched v.mp4", "1 fetched v.jpg",
          "1 fetched s.webm", "1 fetched t.vtt", "1 fetched bg.gif"}},
        {"<meta http-equiv=\"Refresh\" content=\"5; URL=next.htm\">"
         "<meta http-equiv=refresh content=\"0;url='q.htm'\">",
         {"1 refresh next.htm", "1 refresh q.htm"}},
        // Character references decoded; spaces around the value trimmed.
        {"<a href=\" a&amp;b.htm \">x</a><a href=\"&#x63;.htm\">y</a>",
         {"1 link a&b.htm", "1 link c.htm"}},
        // Lines of multi-line tags and attributes.
        {"<p>\n<a\nhref=\"two.htm\">\n</a>\n<img src=\"\nthree.gif\">",
         {"3 link two.htm", "5 fetched three.gif"}},
        // Styles in elements and attributes.
        {"<style>\nbody { background: url(bg.png) }\n@import \"more.css\";\n</style>"
         "<div style=\"background:url('d.gif')\">",
         {"2 style bg.png", "3 style more.css", "4 style d.gif"}},
        // Nothing inside comments, titles, text areas; an empty href is none.
        {"<!-- <a href=\"gone.htm\"> --><title><a href=t.htm></title>"
         "<textarea><img src=u.gif></textarea><a href=\"\">e</a><a name=top>",
         {}},
        // A literal path in a script, an event attribute and a javascript: link.
        {"<script>\nvar a = \"help/index.htm\"; var b = 'x' + \"y.htm\"; // 'c.htm'\n"
         "location.href='d.htm?x=1';</script>"
         "<a href=\"javascript:go('e.htm')\">e</a><div onclick=\"open('f.htm')\">",
         {"2 script help/index.htm", "3 script d.htm?x=1", "3 script e.htm", "3 script f.htm"}},
        // No paths from scripts of other types, or from script files.
        {"<script type=\"text/template\">'t.htm'</script><script src=\"s.js\">'u.htm'</script>",
         {"1 fetched s.js"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Found(ScanPageLinks(c.page)), c.found);
    }
}

TEST(LinkScan, ScriptLiteralsNeedAWholePathToAWebFile) {
    struct Case {
        const char* script;
        std::vector<std::string> found;
    } cases[] = {
        {"f('a.htm', \"b/c.css\", 'd.gif#x')",
         {"1 script a.htm", "1 script b/c.css", "1 script d.gif#x"}},
        // Joined literals, names without a web extension, text with spaces or markup,
        // bare extensions, template literals and escapes are no paths.
        {"'a' + '.htm'; x = 'index' + n + '.htm'; 'readme'; 'two words.htm'; "
         "'<b>x.htm</b>'; s.endsWith('.html'); `t.htm`; 'e\\'.htm'",
         {}},
        // A regular expression holding a quote does not start a string.
        {"var r = /\"/g; var p = 'ok.htm';", {"1 script ok.htm"}},
        {"// 'c.htm'\n/* 'd.htm' */ 'e.htm'", {"2 script e.htm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Found(ScanScriptLinks(c.script)), c.found);
    }
}

TEST(LinkScan, FindsUrlsAndImportsInStyleSheets) {
    const char* css =
        "@import url(\"base.css\");\n"
        "@import 'print.css' print;\n"
        "/* url(gone.png) */ .a { background: URL( a.png ) }\n"
        ".b { content: \"url(no.png)\"; background-image: url('b.png'), url(c.png) }\n"
        ".c { background: myurl(d.png); src: url(data:font/woff2;base64,AAAA) }\n";
    EXPECT_EQ(Found(ScanStyleLinks(css)),
              (std::vector<std::string>{"1 style base.css", "2 style print.css", "3 style a.png",
                                        "4 style b.png", "4 style c.png",
                                        "5 style data:font/woff2;base64,AAAA"}));
}

} // namespace
} // namespace fw::authoring
