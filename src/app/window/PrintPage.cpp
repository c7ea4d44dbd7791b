// folioweaver print EBOOK NAME -o FILE.pdf, in the window module.
#include "app/window/PrintPage.h"

#include "app/TerminalText.h"
#include "core/EBookFile.h"
#include "core/OutputFile.h"
#include "core/Registry.h"
#include "reader/PageSetup.h"
#include "shell/browser/EngineSwitches.h"
#include "shell/printing/StoredPagePrint.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

namespace fw::app {

int RunPrintPage(const std::vector<std::string>& args) {
    std::vector<std::string> names;
    std::string pdf;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            pdf = args[++i];
        else
            names.push_back(args[i]);
    }
    if (names.size() != 2 || pdf.empty()) {
        std::cerr << "usage: folioweaver print EBOOK NAME -o FILE.pdf\n";
        return 2;
    }
    const std::string& ebook = names[0];
    const std::string& name = names[1];
    // Everything that can be told without the engine is told first: the eBook, the page,
    // the settings and the output.
    const EBookContents contents = LoadEBook(ebook);
    // The full catalog name, or a path relative to the eBook's source folder.
    std::string page = name;
    if (!contents.Catalog.Contains(page)) page = contents.Tail.SourceRoot + "/" + name;
    if (!contents.Catalog.Contains(page)) {
        PrintError("print", ebook + ": no stored page " + name);
        return 1;
    }
    Registry registry;
    const reader::PageSetup paper = reader::LoadPageSetup(registry);
    OutputOptions options;
    if (auto input = IdentifyFile(ebook)) options.Inputs.push_back(*input);
    // The PDF is written beside its target and named so only when it is complete.
    auto output = std::make_unique<OutputFile>(pdf, std::move(options));

    // The engine without a display. Its own diagnostics (no graphics on the offscreen
    // platform ...) are not the command's: the command tells its outcome itself.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    shell::PrepareBrowserEngine();
    static int argc = 1;
    static char program[] = "folioweaver";
    static char* argv[] = {program, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folioweaver"));
    const std::string fault = shell::PrintStoredPage(ebook, page, paper, std::move(output));
    if (!fault.empty()) {
        PrintError("print", fault);
        return 1;
    }
    return 0;
}

} // namespace fw::app
