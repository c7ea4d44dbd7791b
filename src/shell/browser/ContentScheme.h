#pragma once
// The "fv32pp:" scheme in the browser engine. The scheme is registered with the engine
// before the application object exists (RegisterContentScheme, called first when the
// program starts). Each window has its own profile (ContentProfile), which every browser
// of the window uses: its scheme handler answers every request through the content server
// of the window's eBook session, and its pages are confined (PageConfinement).

#include "reader/NetworkConsent.h"
#include "shell/browser/ErrorPageUrls.h"
#include "shell/browser/HeldFramePages.h"

#include <QWebEngineUrlSchemeHandler>

#include <string>

class QWebEngineProfile;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class PageRequestInterceptor;

// Registers the scheme with the engine. Must run before the QApplication is created;
// a second call does nothing.
void RegisterContentScheme();

// How many replies of the scheme handlers exist: each holds its file's bytes, and the
// engine deletes it with its request once the load is done.
size_t LiveSchemeReplies();

// The MIME type of a file name from the desktop's database; empty when the name's
// extension is not known.
std::string MimeTypeForFileName(const std::string& fileName);

class ContentSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    ContentSchemeHandler(const content::ContentServer& server, HeldFramePages& held,
                         ErrorPageUrls& errorPages, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), server_(server), held_(held),
          errorPages_(errorPages) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const content::ContentServer& server_;
    HeldFramePages& held_;
    ErrorPageUrls& errorPages_;
};

// The profile of one window, bound to that window's content server (which gets its MIME
// types from the desktop's database here). Off the record: the engine writes nothing of
// an eBook to disk. Needs the application object; every page made on the profile must be
// gone before it is.
class ContentProfile {
public:
    explicit ContentProfile(content::ContentServer& server);
    ~ContentProfile();
    ContentProfile(const ContentProfile&) = delete;
    ContentProfile& operator=(const ContentProfile&) = delete;

    QWebEngineProfile* Profile() const { return profile_; }
    // Frame navigations held for the program's own page (see HeldFramePages).
    HeldFramePages& HeldPages() { return held_; }
    // The URLs last answered with the program's page about a file it cannot show.
    const ErrorPageUrls& ErrorPages() const { return errorPages_; }
    // Whether the profile's pages may reach the network (refused until the window's owner
    // says otherwise), and the interceptor that asks it (NetworkWanted).
    reader::NetworkConsent& Consent() { return consent_; }
    PageRequestInterceptor& Requests() const { return *requests_; }

private:
    HeldFramePages held_;
    ErrorPageUrls errorPages_;
    reader::NetworkConsent consent_;
    PageRequestInterceptor* requests_ = nullptr; // owned by the profile
    QWebEngineProfile* profile_ = nullptr;
};

} // namespace fw::shell
