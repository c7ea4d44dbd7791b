#pragma once
// Support for the tests that look at real pages in a window: a window on a small eBook
// written on the fly, scripts run in the page, the reader's clicks and keys.

#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace fw::shell::test {

// A window on an eBook of these files below "/src/site" (home page index.htm), shown and
// waited for until the home page has the title `title` (nullptr: until the window is up).
inline std::unique_ptr<MainWindow> OpenPages(std::vector<StoredFile> files, const char* title,
                                             OptionsRecord options = {},
                                             const char* name = "pages") {
    TestEBookSpec spec;
    spec.files = std::move(files);
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.options = options;
    spec.id = NextEBookId();
    const std::string path =
        TestFolder() + "/" + name + "-" + std::to_string(spec.id[15]) + ".ebook";
    WriteTestEBook(path, spec);
    auto form = std::make_unique<MainWindow>(path, QStringList());
    form->show();
    form->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
    if (title) {
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == title; }, 60000))
            << form->windowTitle().toStdString();
    }
    return form;
}

inline BrowserView* Browser(const MainWindow& form) {
    return Control<BrowserView>(form, "WebBrowser1");
}

// Runs a script in the page's main world and waits for its result.
inline QVariant RunScript(BrowserView* browser, const QString& script) {
    QVariant result;
    bool done = false;
    browser->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

// The widget of the view that takes the reader's input.
inline QWidget* InputTarget(BrowserView* browser) {
    return browser->focusProxy() ? browser->focusProxy() : browser;
}

// A real mouse click (left or right) at a point of the page.
inline void ClickAt(BrowserView* browser, QPointF point, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = InputTarget(browser);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, target->mapToGlobal(point), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// The point two pixels inside the element's top left corner; nothing when there is none.
inline std::optional<QPointF> ElementPoint(BrowserView* browser, const char* id) {
    const QString script = QStringLiteral("(function () {"
                                          "  var e = document.getElementById('%1');"
                                          "  if (!e) return [];"
                                          "  var r = e.getBoundingClientRect();"
                                          "  return [r.left + 2, r.top + 2];"
                                          "})()")
                               .arg(QString::fromLatin1(id));
    QVariantList at;
    WaitFor([&] {
        at = RunScript(browser, script).toList();
        return at.size() == 2;
    });
    if (at.size() != 2) return std::nullopt;
    return QPointF(at[0].toDouble(), at[1].toDouble());
}

// A key pressed and released where the reader's keys go in the page.
inline void PressKey(BrowserView* browser, int key, Qt::KeyboardModifiers modifiers,
                     const QString& text = {}) {
    QWidget* target = InputTarget(browser);
    target->setFocus();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(target, &event);
    }
}

} // namespace fw::shell::test
