#pragma once
// The authoring window's part: the commands that exist only while authoring, and what the
// preview may read.
//
// - the compiler options dialog (CompilerOptionsPart), the compile with its progress dialog
//   and test run (CompileCommand) and its report (CompileReportDialog, shown when the
//   report lists anything; a row opens its page in the preview), profiles and the
//   identifier (ProfileCommands), the authoring help (AuthoringHelp);
// - the compile and options items are enabled only with a page open (and no compile
//   running), as the File menu drops down and whenever a page has loaded;
// - opening another page resets the options dialog;
// - the content server's preview folders: the page's extra folders, as stored for it, and
//   the help pages' folder. They follow the page being previewed (at the start, when a
//   page is opened) and its settings (OK in the options dialog, an imported profile).
//
// In an eBook the part does nothing: its commands are hidden there.

#include <QObject>

#include <memory>

class QWidget;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class Actions;
class BrowserHost;
class CompileCommand;
class CompileReportDialog;
class PresentedBook;
class SettingsStore;
class AuthoringHelp;
class CompilerOptionsPart;
class ProfileCommands;

class AuthoringPart : public QObject {
    Q_OBJECT
public:
    AuthoringPart(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                  content::ContentServer& server, BrowserHost& host, Actions& actions);
    ~AuthoringPart() override;

    CompilerOptionsPart& Options() const { return *options_; }
    CompileCommand& Compile() const { return *compile_; }
    ProfileCommands& Profiles() const { return *profiles_; }
    AuthoringHelp& Help() const { return *help_; }
    // The report dialog, made when a compile first reports anything (nullptr before).
    CompileReportDialog* Report() const { return report_; }

    // The server's preview folders for the page being previewed now.
    void UpdatePreviewFolders();
    // The compile and options items for the page being previewed now.
    void UpdateItems();
    // The page previewed may be another one now (the window has shown the last page, or
    // the page named on the command line): its preview folders and the items follow.
    void PageMayHaveChanged();

private:
    void ShowReport();

    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    content::ContentServer& server_;

    BrowserHost& host_;
    Actions& actions_;
    std::unique_ptr<AuthoringHelp> help_;
    std::unique_ptr<CompilerOptionsPart> options_;
    std::unique_ptr<CompileCommand> compile_;
    std::unique_ptr<ProfileCommands> profiles_;
    CompileReportDialog* report_ = nullptr; // a child of the window
    std::string previewedPage_;             // the page the preview folders are for
};

} // namespace fw::shell
