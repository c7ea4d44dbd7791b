#include "shell/model/NavigationRules.h"

#include <gtest/gtest.h>

namespace fw::shell {
namespace {

TEST(NavigationRules, EachNavigationIsSortedByTheFirstRuleThatApplies) {
    struct Case {
        const char* url;
        NavigationKind kind;
        const char* special = "";
    };
    const Case cases[] = {
        {"mailto:a", NavigationKind::OutsideUrl},
        {"http://example.com/", NavigationKind::OutsideUrl},
        {"vbscript:alert(1)", NavigationKind::OutsideUrl}, // only JAVASCRIPT counts as internal
        {"res://ieframe.dll/navcancl.htm", NavigationKind::SuppressedError},
        {"RES://x", NavigationKind::SuppressedError},
        {"about:blank", NavigationKind::Proceed}, // the engine's own blank frames
        {"javascript:void(0)", NavigationKind::Proceed},
        {"JavaScript:go()", NavigationKind::Proceed},
        {"fv32pp:/site/a.htm", NavigationKind::Proceed},
        {"fv32pp:/site/a.htm#FWBACK", NavigationKind::SpecialLink, "#FWBACK"},
        {"fv32pp:/site/a.htm#FWEXIT", NavigationKind::SpecialLink, "#FWEXIT"},
        {"fv32pp:/site/a.htm#FWADDTOFAVORITES", NavigationKind::SpecialLink, "#FWADDTOFAVORITES"},
        {"fv32pp:/site/a.htm#fwback", NavigationKind::Proceed}, // names are case-sensitive
        {"mailto:x#FWBACK", NavigationKind::OutsideUrl},        // outside URLs come first
        {"fv32pp:/site/manual.pdf", NavigationKind::OutsideDocument},
        {"fv32pp:/site/a%20b.pdf", NavigationKind::OutsideDocument},
        // Decided on the file the server serves, however its name is spelt.
        {"fv32pp:/site/report%2Epdf", NavigationKind::OutsideDocument},
        {"fv32pp:/site/report%2epdf?page=2#x", NavigationKind::OutsideDocument},
        {"fv32pp:/site/a.htm?f=x.pdf", NavigationKind::Proceed},
        {"fv32pp:/site/run.cgi", NavigationKind::Proceed},
        {"fv32pp:>setup.sh -x", NavigationKind::ProgramLink},
        {"fv32pp:%3esetup.sh", NavigationKind::ProgramLink},
        {"fv32pp:%3Esetup.sh", NavigationKind::ProgramLink},
        {"fv32pp:>doc.pdf", NavigationKind::ProgramLink}, // beside the eBook, not stored
        {"fv32pp:>..%2F..%2Fetc%2Fx.pdf", NavigationKind::ProgramLink}, // refused later
    };
    NavigationContext context;
    // Stands in for the catalog test: stored .pdf files are not shown by the browser.
    context.needsExternalOpen = [](std::string_view link) {
        return link.find(".pdf") != std::string_view::npos;
    };
    for (const auto& c : cases) {
        NavigationDecision d = ClassifyNavigation(c.url, context);
        EXPECT_EQ(d.kind, c.kind) << c.url;
        EXPECT_EQ(d.special, c.special) << c.url;
    }
}

TEST(NavigationRules, ScriptAndServerLinksAreTestedAfterNormalising) {
    NavigationContext context;
    context.needsExternalOpen = [](std::string_view) { return true; };
    EXPECT_EQ(ClassifyNavigation("fv32pp:/site/bin/x.DLL", context).kind, NavigationKind::Proceed);
    NavigationDecision d = ClassifyNavigation("fv32pp:/site/a/../b%20c.doc", context);
    EXPECT_EQ(d.kind, NavigationKind::OutsideDocument);
    EXPECT_EQ(d.normalised, "fv32pp:/site/b c.doc");
    // The file to open is the one the server serves: escapes decoded, no query.
    d = ClassifyNavigation("fv32pp:/site/report%2Epdf?page=2", context);
    EXPECT_EQ(d.kind, NavigationKind::OutsideDocument);
    EXPECT_EQ(d.normalised, "fv32pp:/site/report.pdf");
}

TEST(NavigationRules, EngineUrlsOfProgramLinksBecomeTheirDesignForm) {
    EXPECT_EQ(DesignUrl("fv32pp:/site/docs/%3Esetup.sh%20-x"), "fv32pp:>setup.sh%20-x");
    EXPECT_EQ(DesignUrl("fv32pp:/site/docs/>setup.sh -x"), "fv32pp:>setup.sh -x");
    EXPECT_EQ(DesignUrl("fv32pp:/site/%3etools/run.sh"), "fv32pp:>tools/run.sh");
    EXPECT_EQ(DesignUrl("fv32pp:/site/a%3Eb.htm"), "fv32pp:/site/a%3Eb.htm"); // not a segment start
    EXPECT_EQ(DesignUrl("fv32pp:/site/a.htm?x=%3E1"), "fv32pp:/site/a.htm?x=%3E1");
    EXPECT_EQ(DesignUrl("fv32pp:/site/a.htm#%3Etop"), "fv32pp:/site/a.htm#%3Etop");
    EXPECT_EQ(DesignUrl("http://x/%3Ey"), "http://x/%3Ey");
}

TEST(NavigationRules, SpecialLinksAtTheEndOnly) {
    EXPECT_EQ(FindSpecialLink("fv32pp:/a.htm#FWSEARCH"), "#FWSEARCH");
    EXPECT_EQ(FindSpecialLink("#FWPAGESETUP"), "#FWPAGESETUP");
    EXPECT_EQ(FindSpecialLink("fv32pp:/a.htm#FWBACKx"), "");
    EXPECT_EQ(FindSpecialLink("fv32pp:/a.htm#FWFAVORITES"), "#FWFAVORITES");
    EXPECT_EQ(FindSpecialLink(""), "");
}

// A new window opens a plain page of the eBook in a second copy (at the page decided on)
// or a web address on the desktop, and nothing else: no program, no document for its
// program, however spelt, no local file, no other scheme.
TEST(NavigationRules, NewWindowsAndStatusText) {
    struct Case {
        const char* url;
        NewWindowKind kind;
        const char* target;
    };
    const Case cases[] = {
        {"about:blank", NewWindowKind::Drop, ""},
        {"ABOUT:blank", NewWindowKind::Drop, ""},
        {"fv32pp:/site/b.htm", NewWindowKind::SecondProcess, "fv32pp:/site/b.htm"},
        {"fv32pp:/site/x/../b%2Ehtm?q=1#top", NewWindowKind::SecondProcess,
         "fv32pp:/site/b.htm?q=1#top"},
        {"fv32pp:/site/100%25.htm", NewWindowKind::SecondProcess, "fv32pp:/site/100%25.htm"},
        {"fv32pp:>run.sh", NewWindowKind::Drop, ""},
        {"fv32pp:>run.sh%20-x", NewWindowKind::Drop, ""},
        {"fv32pp:/site/%3Erun.sh", NewWindowKind::Drop, ""},
        {"fv32pp:/site/docs%2F%3Erun.sh", NewWindowKind::Drop, ""},
        {"fv32pp:/site/manual.pdf", NewWindowKind::Drop, ""},
        {"fv32pp:/site/manual%2Epdf", NewWindowKind::Drop, ""},
        {"fv32pp:/site/a.htm#FWEXIT", NewWindowKind::Drop, ""},
        {"https://example.com", NewWindowKind::Desktop, "https://example.com"},
        {"HTTP://example.com/a", NewWindowKind::Desktop, "HTTP://example.com/a"},
        {"file:///home/ann/.ssh/id_rsa", NewWindowKind::Drop, ""},
        {"mailto:ann@example.com", NewWindowKind::Drop, ""},
        {"smb://server/share/run.exe", NewWindowKind::Drop, ""},
        {"javascript:void(0)", NewWindowKind::Drop, ""},
    };
    NavigationContext context;
    context.needsExternalOpen = [](std::string_view link) {
        return link.find(".pdf") != std::string_view::npos;
    };
    for (const Case& c : cases) {
        const NewWindowDecision d = ClassifyNewWindow(c.url, context);
        EXPECT_EQ(d.kind, c.kind) << c.url;
        EXPECT_EQ(d.url, c.target) << c.url;
    }

    EXPECT_EQ(StatusTextFor("fv32pp:/site/b.htm", true), "Internal:/site/b.htm");
    EXPECT_EQ(StatusTextFor("fv32pp:/site/%3Erun.sh", true), "External:>run.sh");
    EXPECT_EQ(StatusTextFor("fv32pp:/site/b.htm", false), "/site/b.htm");
    EXPECT_EQ(StatusTextFor("https://example.com/", true), "https://example.com/");
    EXPECT_EQ(StatusTextFor("javascript:void(0)", true), "javascript:void(0)");
    EXPECT_EQ(StatusTextFor("", true), "");
}

// In an eBook a link is named below its source folder, never by the author's folders.
TEST(NavigationRules, StatusTextNamesLinksBelowTheSourceFolder) {
    struct Case {
        const char *url, *root, *shown;
    } cases[] = {
        {"fv32pp:/home/ann/site/docs/b.htm#part", "/home/ann/site", "Internal:docs/b.htm#part"},
        {"fv32pp:/HOME/Ann/Site/b.htm?q=1", "/home/ann/site/", "Internal:b.htm?q=1"},
        {"fv32pp:/c:/site/docs/b.htm", "c:\\site", "Internal:docs/b.htm"},
        {"fv32pp:/usr/share/doc/pkg/x.htm", "/home/ann/site", "Internal:/usr/share/doc/pkg/x.htm"},
        {"fv32pp:/home/ann/sites/b.htm", "/home/ann/site", "Internal:/home/ann/sites/b.htm"},
        {"fv32pp:/home/ann/site/%3Erun.sh", "/home/ann/site", "External:>run.sh"},
        {"fv32pp:/home/ann/site/a\tb.htm", "/home/ann/site", "Internal:a_b.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusTextFor(c.url, true, c.root), c.shown) << c.url;
}

TEST(NavigationRules, OnlyTheReadersNavigationsLeaveTheWindow) {
    using E = EngineNavigation;
    using D = LeavingDecision;
    struct Case {
        E type;
        bool mainFrame, readerInput, programRequest;
        const char* url;
        D decision;
    };
    const Case cases[] = {
        // A link the reader clicked, a form the reader submitted, in the window or a frame.
        {E::LinkClicked, true, true, false, "http://example.com/", D::HandOff},
        {E::FormSubmitted, true, true, false, "http://example.com/f", D::HandOff},
        {E::LinkClicked, false, true, false, "fv32pp:/site/a.pdf", D::HandOff},
        // The program's own loads, and a frame it navigates for the reader.
        {E::Typed, true, false, false, "fv32pp:/site/a.pdf", D::HandOff},
        {E::Other, false, false, true, "fv32pp:/site/a.pdf", D::HandOff},
        // A script after the page has loaded gets the reader's types, but not the input.
        {E::LinkClicked, true, false, false, "http://example.com/", D::Cancel},
        {E::FormSubmitted, true, false, false, "http://example.com/f", D::Cancel},
        // A script or a refresh while loading, back and forward, reload.
        {E::Redirect, true, true, false, "http://example.com/", D::Cancel},
        {E::BackForward, true, true, false, "fv32pp:>run.sh", D::Cancel},
        {E::Reload, true, true, false, "fv32pp:/site/a.pdf", D::Cancel},
        {E::Other, true, true, false, "fv32pp:/site/a.pdf", D::Cancel},
        // In a frame, the program's page stands in where the engine would load the target.
        {E::Other, false, false, false, "fv32pp:/site/a.pdf", D::ShowInFrame},
        {E::Redirect, false, true, false, "fv32pp:/site/%3Erun.sh", D::ShowInFrame},
        {E::LinkClicked, false, false, false, "HTTPS://example.com/", D::ShowInFrame},
        {E::Other, false, false, false, "mailto:ann@example.com", D::Cancel},
        {E::Other, false, false, false, "file:///etc/passwd", D::Cancel},
    };
    for (const Case& c : cases) {
        NavigationSource source;
        source.type = c.type;
        source.mainFrame = c.mainFrame;
        source.readerInput = c.readerInput;
        source.programRequest = c.programRequest;
        EXPECT_EQ(DecideLeaving(source, c.url), c.decision)
            << c.url << " type " << int(c.type) << (c.mainFrame ? " main" : " frame")
            << (c.readerInput ? " input" : "");
    }
    EXPECT_TRUE(UsesReaderInput(E::LinkClicked));
    EXPECT_TRUE(UsesReaderInput(E::FormSubmitted));
    EXPECT_FALSE(UsesReaderInput(E::Redirect));
    EXPECT_FALSE(UsesReaderInput(E::Typed));

    for (NavigationKind kind :
         {NavigationKind::OutsideUrl, NavigationKind::OutsideDocument, NavigationKind::ProgramLink})
        EXPECT_TRUE(LeavesWindow(kind));
    for (NavigationKind kind :
         {NavigationKind::Proceed, NavigationKind::SuppressedError, NavigationKind::SpecialLink})
        EXPECT_FALSE(LeavesWindow(kind));
}

// A page that a page or the eBook named is decided once, on the file it names (the path
// the content server serves), whatever escapes, steps and separators spell it; only a plain
// page of the window passes, given to the browser so that its URL names that file.
TEST(NavigationRules, APageANamedPageIsDecidedOnTheFileItNames) {
    struct Case {
        const char* path;
        const char* target; // nullptr: refused
    };
    const Case cases[] = {
        {"/site/thanks.htm", "/site/thanks.htm"},
        {"/site/thanks.htm?a=1#top", "/site/thanks.htm?a=1#top"},
        {"/site/a%20b.htm", "/site/a b.htm"},
        {"/site/%E4%B8%AD.htm", "/site/中.htm"},
        {"/site/forms/../thanks.htm", "/site/thanks.htm"},
        {"/site\\forms\\..\\thanks.htm", "/site/thanks.htm"},
        {"/site/100%25.htm", "/site/100%25.htm"},   // a "%" of the name stays escaped
        {"/site/what%3F.htm", "/site/what%3F.htm"}, // so do "?" and "#"
        {"/site/a%3Eb.htm", "/site/a>b.htm"},       // ">" inside a name is no marker
        // A step that starts with ">", however it is spelt, makes a program link.
        {"/site/>run.sh", nullptr},
        {"/site/%3Erun.sh%20args", nullptr},
        {"/site/%3erun.sh", nullptr},
        {"/site/forms/..%2F%3Erun.sh", nullptr},
        {"/site/forms/..\\%3Erun.sh", nullptr},
        {"/site/%3Etools/page.htm", nullptr},
        {">run.sh", nullptr},
        {"%3Erun.sh", nullptr},
        // A name the engine would read as two ("%253E" is a name that starts with "%3E").
        {"/site/%253Erun.htm", "/site/%253Erun.htm"},
        // Special links, documents for another program, control characters, no path.
        {"/site/thanks.htm#FWEXIT", nullptr},
        {"/site/thanks.htm%23FWEXIT", "/site/thanks.htm%23FWEXIT"}, // a name, not a link
        {"/site/manual.pdf", nullptr},
        {"/site/MANUAL.PDF?page=2", nullptr},
        {"/site/a%01b.htm", nullptr},
        {"/site/a%0Ab.htm", "/site/ab.htm"}, // the server drops line ends from names
        {"/site/a%00.htm", nullptr},
        {"?x=1", nullptr},
        {"", nullptr},
    };
    NavigationContext context;
    // Stands in for the catalog test: stored .pdf files are not shown by the browser.
    context.needsExternalOpen = [](std::string_view link) {
        const std::string path(link.substr(0, link.find_first_of("?#")));
        return path.size() >= 4 && (path.ends_with(".pdf") || path.ends_with(".PDF"));
    };
    for (const Case& c : cases) {
        const std::optional<std::string> target = PlainPageTarget(c.path, context);
        if (c.target) {
            EXPECT_EQ(target.value_or("(refused)"), c.target) << c.path;
        } else {
            EXPECT_FALSE(target) << c.path << " -> " << *target;
        }
    }
}

// The action URL of an eBook form as the engine gives it: internal, no program, its last
// element a form action.
TEST(NavigationRules, FormActionsOfTheEBook) {
    struct Case {
        const char* url;
        const char* action; // nullptr: no form action of the eBook
    };
    const Case cases[] = {
        {"fv32pp:/site/GENERATE?r.htm+t.htm", "fv32pp:/site/GENERATE?r.htm+t.htm"},
        {"fv32pp:/site/forms/../stack?q", "fv32pp:/site/stack?q"},
        {"fv32pp:/site/%3Ex/GENERATE?r.htm+t.htm", nullptr},
        {"fv32pp:/site/>x/STACK?q", nullptr},
        {"fv32pp:/site/page.htm", nullptr},
        {"http://example.com/STACK?q", nullptr},
        {"data:text/html,STACK?q", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> action = EBookFormActionUrl(c.url);
        if (c.action) {
            EXPECT_EQ(action.value_or("(none)"), c.action) << c.url;
        } else {
            EXPECT_FALSE(action) << c.url;
        }
    }
}

// The program's loads of a page that a page named are never the reader's, whatever the
// engine calls them.
TEST(NavigationRules, APagesNamedPageNeverLeavesTheWindow) {
    for (EngineNavigation type : {EngineNavigation::Typed, EngineNavigation::LinkClicked,
                                  EngineNavigation::FormSubmitted, EngineNavigation::Other}) {
        for (bool mainFrame : {true, false}) {
            NavigationSource source;
            source.type = type;
            source.mainFrame = mainFrame;
            source.readerInput = true;
            source.pageRequest = true;
            EXPECT_FALSE(StartedByReader(source)) << int(type);
            EXPECT_NE(DecideLeaving(source, "fv32pp:>run.sh"), LeavingDecision::HandOff)
                << int(type);
        }
    }
}

TEST(NavigationRules, TargetNamesForTheReader) {
    EXPECT_EQ(TargetName("fv32pp:/site/docs/Manual%20One.pdf#page=2"), "Manual One.pdf");
    EXPECT_EQ(TargetName("fv32pp:/site/docs/%3Etools/run.sh%20-x"), "tools/run.sh -x");
    EXPECT_EQ(TargetName("fv32pp:>setup.sh"), "setup.sh");
    EXPECT_EQ(TargetName("fv32pp:/site/a.doc?x=1"), "a.doc");
    EXPECT_EQ(TargetName("http://example.com/a%20b"), "http://example.com/a%20b");
}

} // namespace
} // namespace fw::shell
