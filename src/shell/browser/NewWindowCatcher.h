#pragma once
// The hidden browser that takes over the navigation of a new window: a link with a new
// window as its target (or a page's window.open) opens a second copy of the program at
// that page when it is a plain page of the eBook, or goes to the desktop's browser when it
// is a web address; nothing else (ClassifyNewWindow: never a program, never a document for
// another program). Nothing is ever shown in it.

#include "shell/model/NavigationRules.h"

#include <QObject>

class QWebEnginePage;

namespace fw::shell {

class ContentProfile;

class NewWindowCatcher : public QObject {
    Q_OBJECT
public:
    // Its pages are made on the window's profile.
    NewWindowCatcher(ContentProfile& profile, QObject* parent)
        : QObject(parent), profile_(profile) {}
    // A hidden page for one new window; it cancels its first navigation and hands it on,
    // then goes away. `context` is the navigation rules' context of the window's eBook.
    QWebEnginePage* NewPage(NavigationContext context);
    // What is done with a URL taken over from a new window.
    static void HandOn(const QString& url, const NavigationContext& context);

private:
    ContentProfile& profile_;
};

} // namespace fw::shell
