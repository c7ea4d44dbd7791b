#pragma once
// EBookSession: what one window presents, and everything that belongs to it alone. Made
// when the window is made and handed to its parts; nothing of it is process-wide.
//
// - the running program: its file (whose trailer decides the mode) and its arguments;
// - the mode and the eBook presented: its path, the file opened once for it (every read
//   of the eBook goes through that descriptor, never through its name), its catalog, the
//   strings after the catalog (tail), its options record and identifier, and the
//   per-eBook Registry keys;
// - the main page (CurrentDocument);
// - the content server that answers the window's pages, with its read-ahead cache;
// - the Registry accessor, used through UseSettings.
//
// Plain C++: no widgets. Single-threaded except for the content server, which is made for
// requests from any thread.

#include "content/ContentServer.h"
#include "core/Catalog.h"
#include "core/CompilerOptions.h"
#include "core/EBookFile.h"
#include "core/EBookSignature.h"
#include "core/ReadAheadCache.h"
#include "core/ReadOnlyFile.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/model/Permission.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw::shell {

// An eBook whose signature fails: it is not presented. what() names the file and the fault.
class EBrokenSignature : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EBookSession {
public:
    // `runningFile` is the executable the window belongs to; `arguments` are the
    // command-line arguments after the program name. When the running file is an eBook,
    // its signature is checked from now on, on a thread of its own (hashing every byte of
    // a large eBook takes a while; the window and its parts are made meanwhile);
    // LoadEBook waits for the result.
    EBookSession(std::string runningFile, std::vector<std::string> arguments);
    EBookSession(const EBookSession&) = delete;
    EBookSession& operator=(const EBookSession&) = delete;

    // --- The running program ---------------------------------------------------------
    const std::string& RunningFile() const { return runningFile_; }
    // The folder of the running file: program links and outside documents start there.
    std::string RunningFolder() const;
    // The first command-line argument, which names a document to show; empty for none.
    std::string DocumentArgument() const;

    // --- Mode and the eBook presented --------------------------------------------------
    bool PresentationMode() const { return presentationMode_; }
    // Tests the trailer of the file at `path` (opened once and kept, see EBookFileFor):
    // with the trailer the session presents that file, otherwise it is authoring (a file
    // that cannot be opened is no eBook). Returns the mode.
    bool CheckForEBook(const std::string& path);
    // The open file of an eBook path: the running file is opened once, another eBook when
    // it is chosen. Throws FormatError when it cannot be opened.
    std::shared_ptr<const ReadOnlyFile> EBookFileFor(const std::string& path);
    // Reads the running eBook's catalog as far as the options record, which becomes the
    // options; what was read is kept for LoadEBook. Throws FormatError.
    void LoadEarlyOptions();
    // Reads the whole catalog of the eBook at `path` (the running file's from what
    // LoadEarlyOptions kept), checks its signature and presents it: mode, path, file,
    // catalog, tail, options, identifier, keys and signer. Throws FormatError, and
    // EBrokenSignature for an eBook whose signature fails; the session is unchanged then.
    void LoadEBook(const std::string& path);
    // Presentation mode for the inspection of another eBook (and back when it fails).
    void SetPresentationMode(bool on) { presentationMode_ = on; }

    const std::string& EBookPath() const { return eBookPath_; }
    // The eBook's file, opened once (nullptr while authoring): readers on other threads
    // keep it open for as long as they hold it.
    std::shared_ptr<const ReadOnlyFile> EBookFile() const { return eBookFile_; }
    const fw::Catalog& Catalog() const { return *catalog_; }
    // The catalog, kept alive for a reader on another thread (the searcher) even when the
    // session presents another eBook meanwhile.
    std::shared_ptr<const fw::Catalog> SharedCatalog() const { return catalog_; }
    // The identifier of the eBook presented (zero bytes while authoring).
    const EBookIdBytes& EBookId() const { return eBookId_; }
    const EBookTail& Tail() const { return tail_; }
    // The options record: in presentation mode from start-up on; none in authoring mode.
    const TCompilerOptions* Options() const { return options_.get(); }
    const EBookKeys& Keys() const { return keys_; }
    // The translation block of the eBook as stored (coded); empty when it has none.
    const std::vector<uint8_t>& TranslationBlock() const { return translation_; }
    // The fingerprint of the key the eBook presented is signed with; empty when it is not
    // signed (and while authoring).
    const std::string& Signer() const { return signer_; }

    // Permissions count only in presentation mode (everything is allowed while authoring).
    bool Allowed(Permission permission) const {
        return !presentationMode_ || !options_ || options_.get()->*permission;
    }
    // A kiosk eBook: closed only through its exit link.
    bool Kiosk() const { return presentationMode_ && options_ && options_->Kiosk; }

    // The bytes of a stored file, expanded, read from the eBook directly (not through the
    // read-ahead cache); nothing when the name is not in the catalog or the file cannot be
    // read.
    std::optional<std::vector<uint8_t>> ReadStoredFile(std::string_view name) const;

    // --- The main page -----------------------------------------------------------------
    // The page previewed in authoring mode; the home page (or the document named on the
    // command line) in presentation mode. Root-relative links resolve against its folder.
    const std::string& CurrentDocument() const { return currentDocument_; }
    void SetCurrentDocument(std::string path);

    // --- Content -----------------------------------------------------------------------
    // The server of the window's pages (files from disk until an eBook is served).
    content::ContentServer& Server() { return server_; }
    const content::ContentServer& Server() const { return server_; }
    // The server serves the presented eBook, as its options say (external locations,
    // read-ahead cache slots).
    void ServeEBook();
    // "Cache Statistics:", hits and misses, slots and slot size, on three lines (CR LF).
    std::string CacheStatistics() const;

    // --- Settings ----------------------------------------------------------------------
    // Told when the settings store fails: `reading` whether a read failed, and the
    // store's message naming the file and the fault.
    using SettingsFailure = std::function<void(bool reading, const std::string& message)>;
    void OnSettingsFailure(SettingsFailure failure) { settingsFailure_ = std::move(failure); }
    // Runs work on the settings store. A store that cannot be used is set aside for the
    // rest of the session (the failure is told once). Returns false when the work did not
    // run to its end.
    bool UseSettings(bool reading, const std::function<void(Registry&)>& work);
    // Where the window's interface state lives: the eBook's interface key; in authoring
    // mode (no eBook identifier) a key of the authoring settings.
    std::string InterfaceKey() const;

private:
    void StartSignatureCheck();

    std::string runningFile_;
    std::vector<std::string> arguments_;
    bool presentationMode_ = false;
    std::string eBookPath_;
    std::shared_ptr<const ReadOnlyFile> eBookFile_;
    std::shared_ptr<const ReadOnlyFile> runningEBook_; // the running file, opened once
    std::shared_ptr<const ReadOnlyFile> otherEBook_;   // an eBook chosen for inspection
    // What LoadEarlyOptions read from the running file, kept so that it is read once.
    std::optional<EBookContents> earlyContents_;
    // The signature check of the running file, started when the session is made.
    std::future<SignatureCheck> earlySignature_;
    std::string signer_;
    std::shared_ptr<const fw::Catalog> catalog_ = std::make_shared<fw::Catalog>();
    EBookTail tail_;
    std::unique_ptr<TCompilerOptions> options_;
    EBookIdBytes eBookId_{};
    EBookKeys keys_;
    std::vector<uint8_t> translation_;
    std::string currentDocument_;

    Registry registry_;
    bool settingsSetAside_ = false;
    SettingsFailure settingsFailure_;

    TReadAheadCache cache_; // before the server, which reads through it
    content::ContentServer server_;
};

} // namespace fw::shell
