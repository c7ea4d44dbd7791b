#pragma once
// The cool bar ("CoolBar1"), the window's top bar, in three bands: the tool bar "tb" with
// its buttons (bBack ... bHistory, each with the tool bar's own caption, triggering the
// action of its command and shown only while that action is), the logo band
// "LogoToolBar" with "LogoImage", and the address band "AddressBand" with the page history
// box "PageHistory". Its pop-up menu "mtbPopup" switches the text labels.
//
// The text labels decide the layout of the buttons and of the logo (model/WindowRules).

#include <QPixmap>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;

namespace fw::shell {

class Actions;

class CoolBar : public QWidget {
    Q_OBJECT
public:
    CoolBar(Actions& actions, QWidget* parent);

    // Text labels on or off, and the layout of buttons, logo and bar that goes with them.
    void SetCaptions(bool captions);
    bool Captions() const { return captions_; }
    // The background texture of the bar.
    void SetTexture(bool on);
    bool TextureOn() const { return texture_; }
    // An eBook's own logo (the designed one stays when `picture` is null).
    void LoadLogo(const QImage& picture);
    int LogoWidth() const { return logoWidth_; }
    // Kiosk mode: the tool bar goes (the bar itself is hidden as a whole too).
    void HideToolBar();
    // An eBook without the address band: the page history box goes.
    void HideAddressBand();

    // The page history box: a page whose title differs from the newest entry becomes the
    // newest entry (true when it did).
    bool RecordPage(const QString& title, const QString& url);
    // The box shows its newest entry.
    void ShowNewestPage();

    // A tool button of no command (bMail, bFont) does `run` when clicked.
    void ConnectButton(const char* name, std::function<void()> run);

signals:
    // The reader chose an entry of the page history box: its URL.
    void PageChosen(const QString& url);

private:
    void AddButtons(Actions& actions);

    QWidget* tb_ = nullptr;
    QWidget* logoBand_ = nullptr;
    QLabel* logoImage_ = nullptr;
    QWidget* addressBand_ = nullptr;
    QComboBox* pageHistory_ = nullptr;
    QMenu* popup_ = nullptr;
    QPixmap logo_;
    int logoWidth_ = 45;
    bool captions_ = true;
    bool texture_ = false;
};

} // namespace fw::shell
