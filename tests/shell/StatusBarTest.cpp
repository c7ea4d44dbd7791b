// The status bar's panels: the progress drawn as a bar, the status text's width.
#include "ShellTestSupport.h"

#include "shell/window/ProgressPanel.h"
#include "shell/window/StatusBarPart.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

TEST(StatusBar, ProgressIsABarOfItsShareOfThePanel) {
    QMainWindow window;
    auto* statusBar = new StatusBarPart(&window);
    window.setStatusBar(statusBar);
    auto* panel = Control<ProgressPanel>(window, "StatusPanel1");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->width(), 80);
    struct Step {
        int progress, progressMax, barWidth;
    } steps[] = {
        {50, 100, 40}, // half the panel
        {1, 3, 26},    // cut to whole pixels
        {10, 0, 26},   // no maximum: nothing changes
        {-1, 100, 0},  // a negative progress clears the panel
        {100, 100, 80},
    };
    for (const Step& s : steps) {
        statusBar->ShowProgress(s.progress, s.progressMax);
        EXPECT_EQ(panel->BarWidth(), s.barWidth) << s.progress << "/" << s.progressMax;
    }
}

TEST(StatusBar, TheStatusTextTakesTheWindowsWidthLess300) {
    QMainWindow window;
    window.setStatusBar(new StatusBarPart(&window));
    window.resize(700, 400);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible(); }));
    const int frameWidth = window.frameGeometry().width();
    EXPECT_EQ(Control<QLabel>(window, "StatusPanel0")->maximumWidth(), frameWidth - 300);
    auto* product = Control<QLabel>(window, "StatusPanel2");
    EXPECT_EQ(product->text(), QStringLiteral("Folioweaver 2000"));
    // The product's name is never cut, whatever the desktop's font.
    EXPECT_GE(product->contentsRect().width(),
              product->fontMetrics().horizontalAdvance(product->text()));
}

// A link's name goes when the link is left; a note shown since then stays.
TEST(StatusBar, ALinksNameGoesButANoteStays) {
    QMainWindow window;
    auto* statusBar = new StatusBarPart(&window);
    auto* text = Control<QLabel>(*statusBar, "StatusPanel0");
    statusBar->SetLinkText(QStringLiteral("Internal:<b>a.htm</b>"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    statusBar->ClearLinkText();
    EXPECT_TRUE(text->text().isEmpty());
    statusBar->SetLinkText(QStringLiteral("Internal:a.htm"));
    statusBar->SetStatusText(QStringLiteral("Settings not saved"));
    statusBar->ClearLinkText();
    EXPECT_EQ(text->text(), QStringLiteral("Settings not saved"));
}

} // namespace
} // namespace fw::shell::test
