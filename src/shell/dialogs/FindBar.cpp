#include "shell/dialogs/FindBar.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/ShellText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineScript>

#include <utility>

namespace fw::shell {

namespace {

QToolButton* Button(QWidget* parent, const char* name, const char* icon,
                    QStyle::StandardPixmap fallback, const char* tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(icon), QApplication::style()->standardIcon(fallback)));
    button->setToolTip(Folioweaver::tr(tip));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The time between two looks at the frame that takes a hit's page.
constexpr int kFrameLookMs = 100;

// A script that answers `body` on the document of the frame named `frame` of the shown
// document (`d`), false when there is no such frame (or it is out of reach). The name
// (the eBook's) reaches the script as data.
QString FrameDocumentScript(const QString& frame, const char* body) {
    const QByteArray name = QJsonDocument(QJsonArray{frame}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (a) {"
                          "  var d = null;"
                          "  try { d = window.frames[a[0]].document; } catch (e) {}"
                          "  if (!d || d === document) return false;"
                          "  %1"
                          "})(%2)")
        .arg(QString::fromLatin1(body), QString::fromUtf8(name));
}

} // namespace

FindBar::FindBar(BrowserHost& host, Actions& actions, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("FindBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    auto* label = new QLabel(Folioweaver::tr("查找:"), this);
    label->setObjectName(QStringLiteral("lFind"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("ebFind"));
    text_->setClearButtonEnabled(true);
    text_->installEventFilter(this);
    label->setBuddy(text_);
    auto* previous = Button(this, "bFindPrevious", "go-up", QStyle::SP_ArrowUp,
                            QT_TRANSLATE_NOOP("Folioweaver", "上一个"));
    auto* next = Button(this, "bFindNext", "go-down", QStyle::SP_ArrowDown,
                        QT_TRANSLATE_NOOP("Folioweaver", "下一个"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("lFindCount"));
    count_->setTextFormat(Qt::PlainText);
    count_->setMinimumWidth(60);
    auto* close = Button(this, "bFindClose", "window-close", QStyle::SP_TitleBarCloseButton,
                         QT_TRANSLATE_NOOP("Folioweaver", "关闭"));
    row->addWidget(label);
    row->addWidget(text_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(count_);
    row->addStretch(2);
    row->addWidget(close);
    hide();

    connect(text_, &QLineEdit::textChanged, this, [this] { Search(false); });
    connect(next, &QToolButton::clicked, this, &FindBar::FindNext);
    connect(previous, &QToolButton::clicked, this, &FindBar::FindPrevious);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    frameWait_ = new QTimer(this);
    frameWait_->setSingleShot(true);
    frameWait_->setInterval(kFrameLookMs);
    connect(frameWait_, &QTimer::timeout, this, &FindBar::LookAtFrame);
    connect(&host_, &BrowserHost::ViewCreated, this, &FindBar::Attach);
    if (host_.View()) Attach(host_.View());
    actions.Connect("mFind", this, [this] { Open(); });
}

void FindBar::Attach(BrowserView* view) {
    connect(view->page(), &QWebEnginePage::findTextFinished, this, &FindBar::ShowResult);
    // A new document has no matches of the old one.
    connect(view->page(), &QWebEnginePage::loadStarted, this, [this] {
        active_ = matches_ = 0;
        count_->clear();
    });
    connect(view->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) pending_.clear();
        ShowPending();
    });
}

void FindBar::ShowWhenLoaded(const QString& phrase, const QString& frame) {
    pending_ = phrase;
    pendingFrame_ = phrase.isEmpty() ? QString() : frame;
    frameWait_->stop();
    ++frameWatch_;
    BrowserView* view = host_.View();
    if (pendingFrame_.isEmpty() || !view) return;
    // The frame's document shown now is marked (in the program's own world): the page's
    // document is the first one after it without the mark. This runs before the frame is
    // asked for the page.
    view->page()->runJavaScript(
        FrameDocumentScript(pendingFrame_, "d.fwFindOld = true; return true;"),
        QWebEngineScript::ApplicationWorld);
    frameLooks_ = kFrameWaitMs / kFrameLookMs;
    frameWait_->start();
}

void FindBar::ShowPending() {
    frameWait_->stop();
    pendingFrame_.clear();
    const QString phrase = std::exchange(pending_, QString());
    if (phrase.isEmpty()) return;
    // The page keeps the focus: the reader reads on, Ctrl+F reaches the bar.
    show();
    if (text_->text() == phrase)
        Search(false);
    else
        text_->setText(phrase);
}

void FindBar::LookAtFrame() {
    BrowserView* view = host_.View();
    if (pendingFrame_.isEmpty() || !view) return;
    if (--frameLooks_ < 0) { // the page never came: forgotten
        pending_.clear();
        pendingFrame_.clear();
        return;
    }
    QPointer<FindBar> guard(this);
    const int watch = frameWatch_;
    view->page()->runJavaScript(
        FrameDocumentScript(pendingFrame_, "return !d.fwFindOld && d.readyState === 'complete';"),
        QWebEngineScript::ApplicationWorld, [guard, watch](const QVariant& complete) {
            // Not for a look that another hit (or the window's own load) made stale.
            if (!guard || guard->frameWatch_ != watch || guard->pendingFrame_.isEmpty()) return;
            if (complete.toBool())
                guard->ShowPending();
            else
                guard->frameWait_->start();
        });
}

void FindBar::Open() {
    BrowserView* view = host_.View();
    if (!view || !view->HasDocument()) return;
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
    if (!text_->text().isEmpty()) Search(false);
}

void FindBar::Close() {
    if (BrowserView* view = host_.View()) {
        view->page()->findText(QString());
        view->setFocus();
    }
    hide();
    active_ = matches_ = 0;
    count_->clear();
}

void FindBar::FindNext() {
    Search(false);
}

void FindBar::FindPrevious() {
    Search(true);
}

void FindBar::Search(bool backward) {
    BrowserView* view = host_.View();
    if (!view) return;
    const QString text = text_->text();
    if (text.isEmpty()) {
        view->page()->findText(QString());
        active_ = matches_ = 0;
        count_->clear();
        emit ResultChanged(0, 0);
        return;
    }
    view->page()->findText(text,
                           backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void FindBar::ShowResult(const QWebEngineFindTextResult& result) {
    if (text_->text().isEmpty()) return;
    matches_ = result.numberOfMatches();
    active_ = result.activeMatch();
    count_->setText(QStringLiteral("%1/%2").arg(active_).arg(matches_));
    emit ResultChanged(active_, matches_);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool esc = key->key() == Qt::Key_Escape;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (event->type() == QEvent::ShortcutOverride) {
            // Esc closes the bar here; it does not stop the page's loading.
            if (esc) event->accept();
            return false;
        }
        if (esc) {
            Close();
            return true;
        }
        if (enter) {
            Search(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace fw::shell
