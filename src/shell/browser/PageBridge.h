#pragma once
// The bridge between the program's own page script and C++: the script runs in an
// isolated world of every document (the page's own scripts do not see it) and talks to
// one object, "fwHost", over Qt WebChannel.
//
// Whatever calls the bridge gets what a page's own links and forms can do and no more: it
// takes the name of a special link, and only names of the table; and a submitted form
// whose action is a form action of the eBook (an internal URL whose last element starts
// with an action keyword), with its urlencoded fields and the name of the frame it is
// meant for. Never a path, a program or a command beyond what such a form names: any other
// call is dropped, and what runs for a submission is decided by C++ (src/shell/forms).
//
// The script catches a form's submission after the page's own handlers have had it (a
// handler that cancels it keeps it cancelled), encodes the fields as the browser encodes a
// urlencoded form (in UTF-8, with the character set the engine would use beside them; line
// ends as CR LF, a file field by its file name), and cancels
// the engine's navigation, which would carry the fields where C++ cannot read them. Forms
// to anything else go on as the engine sends them.
//
// The engine gives the channel to the top document only: the script of a frame posts its
// calls to the top document as window messages, and the top document's script passes on
// the two calls above and nothing else. A page's own script can post such a message too,
// which gets it no more than clicking a link or submitting a form of its own would.
//
// Only the eBook's own documents (of the content scheme) use the bridge: the top document's
// script takes a relayed call only from a frame of its page (event.source) of its own origin
// (event.origin) whose document has a content-scheme URL, so that neither a frame of another
// origin (data:) nor a document a script made (about:blank, srcdoc, blob:) reaches it; and
// C++ takes a call only while the top document (the one the channel belongs to) is the
// eBook's.

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEnginePage;

namespace fw::shell {

class PageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Publishes the bridge to `page` and installs the page scripts (the page's external
    // object, and the catcher of clicks on special links) in every document it loads.
    void InstallOn(QWebEnginePage* page);

public slots:
    // Called by the page script with the special link name a click ended on.
    void specialLink(const QString& name);
    // Called by the page script with a submitted form: its action URL (absolute, as the
    // engine resolved it), its fields urlencoded (UTF-8), the frame the next page belongs in
    // (the form's target, else the name of the form's own frame; empty: the page). The
    // answers stay UTF-8 whatever the page's character set: a template page in another set
    // gets them in its own when it is filled in.
    void formSubmitted(const QString& action, const QString& fields, const QString& frame);

signals:
    // A special link's name ("#FWBACK" ...), clicked in the page.
    void SpecialLinkClicked(const QString& name);
    // A form of the eBook's form actions, submitted in the page (checked as above).
    void FormSubmitted(const QString& action, const QString& fields, const QString& frame);

private:
    // True when the document the channel serves is one of the eBook's own (always, for a
    // bridge installed on no page).
    bool CallerIsEBookDocument() const;

    QPointer<QWebEnginePage> page_;
    bool installed_ = false;
};

} // namespace fw::shell
