// Dark pages: the first-start rule, the kept choice, and a window whose pages go dark at
// once (frames and pages opened later too) while a picture keeps its pixels.
#include "PageTestSupport.h"

#include "common/TempDir.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/browsing/DarkPagesCommand.h"
#include "shell/model/DarkPagesSetting.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

using P = PortalColorScheme;

TEST(DarkPagesRule, FollowsThePortalElseThePalette) {
    const int light = 240, dark = 30;
    const struct {
        std::optional<P> portal;
        int window, text;
        bool dark;
    } cases[] = {
        {std::nullopt, light, dark, false},    // a light palette
        {std::nullopt, dark, light, true},     // a dark palette
        {std::nullopt, 128, 128, false},       // no difference: light
        {P::NoPreference, dark, light, true},  // the portal has no word: the palette
        {P::NoPreference, light, dark, false}, //
        {P::PreferDark, light, dark, true},    // the portal's word wins
        {P::PreferLight, dark, light, false},  //
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopPrefersDark({c.portal, c.window, c.text}), c.dark)
            << (c.portal ? int(*c.portal) : -1) << " " << c.window << " " << c.text;
    EXPECT_EQ(PortalSchemeOf(0), P::NoPreference);
    EXPECT_EQ(PortalSchemeOf(1), P::PreferDark);
    EXPECT_EQ(PortalSchemeOf(2), P::PreferLight);
    EXPECT_EQ(PortalSchemeOf(3), std::nullopt);
    EXPECT_EQ(PortalSchemeOf(0xffffffffu), std::nullopt);
}

TEST(DarkPagesRule, TheChoiceIsKeptForTheReader) {
    Registry registry(TestFolder() + "/dark-pages-setting.db");
    EXPECT_EQ(DarkPagesSetting::Load(registry), std::nullopt);
    DarkPagesSetting::Save(registry, true);
    EXPECT_EQ(DarkPagesSetting::Load(registry), true);
    DarkPagesSetting::Save(registry, false);
    EXPECT_EQ(DarkPagesSetting::Load(registry), false);
    // A value of another type is no choice: the desktop decides.
    registry.WriteString(kReaderInterfaceKey, "DarkPages", "1");
    EXPECT_EQ(DarkPagesSetting::Load(registry), std::nullopt);
}

// An opaque picture of four colours, as PNG bytes.
QImage Picture() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y,
                           x < 32 ? (y < 32 ? 0xfff0f0f0 : 0xff204080)
                                  : (y < 32 ? 0xffe0c040 : 0xffffffff));
    return image;
}

// A light texture behind a page's text, as a page's background picture.
QImage Paper() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(0xfff4f0e0);
    image.setPixel(3, 5, 0xffd0c8b0);
    return image;
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

const QRect kPictureArea(16, 16, 64, 64);

std::vector<StoredFile> Pages() {
    return {
        {"/src/site/index.htm",
         "<title>Light</title><body style='margin:0;background:#fff url(paper.png);color:#000'>"
         "<img id=pic src='pic.png' style='position:absolute;left:16px;top:16px'>"
         "<div style='height:100px'></div><p style='background:#ffffe0'>Light text</p>"
         "<iframe id=f src='frame.htm' style='width:100%;height:400px;border:0'></iframe>"},
        {"/src/site/frame.htm", "<title>Frame</title><body style='background:white'>"
                                "<p>A frame of the page</p>"},
        {"/src/site/own.htm",
         "<title>Own</title><style>body{background:rgb(250,250,250)}"
         "@media (prefers-color-scheme: dark){body{background:rgb(0,0,80)}}</style>"
         "<body><p>Own scheme</p>"},
        {"/src/site/pic.png", PngBytes(Picture())},
        {"/src/site/paper.png", PngBytes(Paper())},
    };
}

// The mean brightness (0 to 255) of the view's page, and the pixels of the picture's area.
struct Shot {
    double brightness = 0;
    QImage picture;
};

Shot Grab(BrowserView* browser) {
    const QImage image = browser->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Shot shot;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
        }
    shot.brightness = image.isNull() ? 0 : sum / (double(image.width()) * image.height());
    shot.picture = image.copy(kPictureArea);
    return shot;
}

// Waits until the page's mean brightness is on the wanted side of `limit` and the picture
// is painted (when one is given), then returns what it shows.
Shot WaitForBrightness(BrowserView* browser, bool below, double limit, const QImage& picture = {}) {
    Shot shot;
    WaitFor(
        [&] {
            shot = Grab(browser);
            return (below ? shot.brightness < limit : shot.brightness > limit) &&
                   (picture.isNull() || shot.picture == picture);
        },
        20000);
    return shot;
}

// Waits until the dark style applies to the shown document (its root's computed
// background), rather than for a view that is dark only because nothing has painted yet;
// returns that background.
QString WaitForDarkRoot(BrowserView* browser) {
    QString background;
    WaitFor(
        [&] {
            background = RunScript(browser, QStringLiteral("document.readyState === 'complete' ? "
                                                           "getComputedStyle(document."
                                                           "documentElement).backgroundColor : ''"))
                             .toString();
            return background == QStringLiteral("rgb(27, 27, 29)");
        },
        20000);
    return background;
}

class DarkPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
    static DarkPagesCommand& Part(const MainWindow& form) {
        auto* part = form.findChild<DarkPagesCommand*>(QStringLiteral("DarkPagesCommand"));
        EXPECT_NE(part, nullptr);
        return *part;
    }
};

constexpr double kThird = 255.0 / 3;

// On: the page, its frame and the page opened next go dark at once while the picture keeps
// its pixels; a page's script that takes the style away does not undo it. Off restores,
// and the choice holds at the next start.
TEST_F(DarkPagesTest, DarkensAtOnceKeepsPicturesAndHoldsAtTheNextStart) {
    {
        auto form = OpenPages(Pages(), "Light", {}, "dark");
        BrowserView* browser = Browser(*form);
        browser->resize(400, 600);
        QAction* item = Item(*form, "mDarkPages");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        const Shot light = WaitForBrightness(browser, false, 2 * kThird, Picture());
        ASSERT_GT(light.brightness, 2 * kThird);
        EXPECT_EQ(light.picture, Picture());

        // The page's own state shows that it is not loaded again.
        RunScript(browser, QStringLiteral("window.fwNotReloaded = 1"));
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(Part(*form).On());
        const Shot dark = WaitForBrightness(browser, true, kThird);
        EXPECT_LT(dark.brightness, kThird);
        EXPECT_EQ(dark.picture, light.picture);
        // The frame went dark too.
        EXPECT_EQ(
            RunScript(browser, QStringLiteral("getComputedStyle(document.getElementById('f')"
                                              ".contentDocument.documentElement).backgroundColor"))
                .toString(),
            QStringLiteral("rgb(27, 27, 29)"));
        EXPECT_EQ(RunScript(browser, QStringLiteral("window.fwNotReloaded")).toInt(), 1);
        // The page's scripts do not see the program's world.
        EXPECT_EQ(RunScript(browser, QStringLiteral("typeof window.__fwDarkPages")).toString(),
                  QStringLiteral("undefined"));

        // The page's script removes every style element and adopted sheet: the dark style
        // comes back.
        RunScript(browser, QStringLiteral("document.querySelectorAll('style').forEach("
                                          "function (s) { s.remove(); });"
                                          "document.adoptedStyleSheets = []; 1"));
        WaitFor([] { return false; }, 300);
        EXPECT_LT(Grab(browser).brightness, kThird);

        item->trigger();
        EXPECT_FALSE(item->isChecked());
        const Shot again = WaitForBrightness(browser, false, 2 * kThird);
        EXPECT_GT(again.brightness, 2 * kThird);
        EXPECT_EQ(again.picture, light.picture);
        item->trigger();
        form->close();
    }
    EXPECT_TRUE(Registry().ReadBool(kReaderInterfaceKey, "DarkPages", false));
    auto form = OpenPages(Pages(), "Light", {}, "dark");
    BrowserView* browser = Browser(*form);
    browser->resize(400, 600);
    EXPECT_TRUE(Item(*form, "mDarkPages")->isChecked());
    EXPECT_EQ(WaitForDarkRoot(browser), QStringLiteral("rgb(27, 27, 29)"));
    const Shot dark = WaitForBrightness(browser, true, kThird, Picture());
    EXPECT_LT(dark.brightness, kThird);
    EXPECT_EQ(dark.picture, Picture());
}

// Before the reader chose, the window follows the desktop; the choice is not kept until the
// reader makes it. A page with a dark scheme of its own keeps it, and is told the reader
// prefers dark colours.
TEST_F(DarkPagesTest, FollowsTheDesktopAtFirstAndLeavesAPagesOwnScheme) {
    TestDesktop().darkColours = true;
    auto form = OpenPages(Pages(), "Light", {}, "dark-first");
    EXPECT_TRUE(Item(*form, "mDarkPages")->isChecked());
    EXPECT_FALSE(Registry().ValueExists(kReaderInterfaceKey, "DarkPages"));
    BrowserView* browser = Browser(*form);
    browser->NavigatePage("/src/site/own.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == QStringLiteral("Own"); }));
    QString background;
    WaitFor([&] {
        background = RunScript(browser, QStringLiteral("getComputedStyle(document.body)"
                                                       ".backgroundColor"))
                         .toString();
        return background == QStringLiteral("rgb(0, 0, 80)");
    });
    EXPECT_EQ(background, QStringLiteral("rgb(0, 0, 80)"));
    EXPECT_TRUE(
        RunScript(browser, QStringLiteral("matchMedia('(prefers-color-scheme: dark)').matches"))
            .toBool());
    EXPECT_FALSE(
        RunScript(browser, QStringLiteral("matchMedia('(prefers-color-scheme: light)').matches"))
            .toBool());
}

// The program's own page about a file it cannot show is dark too.
TEST_F(DarkPagesTest, TheProgramsOwnPagesAreDark) {
    TestDesktop().darkColours = true;
    auto form = OpenPages(Pages(), "Light", {}, "dark-own");
    BrowserView* browser = Browser(*form);
    browser->resize(400, 600);
    browser->NavigatePage("/src/site/missing.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle().contains(QStringLiteral("missing")); }));
    EXPECT_LT(WaitForBrightness(browser, true, kThird).brightness, kThird);
}

// A print is the page as its author made it: light on paper, whatever the screen shows.
TEST_F(DarkPagesTest, APrintIsLight) {
    TestDesktop().darkColours = true;
    auto form = OpenPages(Pages(), "Light", {}, "dark-print");
    BrowserView* browser = Browser(*form);
    browser->resize(400, 600);
    ASSERT_EQ(WaitForDarkRoot(browser), QStringLiteral("rgb(27, 27, 29)"));
    ASSERT_LT(WaitForBrightness(browser, true, kThird, Picture()).brightness, kThird);
    QByteArray pdf;
    bool printed = false;
    browser->page()->printToPdf([&](const QByteArray& bytes) {
        pdf = bytes;
        printed = true;
    });
    ASSERT_TRUE(WaitFor([&] { return printed; }));
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_TRUE(WaitFor([&] { return document.status() == QPdfDocument::Status::Ready; }));
    const QImage page = document.render(0, QSize(210, 297)).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            sum += qGray(page.pixel(x, y));
    EXPECT_GT(sum / (double(page.width()) * page.height()), 2 * kThird);
}

// The reader's choice holds in a kiosk eBook (no menu to change it) and in the authoring
// window's preview.
TEST_F(DarkPagesTest, KioskEBooksAndTheAuthoringPreviewAreDarkToo) {
    {
        Registry registry;
        DarkPagesSetting::Save(registry, true);
    }
    {
        OptionsRecord kiosk;
        kiosk.Kiosk = true;
        auto form = OpenPages(Pages(), "Light", kiosk, "dark-kiosk");
        BrowserView* browser = Browser(*form);
        browser->resize(400, 600);
        EXPECT_EQ(WaitForDarkRoot(browser), QStringLiteral("rgb(27, 27, 29)"));
        EXPECT_LT(WaitForBrightness(browser, true, kThird, Picture()).brightness, kThird);
        form->ExitCommand();
    }
    const std::string root = TestFolder() + "/dark-authoring";
    fw::test::WriteFile(root + "/program/folioweaver", "driver stand-in\n");
    fw::test::WriteFile(root + "/site/index.htm",
                        "<title>Preview</title><body style='background:white'><p>Preview</p>");
    MainWindow form(root + "/program/folioweaver",
                    {QString::fromStdString(root + "/site/index.htm")});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle().contains(QStringLiteral("Preview")); }));
    EXPECT_TRUE(Item(form, "mDarkPages")->isChecked());
    BrowserView* browser = Browser(form);
    browser->resize(400, 600);
    EXPECT_EQ(WaitForDarkRoot(browser), QStringLiteral("rgb(27, 27, 29)"));
    EXPECT_LT(WaitForBrightness(browser, true, kThird).brightness, kThird);
}

// A page's content security policy, which refuses style elements, does not keep it light.
TEST_F(DarkPagesTest, APagesSecurityPolicyDoesNotKeepItLight) {
    TestDesktop().darkColours = true;
    auto form =
        OpenPages({{"/src/site/index.htm",
                    "<meta http-equiv='Content-Security-Policy' content=\"style-src 'self'\">"
                    "<link rel=stylesheet href=light.css><title>Policy</title><body><p>Text</p>"},
                   {"/src/site/light.css", "html, body { background: white; color: black }"}},
                  "Policy", {}, "dark-policy");
    BrowserView* browser = Browser(*form);
    browser->resize(400, 600);
    EXPECT_EQ(WaitForDarkRoot(browser), QStringLiteral("rgb(27, 27, 29)"));
    EXPECT_LT(WaitForBrightness(browser, true, kThird).brightness, kThird);
}

} // namespace
} // namespace fw::shell::test
