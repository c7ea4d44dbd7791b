#pragma once
// The compile's progress dialog ("fProgress", caption "编译程序进程"; always on top,
// centred): what the compile is doing (status, target, current file, files met, size of
// the eBook so far, a progress bar), Cancel while it works, then OK and "测试" (the test
// run of the new eBook). It shows what it is told; the compile command runs the compile.
//
// States: preparing ("正在准备...", Cancel shown, OK hidden, Test disabled), compiling
// ("正在编译..."), done ("完成", OK shown, Cancel hidden, Test enabled). Cancel and OK hide
// the dialog.

#include "authoring/CompileProgress.h"

#include <QDialog>

#include <cstddef>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fw::shell {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent);

    // A compile into `target` begins: the preparing state, shown.
    void Start(const QString& target);
    // A progress report of the compile.
    void ShowProgress(const authoring::CompileProgress& progress);
    // The compile is done: the summary line, the files stored and the eBook's size, and the
    // done state.
    void Finish(const QString& summary, size_t files, uint64_t bytesOut);

signals:
    void CancelClicked();
    void TestClicked();

protected:
    void reject() override; // Escape and the close box cancel while working

private:
    void SetStatus(const QString& status);

    QLabel* animation_;
    QLabel* status_;
    QLabel* target_;
    QLabel* fileName_;
    QLabel* fileCount_;
    QLabel* exeSize_;
    QLabel* summary_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QPushButton* ok_;
    QPushButton* test_;
    bool working_ = false;   // preparing or compiling
    bool compiling_ = false; // the collecting pass has begun
};

} // namespace fw::shell
