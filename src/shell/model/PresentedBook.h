#pragma once
// PresentedBook: what one window presents. Made when the window is made and handed to its
// parts (read-only to all but the start and the frame); nothing of it is process-wide.
//
// - the running program (its file, whose trailer decides the mode, and its arguments);
// - the mode and the eBook presented: its path, the file opened once for it (every read
//   of the eBook goes through that descriptor, never through its name), its catalog, the
//   strings after the catalog (tail), its options record and identifier, the per-eBook
//   Registry keys, and its signer;
// - the main page (CurrentDocument).
//
// Plain C++: no widgets. Used on the window's thread; the file and the catalog it hands out
// may be read by any thread.

#include "core/Catalog.h"
#include "core/CompilerOptions.h"
#include "core/EBookFile.h"
#include "core/EBookSignature.h"
#include "core/ReadOnlyFile.h"
#include "core/RegistryKeys.h"
#include "shell/model/Permission.h"
#include "shell/model/RunningProgram.h"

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

class PresentedBook {
public:
    // When the running file is an eBook, its signature is checked from now on, on a thread
    // of its own (hashing every byte of a large eBook takes a while; the window and its
    // parts are made meanwhile); Present waits for the result.
    explicit PresentedBook(RunningProgram program);
    PresentedBook(const PresentedBook&) = delete;
    PresentedBook& operator=(const PresentedBook&) = delete;

    const RunningProgram& Program() const { return program_; }

    // --- Mode and the eBook presented --------------------------------------------------
    bool PresentationMode() const { return presentationMode_; }
    // Presentation mode for the inspection of another eBook (and back when it fails).
    void SetPresentationMode(bool on) { presentationMode_ = on; }
    // Tests the trailer of the file at `path` (opened once and kept, see OpenFile): with
    // the trailer the window presents that file, otherwise it is authoring (a file that
    // cannot be opened is no eBook). Returns the mode.
    bool DecideMode(const std::string& path);
    // The open file of an eBook path: the running file is opened once, another eBook when
    // it is chosen. Throws FormatError when it cannot be opened.
    std::shared_ptr<const ReadOnlyFile> OpenFile(const std::string& path);
    // Reads the running eBook's catalog as far as the options record, which becomes the
    // options; what was read is kept for Present. Throws FormatError.
    void LoadEarlyOptions();
    // Reads the whole catalog of the eBook at `path` (the running file's from what
    // LoadEarlyOptions kept), checks its signature and presents it: mode, path, file,
    // catalog, tail, options, identifier, keys and signer. Throws FormatError, and
    // EBrokenSignature for an eBook whose signature fails; nothing changes then.
    void Present(const std::string& path);

    const std::string& EBookPath() const { return eBookPath_; }
    // The eBook's file, opened once (nullptr while authoring): readers on other threads
    // keep it open for as long as they hold it.
    std::shared_ptr<const ReadOnlyFile> File() const { return eBookFile_; }
    const fw::Catalog& Catalog() const { return *catalog_; }
    // The catalog, kept alive for a reader on another thread (the searcher) even when the
    // window presents another eBook meanwhile.
    std::shared_ptr<const fw::Catalog> SharedCatalog() const { return catalog_; }
    // The identifier of the eBook presented (zero bytes while authoring).
    const EBookIdBytes& EBookId() const { return eBookId_; }
    const EBookTail& Tail() const { return tail_; }
    // The options record: in presentation mode from start-up on; none in authoring mode.
    const OptionsRecord* Options() const { return options_.get(); }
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

    // Where the window's interface state lives: the eBook's interface key; in authoring
    // mode (no eBook identifier) a key of the authoring settings.
    std::string InterfaceKey() const;

    // --- The main page -----------------------------------------------------------------
    // The page previewed in authoring mode; the home page (or the document named on the
    // command line) in presentation mode. Root-relative links resolve against its folder.
    const std::string& CurrentDocument() const { return currentDocument_; }
    void SetCurrentDocument(std::string path);
    // Told of every new main page (one listener: the window's content server).
    void OnCurrentDocument(std::function<void(const std::string&)> changed) {
        currentDocumentChanged_ = std::move(changed);
    }

private:
    void StartSignatureCheck();

    RunningProgram program_;
    bool presentationMode_ = false;
    std::string eBookPath_;
    std::shared_ptr<const ReadOnlyFile> eBookFile_;
    std::shared_ptr<const ReadOnlyFile> runningEBook_; // the running file, opened once
    std::shared_ptr<const ReadOnlyFile> otherEBook_;   // an eBook chosen for inspection
    // What LoadEarlyOptions read from the running file, kept so that it is read once.
    std::optional<EBookContents> earlyContents_;
    // The signature check of the running file, started when the book is made.
    std::future<SignatureCheck> earlySignature_;
    std::string signer_;
    std::shared_ptr<const fw::Catalog> catalog_ = std::make_shared<fw::Catalog>();
    EBookTail tail_;
    std::unique_ptr<OptionsRecord> options_;
    EBookIdBytes eBookId_{};
    EBookKeys keys_;
    std::vector<uint8_t> translation_;
    std::string currentDocument_;
    std::function<void(const std::string&)> currentDocumentChanged_;
};

} // namespace fw::shell
