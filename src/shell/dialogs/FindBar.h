#pragma once
// The find bar ("FindBar") below the page, as readers know it from browsers: find in the
// page (mFind, Ctrl+F) shows it with the text field focused; typing searches as the text
// changes, Enter and the next button go to the next match, Shift+Enter and the previous
// button to the one before, the count shows which match of how many; Esc or the close
// button hide it and take the highlights away.
//
// A page opened from a search's hit shows the phrase: once it has loaded the bar opens
// with the phrase, every match highlighted and the first one scrolled to, while the focus
// stays with the page (ShowWhenLoaded).
//
// Controls: "ebFind" (the text), "bFindPrevious", "bFindNext", "lFindCount" ("2/5", "0/0"
// when nothing matches), "bFindClose".

#include <QWidget>

class QLabel;
class QLineEdit;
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
    // a page that fails to load forgets it.
    void ShowWhenLoaded(const QString& phrase);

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

    BrowserHost& host_;
    QLineEdit* text_ = nullptr;
    QLabel* count_ = nullptr;
    int active_ = 0;
    int matches_ = 0;
    QString pending_; // the phrase for the page that is loading
};

} // namespace fw::shell
