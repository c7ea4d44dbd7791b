#pragma once
// The find bar ("FindBar") below the page, as readers know it from browsers: find in the
// page (mFind, Ctrl+F) shows it with the text field focused; typing searches as the text
// changes, Enter and the next button go to the next match, Shift+Enter and the previous
// button to the one before, the count shows which match of how many; Esc or the close
// button hide it and take the highlights away.
//
// A page opened from a search's hit shows the phrase: once it has loaded the bar opens
// with the phrase, every match highlighted and the first one scrolled to, while the focus
// stays with the page (ShowWhenLoaded). A page opened in a frame of the shown document
// loads no new document in the window: the bar watches that frame until its new document
// is complete, and the find (which reaches every frame) highlights the matches there.
//
// Controls: "ebFind" (the text), "bFindPrevious", "bFindNext", "lFindCount" ("2/5", "0/0"
// when nothing matches), "bFindClose".

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;
class QWebEngineFindTextResult;

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(BrowserHost& host, Actions& actions, QWidget* parent);

    // Shown, the text field focused and its text selected (nothing without a document).
    void Open();
    // Hidden, the highlights gone, the page focused again.
    void Close();
    void FindNext();
    void FindPrevious();
    // The next page that loads shows `phrase` found in it (an empty phrase: nothing);
    // a page that fails to load forgets it. With `frame`, the name of the frame of the
    // shown document that is about to take the page, the page in that frame counts too
    // (for kFrameWaitMs at most).
    void ShowWhenLoaded(const QString& phrase, const QString& frame = {});

    // How long a page opened in a frame is waited for.
    static constexpr int kFrameWaitMs = 30000;

    // The last search's result: the active match (from 1) and the number of matches.
    int ActiveMatch() const { return active_; }
    int Matches() const { return matches_; }

signals:
    // A search has finished.
    void ResultChanged(int activeMatch, int matches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(BrowserView* view);
    void Search(bool backward);
    void ShowResult(const QWebEngineFindTextResult& result);
    // The pending phrase shown and searched (the focus stays where it is).
    void ShowPending();
    // Whether the frame's new document is complete: then the pending phrase shows, else
    // the next look follows.
    void LookAtFrame();

    BrowserHost& host_;
    QLineEdit* text_ = nullptr;
    QLabel* count_ = nullptr;
    int active_ = 0;
    int matches_ = 0;
    QString pending_;      // the phrase for the page that is loading
    QString pendingFrame_; // the frame it loads in (empty: the window)
    QTimer* frameWait_ = nullptr;
    int frameLooks_ = 0; // looks at the frame left
    int frameWatch_ = 0; // counts the hits opened in frames: a look of an earlier one is stale
};

} // namespace fw::shell
