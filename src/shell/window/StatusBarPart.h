#pragma once
// The status bar ("StatusBar") with its three panels: "StatusPanel0" the status text (its
// width follows the window's), "StatusPanel1" the page's download progress (ProgressPanel),
// "StatusPanel2" the product text of the authoring window (empty in an eBook), and a quiet
// line "StatusSigner" naming the key a signed eBook is signed with (hidden otherwise).

#include <QStatusBar>

class QLabel;

namespace fw::shell {

class ProgressPanel;

class StatusBarPart : public QStatusBar {
    Q_OBJECT
public:
    // `window` is the main window, whose width the status text follows.
    explicit StatusBarPart(QWidget* window);

    void SetStatusText(const QString& text);
    // The name of the link the mouse is over (empty: none); cleared when the mouse has left
    // the page or another page loads, unless a note has taken its place meanwhile.
    void SetLinkText(const QString& text);
    void ClearLinkText();
    // Nothing when progressMax is 0; a negative progress clears the panel.
    void ShowProgress(int progress, int progressMax);
    // An eBook is presented: the product text goes.
    void ClearProductText();
    // The fingerprint of the key the eBook presented is signed with; empty hides the line.
    void SetSigner(const QString& fingerprint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    QLabel* product_ = nullptr;
    QLabel* signer_ = nullptr;
    QString link_; // the link's name while the status text shows it
};

} // namespace fw::shell
