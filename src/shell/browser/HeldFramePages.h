#pragma once
// The program's own page that a frame shows instead of a target it was to open outside the
// window without the reader's action (a stored document for its program, a program beside
// the eBook, an outside address): it names the target and offers a link to it, which
// opens it when the reader clicks it.
//
// The navigation handler accepts such a frame navigation and holds its URL here; when the
// engine then asks for that URL for a frame, the request interceptor sends the frame to a
// page of the program instead (an internal URL that no stored file has), and the scheme
// handler answers that URL with the page. The page knows its target only through the
// program: a page cannot make one up. Each window's profile keeps its own held pages.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <deque>
#include <map>
#include <mutex>
#include <optional>

class QWebEngineUrlRequestJob;

namespace fw::shell {

class HeldFramePages {
public:
    // The next frame request for `target` is to show the program's page about it.
    void Hold(const QUrl& target);

    // For a frame's request: the URL of the program's page that stands in for `request`
    // when a navigation to it was held (each hold answers one request); nothing otherwise.
    std::optional<QUrl> TakeRequest(const QUrl& request);

    // Answers a request for one of the program's held-frame pages; false (nothing done)
    // for any other URL.
    bool Serve(QWebEngineUrlRequestJob* job);

    // The page itself: the target's name and a link to the target.
    static QByteArray PageHtml(const QString& name, const QUrl& target);

private:
    std::mutex lock_;
    std::deque<QUrl> waiting_;  // held targets whose frame request has not come yet
    std::map<int, QUrl> pages_; // page number -> target
    int next_ = 0;
};

} // namespace fw::shell
