#pragma once
// The URLs a window's scheme handler last answered with the program's own page about a
// file it cannot show (the content server's error page), so that such a page is never
// taken for a page of the eBook: it enters neither the page history box nor the history.
// Bounded: the latest kKept failures are known; a URL answered well since is forgotten.
// Used on the window's thread (the engine asks the scheme handler there).

#include <QList>
#include <QUrl>

namespace fw::shell {

class ErrorPageUrls {
public:
    static constexpr qsizetype kKept = 64;

    // The request for `url` was answered: with the error page (`failed`) or the file.
    void Note(const QUrl& url, bool failed) {
        const QUrl key = Key(url);
        urls_.removeAll(key);
        if (!failed) return;
        if (urls_.size() >= kKept) urls_.removeFirst();
        urls_.append(key);
    }
    // Whether the document at `url` is the program's page about a failed request.
    bool Shows(const QUrl& url) const { return urls_.contains(Key(url)); }

private:
    // A document's URL as its request had it: the fragment is never sent.
    static QUrl Key(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

    QList<QUrl> urls_;
};

} // namespace fw::shell
