#include "content/TemplateEngine.h"
#include "TestEBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw::content;
using fw::content::testing::Text;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(TemplateEngine, PagesPassUnchangedWithoutVariablesOrForOtherTypes) {
    const std::string page = "<p><!--@name@--></p>";
    std::vector<uint8_t> data = Bytes(page);
    RunTemplatePass(data, "/site/a.htm", nullptr);
    EXPECT_EQ(Text(data), page);

    TemplateVariableList vars = {"name=Ann"};
    RunTemplatePass(data, "/site/a.css", &vars);
    EXPECT_EQ(Text(data), page);
    RunTemplatePass(data, "/site/a.HTML", &vars);
    EXPECT_EQ(Text(data), "<p>Ann</p>");

    EXPECT_TRUE(IsTemplatePage("c:\\SITE\\X.Htm"));
    EXPECT_FALSE(IsTemplatePage("/site.htm/readme"));
    EXPECT_FALSE(IsTemplatePage("/site/a.shtml"));
}

TEST(TemplateEngine, VariablesTakeTheFirstValueOfTheirNameAndAreCaseSensitive) {
    TemplateVariableList vars = {"item=pen", "qty=2", "item=ink", "noequals", "empty="};
    EXPECT_EQ(ApplyTemplate("<!--@item@-->,<!--@item@-->,<!--@qty@-->,<!--@Item@-->,"
                            "<!--@empty@-->|<!--@missing@-->",
                            vars),
              "pen,pen,2,<!--@Item@-->,|<!--@missing@-->");
}

TEST(TemplateEngine, TextEndsAtFirstZeroByte) {
    std::string page("a<!--@x@-->\0tail", 16);
    EXPECT_EQ(ApplyTemplate(page, {"x=1"}), "a1");
}

TEST(TemplateEngine, ValueHoldingItsOwnMarkerIsNotReplacedAgain) {
    std::string text = "[<!--@x@-->]";
    ReplaceMarker(text, "x", "<!--@x@-->!");
    EXPECT_EQ(text, "[<!--@x@-->!]");
    // The whole pass puts the value in as text.
    EXPECT_EQ(ApplyTemplate("[<!--@x@-->]", {"x=<!--@x@-->!"}), "[&lt;!--@x@--&gt;!]");
}

// Answers are text: whatever a reader (or a page's script) typed goes into the page
// escaped, in single fields and repeat blocks alike, and runs nothing there.
TEST(TemplateEngine, AnswersGoInAsText) {
    struct Case {
        const char* what;
        std::string value, shown;
    } cases[] = {
        {"markup", "<u>x</u>", "&lt;u&gt;x&lt;/u&gt;"},
        {"a picture that runs a script", "<img src=x onerror=\"alert('1')\">",
         "&lt;img src=x onerror=&quot;alert(&#39;1&#39;)&quot;&gt;"},
        {"a script", "</p><script>steal()</script>",
         "&lt;/p&gt;&lt;script&gt;steal()&lt;/script&gt;"},
        {"references stay as typed", "&lt; & &amp;", "&amp;lt; &amp; &amp;amp;"},
        {"an attribute's quotes", "a\" b='c'", "a&quot; b=&#39;c&#39;"},
        {"a value with \"=\"", "a=b", "a=b"},
        {"plain text", "Ann Lee 中文", "Ann Lee 中文"},
    };
    const std::string page = "<p title=\"<!--@who@-->\"><!--@who@--></p>"
                             "<!--@FWREPEAT@--><li><!--@item@--></li><!--@FWREPEND@-->";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyTemplate(page, {"who=" + c.value, "item=" + c.value, "item=2"}),
                  "<p title=\"" + c.shown + "\">" + c.shown + "</p><li>" + c.shown +
                      "</li><li>2</li>");
    }
}

TEST(TemplateEngine, RepeatBlocks) {
    const std::string block = "<!--@FWREPEAT@-->(<!--@item@--> x<!--@qty@-->)<!--@FWREPEND@-->";
    struct Case {
        const char* what;
        TemplateVariableList vars;
        std::string expected;
    } cases[] = {
        {"one copy per line of the driving name; qty always its first value",
         {"item=pen", "qty=2", "item=ink", "qty=5"},
         "<ul>(pen x2)(ink x2)</ul>"},
        {"a line whose name ends with the driving name also emits a copy",
         {"xitem=1", "item=pen", "qty=3"},
         "<ul>(pen x3)(pen x3)</ul>"},
        {"no line for the driving name: the block disappears", {"qty=2"}, "<ul></ul>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyTemplate("<ul>" + block + "</ul>", c.vars), c.expected) << c.what;

    EXPECT_EQ(ApplyTemplate("a<!--@FWREPEAT@-->plain<!--@FWREPEND@-->b", {"x=1"}), "ab");
    EXPECT_EQ(ApplyTemplate(block + "|" + block, {"item=a", "qty=1"}), "(a x1)|(a x1)");
}

TEST(TemplateEngine, RepeatMarkersInsideValuesDoNotExpandForever) {
    const std::string page = "<!--@FWREPEAT@--><!--@item@--><!--@FWREPEND@-->";
    std::string out = page;
    ExpandRepeatBlocks(out, {"item=" + page});
    EXPECT_EQ(out, page);
    // The whole pass puts the value in as text: no marker of it is left to expand.
    EXPECT_EQ(ApplyTemplate(page, {"item=" + page}),
              "&lt;!--@FWREPEAT@--&gt;&lt;!--@item@--&gt;&lt;!--@FWREPEND@--&gt;");
}

TEST(TemplateEngine, UnbalancedMarkersFail) {
    struct Case {
        const char* page;
        const char* message;
    } cases[] = {
        {"<!--@FWREPEND@--><!--@FWREPEAT@-->", "Unbalanced repeat markers"},
        {"<!--@FWREPEAT@--><!--@item@-->", "Unbalanced repeat markers"},
        {"<!--@FWREPEAT@-->@--><!--@item@--><!--@FWREPEND@-->", "Unbalanced variable markers"},
        {"<!--@FWREPEAT@--><!--@item<!--@FWREPEND@-->", "Unbalanced variable markers"},
    };
    for (const Case& c : cases) {
        try {
            ApplyTemplate(c.page, {"item=1"});
            ADD_FAILURE() << c.page;
        } catch (const TemplateError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.page;
        }
    }
}
