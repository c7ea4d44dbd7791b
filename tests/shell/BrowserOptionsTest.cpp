// The browser's options dialog of a window on real pages (applied at once, kept for the next
// start, Cancel changing nothing); the value itself is SettingsValueTest's.
#include "PageTestSupport.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/dialogs/BrowserOptionsPart.h"
#include "shell/model/BrowserOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

constexpr std::string_view kKey = kBrowserOptionsKey;

class BrowserOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    static BrowserOptionsPart& Part(const MainWindow& form) {
        auto* part = form.findChild<BrowserOptionsPart*>(QStringLiteral("BrowserOptions"));
        EXPECT_NE(part, nullptr);
        return *part;
    }
    static QWebEngineSettings& PageSettings(const MainWindow& form) {
        return *Browser(form)->page()->settings();
    }
    // The dialog's next answer: `change` on its controls, then OK or Cancel.
    static void Answer(std::function<void(QDialog&)> change, int result) {
        TestPrompts().dialogAnswers.push_back([=](QDialog& dialog) {
            change(dialog);
            return result;
        });
    }
    static QCheckBox* Box(QDialog& dialog, const char* name) {
        return Control<QCheckBox>(dialog, name);
    }
};

const std::vector<StoredFile> kPages = {
    {"/src/site/index.htm",
     "<title>Before</title><script>document.title = 'Ran';</script>"
     "<body style='margin: 0'><a href='#FWEXIT' style='display: block; height: 40px'>End</a>"}};

// OK applies at once to the window's pages and keeps the options for the next window.
TEST_F(BrowserOptionsTest, OkAppliesAtOnceAndHoldsAtTheNextStart) {
    {
        auto form = OpenPages(kPages, "Ran", {}, "options");
        EXPECT_TRUE(PageSettings(*form).testAttribute(QWebEngineSettings::AutoLoadImages));
        Answer(
            [](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("浏览器选项"));
                EXPECT_TRUE(Box(dialog, "cbShowPictures")->isChecked());
                Box(dialog, "cbShowPictures")->setChecked(false);
                Box(dialog, "cbSmoothScrolling")->setChecked(true);
                Control<QSpinBox>(dialog, "seMinimumFontSize")->setValue(14);
            },
            QDialog::Accepted);
        Item(*form, "mOptions")->trigger();
        EXPECT_EQ(TestPrompts().dialogs, QStringList{"TfBrowserOptions"});
        QWebEngineSettings& settings = PageSettings(*form);
        EXPECT_FALSE(settings.testAttribute(QWebEngineSettings::AutoLoadImages));
        EXPECT_TRUE(settings.testAttribute(QWebEngineSettings::ScrollAnimatorEnabled));
        EXPECT_EQ(settings.fontSize(QWebEngineSettings::MinimumFontSize), 14);
        EXPECT_TRUE(settings.testAttribute(QWebEngineSettings::JavascriptEnabled));
        form->close();
    }
    EXPECT_FALSE(Registry().ReadBool(kKey, "ShowPictures", true));
    auto again = OpenPages(kPages, "Ran", {}, "options");
    QWebEngineSettings& settings = PageSettings(*again);
    EXPECT_FALSE(settings.testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_TRUE(settings.testAttribute(QWebEngineSettings::ScrollAnimatorEnabled));
    EXPECT_EQ(settings.fontSize(QWebEngineSettings::MinimumFontSize), 14);
    EXPECT_FALSE(Part(*again).Options().showPictures);
}

// Cancel changes nothing, whatever the controls show; Restore defaults shows the engine's
// own options.
TEST_F(BrowserOptionsTest, CancelChangesNothingAndDefaultsAreTheEngines) {
    auto form = OpenPages(kPages, "Ran", {}, "options");
    BrowserOptionsPart& part = Part(*form);
    QWebEngineSettings& settings = PageSettings(*form);
    // Values out of range are never applied raw: the engine's own stand.
    part.Choose({.standardFont = "A\nB", .minimumFontSize = 500});
    EXPECT_EQ(settings.fontSize(QWebEngineSettings::MinimumFontSize),
              part.Defaults().minimumFontSize);
    EXPECT_EQ(settings.fontFamily(QWebEngineSettings::StandardFont),
              QString::fromStdString(part.Defaults().standardFont));

    BrowserOptions chosen;
    chosen.standardFont = "Not Installed Serif"; // kept as it is, though not installed
    chosen.minimumFontSize = 9;
    part.Choose(chosen);
    EXPECT_EQ(settings.fontFamily(QWebEngineSettings::StandardFont),
              QStringLiteral("Not Installed Serif"));

    Answer(
        [](QDialog& dialog) {
            EXPECT_EQ(Control<QComboBox>(dialog, "cbStandardFont")->currentText(),
                      QStringLiteral("Not Installed Serif"));
            Box(dialog, "cbRunScripts")->setChecked(false);
            Control<QPushButton>(dialog, "bDefaults")->click();
        },
        QDialog::Rejected);
    Item(*form, "mOptions")->trigger();
    EXPECT_EQ(part.Options(), chosen);
    EXPECT_EQ(BrowserOptions::Load(Registry(), kKey), chosen);
    EXPECT_EQ(settings.fontFamily(QWebEngineSettings::StandardFont),
              QStringLiteral("Not Installed Serif"));
    EXPECT_EQ(settings.fontSize(QWebEngineSettings::MinimumFontSize), 9);
    EXPECT_TRUE(settings.testAttribute(QWebEngineSettings::JavascriptEnabled));

    // Restore defaults, then OK: the engine's options again, its families followed.
    Answer([](QDialog& dialog) { Control<QPushButton>(dialog, "bDefaults")->click(); },
           QDialog::Accepted);
    Item(*form, "mOptions")->trigger();
    EXPECT_EQ(part.Options(), BrowserOptions{});
    EXPECT_EQ(settings.fontFamily(QWebEngineSettings::StandardFont),
              QString::fromStdString(part.Defaults().standardFont));
    EXPECT_EQ(settings.fontSize(QWebEngineSettings::MinimumFontSize),
              part.Defaults().minimumFontSize);
}

// With scripts off a page's script does not run: reloaded, the page keeps its own title.
TEST_F(BrowserOptionsTest, ScriptsOffStopThePagesScripts) {
    auto form = OpenPages(kPages, "Ran", {}, "options");
    Answer([](QDialog& dialog) { Box(dialog, "cbRunScripts")->setChecked(false); },
           QDialog::Accepted);
    Item(*form, "mOptions")->trigger();
    BrowserView* browser = Browser(*form);
    EXPECT_FALSE(browser->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    bool loaded = false;
    QObject::connect(browser->page(), &QWebEnginePage::loadFinished, form.get(),
                     [&] { loaded = true; });
    browser->page()->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    EXPECT_EQ(browser->page()->title(), QStringLiteral("Before"));
    // The program's own scripts (the page bridge's links and forms, printing) still run.
    QVariant result;
    bool done = false;
    browser->page()->runJavaScript(QStringLiteral("document.title.length"),
                                   QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
                                       result = value;
                                       done = true;
                                   });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_EQ(result.toInt(), 6);
    // And so do the eBook's special links.
    QSignalSpy ended(form.get(), &MainWindow::ApplicationEnd);
    ClickAt(browser, QPointF(5, 5));
    EXPECT_TRUE(WaitFor([&] { return ended.count() == 1; }));
}

} // namespace
} // namespace fw::shell::test
