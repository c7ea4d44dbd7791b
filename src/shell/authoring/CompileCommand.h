#pragma once
// The compile command ("编译(&M)...", Ctrl+M, mCompile): the page being previewed is
// compiled with its stored settings, as `folioweaver compile PAGE` compiles it
// (PrepareCompile, CompileEBook), the running program being the driver. Without an output
// file the options dialog is shown first; when it still names none, the compile stops with
// "必须给出一个输出文件名". An output file that exists and is no eBook is replaced only when
// the author confirms it.
//
// The compile runs on a thread of its own; its progress reaches the progress dialog on the
// window's thread (the latest report, posted once at a time), and the dialog's Cancel sets
// the flag that the progress callback returns, so the compile stops before its next file.
// A cancelled or failed compile leaves the earlier eBook as it was. One compile runs at a
// time. When it is done the dialog offers the test run: the new eBook is started (through
// the desktop seam) and the window stays as it is; the compile's report (LastReport) is
// announced with Reported.

#include "authoring/CompileProgress.h"
#include "authoring/EBookWriter.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

class QWidget;

namespace fw::shell {

class Actions;
class PresentedBook;
class SettingsStore;
class CompilerOptionsPart;
class ProgressDialog;

class CompileCommand : public QObject {
    Q_OBJECT
public:
    CompileCommand(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                   Actions& actions, CompilerOptionsPart& options);
    // A compile still running is cancelled and waited for.
    ~CompileCommand() override;

    // Compiles the page being previewed (nothing without one, or while a compile runs).
    void Compile();
    bool Running() const { return running_; }
    // The report of the last completed compile.
    const authoring::CompileReport& LastReport() const { return report_; }
    // The progress dialog, made when it is first needed.
    ProgressDialog& Dialog();

    // Called on the compiling thread with every progress report before the compile goes
    // on (tests hold a compile half way with it). Set it while no compile runs.
    void SetWorkerHook(std::function<void(const authoring::CompileProgress&)> hook) {
        workerHook_ = std::move(hook);
    }

signals:
    // A compile ended: done, cancelled or failed.
    void Finished();
    // A compile was completed; its report is LastReport().
    void Reported();

private:
    std::optional<authoring::CompileSettings> Prepare(const std::string& page);
    bool MayReplace(const std::string& output);
    void Start(authoring::CompileSettings settings);
    bool Report(const authoring::CompileProgress& progress); // compiling thread
    void ShowLatestProgress();
    void Done(const authoring::CompileResult& result);
    // The compile threw: cancelled on request, or failed.
    void Stopped(const std::exception_ptr& error);
    void Failed(const QString& message);
    void Cancelled();
    void Ended();
    void TestRun();

    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    Actions& actions_;
    CompilerOptionsPart& options_;
    ProgressDialog* dialog_ = nullptr; // a child of the window

    std::thread worker_;
    bool running_ = false;
    std::atomic<bool> cancel_{false};
    std::function<void(const authoring::CompileProgress&)> workerHook_;
    std::mutex progressLock_;
    authoring::CompileProgress latest_; // under progressLock_
    bool progressPosted_ = false;       // under progressLock_
    QString newEBook_;                  // the eBook of the last completed compile
    authoring::CompileReport report_;   // the report of the last completed compile
};

} // namespace fw::shell
