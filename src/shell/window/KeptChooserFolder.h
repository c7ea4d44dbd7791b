#pragma once
// The folder last used by a file or folder chooser, kept for the reader across restarts:
// the window's ChooserFolderMemory (platform/FileChoosers), read from and written to the
// Registry through the window's settings store (model/ChooserFolderSetting). A store that
// cannot be used recalls nothing and keeps nothing; the choosers then start as they would
// in a first run. A child of the window ("KeptChooserFolder").

#include "shell/platform/FileChoosers.h"

#include <QObject>

class QWidget;

namespace fw::shell {

class SettingsStore;

class KeptChooserFolder : public QObject, public ChooserFolderMemory {
    Q_OBJECT
public:
    KeptChooserFolder(QWidget* window, SettingsStore& settings);
    ~KeptChooserFolder() override;

    QString Recall() override;
    void Keep(const QString& folder) override;

private:
    SettingsStore& settings_;
};

} // namespace fw::shell
