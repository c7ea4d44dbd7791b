#pragma once
// View source (mSource, allowed by the eBook's AllowViewSource): a read-only window
// ("fSource", its text "SourceText") with the source text of the page the main browser
// shows, as the eBook stores it (through the session's content server, not as the engine
// has rendered it). The text is read as UTF-8 when it is valid UTF-8, otherwise in the
// character set the page declares, otherwise as GB18030. A page that is not one of the
// eBook's (an outside page) has no stored source: the reader is told so.

#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QWidget;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;

// The text of a page's bytes, decoded as above.
QString SourceText(const QByteArray& bytes);

class SourceViewer : public QObject {
    Q_OBJECT
public:
    SourceViewer(QWidget* window, const PresentedBook& book, const content::ContentServer& server,
                 BrowserHost& host, Actions& actions);

    // The source of the page the main browser shows.
    void Show();
    // The source of the page at `url`.
    void ShowUrl(const QUrl& url);
    // The window, once it has been shown; nullptr before.
    QDialog* Window() const { return dialog_; }

private:
    QWidget* window_;
    const PresentedBook& book_;
    const content::ContentServer& server_;
    BrowserHost& host_;
    Actions& actions_;
    QPointer<QDialog> dialog_;
};

} // namespace fw::shell
