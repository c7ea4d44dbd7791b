/*
 * Checks the private temporary folder of the process and the copies extracted into it. TempFolder
 * is made once, owned by the effective user with mode 0700, and removed on normal exit and on
 * SIGTERM, SIGINT or SIGHUP, but not by a forked child. TempFileName hands out unique numeric
 * names in it. ExtractToTemp writes stored bytes under a SafeTempName and records them in
 * TempCopies, whose DeleteAll removes them. NeedsExternalOpen and PlanExternalOpen decide which
 * links open outside the browser, and PathBesideEBook keeps programs inside the eBook folder. The
 * exit tests rerun this binary through /proc/self/exe, with environment variables that select
 * ProbeForExitTest.
 */
#include "core/TempFiles.h"
#include "core/ExternalOpen.h"
#include "core/PathOps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// A missing file gives an empty string, because a stream that failed to open yields an empty
// range.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TempFiles, PrivateFolderAndUniqueNames) {
    const std::string& folder = fw::TempFolder();
    struct stat st;
    // lstat does not follow a symbolic link, so a link put in place of the folder would fail the
    // S_ISDIR check.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    // The same address on a second call shows that the folder string is made once and then kept.
    EXPECT_EQ(&fw::TempFolder(), &folder);

    std::set<std::string> names;
    // Across 2000 names, each must lie in the folder, be 1 to 8 decimal digits, and be new.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = fw::TempFileName();
        ASSERT_EQ(fw::FolderPart(name), folder);
        const std::string_view digits = fw::FileNamePart(name);
        EXPECT_TRUE(!digits.empty() && digits.size() <= 8 &&
                    digits.find_first_not_of("0123456789") == std::string_view::npos)
            << name;
        EXPECT_TRUE(names.insert(name).second) << name << " handed out twice";
    }
}

// Run in a child process by the tests below: makes the folder with a copy in it, names
// it, and exits normally or ends by the signal named in FW_TEMPFOLDER_SIGNAL.
TEST(TempFiles, ProbeForExitTest) {
    const char* report = std::getenv("FW_TEMPFOLDER_PROBE");
    // In a normal run this test skips; it does its work only when RunProbe sets the variable.
    if (!report) GTEST_SKIP() << "run by the folder tests below";
    // Puts a file in the folder, so removing it must also remove its contents.
    fw::ExtractToTemp("/x/a.txt", Bytes("a"));
    // Writes the folder path to a file outside it, so the parent can look once the child is gone.
    std::ofstream(report) << fw::TempFolder();
    if (const char* signal = std::getenv("FW_TEMPFOLDER_SIGNAL")) raise(std::atoi(signal));
}

// Runs the probe above in a new process; returns its wait status and the folder it made.
std::pair<int, std::string> RunProbe(const char* signal) {
    // The report name comes from the parent's folder, so it outlives the child's folder.
    const std::string report = fw::TempFileName();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("FW_TEMPFOLDER_PROBE", report.c_str(), 1);
        if (signal) setenv("FW_TEMPFOLDER_SIGNAL", signal, 1);
        const int devNull = open("/dev/null", O_WRONLY);
        // Sends the child's test output to /dev/null.
        dup2(devNull, 1);
        // Running the binary afresh rather than staying a forked copy gives the child a folder of
        // its own.
        execl("/proc/self/exe", "core_tests", "--gtest_filter=TempFiles.ProbeForExitTest",
              static_cast<char*>(nullptr));
        // If exec fails, the child exits with 127 and writes no report, so the callers' check for
        // a non-empty folder fails.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string folder = ReadText(report);
    fs::remove(report);
    return {status, folder};
}

TEST(TempFiles, FolderIsRemovedWhenASignalEndsTheProcess) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string number = std::to_string(signal);
        const auto [status, folder] = RunProbe(number.c_str());
        // The child must still end by that very signal after removing its folder.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        ASSERT_FALSE(folder.empty());
        EXPECT_FALSE(fs::exists(folder)) << signal;
    }
}

TEST(TempFiles, FolderIsRemovedAtExitButNotByAForkedChild) {
    // A forked child shares the parent's folder and leaves it alone when it exits.
    const std::string& parentFolder = fw::TempFolder();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // std::exit runs the exit handlers in the child, and these must leave the parent's folder
    // alone.
    if (pid == 0) std::exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(fs::is_directory(parentFolder));
    // Nor when a signal ends it.
    pid = fork();
    ASSERT_GE(pid, 0);
    // The child inherits the signal handling, and here too the folder must survive.
    if (pid == 0) raise(SIGTERM);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(fs::is_directory(parentFolder));

    // A process of its own removes its folder, with what it holds, when it exits.
    const auto [childStatus, childFolder] = RunProbe(nullptr);
    ASSERT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0);
    ASSERT_FALSE(childFolder.empty());
    // The re-executed child made its own folder, distinct from this one.
    EXPECT_NE(childFolder, parentFolder);
    EXPECT_FALSE(fs::exists(childFolder));
}

TEST(TempFiles, ExtractWritesListsAndDeletesLastFirst) {
    fw::TempCopies list;
    // Empty contents, a name ending in a slash, and ".." each give "" and list nothing.
    EXPECT_EQ(fw::ExtractToTemp("/site/empty.doc", std::vector<std::uint8_t>{}, list), "");
    EXPECT_EQ(fw::ExtractToTemp("/site/", Bytes("x"), list), "");
    EXPECT_EQ(fw::ExtractToTemp("/site/..", Bytes("x"), list), "");
    EXPECT_TRUE(list.Paths().empty());

    // Backslash separators are split too, so only Report.doc is kept.
    const std::string a = fw::ExtractToTemp("c:\\site\\Report.doc", Bytes("first"), list);
    EXPECT_EQ(a, fw::TempFolder() + "/Report.doc");
    EXPECT_EQ(ReadText(a), "first");
    // The same file name from another folder replaces the copy.
    EXPECT_EQ(fw::ExtractToTemp("/other/Report.doc", Bytes("second"), list), a);
    EXPECT_EQ(ReadText(a), "second");

    std::map<std::string, std::string> stored{{"/site/b.pdf", "pdf"}};
    // Unknown names read as empty, which ExtractToTemp treats like an empty file and so returns
    // "".
    const fw::FileBytesReader read = [&](std::string_view p) {
        auto it = stored.find(std::string(p));
        return it == stored.end() ? std::vector<std::uint8_t>() : Bytes(it->second);
    };
    const std::string b = fw::ExtractToTemp("/site/b.pdf", read, list);
    EXPECT_EQ(ReadText(b), "pdf");
    EXPECT_EQ(fw::ExtractToTemp("/site/missing.pdf", read, list), "");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{a, b}));

    // A symbolic link planted under a temp name is replaced, never followed.
    const std::string victim = fw::TempFolder() + "/victim";
    { std::ofstream(victim) << "keep"; }
    // A symbolic link at the copy's name must make the extraction throw and leave the link's
    // target unchanged.
    fs::create_symlink(victim, fw::TempFolder() + "/link.doc");
    EXPECT_THROW(fw::ExtractToTemp("/x/link.doc", Bytes("evil"), list), std::runtime_error);
    EXPECT_EQ(ReadText(victim), "keep");
    fs::remove(fw::TempFolder() + "/link.doc");
    fs::remove(victim);

    // Removing a first shows that DeleteAll skips files already gone, then removes the rest and
    // empties the list.
    fs::remove(a); // already gone: ignored
    list.DeleteAll();
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(list.Paths().empty());
}

// Links are normalised first, then judged by the extension of the stored name with any query or
// fragment removed; A.DOC shows the extension is matched without regard to case. Types shown in
// the window, such as htm, gif, svg, json, xml, webm and readme with no extension, stay inside, as
// do other schemes and links starting with '>' or %3E. With presentation false, a.doc also stays
// in the window.
TEST(ExternalOpen, WhichLinksOpenOutsideTheBrowser) {
    const std::set<std::string> catalog{"/site/index.htm", "/site/pic.gif",    "/site/readme",
                                        "/site/a.doc",     "/site/b.pdf",      "/site/my file.doc",
                                        "/site/pic.svg",   "/site/search.html"};
    const fw::CatalogNameTest inCatalog = [&](std::string_view n) {
        return catalog.count(std::string(n)) > 0;
    };
    struct Case {
        std::string link;
        bool presentation, external;
    };
    const Case cases[] = {
        {"fv32pp:/site/index.htm", true, false},
        {"fv32pp:/site/pic.gif", true, false},
        {"fv32pp:/site/readme", true, false},
        {"fv32pp:/site/a.doc", true, true},
        {"fv32pp:/site/b.pdf#page=2", true, true},
        {"fv32pp:/site/A.DOC", true, true},
        {"fv32pp:/site/my file.doc", true, true},
        {"fv32pp:/site/a.doc", false, false}, // authoring mode
        {"http://example.org/a.doc", true, false},
        {"fv32pp:>tools/run.doc", true, false},
        {"fv32pp:%3Etools/run.doc", true, false},
        {"fv32pp:/site/index.htm -x", true, false},
        // A query and a fragment are no part of the stored name.
        {"fv32pp:/site/search.html?q=x", true, false},
        {"fv32pp:/site/functions.html?x=1", true, false},
        {"fv32pp:/site/b.pdf?page=2#x", true, true},
        {"fv32pp:/site/my file.doc?x=1", true, true},
        {"fv32pp:/site/index.htm?file=a.doc", true, false},
        {"fv32pp:/site/sub/page.htm?/../../a.doc", true, false},
        // What the engine shows itself stays in the window.
        {"fv32pp:/site/pic.svg", true, false},
        {"fv32pp:/site/Data.JSON", true, false},
        {"fv32pp:/site/feed.xml?v=2", true, false},
        {"fv32pp:/site/clip.webm", true, false},
        {"fv32pp:/site/table.csv", true, true},
        {"fv32pp:/site/run.sh", true, true},
    };
    // The links as the navigation rules hand them over: normalised first.
    for (const auto& c : cases)
        EXPECT_EQ(fw::NeedsExternalOpen(fw::NormalisePath(c.link), c.presentation, inCatalog),
                  c.external)
            << c.link;
}

// Keeps only the last path part after '/' or '\'. A control byte or an invalid UTF-8 byte each
// become one '_', as in "\xff\xfe" to "__". A valid but unwanted code point becomes one '_'
// however many bytes it takes: the two-byte C1 control and the three-byte override each give a
// single '_'. Empty, "." and ".." give "".
TEST(TempFiles, CopiesGetSafeNames) {
    struct Case {
        std::string path, name;
    } cases[] = {
        {"/site/docs/Report.pdf", "Report.pdf"},
        {"c:\\site\\docs\\Report.pdf", "Report.pdf"}, // a catalog of Windows paths
        {"/site/a\\b/c.doc", "c.doc"},
        {"/site/\x1b]0;x\x07name\r\n.pdf", "_]0;x_name__.pdf"},
        {std::string("/site/nul\0.pdf", 14), "nul_.pdf"},
        {"/site/del\x7f.pdf", "del_.pdf"},
        {"/site/bad\xff\xfe.pdf", "bad__.pdf"},  // not UTF-8
        {"/site/\xc0\xaf.pdf", "__.pdf"},        // an overlong "/"
        {"/site/\xc2\x85next.pdf", "_next.pdf"}, // a C1 control (NEL)
        {"/site/invoice\xe2\x80\xae"
         "fdp.exe",
         "invoice_fdp.exe"}, // right-to-left override
        {"/site/Gr\xc3\xbc\xc3\x9f"
         "e \xe4\xbd\xa0.pdf",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe4\xbd\xa0.pdf"},
        {"/site/", ""},
        {"/site/..", ""},
        {"/site/.", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::SafeTempName(c.path), c.name) << c.path;

    // Long names are cut to 255 bytes, their extension kept and no character split.
    const std::string longName = fw::SafeTempName("/site/" + std::string(300, 'a') + ".pdf");
    // 300 + 4 = 304 bytes are over the limit; keeping ".pdf" leaves room for 251 'a's, which makes
    // 255.
    EXPECT_EQ(longName, std::string(251, 'a') + ".pdf");
    std::string wide;
    for (int i = 0; i < 100; ++i)
        wide += "\xe4\xbd\xa0"; // three bytes each
    const std::string cut = fw::SafeTempName("/x/" + wide + ".docx");
    // The 300 bytes of three-byte characters plus ".docx" leave room for 250 bytes, which would
    // split a character, so the cut falls at 249 bytes, 83 whole characters, for a total of 254.
    EXPECT_EQ(cut, wide.substr(0, 249) + ".docx");

    // The copy is written under that name, in the private folder and nowhere else.
    fw::TempCopies list;
    const std::string copy = fw::ExtractToTemp("/site/sub/\x1b[2Jx.pdf", Bytes("pdf"), list);
    // The escape byte becomes '_' and the sub folder is dropped, so the copy lands directly in the
    // private folder.
    EXPECT_EQ(copy, fw::TempFolder() + "/_[2Jx.pdf");
    EXPECT_EQ(ReadText(copy), "pdf");
    list.DeleteAll();
}

TEST(ExternalOpen, PlansExtractionAndKeepsProgramsInsideTheEBookFolder) {
    fw::TempCopies list;
    // Made canonical so that expected paths match results in which symbolic links have been
    // resolved.
    const fs::path top = fs::canonical(fw::TempFolder());
    const std::string books = (top / "books").string();
    fs::create_directories(books + "/tools");
    { std::ofstream(books + "/tools/view") << "#!/bin/sh"; }
    // "up" inside books leads to top, the parent of books, so it is used to test paths that try to
    // leave the folder.
    fs::create_directory_symlink(top, books + "/up");
    std::map<std::string, std::string> stored{
        {"/site/a.doc", "doc"}, {"/site/help.hlp", "hlp"}, {"/site/help.cnt", "cnt"}};
    const fw::CatalogNameTest inCatalog = [&](std::string_view n) {
        return stored.count(std::string(n)) > 0;
    };
    const fw::FileBytesReader read = [&](std::string_view p) {
        auto it = stored.find(std::string(p));
        return it == stored.end() ? std::vector<std::uint8_t>() : Bytes(it->second);
    };
    // A catalog link is extracted to the temp folder; text after the space becomes the parameters,
    // and the temp folder becomes the working folder.
    auto plan = fw::PlanExternalOpen("fv32pp:/site/a.doc -p 1", inCatalog, books, read, list);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->file, fw::TempFolder() + "/a.doc");
    EXPECT_EQ(plan->parameters, "-p 1");
    EXPECT_EQ(plan->workingFolder, fw::TempFolder());

    // The query and fragment of a link are no part of the file extracted.
    plan = fw::PlanExternalOpen("fv32pp:/site/a.doc?page=2#x", inCatalog, books, read, list);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->file, fw::TempFolder() + "/a.doc");
    EXPECT_EQ(plan->parameters, "");

    plan = fw::PlanExternalOpen("fv32pp:/site/help.hlp", inCatalog, books, read, list);
    ASSERT_TRUE(plan);
    // a.doc was extracted twice under one path and listed once, so help.hlp and its help.cnt bring
    // the list to 3.
    EXPECT_EQ(list.Paths().size(), 3u); // the .cnt companion came along
    EXPECT_EQ(ReadText(fw::TempFolder() + "/help.cnt"), "cnt");

    EXPECT_FALSE(fw::PlanExternalOpen("fv32pp:/site/none.doc", inCatalog, books, read, list));

    // A link starting with '>' names a program relative to the eBook folder; its own folder
    // becomes the working folder.
    plan = fw::PlanExternalOpen("fv32pp:>tools/view x", inCatalog, books, read, list);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->file, books + "/tools/view");
    EXPECT_EQ(plan->parameters, "x");
    EXPECT_EQ(plan->workingFolder, books + "/tools");
    // A query and fragment after the parameters are dropped, leaving "x".
    plan = fw::PlanExternalOpen("fv32pp:>tools/view x?y=1#z", inCatalog, books, read, list);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->file, books + "/tools/view");
    EXPECT_EQ(plan->parameters, "x");
    EXPECT_FALSE(fw::PlanExternalOpen("fv32pp:>../../bin/sh", inCatalog, books, read, list));
    // "up" leads to top, and books/.. then resolves to top/x, which is outside books.
    EXPECT_FALSE(fw::PlanExternalOpen("fv32pp:>up/books/../x", inCatalog, books, read, list));
    EXPECT_EQ(fw::PathBesideEBook(books, "a/../../etc/passwd"), "");
    // A leading slash is taken as relative to the eBook folder.
    EXPECT_EQ(fw::PathBesideEBook(books, "/etc/passwd"), books + "/etc/passwd");
    // "." names the folder itself, and an empty eBook folder allows nothing; both give "".
    EXPECT_EQ(fw::PathBesideEBook(books + "/", "."), "");
    EXPECT_EQ(fw::PathBesideEBook("", "x"), "");
    // A symbolic link inside the folder that leads out of it.
    EXPECT_EQ(fw::PathBesideEBook(books, "up/secret.txt"), "");
    // A path through the link that resolves back inside books is accepted and returned in its
    // resolved form.
    EXPECT_EQ(fw::PathBesideEBook(books, "up/books/tools/view"), books + "/tools/view");
    // A document is the author's: not a hidden file, not where a link to one leads.
    fs::create_directories(books + "/.private");
    { std::ofstream(books + "/.private/notes.pdf") << "private"; }
    fs::create_symlink(books + "/.private/notes.pdf", books + "/notes.pdf");
    // A hidden path part is refused, and so is a visible name that links to a hidden file.
    EXPECT_EQ(fw::PathBesideEBook(books, ".private/notes.pdf"), "");
    EXPECT_EQ(fw::PathBesideEBook(books, "notes.pdf"), "");
    EXPECT_FALSE(fw::PlanExternalOpen("fv32pp:>notes.pdf", inCatalog, books, read, list));
    // Removes the copies and the test folder so later tests start clean.
    list.DeleteAll();
    fs::remove_all(books);
}

} // namespace
