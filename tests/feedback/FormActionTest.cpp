/*
 * Tests the parsing of form action URLs, which take the form "keyword?argument+next". Only the
 * last path element is looked at for the keyword, in any case, and a trailing C marks an action
 * that clears the stack. They also cover the posted field text being turned into decoded lines,
 * and the splitting of a next page into its path and an optional frame name.
 */
#include "feedback/FormAction.h"
#include "core/FormData.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::feedback;
using namespace std::string_literals;

TEST(FormAction, KeywordsArgumentsAndNextPages) {
    struct Case {
        const char* url;
        std::optional<ActionKind> kind;
        bool clears;
        const char* argument;
        const char* next;
    };
    // The argument stays percent-encoded, e.g. "Save%20your%20answers". A '+' splits the argument
    // from the next page. For STACKF the part after '+' is message text, kept in nextPage. STACKC,
    // a missing '?', a prefixed keyword and an argument holding '/' are not actions.
    const Case cases[] = {
        {"fv32pp:/site/forms/PRINTC?receipt.htm+thanks.htm", ActionKind::Print, true, "receipt.htm",
         "thanks.htm"},
        {"fv32pp:/site/print?r.htm", ActionKind::Print, false, "r.htm", ""},
        {"/site/GENERATE?t.htm", ActionKind::Generate, false, "t.htm", ""},
        {"/site/Generatec?t.htm+", ActionKind::Generate, true, "t.htm", ""},
        {"/site/FILE?Save%20your%20answers", ActionKind::File, false, "Save%20your%20answers", ""},
        {"/site/FILEC?t+done.htm", ActionKind::File, true, "t", "done.htm"},
        {"/site/MAPI?a@b.example", ActionKind::Mapi, false, "a@b.example", ""},
        {"/site/MAPIC?a@b.example", ActionKind::Mapi, true, "a@b.example", ""},
        {"/site/SMAPI?a@b.example", ActionKind::Smapi, false, "a@b.example", ""},
        {"/site/SMAPIC?a@b.example", ActionKind::Smapi, true, "a@b.example", ""},
        {"/site/SMTP?a@b.example+next.htm(main)", ActionKind::Smtp, false, "a@b.example",
         "next.htm(main)"},
        {"/site/SMTPC?a%40b", ActionKind::Smtp, true, "a%40b", ""},
        {"/site/STACK?q1", ActionKind::Stack, false, "q1", ""},
        {"/site/STACKF?q1+Thanks for answering", ActionKind::StackMessage, false, "q1",
         "Thanks for answering"},
        {"c:\\site\\PRINT?r.htm", ActionKind::Print, false, "r.htm", ""},
        // Only the last element counts: a folder's name is no keyword.
        {"/generated/FILE?x", ActionKind::File, false, "x", ""},
        {"/site/STACKC?q", std::nullopt, false, "", ""},
        {"/site/GENERATE", std::nullopt, false, "", ""},
        {"/site/xPRINT?r.htm", std::nullopt, false, "", ""},
        {"/site/PRINT?x/page.htm", std::nullopt, false, "", ""},
        {"/site/page.htm", std::nullopt, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<FormAction> action = ParseFormAction(c.url);
        // The quick test must agree with a full parse on every URL.
        EXPECT_EQ(IsFormActionUrl(c.url), c.kind.has_value());
        ASSERT_EQ(action.has_value(), c.kind.has_value());
        if (!action) continue;
        EXPECT_EQ(action->kind, *c.kind);
        EXPECT_EQ(action->clearsStack, c.clears);
        EXPECT_EQ(action->argument, c.argument);
        EXPECT_EQ(action->nextPage, c.next);
    }
}

TEST(FormAction, FormFolderIsTheUrlBeforeTheActionWithoutTheScheme) {
    // The folder keeps its trailing slash and drops the "fv32pp:" scheme. With no folder before
    // the keyword it is empty.
    EXPECT_EQ(FormFolder("fv32pp:/site/forms/PRINT?r.htm"), "/site/forms/");
    EXPECT_EQ(FormFolder("/a/b/FILE?x"), "/a/b/");
    EXPECT_EQ(FormFolder("PRINT?x"), "");
}

TEST(FormAction, PostedTextBecomesDecodedLines) {
    struct Case {
        std::string posted;
        std::vector<std::string> lines;
    };
    // Fields split on '&', so "&&" gives three empty lines. '+' becomes a space and %xx escapes
    // are decoded, after the split, so "%26" yields a literal '&'. An escaped zero byte ends its
    // value, and a real zero byte ends the posted text.
    const Case cases[] = {
        {"", {}},
        {"a=1&b=2", {"a=1", "b=2"}},
        {"&&", {"", "", ""}},
        {"a=%25", {"a=%"}},
        {"a=x+y%26z&b=%2B", {"a=x y&z", "b=+"}},
        {"v=ab%00", {"v=ab"}},
        {"v=%00", {"v="}},
        {"a=1\0b=2"s, {"a=1"}},
        {"name=%E5%BC%A0", {"name=张"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeFields(c.posted), c.lines) << c.posted;
    // One bad escape anywhere fails the whole text, with this exact message.
    try {
        DecodeFields("a=1&b=%G1");
        ADD_FAILURE() << "no error";
    } catch (const fw::ConvertError& e) {
        EXPECT_STREQ(e.what(), "Illegal character in hex string");
    }
}

TEST(FormAction, NextPageNamesItsFrameInParentheses) {
    EXPECT_EQ(NextPageTarget("/s/", "thanks.htm"), (PageTarget{"/s/thanks.htm", ""}));
    // Only a parenthesised name at the end of the next page is a frame. A parenthesis in the
    // folder is left in the path.
    EXPECT_EQ(NextPageTarget("/s/", "thanks.htm(main)"), (PageTarget{"/s/thanks.htm", "main"}));
    // A parenthesis in the form's folder is part of the path.
    EXPECT_EQ(NextPageTarget("/My Site (2)/", "t.htm"), (PageTarget{"/My Site (2)/t.htm", ""}));
    EXPECT_EQ(NextPageTarget("/My Site (2)/", "t.htm(f)"), (PageTarget{"/My Site (2)/t.htm", "f"}));
}

} // namespace
