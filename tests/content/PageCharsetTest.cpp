#include "content/PageCharset.h"
#include "content/TemplateEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw::content;

// "中文" in GBK.
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4";

TEST(PageCharset, TheDeclaredCharacterSetIsFoundInThePagesHead) {
    struct Case {
        std::string page, charset;
    };
    const Case cases[] = {
        {"<html><head><meta charset=gbk><title>x</title>", "gbk"},
        {"<meta charset=\"GB2312\">", "gb2312"},
        {"<meta http-equiv=Content-Type content='text/html; charset=Big5'>", "big5"},
        {"<META CHARSET = GBK>", "gbk"},
        {"<title>charset</title><meta charset=big5>", "big5"},
        {"<meta charset='utf-8'>", "utf-8"},
        {"<html><body>no declaration</body></html>", ""},
        {std::string(1100, ' ') + "<meta charset=gbk>", ""}, // past the head's first bytes
        {"<meta charset=" + std::string(60, 'x') + ">", std::string(40, 'x')},
        {"<meta charset=gbk\"><script>", "gbk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 60));
        EXPECT_EQ(DeclaredCharset(c.page), c.charset);
    }
}

TEST(PageCharset, Utf8TextIsPutIntoTheCharacterSet) {
    struct Case {
        std::string charset, utf8, out;
    };
    const Case cases[] = {
        {"gbk", "who=中文 Ann", "who=" + kGbkChinese + " Ann"},
        {"gbk", "face=\xF0\x9F\x98\x80!", "face=&#128512;!"}, // not in the set
        {"windows-1252", "a=\xC3\xA9t\xC3\xA9&b=中", "a=\xE9t\xE9&b=&#20013;"},
        {"gbk", "bad=\xFF\xC3", "bad=\xFF\xC3"}, // not UTF-8: the bytes as they are
        {"utf-8", "a=中", "a=中"},
        {"", "a=中", "a=中"},
        {"no-such-set", "a=中", "a=中"},
        {"gbk", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset + " " + c.utf8);
        EXPECT_EQ(Utf8ToCharset(c.utf8, c.charset), c.out);
    }
}

// A template page in GBK gets the answers (kept in UTF-8) in GBK, names and repeat blocks
// included; a UTF-8 page gets them as they are.
TEST(PageCharset, ATemplateInAnotherCharacterSetGetsTheAnswersInIt) {
    const std::vector<std::string> answers = {"名=中文", "item=中", "item=文",
                                              "PresentationFileName=/书/x"};
    const std::string gbkName = "\xC3\xFB"; // "名"
    const std::string gbkPage = "<meta charset=gbk><p><!--@" + gbkName +
                                "@--></p><!--@FWREPEAT@--><i><!--@item@--></i><!--@FWREPEND@-->";
    EXPECT_EQ(ApplyTemplate(gbkPage, answers),
              "<meta charset=gbk><p>" + kGbkChinese + "</p><i>\xD6\xD0</i><i>\xCE\xC4</i>");
    const std::string utf8Page = "<meta charset=utf-8><!--@PresentationFileName@-->";
    EXPECT_EQ(ApplyTemplate(utf8Page, answers), "<meta charset=utf-8>/书/x");
}

// Answers go into a GBK template escaped: the conversion keeps the escapes (and writes what
// GBK lacks as a reference), so that no typed markup becomes markup on the way.
TEST(PageCharset, AnswersInAnotherCharacterSetStayEscaped) {
    const std::string gbkPage = "<meta charset=gbk><p><!--@who@--></p>"
                                "<!--@FWREPEAT@--><i><!--@item@--></i><!--@FWREPEND@-->";
    EXPECT_EQ(ApplyTemplate(gbkPage, {"who=<script>中</script>", "item=<img src=x onerror='f()'>",
                                      "item=\xF0\x9F\x98\x80&"}),
              "<meta charset=gbk><p>&lt;script&gt;" + kGbkChinese.substr(0, 2) +
                  "&lt;/script&gt;</p><i>&lt;img src=x onerror=&#39;f()&#39;&gt;</i>"
                  "<i>&#128512;&amp;</i>");
}
