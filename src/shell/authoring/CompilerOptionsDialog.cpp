/*
 * Runs the modal compiler options dialog. Its controls are built by BuildOptionsPages and later
 * found by object name through Named. ShowModel fills the controls from an OptionsModel by walking
 * the OptionsControls table, and StoreInto writes them back the same way. The folder list is
 * edited in the folders_ copy until StoreInto. Connect wires the browse, clear, help, folder and
 * decrypt buttons and the rules that tie controls to each other. accept lets an optional confirm_
 * hook keep the dialog open.
 */
#include "shell/authoring/CompilerOptionsDialog.h"

#include "authoring/OptionsControls.h"
#include "feedback/FeedbackFile.h"
#include "reader/HelpCommands.h"
#include "shell/authoring/CompilerOptionsPages.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/platform/DialogButtons.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <stdexcept>

namespace fw::shell {

namespace {

using authoring::CheckBoxState;
using authoring::ControlKind;

// The feedback key is 1 to 56 bytes of its text.
constexpr int kMaxKeyBytes = 56;
// An icon file larger than this is no icon.
constexpr qint64 kMaxIconFileBytes = 1 << 20;

// Text whose UTF-8 form fits the feedback key.
class KeyValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Counts UTF-8 bytes, while setMaxLength counts characters: 19 three-byte characters are 57
    // bytes and are refused. Invalid, not Intermediate, makes the edit reject the keystroke.
    State validate(QString& input, int&) const override {
        return input.toUtf8().size() <= kMaxKeyBytes ? Acceptable : Invalid;
    }
};

// The folder part of a path typed in an edit; empty for no text.
QString StartFolder(const QString& text) {
    // For example, "/out/book.exe" gives "/out"; a relative text is resolved against the current
    // directory.
    return text.isEmpty() ? QString() : QFileInfo(text).absolutePath();
}

// The picture of an icon file; a null image when it is none (or not a regular file).
QImage LoadIconPicture(const QString& path) {
    const QFileInfo info(path);
    // The size is checked before reading, so a file over 1<<20 = 1048576 bytes is never decoded.
    if (!info.isFile() || info.size() > kMaxIconFileBytes) return {};
    QImageReader reader(path);
    return reader.read();
}

Qt::CheckState ToCheckState(CheckBoxState state) {
    switch (state) {
    case CheckBoxState::cbUnchecked:
        return Qt::Unchecked;
    case CheckBoxState::cbChecked:
        return Qt::Checked;
    case CheckBoxState::cbGrayed:
        return Qt::PartiallyChecked;
    }
    // Reached only for a value outside the enum.
    return Qt::Unchecked;
}

CheckBoxState FromCheckState(Qt::CheckState state) {
    switch (state) {
    case Qt::Unchecked:
        return CheckBoxState::cbUnchecked;
    case Qt::Checked:
        return CheckBoxState::cbChecked;
    case Qt::PartiallyChecked:
        return CheckBoxState::cbGrayed;
    }
    return CheckBoxState::cbUnchecked;
}

} // namespace

CompilerOptionsDialog::CompilerOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fOptions"));
    setWindowTitle(Folioweaver::tr("编译选项"));
    setModal(true);
    setMinimumWidth(520);

    auto* column = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    BuildOptionsPages(*pages_);
    column->addWidget(pages_, 1);

    column->addLayout(DialogButtonRow(*this, {}, {{"bHelp", Folioweaver::tr("帮助")}}));

    // Named throws logic_error when a control is missing, so a renamed control fails at
    // construction rather than later.
    iconImage_ = Named<QLabel>("IconImage");
    dirList_ = Named<QListWidget>("DirList");
    // The character limit and the byte validator are both applied.
    Named<QLineEdit>("ebEncryptionKey")->setMaxLength(kMaxKeyBytes);
    Named<QLineEdit>("ebEncryptionKey")->setValidator(new KeyValidator(this));
    Connect();
}

template <class T> T* CompilerOptionsDialog::Named(const char* name) const {
    T* widget = findChild<T*>(QString::fromLatin1(name));
    if (!widget) throw std::logic_error(std::string("options dialog: no control ") + name);
    return widget;
}

void CompilerOptionsDialog::Connect() {
    auto onClick = [this](const char* button, auto run) {
        connect(Named<QPushButton>(button), &QPushButton::clicked, this, run);
    };
    onClick("bHelp", [this] {
        const std::string_view page =
            reader::OptionsTabHelpPage(pages_->currentWidget()->objectName().toStdString());
        emit HelpRequested(QString::fromUtf8(page.data(), qsizetype(page.size())));
    });

    onClick("bOutputBrowse", [this] {
        QLineEdit* edit = Named<QLineEdit>("ebOutputFile");
        const QString chosen = ChooseSaveFile(this, Folioweaver::tr("输出可执行文件名"),
                                              Folioweaver::tr("可执行文件 (*)"), QString(),
                                              StartFolder(edit->text()), false);
        // A cancelled chooser returns empty, and the old text is kept.
        if (!chosen.isEmpty()) edit->setText(chosen);
    });
    onClick("bBrowseIcon", [this] {
        BrowseInto("ebIcon", Folioweaver::tr("选择图标"), Folioweaver::tr("图标文件 (*.ico)"));
    });
    onClick("bBrowseLogo", [this] {
        BrowseInto("ebLogo", Folioweaver::tr("选择标识图"), Folioweaver::tr("位图文件 (*.bmp)"));
    });
    onClick("bBrowseXlate", [this] {
        BrowseInto("ebTranslationFile", Folioweaver::tr("选择转化的文件"),
                   Folioweaver::tr("转化文件 (*.fwx)"));
    });
    onClick("bSplashBrowse", [this] {
        BrowseInto("ebSplashScreen", Folioweaver::tr("选择启动画面位图"),
                   Folioweaver::tr("位图 (*.bmp)"));
    });
    const char* clears[][2] = {{"bOutputClear", "ebOutputFile"},
                               {"bClearXlate", "ebTranslationFile"},
                               {"bClearLogo", "ebLogo"},
                               {"bClearIcon", "ebIcon"},
                               {"bSplashClear", "ebSplashScreen"}};
    for (const auto& [button, edit] : clears)
        onClick(button, [this, edit = edit] { Named<QLineEdit>(edit)->clear(); });
    // bClearIcon is also wired above to clear ebIcon; this second connection clears the preview
    // picture.
    onClick("bClearIcon", [this] { iconImage_->clear(); });

    // The address bar lives in the cool bar: no cool bar, no address bar.
    connect(Named<QCheckBox>("cbCoolBar"), &QCheckBox::clicked, this, [this](bool ticked) {
        // Unticking the cool bar unticks the address bar; ticking it leaves the address bar as it
        // is.
        if (!ticked) Named<QCheckBox>("cbAdBar")->setChecked(false);
    });
    // toggled fires only on change, so ShowModel also sets the key edit's enabled state directly.
    connect(Named<QCheckBox>("cbEncryptFeedback"), &QCheckBox::toggled,
            Named<QLineEdit>("ebEncryptionKey"), &QLineEdit::setEnabled);
    connect(Named<QCheckBox>("cbEmbed"), &QCheckBox::clicked, this, [this](bool ticked) {
        // clicked comes only from the user, so loading a model with the box ticked shows no
        // message.
        if (ticked)
            CurrentPrompts().Message(
                this, Folioweaver::tr("如果想在完成的文件档案中使用嵌入字体,你必须使用 "
                                      "Microsoft WEFT 程序,否则将在完成的文件档案中出现 "
                                      "\"Cannot Download\" 对话框. "
                                      "如果你不能肯定,请不要选择这个选项."));
    });
    for (const char* radio : {"rbNormal", "rbMax", "rbClean", "rbStartAt", "rbFix"})
        connect(Named<QRadioButton>(radio), &QRadioButton::toggled, this,
                [this] { UpdateSizeEdits(); });

    onClick("bAddDir", [this] { AddFolder(); });
    onClick("bDelDir", [this] { DeleteFolder(); });
    connect(dirList_, &QListWidget::itemSelectionChanged, this, [this] { UpdateDirButtons(); });
    onClick("Button1", [this] { Decrypt(); });
}

void CompilerOptionsDialog::ShowModel(const authoring::OptionsModel& model) {
    std::vector<QRadioButton*> radios;
    for (const authoring::OptionsControl& row : authoring::OptionsControls()) {
        switch (row.Kind) {
        case ControlKind::Edit:
            Named<QLineEdit>(row.Name)->setText(QString::fromUtf8(model.Text(row.Name)));
            break;
        case ControlKind::CheckBox: {
            auto* box = Named<QCheckBox>(row.Name);
            const CheckBoxState state = model.State(row.Name);
            // The box is tristate only when the stored state is grayed, so otherwise the author
            // cannot click it into grayed.
            box->setTristate(state == CheckBoxState::cbGrayed);
            box->setCheckState(ToCheckState(state));
            break;
        }
        case ControlKind::RadioButton: {
            // Set one by one, so that a stored group without a selection shows none.
            auto* radio = Named<QRadioButton>(row.Name);
            // With auto-exclusive off, setChecked(false) sticks and a group with nothing stored
            // shows nothing selected. Exclusivity is restored after every radio button has been
            // set.
            radio->setAutoExclusive(false);
            radio->setChecked(model.Checked(row.Name));
            radios.push_back(radio);
            break;
        }
        }
    }
    for (QRadioButton* radio : radios)
        radio->setAutoExclusive(true);

    // folders_ becomes the model's list; the list buttons edit only this copy.
    folders_.ClearDirs();
    for (const std::string& folder : model.DirList())
        folders_.AddDir(folder);
    ShowFolders();

    Named<QLineEdit>("ebEncryptionKey")
        ->setEnabled(Named<QCheckBox>("cbEncryptFeedback")->isChecked());
    ShowIconPreview();
    UpdateSizeEdits();
    // Every showing starts on the first tab.
    pages_->setCurrentIndex(0);
    UpdateDirButtons();
}

void CompilerOptionsDialog::StoreInto(authoring::OptionsModel& model) const {
    for (const authoring::OptionsControl& row : authoring::OptionsControls()) {
        switch (row.Kind) {
        case ControlKind::Edit:
            // toStdString yields UTF-8, which matches the fromUtf8 used in ShowModel.
            model.SetText(row.Name, Named<QLineEdit>(row.Name)->text().toStdString());
            break;
        case ControlKind::CheckBox:
            model.SetState(row.Name, FromCheckState(Named<QCheckBox>(row.Name)->checkState()));
            break;
        case ControlKind::RadioButton:
            model.SetChecked(row.Name, Named<QRadioButton>(row.Name)->isChecked());
            break;
        }
    }
    // The model's folders are replaced whole from folders_ and then stored.
    model.ClearDirs();
    for (const std::string& folder : folders_.DirList())
        model.AddDir(folder);
    model.StoreDirList();
}

void CompilerOptionsDialog::accept() {
    // When the hook returns false, the dialog stays open with its edits.
    if (confirm_ && !confirm_()) return;
    QDialog::accept();
}

void CompilerOptionsDialog::BrowseInto(const char* edit, const QString& title,
                                       const QString& filter) {
    QLineEdit* field = Named<QLineEdit>(edit);
    const QString chosen = ChooseOpenFile(this, title, filter, StartFolder(field->text()));
    if (chosen.isEmpty()) return;
    field->setText(chosen);
    // Choosing an icon file refreshes the preview at once.
    if (field == Named<QLineEdit>("ebIcon")) ShowIconPreview();
}

void CompilerOptionsDialog::ShowIconPreview() {
    // Cleared first, so an unreadable file leaves no old picture behind.
    iconImage_->clear();
    const QString path = Named<QLineEdit>("ebIcon")->text();
    if (path.isEmpty()) return;
    const QImage picture = LoadIconPicture(path);
    if (picture.isNull()) {
        CurrentPrompts().Message(this, Folioweaver::tr("不能访问图标"));
        return;
    }
    // Fits within 32×32 keeping proportions: a 64×48 picture becomes 32×24.
    iconImage_->setPixmap(
        QPixmap::fromImage(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CompilerOptionsDialog::UpdateSizeEdits() {
    const bool sized =
        Named<QRadioButton>("rbFix")->isChecked() || Named<QRadioButton>("rbStartAt")->isChecked();
    for (const char* name : {"Wide", "High", "lWide", "lHigh"})
        Named<QWidget>(name)->setEnabled(sized);
}

void CompilerOptionsDialog::UpdateDirButtons() {
    Named<QPushButton>("bDelDir")->setEnabled(!dirList_->selectedItems().isEmpty());
}

void CompilerOptionsDialog::ShowFolders() {
    dirList_->clear();
    for (const std::string& folder : folders_.DirList())
        dirList_->addItem(QString::fromUtf8(folder));
}

void CompilerOptionsDialog::AddFolder() {
    const QString chosen =
        ChooseFolder(this, Folioweaver::tr("在编译文件中包含另外的目录"), QString());
    if (chosen.isEmpty()) return;
    // The list is redrawn only when AddDir reports a change.
    if (folders_.AddDir(chosen.toStdString())) ShowFolders();
    UpdateDirButtons();
}

void CompilerOptionsDialog::DeleteFolder() {
    const int row = dirList_->currentRow();
    // Needs both a current row and a selection, so a current row left over after deselecting
    // deletes nothing.
    if (row < 0 || dirList_->selectedItems().isEmpty()) return;
    folders_.DeleteDir(size_t(row));
    ShowFolders();
    UpdateDirButtons();
}

void CompilerOptionsDialog::Decrypt() {
    const QStringList files =
        ChooseOpenFiles(this, Folioweaver::tr("解密已加密的 Folioweaver 数据"),
                        Folioweaver::tr("Folioweaver 加密数据 (*.fwe)"), QString());
    if (files.isEmpty()) return;
    const std::string key = Named<QLineEdit>("ebEncryptionKey")->text().toStdString();
    // The wait cursor is restored on the error path and the success path alike.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The key is checked before any file is read.
        feedback::CheckFeedbackKey(key);
        // Every chosen file is an input: none is deciphered over another still to be read.
        std::vector<std::string> inputs;
        for (const QString& file : files)
            inputs.push_back(file.toStdString());
        for (const std::string& file : inputs)
            feedback::DecipherFeedbackFile(file, key, inputs);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        CurrentPrompts().Error(this, ErrorText(error));
        return;
    }
    QApplication::restoreOverrideCursor();
    // feedback::DecipheredMessage in the interface's language (English has a plural).
    CurrentPrompts().Message(this, Folioweaver::tr("%n 文件已经解密 - 解密的文件后缀名为 .fwd",
                                                   nullptr, int(files.size())));
}

} // namespace fw::shell
