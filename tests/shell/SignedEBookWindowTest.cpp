// The viewer and signed eBooks: the signer in the status bar and the about box, an eBook
// changed after signing refused before any page, an unsigned eBook opened as ever.
#include "ShellTestSupport.h"

#include "authoring/EBookWriter.h"
#include "common/TempDir.h"
#include "core/EBookFile.h"
#include "core/Signing.h"
#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fw::shell::test {
namespace {

using fw::test::WriteFile;

// Each test gets a fresh registry, emptied recorders, a key of its own, and a root folder holding
// a driver file and a two-page site that Compile turns into an eBook.
class SignedEBookWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        // Counts across tests, so each test compiles into its own folder: the second test to run
        // uses signed-2.
        static int count = 0;
        root = TestFolder() + "/signed-" + std::to_string(++count);
        WriteFile(root + "/driver", "driver stand-in\n");
        WriteFile(root + "/site/index.htm", "<title>Signed Home</title><p>home</p>");
        WriteFile(root + "/site/more.htm", "<title>More</title><p>" + std::string(500, 'm'));
    }

    // Compiles the site into `name`, signed with `key` when there is one.
    std::string Compile(const std::string& name, const std::optional<SigningKey>& key) {
        authoring::CompileSettings settings;
        settings.PagePath = root + "/site/index.htm";
        settings.OutputFile = root + "/" + name;
        settings.DriverPath = root + "/driver";
        settings.Threads = 1;
        settings.SignWith = key;
        authoring::CompileEBook(settings);
        return settings.OutputFile;
    }

    // Reads the whole file in binary mode, so bytes such as zeros and line ends come back
    // unchanged.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
    SigningKey key = SigningKey::Generate();
};

TEST_F(SignedEBookWindowTest, TheSignerIsShownInTheStatusBarAndTheAboutBox) {
    const std::string book = Compile("signed.ebook", key);
    // The public key's fingerprint is what both the status bar and the about box must contain.
    const QString fingerprint = QString::fromStdString(KeyFingerprint(key.Public()));
    MainWindow form(book, QStringList());
    form.show();
    // Errors are checked only after the window reports Shown, so prompts raised while opening are
    // included.
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    auto* signer = Control<QLabel>(form, "StatusSigner");
    ASSERT_NE(signer, nullptr);
    EXPECT_FALSE(signer->isHidden());
    EXPECT_TRUE(signer->text().contains(fingerprint)) << signer->text().toStdString();

    QString about;
    // Queued before the menu item fires, since RunDialog takes its answers in turn. The label is
    // read while the dialog is still open.
    TestPrompts().dialogAnswers.push_back([&](QDialog& dialog) {
        auto* line = Control<QLabel>(dialog, "lSigner");
        if (line && !line->isHidden()) about = line->text();
        return int(QDialog::Accepted);
    });
    Item(form, "mAbout")->trigger();
    // Exactly one modal dialog ran, and it was the about box.
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"AboutBox"});
    EXPECT_TRUE(about.contains(fingerprint)) << about.toStdString();
}

TEST_F(SignedEBookWindowTest, AnUnsignedEBookOpensWithoutASigner) {
    const std::string book = Compile("plain.ebook", std::nullopt);
    MainWindow form(book, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_FALSE(form.OpenFailed());
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_TRUE(Control<QLabel>(form, "StatusSigner")->isHidden());
    auto* view = Control<BrowserView>(form, "WebBrowser1");
    EXPECT_TRUE(view->url().toString().endsWith("index.htm"))
        << view->url().toString().toStdString();

    QString about = "unset";
    // about starts as "unset", so an empty result shows both that the dialog ran and that the
    // signer line was hidden.
    TestPrompts().dialogAnswers.push_back([&](QDialog& dialog) {
        about =
            Control<QLabel>(dialog, "lSigner")->isHidden() ? QString() : QStringLiteral("shown");
        return int(QDialog::Accepted);
    });
    Item(form, "mAbout")->trigger();
    EXPECT_TRUE(about.isEmpty());
}

// One changed byte: the reader is told, no page of the eBook is shown, and the window goes.
TEST_F(SignedEBookWindowTest, AnEBookChangedAfterSigningIsRefusedBeforeAnyPage) {
    const std::string book = Compile("signed.ebook", key);
    const std::string good = Bytes(book);
    const EBookContents contents = LoadEBook(book);
    struct Case {
        const char* what;
        uint64_t offset;
    } cases[] = {
        {"the program", 3},
        {"a stored file", uint64_t(contents.Catalog[1].Def.FileOffset) + 5},
        {"the catalog", uint64_t(contents.CatalogOffset) + 9},
        {"the options record", good.size() - 8 - 16 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompts().Clear();
        std::string bytes = good;
        // XOR with 0x04 flips one bit, so the byte always differs from the signed file's byte.
        bytes[c.offset] = char(bytes[c.offset] ^ 0x04);
        // The offset in the name gives each case its own file.
        const std::string changed = root + "/changed-" + std::to_string(c.offset) + ".ebook";
        WriteFile(changed, bytes);
        MainWindow form(changed, QStringList());
        // Opening can already fail in the constructor, before the signal is connected. So the flag
        // starts from OpenFailed, and the StartFailed connection covers a failure reported later.
        bool failed = form.OpenFailed();
        QObject::connect(&form, &MainWindow::StartFailed, [&] { failed = true; });
        form.show();
        // An ASSERT here ends the whole test, so later cases do not run after a timeout.
        ASSERT_TRUE(WaitFor([&] { return failed; }));
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(TestPrompts().errors.size(), 1);
        // A catalog or options record that no longer reads is refused as damaged; anything
        // else that reads is refused for its signature.
        const bool readable = [&] {
            try {
                LoadEBook(changed);
                return true;
            } catch (const FormatError&) {
                return false;
            }
        }();
        if (readable) {
            EXPECT_TRUE(TestPrompts().errors[0].startsWith("This eBook is not opened"))
                << TestPrompts().errors[0].toStdString();
        }
        EXPECT_TRUE(TestPrompts().errors[0].contains(QString::fromStdString(changed)));
        auto* view = Control<BrowserView>(form, "WebBrowser1");
        // No page was shown: either there is no view, or it was never given a URL.
        EXPECT_TRUE(!view || view->url().isEmpty()) << view->url().toString().toStdString();
    }
}

} // namespace
} // namespace fw::shell::test
