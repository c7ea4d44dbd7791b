// folioweaver --version: the program's version, and the Qt and browser engine it runs on.
#include "app/Commands.h"
#include "reader/HelpCommands.h"

#include <QtGlobal>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace fw::app {

std::string VersionText() {
    return "folioweaver " + std::string(reader::ProgramVersion()) + "\nQt " + qVersion() +
           ", Qt WebEngine " + qWebEngineVersion() + " (Chromium " + qWebEngineChromiumVersion() +
           ")\n";
}

} // namespace fw::app
