#include "shell/platform/FileChoosers.h"

#include "shell/platform/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <vector>

namespace fw::shell {

namespace {

// The folder of the last choice; the window's thread only.
QString& LastFolder() {
    static QString last;
    return last;
}

// The memories named, the one in use last; the window's thread only.
std::vector<ChooserFolderMemory*>& Memories() {
    static std::vector<ChooserFolderMemory*> memories;
    return memories;
}

// The folder last used: what the memory recalls (it keeps every choice), else this
// process's last choice (no memory, or one that keeps nothing).
QString LastUsedFolder() {
    if (Memories().empty()) return LastFolder();
    const QString recalled = Memories().back()->Recall();
    return recalled.isEmpty() ? LastFolder() : recalled;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

void NoteChoice(const QString& chosen, bool isFolder) {
    if (chosen.isEmpty()) return;
    LastFolder() = isFolder ? QDir::cleanPath(chosen) : QFileInfo(chosen).absolutePath();
    if (!Memories().empty()) Memories().back()->Keep(LastFolder());
}

} // namespace

void AddChooserFolderMemory(ChooserFolderMemory* memory) {
    RemoveChooserFolderMemory(memory);
    Memories().push_back(memory);
}

void RemoveChooserFolderMemory(ChooserFolderMemory* memory) {
    std::erase(Memories(), memory);
}

std::string ChooserStartFolder(const std::string& asked, const std::string& last,
                               const std::string& documents, const std::string& home) {
    if (IsFolder(asked)) return asked;
    // A file named by the command (an output file, an icon): its folder.
    if (!asked.empty()) {
        const std::string parent = std::filesystem::path(asked).parent_path().string();
        if (IsFolder(parent)) return parent;
    }
    for (const std::string* folder : {&last, &documents, &home})
        if (IsFolder(*folder)) return *folder;
    return "/";
}

QString ChooserFolder(const QString& asked) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QString::fromStdString(
        ChooserStartFolder(asked.toStdString(), LastUsedFolder().toStdString(),
                           documents.toStdString(), QDir::homePath().toStdString()));
}

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& folder) {
    const QString chosen =
        CurrentPrompts().OpenFileName(parent, title, filter, ChooserFolder(folder));
    NoteChoice(chosen, false);
    return chosen;
}

QStringList ChooseOpenFiles(QWidget* parent, const QString& title, const QString& filter,
                            const QString& folder) {
    const QStringList chosen =
        CurrentPrompts().OpenFileNames(parent, title, filter, ChooserFolder(folder));
    if (!chosen.isEmpty()) NoteChoice(chosen.constFirst(), false);
    return chosen;
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& suffix, const QString& folder, bool confirmOverwrite) {
    const QString chosen = CurrentPrompts().SaveFileName(parent, title, filter, suffix,
                                                         ChooserFolder(folder), confirmOverwrite);
    NoteChoice(chosen, false);
    return chosen;
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    const QString chosen = CurrentPrompts().FolderName(parent, title, ChooserFolder(folder));
    NoteChoice(chosen, true);
    return chosen;
}

} // namespace fw::shell
