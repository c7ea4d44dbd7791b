#pragma once
// The "fv32pp:" scheme in the browser engine. The scheme is registered with the engine
// before the application object exists (RegisterContentScheme, called first when the
// window starts); one handler, installed on the profile that every browser of the process
// shares, answers every request through the process's content server.

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace fw::shell {

// Registers the scheme with the engine. Must run before the QApplication is created;
// a second call does nothing.
void RegisterContentScheme();

// The profile shared by every browser of the process, with the scheme handler installed
// and the content server's MIME types taken from the desktop's MIME database. Off the
// record: the engine writes nothing of an eBook to disk. Needs the application object.
QWebEngineProfile* SharedProfile();

// The MIME type of a file name from the desktop's database; empty when the name's
// extension is not known.
std::string MimeTypeForFileName(const std::string& fileName);

class ContentSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace fw::shell
