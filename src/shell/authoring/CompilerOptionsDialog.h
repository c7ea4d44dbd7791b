#pragma once
// The compiler options dialog ("fOptions", caption "编译选项"): six pages of the settings
// of one source page (CompilerOptionsPages), OK, Cancel and Help. The dialog shows and edits
// an options model (authoring/OptionsModel) and neither reads nor writes a store: the
// part that shows it loads the model and, on OK, stores what the dialog holds.
//
// What the controls do while it is open: the browse buttons ask for a file (the icon's
// also shows the icon), the clear buttons empty their edit, clearing the cool bar clears
// the address bar, the encryption key is editable only with encryption on, the size edits
// only with a start or fixed size, the folder list takes each folder once, the decrypt
// button deciphers feedback files with the key in the dialog, and the help button asks for
// the active page's help page.

#include "authoring/OptionsModel.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace fw::shell {

class CompilerOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompilerOptionsDialog(QWidget* parent);

    // Shows the model's values (ebHiddenDirs as the folder list), the icon, the state of
    // the dependent controls, and the first page.
    void ShowModel(const authoring::OptionsModel& model);
    // What the dialog holds, into the model (the folder list included).
    void StoreInto(authoring::OptionsModel& model) const;
    // Runs when OK is pressed; the dialog closes with OK only when it returns true.
    void SetConfirm(std::function<bool()> confirm) { confirm_ = std::move(confirm); }

signals:
    // The help button: the local help page of the page on top ("general.htm" ...).
    void HelpRequested(const QString& page);

public slots:
    void accept() override;

private:
    template <class T> T* Named(const char* name) const;
    void Connect();
    void BrowseInto(const char* edit, const QString& title, const QString& filter);
    void ShowIconPreview();
    void UpdateSizeEdits();
    void UpdateDirButtons();
    void ShowFolders();
    void AddFolder();
    void DeleteFolder();
    void Decrypt();

    QTabWidget* pages_ = nullptr;
    QLabel* iconImage_ = nullptr;
    QListWidget* dirList_ = nullptr;
    // The folder list while the dialog is open, under the model's own rule (sorted, each
    // folder once whatever its letter case); the page's model takes it with OK.
    authoring::OptionsModel folders_;
    std::function<bool()> confirm_;
};

} // namespace fw::shell
