#pragma once
// What the windows hand to other programs: outside URLs and documents go to the desktop's
// handler, programs beside an eBook and second eBook windows are started as processes.
// The reader's mail program takes a prepared mail through `xdg-email`, and the news
// command asks whether the desktop has a program for "news:" URLs at all.
// Whether its colour scheme is dark decides dark pages at the first start.
// Tests install their own Desktop to see these requests without starting anything.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace fw::shell {

class Desktop {
public:
    virtual ~Desktop() = default;
    // An outside URL (http:, mailto: ...) or a local document in its program.
    virtual bool OpenUrl(const QUrl& url);
    // A program with its arguments, in the given working folder.
    virtual bool StartProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder);
    // Another copy of the running executable with these arguments.
    virtual bool StartSelf(const QStringList& arguments);
    // Runs the desktop's mail program with a command line (`xdg-email` and its arguments,
    // the program first) and waits, with the event loop running, until it has taken the
    // mail. Returns its exit status: 0 when it took the mail, -1 when it did not start.
    virtual int RunMailProgram(const QStringList& commandLine);
    // True when the desktop has a program for URLs of the scheme ("news").
    virtual bool HasUrlHandler(const QString& scheme);
    // True when the desktop's colour scheme is dark (the settings portal's "color-scheme",
    // else the application palette: a window darker than its text).
    virtual bool PrefersDarkColours();
};

Desktop& CurrentDesktop();
// Installs a desktop (not owned); nullptr restores the real one.
void SetDesktop(Desktop* desktop);

} // namespace fw::shell
