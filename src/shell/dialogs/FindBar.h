#pragma once
// The find bar ("FindBar") below the page, as readers know it from browsers: find in the
// page (mFind, Ctrl+F) shows it with the text field focused; typing searches as the text
// changes, Enter and the next button go to the next match, Shift+Enter and the previous
// button to the one before, the count shows which match of how many; Esc or the close
// button hide it and take the highlights away.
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
};

} // namespace fw::shell
