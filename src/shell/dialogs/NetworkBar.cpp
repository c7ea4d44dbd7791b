#include "shell/dialogs/NetworkBar.h"

#include "core/RegistryKeys.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/PageConfinement.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace fw::shell {

using reader::NetworkAnswer;

namespace {
// The value of an eBook's network key that holds its answer.
constexpr std::string_view kAnswerValue = "Allowed";

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
} // namespace

NetworkBar::NetworkBar(const PresentedBook& book, SettingsStore& settings, BrowserHost& host,
                       QWidget* parent)
    : QFrame(parent), book_(book), settings_(settings), host_(host),
      consent_(host.Profile().Consent()) {
    setObjectName(QStringLiteral("NetworkBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    // One line above the page: the page takes the rest of the host's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(side, side));
    question_ = new QLabel(this);
    question_->setObjectName(QStringLiteral("lNetworkQuestion"));
    // The host comes from a page: shown as text, never as markup.
    question_->setTextFormat(Qt::PlainText);
    question_->setForegroundRole(QPalette::ToolTipText);
    auto* allow = Button(this, "bNetworkAllow", Folioweaver::tr("Allow"));
    auto* block = Button(this, "bNetworkBlock", Folioweaver::tr("Block"));
    row->addWidget(icon);
    row->addWidget(question_, 1);
    row->addWidget(allow);
    row->addWidget(block);
    hide();
    host_.AddAbovePage(this);

    connect(allow, &QPushButton::clicked, this, [this] { Choose(NetworkAnswer::Allowed); });
    connect(block, &QPushButton::clicked, this, [this] { Choose(NetworkAnswer::Blocked); });
    // The engine asks on its own thread; the bar is the window's.
    connect(
        &host_.Profile().Requests(), &PageRequestInterceptor::NetworkWanted, this,
        [this] { Ask(); }, Qt::QueuedConnection);
    // What the window presents is followed before the program's navigation starts: the
    // engine asks about the new page's requests before its loadStarted reaches the window,
    // and they are the new page's to answer. A navigation of the page's own never changes
    // what the window presents; loadStarted still follows it.
    const auto attach = [this](BrowserView* view) {
        connect(view, &BrowserView::NavigationRequested, this, [this] { FollowPresented(); });
        connect(view->page(), &QWebEnginePage::loadStarted, this, [this] { FollowPresented(); });
    };
    connect(&host_, &BrowserHost::ViewCreated, this, attach);
    if (host_.View()) attach(host_.View());
}

bool NetworkBar::ForEBook() const {
    return book_.PresentationMode();
}

void NetworkBar::FollowPresented() {
    std::string key, value;
    if (book_.PresentationMode()) {
        key = book_.Keys().networkKey;
        value = kAnswerValue;
    } else if (!book_.CurrentDocument().empty()) {
        key = kPreviewNetworkKey;
        value = book_.CurrentDocument();
    }
    if (following_ && key == key_ && value == value_) return;
    following_ = true;
    key_ = std::move(key);
    value_ = std::move(value);
    NetworkAnswer stored = NetworkAnswer::Unasked;
    // A store that cannot be read is told by the window; the reader is asked then.
    if (!key_.empty())
        settings_.Use(true, [&](Registry& registry) {
            stored = reader::LoadNetworkAnswer(registry, key_, value_);
        });
    consent_.Begin(stored);
    hide();
}

NetworkAnswer NetworkBar::Answer() {
    FollowPresented();
    return consent_.Answer();
}

std::vector<std::string> NetworkBar::Hosts() const {
    return consent_.Hosts();
}

void NetworkBar::Ask() {
    if (!isHidden() || consent_.Answer() != NetworkAnswer::Unasked) return;
    // The hosts of what the window presents now (none: the question was another's).
    const std::vector<std::string> hosts = consent_.Hosts();
    if (hosts.empty()) return;
    const QString host = QString::fromStdString(hosts.front());
    question_->setText((ForEBook() ? Folioweaver::tr("This eBook wants to reach %1")
                                   : Folioweaver::tr("This page wants to reach %1"))
                           .arg(host));
    show();
    emit Asked(host);
}

void NetworkBar::Choose(NetworkAnswer answer) {
    FollowPresented();
    const bool reachedBefore = consent_.Answer() == NetworkAnswer::Allowed;
    consent_.SetAnswer(answer);
    if (!key_.empty())
        settings_.Use(false, [&](Registry& registry) {
            reader::SaveNetworkAnswer(registry, key_, value_, answer);
        });
    hide();
    // The page's refused loads come now, or what it opened while allowed is closed.
    if (reachedBefore != (answer == NetworkAnswer::Allowed))
        if (BrowserView* view = host_.View()) view->page()->triggerAction(QWebEnginePage::Reload);
}

} // namespace fw::shell
