/*
 * Builds the window's top bar from three bands: a button row made from the kButtons table, a logo
 * band, and a page history box, plus a pop-up menu for text labels. SetCaptions lays out buttons,
 * logo and bar height from ComputeToolbarLayout, using the current captions flag and logo width.
 * LoadLogo records a new logo's width and lays out again with the captions already in force. The
 * history box keeps its newest page at index 0, and choosing an entry emits PageChosen with that
 * entry's stored URL.
 */
#include "shell/window/CoolBar.h"

#include "shell/actions/Actions.h"
#include "shell/language/ShellText.h"
#include "shell/model/WindowRules.h"
#include "shell/window/MainMenu.h"
#include "shell/window/ShellImages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace fw::shell {

namespace {

// One row per tool button. The caption is marked with QT_TRANSLATE_NOOP so it is extracted for the
// "Folioweaver" context, and it is translated at run time in AddButtons.
struct ButtonRow {
    const char* name;
    const char* caption; // the tool bar's own text (UTF-8, translated where shown)
    const char* icon;    // theme icon, and the style's picture when the theme has none
    QStyle::StandardPixmap fallback;
    std::optional<CommandName> command; // the action it triggers; none yet for some
};

// Table order is the left-to-right order of the buttons; bMail and bFont have no command and get
// behaviour only through ConnectButton.
constexpr ButtonRow kButtons[] = {
    {"bBack", QT_TRANSLATE_NOOP("Folioweaver", "后退"), "go-previous", QStyle::SP_ArrowBack,
     CommandName("mBack")},
    {"bForward", QT_TRANSLATE_NOOP("Folioweaver", "前进"), "go-next", QStyle::SP_ArrowForward,
     CommandName("mForward")},
    {"bStop", QT_TRANSLATE_NOOP("Folioweaver", "停止"), "process-stop", QStyle::SP_BrowserStop,
     CommandName("mStop")},
    {"bRefresh", QT_TRANSLATE_NOOP("Folioweaver", "刷新"), "view-refresh", QStyle::SP_BrowserReload,
     CommandName("mRefresh")},
    {"bHome", QT_TRANSLATE_NOOP("Folioweaver", "主页"), "go-home", QStyle::SP_DirHomeIcon,
     CommandName("mHome")},
    {"bMail", QT_TRANSLATE_NOOP("Folioweaver", "邮件"), "mail-send",
     QStyle::SP_MessageBoxInformation, std::nullopt},
    {"bFont", QT_TRANSLATE_NOOP("Folioweaver", "字体"), "preferences-desktop-font",
     QStyle::SP_FileDialogDetailedView, std::nullopt},
    {"bPrint", QT_TRANSLATE_NOOP("Folioweaver", "打印"), "document-print",
     QStyle::SP_DialogSaveButton, CommandName("mPrint")},
    {"bSearch", QT_TRANSLATE_NOOP("Folioweaver", "搜索"), "edit-find",
     QStyle::SP_FileDialogContentsView, CommandName("mBarSearch")},
    {"bFavorites", QT_TRANSLATE_NOOP("Folioweaver", "收藏夹"), "bookmarks", QStyle::SP_DirLinkIcon,
     CommandName("mBarFavorites")},
    {"bHistory", QT_TRANSLATE_NOOP("Folioweaver", "历史记录"), "document-open-recent",
     QStyle::SP_FileDialogInfoView, CommandName("mBarHistory")},
};

} // namespace

CoolBar::CoolBar(Actions& actions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CoolBar1"));
    setAutoFillBackground(true);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mtbPopup"));
    FillMenu(popup_, "mtbPopup", actions);
    // The text-labels check mark is set from captions_ each time the menu opens, because
    // SetCaptions changes captions_ without touching the action.
    if (QAction* labels = actions.Find("mTextLabels"))
        connect(popup_, &QMenu::aboutToShow, this,
                [this, labels] { labels->setChecked(captions_); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a widget-local point, and mapToGlobal turns it into a screen point for the
    // menu.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(mapToGlobal(at)); });

    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(2, 2, 2, 2);
    bands->setSpacing(0);
    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(0);
    bands->addLayout(topRow);

    tb_ = new QWidget(this);
    tb_->setObjectName(QStringLiteral("tb"));
    // A narrow window cuts the tool bar off instead of growing for it.
    tb_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    AddButtons(actions);
    // Stretch 1 gives the tool bar all the spare width and pushes the logo band to the right.
    topRow->addWidget(tb_, 1);

    logoBand_ = new QWidget(this);
    logoBand_->setObjectName(QStringLiteral("LogoToolBar"));
    logoImage_ = new QLabel(logoBand_);
    logoImage_->setObjectName(QStringLiteral("LogoImage"));
    logoImage_->setAlignment(Qt::AlignCenter);
    logo_ = DesignLogo();
    logoImage_->setPixmap(logo_);
    topRow->addWidget(logoBand_, 0, Qt::AlignRight | Qt::AlignVCenter);

    addressBand_ = new QWidget(this);
    addressBand_->setObjectName(QStringLiteral("AddressBand"));
    auto* address = new QHBoxLayout(addressBand_);
    address->setContentsMargins(0, 0, 0, 0);
    pageHistory_ = new QComboBox(addressBand_);
    pageHistory_->setObjectName(QStringLiteral("PageHistory"));
    // The box is not editable, so only recorded pages can be chosen.
    pageHistory_->setEditable(false);
    pageHistory_->setFocusPolicy(Qt::ClickFocus);
    address->addWidget(pageHistory_);
    bands->addWidget(addressBand_);
    // QComboBox emits activated only for a choice the reader makes, so ShowNewestPage's
    // setCurrentIndex does not emit PageChosen; the index check skips -1.
    connect(pageHistory_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) emit PageChosen(pageHistory_->itemData(index).toString());
    });
}

void CoolBar::AddButtons(Actions& actions) {
    auto* row = new QHBoxLayout(tb_);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(0);
    // A label of four characters fits the 44-pixel button.
    QFont labelFont = tb_->font();
    // The labels use 85% of the tool bar's font size.
    labelFont.setPointSizeF(labelFont.pointSizeF() * 0.85);
    for (const ButtonRow& b : kButtons) {
        auto* button = new QToolButton(tb_);
        const QString caption = Folioweaver::tr(b.caption);
        button->setFont(labelFont);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(caption);
        button->setToolTip(caption);
        // The theme icon is preferred, and the style's standard picture is used when the theme has
        // none.
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(b.icon),
                                         QApplication::style()->standardIcon(b.fallback)));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // With no command, or no action found, the button does nothing on click and its visibility
        // is not tied to anything.
        if (QAction* action = b.command ? actions.Find(*b.command) : nullptr) {
            connect(button, &QToolButton::clicked, action, &QAction::trigger);
            // The button follows the action from the action's next visibility change onward; the
            // action's current state is not copied here.
            connect(action, &QAction::visibleChanged, button,
                    [button, action] { button->setVisible(action->isVisible()); });
        }
        row->addWidget(button);
    }
    // The trailing stretch keeps the buttons packed to the left.
    row->addStretch(1);
}

void CoolBar::ConnectButton(const char* name, std::function<void()> run) {
    // If no button has that name, nothing is connected; the lambda owns the moved function.
    if (auto* button = tb_->findChild<QToolButton*>(QString::fromLatin1(name)))
        connect(button, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
}

void CoolBar::SetCaptions(bool captions) {
    // Updates are off while every child is resized, so the bar repaints once at the end.
    setUpdatesEnabled(false);
    ToolbarLayout layout = ComputeToolbarLayout(captions, logoWidth_);
    for (QToolButton* button : tb_->findChildren<QToolButton*>()) {
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        button->setFixedSize(layout.buttonSize, layout.buttonSize);
    }
    tb_->setFixedHeight(layout.toolBarHeight);
    logoBand_->setFixedSize(layout.logoBarWidth, layout.logoBarHeight);
    // The logo is centred vertically at x = 2; for example, a band 40 high with an image 30 high
    // gives y = 5.
    logoImage_->setGeometry(2, (layout.logoBarHeight - layout.logoImageHeight) / 2,
                            layout.logoImageWidth, layout.logoImageHeight);
    logoImage_->setScaledContents(layout.stretchLogo);
    // A stretched logo uses a copy scaled to exactly the image size; Qt's default scaling does not
    // keep the aspect ratio.
    logoImage_->setPixmap(
        layout.stretchLogo ? logo_.scaled(layout.logoImageWidth, layout.logoImageHeight) : logo_);
    // The address band's height counts only while it is not hidden, so hiding it takes effect on
    // the bar's height at the next SetCaptions.
    setFixedHeight(
        CoolBarHeight(layout, pageHistory_->sizeHint().height(), !addressBand_->isHidden()));
    setUpdatesEnabled(true);
    // Set last; LoadLogo reuses it to lay out again.
    captions_ = captions;
}

void CoolBar::SetTexture(bool on) {
    texture_ = on;
    QPalette colours = palette();
    // With the texture off, the application palette's window brush comes back.
    colours.setBrush(QPalette::Window,
                     on ? QBrush(CoolBarTexture()) : QApplication::palette().window());
    setPalette(colours);
}

void CoolBar::LoadLogo(const QImage& picture) {
    // The width is taken from the current logo even for a null picture, and in that case there is
    // no new layout.
    logoWidth_ = logo_.width();
    if (picture.isNull()) return;
    logo_ = QPixmap::fromImage(picture);
    logoWidth_ = logo_.width();
    SetCaptions(captions_);
}

void CoolBar::HideToolBar() {
    // Only hidden here; the bar's fixed height changes only when SetCaptions runs.
    tb_->hide();
}

void CoolBar::HideAddressBand() {
    addressBand_->hide();
}

bool CoolBar::RecordPage(const QString& title, const QString& url) {
    // Duplicates are checked only against the newest title: A, A keeps one entry, but A, B, A
    // keeps three. Entries are never removed.
    if (pageHistory_->count() > 0 && pageHistory_->itemText(0) == title) return false;
    pageHistory_->insertItem(0, title, url);
    return true;
}

void CoolBar::ShowNewestPage() {
    // An empty box is left as it is.
    if (pageHistory_->count() > 0) pageHistory_->setCurrentIndex(0);
}

} // namespace fw::shell
