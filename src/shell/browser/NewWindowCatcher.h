#pragma once
// The hidden browser that takes over the navigation of a new window: a link with a new
// window as its target opens a second copy of the program at that page (internal URLs),
// or goes to the desktop (outside URLs). Nothing is ever shown in it.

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
    // then goes away.
    QWebEnginePage* NewPage();
    // What is done with a URL taken over from a new window.
    static void HandOn(const QString& url);

private:
    ContentProfile& profile_;
};

} // namespace fw::shell
