/*
 * Compiles the previewed page on a worker thread and reports back on the window's thread. Compile
 * runs Prepare, which may open the options dialog once, then MayReplace, then Start, which resets
 * the run's state and launches the worker. The worker calls CompileEBook with Report as its
 * progress callback and posts either Done or Stopped back through queued calls. Both paths go
 * through Ended, which joins the worker and emits Finished. Only Done keeps the report and output
 * path and emits Reported. The progress state (latest_, progressPosted_) is shared across the
 * threads under progressLock_, and cancel_ is atomic because both threads read it.
 */
#include "shell/authoring/CompileCommand.h"

#include "authoring/CompilePage.h"
#include "core/EBookFile.h"
#include "core/ReadOnlyFile.h"
#include "core/Registry.h"
#include "shell/actions/Actions.h"
#include "shell/authoring/CompilerOptionsPart.h"
#include "shell/authoring/PageSettings.h"
#include "shell/authoring/ProgressDialog.h"
#include "shell/language/ErrorText.h"
#include "shell/language/PlainTexts.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <filesystem>

namespace fw::shell {

namespace {

// Builds the progress dialog's closing text: counts on the first line, then the fault line, then a
// signer line only when Signer is not empty; the seconds show two decimals, so 3.5 becomes "3.50".
QString Summary(const authoring::CompileResult& result) {
    QString summary =
        Folioweaver::tr("%1 files, %2 bytes in, %3 bytes out (%4 of them the program), %5 s")
            .arg(qulonglong(result.Files))
            .arg(qulonglong(result.BytesIn))
            .arg(qulonglong(result.BytesOut))
            .arg(qulonglong(result.DriverSize))
            .arg(result.Seconds, 0, 'f', 2);
    summary += '\n' + Folioweaver::tr("Report: %1 faults").arg(qulonglong(result.Report.Faults()));
    if (!result.Signer.empty())
        summary +=
            '\n' + Folioweaver::tr("Signed by %1").arg(QString::fromStdString(result.Signer));
    return summary;
}

} // namespace

CompileCommand::CompileCommand(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                               Actions& actions, CompilerOptionsPart& options)
    : window_(window), book_(book), settings_(settings), actions_(actions), options_(options) {
    actions.Connect("mCompile", this, [this] { Compile(); });
}

ProgressDialog& CompileCommand::Dialog() {
    // The dialog is made once, on first use. Its Cancel only sets the flag, and the worker sees it
    // when its next progress callback returns false.
    if (!dialog_) {
        dialog_ = new ProgressDialog(window_);
        connect(dialog_, &ProgressDialog::CancelClicked, this, [this] { cancel_ = true; });
        connect(dialog_, &ProgressDialog::TestClicked, this, &CompileCommand::TestRun);
    }
    return *dialog_;
}

CompileCommand::~CompileCommand() {
    // The flag makes the running compile's next callback stop it. The join is required because
    // destroying a std::thread that is still joinable terminates the program.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void CompileCommand::Compile() {
    // running_ also keeps worker_ from being assigned while still joinable, which would terminate
    // the program.
    if (running_ || !actions_.Allowed("mCompile")) return;
    const std::string page = book_.CurrentDocument();
    if (page.empty()) return;
    std::optional<authoring::CompileSettings> settings = Prepare(page);
    if (settings && MayReplace(settings->OutputFile)) Start(std::move(*settings));
}

bool CompileCommand::MayReplace(const std::string& output) {
    std::error_code error;
    // symlink_status does not follow a link, so a link, a folder or a missing path counts as
    // nothing to ask about; the error_code overload keeps a missing path from throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(output, error)))
        return true; // nothing there (what cannot be replaced, the compile refuses)
    try {
        // An existing eBook is overwritten without asking; a FormatError while checking is treated
        // as "no eBook" and leads to the prompt.
        if (CheckForEBook(*ReadOnlyFile::Open(output))) return true;
    } catch (const FormatError&) {
    }
    // The name may come from a profile made elsewhere, or be a slip: a file that is no
    // eBook is replaced only when the author says so.
    return CurrentPrompts().Confirm(
        window_, Folioweaver::tr("%1 exists and is no eBook. Replace it with the eBook?")
                     .arg(QString::fromStdString(output)));
}

std::optional<authoring::CompileSettings> CompileCommand::Prepare(const std::string& page) {
    authoring::CompileRequest request;
    request.PagePath = page;
    request.DriverPath = book_.Program().file;
    std::optional<authoring::CompileSettings> settings;
    bool noOutputFile = false;
    // Runs PrepareCompile inside WithPageSettings. Only the no-output-file CompileError is
    // swallowed and flagged; any other error is rethrown to the outer catch. A false result from
    // WithPageSettings ends Prepare quietly.
    auto prepare = [&] {
        noOutputFile = false;
        return WithPageSettings(settings_, window_, [&](Registry& registry) {
            try {
                settings = authoring::PrepareCompile(registry, request);
            } catch (const authoring::CompileError& error) {
                if (std::string_view(error.what()) != authoring::kNoOutputFileMessage) throw;
                noOutputFile = true;
            }
        });
    };
    try {
        if (!prepare()) return std::nullopt;
        // No output file yet: the author names one in the options dialog.
        if (noOutputFile) {
            // Gives the author one chance to name the file, then prepares again so the stored
            // settings are read afresh.
            options_.ShowFor(page);
            if (!prepare()) return std::nullopt;
        }
        // Rethrown so a still-missing name is shown through the same error prompt as every other
        // preparation error.
        if (noOutputFile) throw authoring::CompileError(authoring::kNoOutputFileMessage);
    } catch (const std::exception& error) {
        CurrentPrompts().Error(window_, ErrorText(error));
        return std::nullopt;
    }
    return settings;
}

void CompileCommand::Start(authoring::CompileSettings settings) {
    // Resets state left by the last run: a stale cancel, the test-run path (so Test does nothing
    // until this run completes), and the posted flag.
    running_ = true;
    cancel_ = false;
    newEBook_.clear();
    {
        std::lock_guard<std::mutex> guard(progressLock_);
        progressPosted_ = false;
    }
    Dialog().Start(QString::fromStdString(settings.OutputFile));
    // The settings move into the thread. Results and errors are posted to this object with queued
    // calls, so Done and Stopped run on the window's thread.
    worker_ = std::thread([this, settings = std::move(settings)] {
        try {
            authoring::CompileResult result = authoring::CompileEBook(
                settings, [this](const authoring::CompileProgress& p) { return Report(p); });
            QMetaObject::invokeMethod(
                this, [this, result = std::move(result)] { Done(result); }, Qt::QueuedConnection);
        } catch (...) {
            // The compile's error crosses to the window's thread as it is.
            QMetaObject::invokeMethod(
                this, [this, error = std::current_exception()] { Stopped(error); },
                Qt::QueuedConnection);
        }
    });
}

bool CompileCommand::Report(const authoring::CompileProgress& progress) {
    if (workerHook_) workerHook_(progress);
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(progressLock_);
        latest_ = progress;
        // exchange returns the earlier flag, so only the first report since the window last showed
        // progress posts a call. Three quick reports produce one post, which shows the third.
        post = !std::exchange(progressPosted_, true);
    }
    if (post)
        QMetaObject::invokeMethod(
            this, [this] { ShowLatestProgress(); }, Qt::QueuedConnection);
    return !cancel_;
}

void CompileCommand::ShowLatestProgress() {
    authoring::CompileProgress progress;
    {
        std::lock_guard<std::mutex> guard(progressLock_);
        progress = latest_;
        // The flag is cleared under the lock, so the next report posts again. Nothing is shown
        // once the run has been cancelled or has ended.
        progressPosted_ = false;
    }
    if (running_ && !cancel_) dialog_->ShowProgress(progress);
}

void CompileCommand::Ended() {
    // The worker has already posted its last call, so the join only waits for it to return.
    // running_ is cleared before Finished, so handlers see no compile running.
    if (worker_.joinable()) worker_.join();
    running_ = false;
    emit Finished();
}

void CompileCommand::Done(const authoring::CompileResult& result) {
    // Read before Ended. A cancel that arrives after the last file leaves newEBook_ empty, so no
    // report and no test run.
    const bool cancelled = cancel_;
    Ended();
    // Cancel came after the last file: the eBook is written, but the author has gone.
    if (cancelled) return;
    newEBook_ = QString::fromStdString(result.OutputFile);
    report_ = result.Report;
    dialog_->Finish(Summary(result), result.Files, result.BytesOut);
    if (!result.Warnings.empty()) {
        QStringList warnings;
        for (const std::string& warning : result.Warnings)
            warnings.append(PlainText(warning));
        CurrentPrompts().Message(dialog_, warnings.join('\n'));
    }
    emit Reported();
}

void CompileCommand::Stopped(const std::exception_ptr& error) {
    bool cancelled = false;
    try {
        // Rethrowing is the only way to learn the exception's type: CompileCancelled is a
        // requested stop, and anything else is a failure.
        std::rethrow_exception(error);
    } catch (const authoring::CompileCancelled&) {
        cancelled = true;
    } catch (...) {
    }
    if (cancelled)
        Cancelled();
    else
        Failed(ErrorText(error));
}

void CompileCommand::Failed(const QString& message) {
    Ended();
    dialog_->hide();
    CurrentPrompts().Error(window_, message);
}

void CompileCommand::Cancelled() {
    Ended();
    dialog_->hide();
}

void CompileCommand::TestRun() {
    // Does nothing until a compile has completed. The eBook starts with no arguments, with its own
    // folder as the working folder.
    if (newEBook_.isEmpty()) return;
    // The window stays where it is: without a task bar a minimised window is lost.
    CurrentDesktop().StartProgram(newEBook_, {}, QFileInfo(newEBook_).absolutePath());
}

} // namespace fw::shell
