#pragma once
// The windows' file and folder choosers, through the Prompts seam. Each starts in the
// folder its command asks for when that exists, else in the folder of the last file or
// folder chosen (as the window keeps it across runs, else in any chooser of the process),
// else in the reader's documents folder, else in the home folder: never in the program's
// own folder, which the process makes its current one.

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace fw::shell {

// The folder a chooser starts in (the rule above): `asked` (a folder, or a file whose
// folder is meant), `last`, `documents`, `home`, the first that is an existing folder; "/"
// when none is.
std::string ChooserStartFolder(const std::string& asked, const std::string& last,
                               const std::string& documents, const std::string& home);

// Where the folder last used is kept between runs (a window's settings). The choosers
// hand it each choice and recall it as the folder last used (the process's own last choice
// when it recalls nothing); whether that is a folder to start in is ChooserStartFolder's
// to decide.
class ChooserFolderMemory {
public:
    virtual ~ChooserFolderMemory() = default;
    // The folder kept; empty when none is.
    virtual QString Recall() = 0;
    // The folder of a choice.
    virtual void Keep(const QString& folder) = 0;
};

// The memory the choosers use: the one named last of those still named (a window that
// closes takes its own back), none when no memory is named. The window's thread only.
void AddChooserFolderMemory(ChooserFolderMemory* memory);
void RemoveChooserFolderMemory(ChooserFolderMemory* memory);

// The folder the next chooser starts in when its command asks for none.
QString ChooserFolder(const QString& asked = {});

// Prompts::OpenFileName, OpenFileNames, SaveFileName and FolderName, started in
// ChooserFolder(folder); a choice becomes the folder last used.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& folder = {});
QStringList ChooseOpenFiles(QWidget* parent, const QString& title, const QString& filter,
                            const QString& folder = {});
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& suffix, const QString& folder = {},
                       bool confirmOverwrite = true);
QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder = {});

} // namespace fw::shell
