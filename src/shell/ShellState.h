#pragma once
// The process-wide state of the windowed program, set at start-up: the mode, the eBook
// being presented and what was loaded from it, and the main page.

#include "core/Catalog.h"
#include "core/CompilerOptions.h"
#include "core/EBookFile.h"
#include "core/ReadOnlyFile.h"
#include "core/RegistryKeys.h"

#include <memory>
#include <string>

namespace fw::shell {

struct TShellState {
    bool PresentationMode = false;
    // The file whose catalog is loaded: the running eBook, or an eBook chosen for
    // inspection; empty in authoring mode.
    std::string EBookPath;
    // That file, opened once: every read of the eBook goes through it, never through its
    // name (a file renamed over the eBook meanwhile changes nothing that is shown).
    std::shared_ptr<const ReadOnlyFile> EBookFile;
    // The main page: the page previewed in authoring mode, the home page (or the document
    // named on the command line) in presentation mode. Set through SetCurrentDocument.
    std::string CurrentDocument;
    std::shared_ptr<const fw::Catalog> Catalog = std::make_shared<fw::Catalog>();
    EBookTail Tail; // HomePage, SourceRoot, SmtpServer, SplashFile, LogoFile, SplashMilliseconds
    // The options record: in presentation mode from start-up on; absent in authoring mode
    // until something builds one.
    std::unique_ptr<TCompilerOptions> Options;
    EBookIdBytes EBookId{};
    EBookKeys Keys;
    std::string ShortDateFormat = "mm/dd/yyyy";

    // Permissions count only in presentation mode.
    bool Allowed(bool TCompilerOptions::*permission) const {
        return !PresentationMode || !Options || Options.get()->*permission;
    }
};

TShellState& ShellState();

// Sets CurrentDocument and tells the content server (root-relative links resolve against
// the main page's folder).
void SetCurrentDocument(const std::string& path);

} // namespace fw::shell
