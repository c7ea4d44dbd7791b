#include "shell/window/KeptChooserFolder.h"

#include "shell/model/ChooserFolderSetting.h"
#include "shell/model/SettingsStore.h"

#include <QWidget>

namespace fw::shell {

KeptChooserFolder::KeptChooserFolder(QWidget* window, SettingsStore& settings)
    : QObject(window), settings_(settings) {
    setObjectName(QStringLiteral("KeptChooserFolder"));
    AddChooserFolderMemory(this);
}

KeptChooserFolder::~KeptChooserFolder() {
    RemoveChooserFolderMemory(this);
}

QString KeptChooserFolder::Recall() {
    std::string folder;
    settings_.Use(true, [&](Registry& r) { folder = ChooserFolderSetting::Load(r); });
    return QString::fromStdString(folder);
}

void KeptChooserFolder::Keep(const QString& folder) {
    settings_.Use(false, [&](Registry& r) { ChooserFolderSetting::Save(r, folder.toStdString()); });
}

} // namespace fw::shell
