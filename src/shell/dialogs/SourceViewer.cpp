/*
 * Shows the stored source of the browser's page in one reused read-only dialog. ShowUrl resolves
 * the address through the content server, following its redirects. It turns the served bytes into
 * text with SourceText and fills the dialog, creating the dialog on first use. The dialog deletes
 * itself on close and is held by a QPointer, so the next call after a close builds a new one.
 */
#include "shell/dialogs/SourceViewer.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "core/Utf8.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/Prompts.h"

#include <QDialog>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

// How far into a page its character set is looked for.
constexpr qsizetype kCharsetWindow = 4096;
// How many redirects of the server (root-relative and folder links) are followed.
constexpr int kRedirects = 4;

// A null result means Qt does not know the charset name or the bytes did not decode without error;
// callers test isNull to fall through to their next guess.
QString Decode(const QByteArray& bytes, const QString& charset) {
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid()) return {};
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

// Tries readings in order, each only if the one before failed: valid UTF-8, then the charset a
// meta tag names within the first 4096 bytes, then GB18030. Latin-1 is the last resort and cannot
// fail, since it maps every byte to a character.
QString SourceText(const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (IsValidUtf8(view)) return QString::fromUtf8(bytes);
    static const QRegularExpression declared(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match =
        declared.match(QString::fromLatin1(bytes.left(kCharsetWindow)));
    if (match.hasMatch()) {
        const QString text = Decode(bytes, match.captured(1));
        // A declared name Qt cannot use, or bytes that do not fit it, fall through to GB18030.
        if (!text.isNull()) return text;
    }
    const QString chinese = Decode(bytes, QStringLiteral("GB18030"));
    return chinese.isNull() ? QString::fromLatin1(bytes) : chinese;
}

SourceViewer::SourceViewer(QWidget* window, const PresentedBook& book,
                           const content::ContentServer& server, BrowserHost& host,
                           Actions& actions)
    : window_(window), book_(book), server_(server), host_(host), actions_(actions) {
    actions.Connect("mSource", this, [this] { Show(); });
}

void SourceViewer::Show() {
    BrowserView* view = host_.View();
    if (view && view->HasDocument()) ShowUrl(view->page()->url());
}

void SourceViewer::ShowUrl(const QUrl& url) {
    if (!actions_.Allowed("mSource")) return;
    // Without the fragment, the address names the document alone.
    std::string address = url.toString(QUrl::FullyEncoded | QUrl::RemoveFragment).toStdString();
    content::ServeResult served;
    // At most kRedirects + 1 = 5 serve calls: the first address and up to four redirects.
    for (int step = 0; step <= kRedirects; ++step) {
        // This is checked on every step, so a redirect that leads outside the eBook's scheme is
        // refused just like a first address outside it.
        if (!address.starts_with(content::kSchemePrefix)) {
            CurrentPrompts().Message(window_,
                                     Folioweaver::tr("This page is not part of the eBook: it has "
                                                     "no stored source."));
            return;
        }
        served = server_.Serve(address);
        if (served.status != content::ServeStatus::Ok || served.redirectUrl.empty()) break;
        address = served.redirectUrl;
    }
    if (served.status != content::ServeStatus::Ok) {
        CurrentPrompts().Error(window_, QString::fromStdString(served.error));
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(served.data.data()),
                           qsizetype(served.data.size()));
    const QString name =
        QString::fromStdString(content::LocationTitle(address, book_.Tail().SourceRoot));
    // dialog_ becomes null again once the reader closes the window (WA_DeleteOnClose); the dialog
    // is then rebuilt, while an open one is reused and only its title and text change.
    if (!dialog_) {
        dialog_ = new QDialog(window_);
        dialog_->setObjectName(QStringLiteral("fSource"));
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->resize(720, 540);
        auto* column = new QVBoxLayout(dialog_);
        column->setContentsMargins(0, 0, 0, 0);
        auto* text = new QPlainTextEdit(dialog_);
        text->setObjectName(QStringLiteral("SourceText"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        column->addWidget(text);
    }
    dialog_->setWindowTitle(Folioweaver::tr("源文件 - %1").arg(name));
    // The text widget is found by its object name rather than kept in a member, which stays right
    // across the dialog's deletion and rebuilding.
    dialog_->findChild<QPlainTextEdit*>(QStringLiteral("SourceText"))
        ->setPlainText(SourceText(bytes));
    // raise and activateWindow bring a dialog that is already open, but behind other windows, to
    // the front.
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

} // namespace fw::shell
