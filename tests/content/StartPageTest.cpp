#include "content/StartPage.h"

#include <gtest/gtest.h>

#include <set>

using namespace fw::content;

TEST(StartPage, ArgumentsNameAbsoluteInternalOrRelativePaths) {
    const std::string root = "/home/ann/book";
    struct Case {
        std::string argument, document, navigation;
    } cases[] = {
        // below the source folder, as a reader of the eBook writes it
        {"library/os.html", root + "/library/os.html", root + "/library/os.html"},
        {"./library/os.html", root + "/library/os.html", root + "/library/os.html"},
        {"library\\os.html", root + "/library/os.html", root + "/library/os.html"},
        {"'library/os.html'", root + "/library/os.html", root + "/library/os.html"},
        // the query and fragment go to the browser, never into the file's name
        {"search.html?q=x", root + "/search.html", root + "/search.html?q=x"},
        {"functions.html?x=1#top", root + "/functions.html", root + "/functions.html?x=1#top"},
        {"a.pdf?page=2#x", root + "/a.pdf", root + "/a.pdf?page=2#x"},
        {"sub/../search.html?q=../../x", root + "/search.html", root + "/search.html?q=../../x"},
        // the author's absolute path, as it is
        {root + "/library/os.html", root + "/library/os.html", root + "/library/os.html"},
        {"'" + root + "/search.html?q=a b'", root + "/search.html", root + "/search.html?q=a b"},
        {"c:\\site\\a.htm", "c:\\site\\a.htm", "c:\\site\\a.htm"},
        // an internal URL: escapes decoded, case folded as catalog names are
        {"fv32pp:/home/ann/book/Library/OS%20x.html?Q=A#B", root + "/library/os x.html",
         root + "/library/os x.html?Q=A#B"},
        {"fv32pp:library/os.html", root + "/library/os.html", root + "/library/os.html"},
        // a name whose characters would change the URL is escaped for the browser
        {"100%.htm?x", root + "/100%.htm", root + "/100%25.htm?x"},
        // no file named: the home page
        {"", "", ""},
        {"?q=x", "", ""},
        {"#top", "", ""},
        {"library/", "", ""},
        {"fv32pp:", "", ""},
    };
    for (const Case& c : cases) {
        const StartPage page = ResolveStartPage(c.argument, root);
        EXPECT_EQ(page.document, c.document) << c.argument;
        EXPECT_EQ(page.navigation, c.navigation) << c.argument;
    }
}

TEST(StartPage, AStoredNameHoldingAQuestionMarkIsTheWholeName) {
    const std::set<std::string> stored{"/site/what?.htm"};
    const StoredNameTest isStored = [&](std::string_view p) {
        return stored.count(std::string(p)) > 0;
    };
    StartPage page = ResolveStartPage("what?.htm", "/site", isStored);
    EXPECT_EQ(page.document, "/site/what?.htm");
    EXPECT_EQ(page.navigation, "/site/what%3F.htm");
    page = ResolveStartPage("other.htm?x", "/site/", isStored);
    EXPECT_EQ(page.document, "/site/other.htm");
    EXPECT_EQ(page.navigation, "/site/other.htm?x");
}
