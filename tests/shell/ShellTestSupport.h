#pragma once
// Support for the window tests: one application object for the whole test program (with
// the content scheme registered before it), prompts and desktop requests recorded instead
// of shown, a fresh registry per test, small eBooks written on the fly, and waiting with
// the event loop running.

#include "core/CompilerOptions.h"
#include "core/EBookFile.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"

#include <QAction>
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fw::shell::test {

class RecordingPrompts : public Prompts {
public:
    void Message(QWidget*, const QString& text) override { messages.append(text); }
    void Error(QWidget*, const QString& text) override { errors.append(text); }
    bool Confirm(QWidget*, const QString& text) override {
        messages.append(text);
        return confirmAnswer;
    }
    bool AskText(QWidget*, const QString& text, QString&) override {
        messages.append(text);
        return false;
    }
    // A page's dialog: recorded, and answered by `pageDialogAnswer` (unset: OK, with the
    // value the page offered).
    PageDialogAnswer PageDialog(QWidget*, const PageDialogRequest& request) override {
        pageDialogs.push_back(request);
        if (pageDialogAnswer) return pageDialogAnswer(request);
        return {true, request.value, false};
    }
    void EndPageDialogs(QWidget*) override { ++pageDialogEnds; }
    bool WarnYesNo(QWidget*, const QString& text) override {
        messages.append(text);
        return yesNoAnswer;
    }
    QString OpenFileName(QWidget*, const QString& title, const QString&,
                         const QString& folder) override {
        messages.append(title);
        folders.append(folder);
        return NextFileAnswer();
    }
    QStringList OpenFileNames(QWidget*, const QString& title, const QString&,
                              const QString& folder) override {
        messages.append(title);
        folders.append(folder);
        const QString answer = NextFileAnswer();
        return answer.isEmpty() ? QStringList() : answer.split('\n');
    }
    QString FolderName(QWidget*, const QString& title, const QString& folder) override {
        messages.append(title);
        folders.append(folder);
        return NextFileAnswer();
    }
    int RunDialog(QDialog& dialog) override {
        dialogs.append(dialog.objectName());
        if (!dialogAnswers.empty()) {
            auto answer = std::move(dialogAnswers.front());
            dialogAnswers.erase(dialogAnswers.begin());
            return answer(dialog);
        }
        return QDialog::Rejected;
    }
    QString SaveFileName(QWidget*, const QString& title, const QString&, const QString&,
                         const QString& folder, bool) override {
        messages.append(title);
        folders.append(folder);
        return NextFileAnswer();
    }
    // The print dialog: the next answer of `printAnswers` is the PDF file the reader picks
    // (none left: cancelled). While it is up (a wait of the window's thread, as the real
    // modal dialog is), `whilePrintDialog` runs when set.
    bool PrintDialog(QWidget*, QPrinter& printer) override;
    // The page setup dialog: `pageSetupAnswer` is what the reader picks (unset: cancelled).
    bool PageSetupDialog(QWidget*, QPrinter& printer) override;
    void Clear() {
        messages.clear();
        errors.clear();
        fileAnswers.clear();
        folders.clear();
        dialogs.clear();
        dialogAnswers.clear();
        yesNoAnswer = true;
        confirmAnswer = true;
        printAnswers.clear();
        printDialogs = pageSetupDialogs = 0;
        printSuggestions.clear();
        whilePrintDialog = {};
        pageSetupAnswer = {};
        pageDialogs.clear();
        pageDialogAnswer = {};
        pageDialogEnds = 0;
    }
    QStringList messages, errors;
    // Answers of the open and save dialogs and the folder choosers, in turn ("" cancels;
    // several files of one chooser are separated by line ends).
    QStringList fileAnswers;
    QStringList folders; // the folders those dialogs started in, in turn
    bool yesNoAnswer = true;
    bool confirmAnswer = true;
    // The program's modal dialogs, by objectName, and what the tests do with them in turn
    // (the result is the dialog's: QDialog::Accepted or Rejected). Without an answer a
    // dialog is cancelled.
    QStringList dialogs;
    std::vector<std::function<int(QDialog&)>> dialogAnswers;
    QStringList printAnswers; // PDF files chosen in the print dialogs, in turn
    // What each print dialog was given: "document name | output file".
    QStringList printSuggestions;
    int printDialogs = 0, pageSetupDialogs = 0;
    std::function<void()> whilePrintDialog;
    std::function<void(QPrinter&)> pageSetupAnswer;
    std::vector<PageDialogRequest> pageDialogs; // the page dialogs shown, in turn
    std::function<PageDialogAnswer(const PageDialogRequest&)> pageDialogAnswer;
    int pageDialogEnds = 0; // EndPageDialogs calls

private:
    QString NextFileAnswer() { return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst(); }
};

class RecordingDesktop : public Desktop {
public:
    bool OpenUrl(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    bool StartProgram(const QString& program, const QStringList& arguments,
                      const QString& folder) override {
        programs.append(program + " | " + arguments.join(' ') + " | " + folder);
        return true;
    }
    bool StartSelf(const QStringList& arguments) override {
        selves.append(arguments.join(' '));
        return true;
    }
    int RunMailProgram(const QStringList& commandLine) override {
        mailPrograms.append(commandLine);
        return mailProgramStatus;
    }
    bool HasUrlHandler(const QString& scheme) override { return urlHandlers.contains(scheme); }
    bool PrefersDarkColours() override { return darkColours; }
    void Clear() {
        opened.clear();
        programs.clear();
        selves.clear();
        mailPrograms.clear();
        mailProgramStatus = 0;
        urlHandlers.clear();
        darkColours = false;
    }
    QList<QUrl> opened;
    QStringList programs;            // "program | arguments | folder"
    QStringList selves;              // arguments of second copies of the program
    QList<QStringList> mailPrograms; // command lines of the mail program
    int mailProgramStatus = 0;       // what the mail program returns
    QStringList urlHandlers;         // the URL schemes the desktop has a program for
    bool darkColours = false;        // whether the desktop's colour scheme is dark
};

RecordingPrompts& TestPrompts();
RecordingDesktop& TestDesktop();

// A folder of this test program's own, removed at exit.
std::string TestFolder();
// Points the registry at a new, empty file; returns its path.
std::string UseFreshRegistry();
// A settings store file of the test folder that does not exist yet: "STEM-N.db".
std::string NewStoreFile(const std::string& stem);
// Writes 4 KB of junk at `file`: a settings store that cannot be read.
void WriteJunkStore(const std::string& file);

// Runs the event loop until `done` holds or the time runs out; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);

struct StoredFile {
    std::string name;         // full source path, e.g. "/src/site/index.htm"
    std::string data;         // the stored bytes
    bool uncompressed = true; // false: the bytes are a stored item of the coder
};

struct TestEBookSpec {
    std::vector<StoredFile> files;
    EBookTail tail;
    OptionsRecord options;
    EBookIdBytes id{};
    std::vector<uint8_t> translation; // the translation block's stored item; empty: none
};

// Writes an eBook (a few bytes standing in for the driver, the files stored unchanged,
// the catalog) to `path` with the tests' shared writer.
void WriteTestEBook(const std::string& path, const TestEBookSpec& spec);

// A picture of the given size in an image format ("PNG", "BMP").
std::string EncodedImage(int width, int height, const char* format);

// A distinct identifier for each call.
EBookIdBytes NextEBookId();

// A control or menu item of a window by its design name (objectName), found as a
// translation file finds it; nullptr when there is none.
template <class T = QWidget> T* Control(const QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}
inline QAction* Item(const QObject& window, const char* name) {
    return Control<QAction>(window, name);
}

} // namespace fw::shell::test
