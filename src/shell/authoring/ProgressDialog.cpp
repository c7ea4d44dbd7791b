/*
 * Builds the compile's progress dialog as a column: an icon beside a grid of caption and value
 * rows, a percent bar, a summary and a row of buttons. Start resets every value and shows the
 * dialog centred; ShowProgress writes each report; Finish writes the final figures; reject ends
 * it. working_ and compiling_ carry the state between these calls: Start sets working_ and clears
 * compiling_, the first Compiling report sets compiling_, and Finish or a cancel clears working_,
 * so CancelClicked goes out at most once between a Start and the next.
 */
#include "shell/authoring/ProgressDialog.h"
#include "shell/language/ShellText.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

// A child label of `parent` with the given object name; the text is empty unless given.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // File names are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default otherwise, so the focused one would take the
    // Enter key as the dialog's default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("fProgress"));
    setWindowTitle(Folioweaver::tr("编译程序进程"));
    // The window stays usable; the compile command takes no second compile meanwhile.
    setModal(false);

    animation_ = MakeLabel(this, "Animate1");
    animation_->setFixedSize(40, 40);
    animation_->setAlignment(Qt::AlignCenter);
    // The status in the window's text colour: red would read as a fault.
    status_ = MakeLabel(this, "lStatus");
    target_ = MakeLabel(this, "lTarget");
    fileName_ = MakeLabel(this, "lFileName");
    fileCount_ = MakeLabel(this, "lFileCount");
    exeSize_ = MakeLabel(this, "lExeSize");
    summary_ = MakeLabel(this, "lSummary");
    summary_->setWordWrap(true);
    // The two path labels ignore their width hint, so a long target or file name is cut off at the
    // label's edge instead of widening the dialog; 360 px is the least they get.
    for (QLabel* path : {target_, fileName_}) {
        path->setMinimumWidth(360);
        path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    auto* grid = new QGridLayout;
    // The captions are only marked for translation here and translated when each label is made
    // below; their order must match `values` row by row.
    const std::pair<const char*, const char*> captions[] = {
        {"Label4", QT_TRANSLATE_NOOP("Folioweaver", "状态 - ")},
        {"Label5", QT_TRANSLATE_NOOP("Folioweaver", "目标 - ")},
        {"Label1", QT_TRANSLATE_NOOP("Folioweaver", "当前文件 -")},
        {"Label2", QT_TRANSLATE_NOOP("Folioweaver", "文件总计 -")},
        {"Label3", QT_TRANSLATE_NOOP("Folioweaver", "可执行文件大小:-")},
    };
    QLabel* values[] = {status_, target_, fileName_, fileCount_, exeSize_};
    // 5 is the length of both `captions` and `values`.
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(MakeLabel(this, captions[i].first, Folioweaver::tr(captions[i].second)), i,
                        0);
        grid->addWidget(values[i], i, 1);
    }
    // Only the value column takes spare width, so the captions stay as narrow as their text.
    grid->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(animation_, 0, Qt::AlignTop);
    top->addLayout(grid, 1);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    // ShowProgress sets the report's Percent directly, so the range is 0 to 100.
    bar_->setRange(0, 100);

    cancel_ = MakeButton(this, "bCancel", Folioweaver::tr("取消"));
    ok_ = MakeButton(this, "bOK", Folioweaver::tr("确定"));
    test_ = MakeButton(this, "bTest", Folioweaver::tr("测试"));
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the buttons to the right edge.
    buttons->addStretch(1);
    // OK takes Cancel's place at the end.
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    buttons->addWidget(test_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(bar_);
    column->addWidget(summary_);
    column->addLayout(buttons);

    // Cancel goes through reject, the same path as Escape and the close box.
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // OK only hides: it is shown after Finish, when working_ is already false and there is nothing
    // to cancel.
    connect(ok_, &QPushButton::clicked, this, [this] { hide(); });
    connect(test_, &QPushButton::clicked, this, &ProgressDialog::TestClicked);
}

void ProgressDialog::Start(const QString& target) {
    working_ = true;
    compiling_ = false;
    SetStatus(Folioweaver::tr("正在准备..."));
    animation_->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    target_->setText(target);
    fileName_->clear();
    fileCount_->setText(QStringLiteral("0"));
    exeSize_->clear();
    summary_->clear();
    bar_->setValue(0);
    cancel_->show();
    ok_->hide();
    test_->setEnabled(false);
    // The size is fitted to the new contents first, so rect() is right for centring: on a
    // 1920x1080 screen, geometry().center() is (959,539), and a 400x200 dialog has rect().center()
    // (199,99), so it moves to (760,440).
    adjustSize();
    // The parent's screen, else the primary one; with no screen at all the dialog is shown where
    // it was.
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
}

void ProgressDialog::ShowProgress(const authoring::CompileProgress& progress) {
    using Stage = authoring::CompileStage;
    // compiling_ makes the status and icon change only once, at the first Compiling report.
    if (progress.Stage == Stage::Compiling && !compiling_) {
        compiling_ = true;
        SetStatus(Folioweaver::tr("正在编译..."));
        animation_->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    }
    fileName_->setText(QString::fromStdString(progress.CurrentFile));
    fileCount_->setText(QString::number(qulonglong(progress.FilesMet)));
    // Reports of the preparing stage leave the size and the bar at what Start set.
    if (progress.Stage != Stage::Preparing) {
        // Whole kilobytes by integer division: 1,500,000 bytes show as 1464 Kb.
        exeSize_->setText(Folioweaver::tr("%1 Kb").arg(qulonglong(progress.OutputSize / 1024)));
        bar_->setValue(progress.Percent);
    }
}

void ProgressDialog::Finish(const QString& summary, size_t files, uint64_t bytesOut) {
    working_ = false;
    animation_->clear();
    fileName_->clear();
    // The compile's own figures: the last progress report may arrive after the end.
    fileCount_->setText(QString::number(qulonglong(files)));
    exeSize_->setText(Folioweaver::tr("%1 Kb").arg(qulonglong(bytesOut / 1024)));
    SetStatus(Folioweaver::tr("完成"));
    // The bar is set to full whatever the last report said.
    bar_->setValue(100);
    summary_->setText(summary);
    ok_->show();
    cancel_->hide();
    test_->setEnabled(true);
    ok_->setFocus();
}

void ProgressDialog::reject() {
    // working_ is cleared before the signal, so a second Escape or close before Finish sends
    // nothing more; the dialog hides in every case.
    if (working_) {
        working_ = false;
        emit CancelClicked();
    }
    hide();
}

void ProgressDialog::SetStatus(const QString& status) {
    status_->setText(status);
}

} // namespace fw::shell
