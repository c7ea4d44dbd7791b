#pragma once
// The printing commands of the window: page setup (mPageSetup, "#FWPAGESETUP") and print
// (mPrint, the tool button bPrint, Ctrl+P in the page, "#FWPRINT"). In an eBook both need
// AllowPrint, checked again when they run. Page setup is Qt's page setup dialog; what the
// reader chooses there is kept in the Registry (reader::SavePageSetup) and is the paper of
// every later print. Print prints the page the main browser shows (PrintJob).

#include "shell/printing/PrintJob.h"

#include <QObject>

class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;
class SettingsStore;

class PrintCommands : public QObject {
    Q_OBJECT
public:
    PrintCommands(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                  BrowserHost& host, Actions& actions);

    void PageSetup();
    void Print();
    bool Printing() const { return job_.Running(); }

signals:
    // A print of the reader's has ended (Done, Cancelled or Failed).
    void PrintEnded(feedback::PageOutcome outcome);

private:
    QWidget* window_;
    SettingsStore& settings_;
    BrowserHost& host_;
    Actions& actions_;
    PrintJob job_;
};

} // namespace fw::shell
