// The windowed program: the content scheme is registered before the application object
// exists, then the main window is created (its creation decides the mode from the running
// file) and shown.
#include "app/Gui.h"

#include "shell/ContentScheme.h"
#include "shell/TForm1.h"

#include <QApplication>

namespace fw::app {

int RunGui(int argc, char** argv) {
    shell::RegisterContentScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folioweaver"));
    shell::SharedProfile();
    shell::TForm1 form(QCoreApplication::applicationFilePath().toStdString(),
                       QApplication::arguments().mid(1));
    QObject::connect(&form, &shell::TForm1::ApplicationEnd, &application, &QApplication::quit);
    form.show();
    return QApplication::exec();
}

} // namespace fw::app
