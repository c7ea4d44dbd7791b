// The main window: built from its design, then FormCreate.
#include "shell/TForm1.h"

#include "core/PathOps.h"
#include "shell/browser/ContentScheme.h"

namespace fw::shell {

TForm1::TForm1(std::string runningFile, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), runningFile_(std::move(runningFile)), arguments_(std::move(arguments)) {
    BuildDesign();
    FormCreate();
}

std::string TForm1::RunningFolder() const {
    return std::string(FolderPart(runningFile_));
}

} // namespace fw::shell
