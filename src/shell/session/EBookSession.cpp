#include "shell/session/EBookSession.h"

#include "compress/TCompress.h"
#include "content/StoredFiles.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"

#include <utility>

namespace fw::shell {

EBookSession::EBookSession(std::string runningFile, std::vector<std::string> arguments)
    : runningFile_(std::move(runningFile)), arguments_(std::move(arguments)) {
    StartSignatureCheck();
}

void EBookSession::StartSignatureCheck() {
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = EBookFileFor(runningFile_);
    } catch (const FormatError&) {
        return; // no eBook: told by the start, if it matters
    }
    if (!fw::CheckForEBook(*file)) return;
    // The thread reads the catalog for itself (the window reads it meanwhile, for its
    // options): the check starts while the window and its parts are still being made.
    earlySignature_ = std::async(std::launch::async, [file] {
        try {
            return CheckEBookSignature(*file, fw::LoadEBook(file));
        } catch (const std::exception& error) {
            SignatureCheck broken;
            broken.State = SignatureState::Broken;
            broken.Problem = error.what();
            return broken;
        }
    });
}

std::string EBookSession::RunningFolder() const {
    return std::string(FolderPart(runningFile_));
}

std::string EBookSession::DocumentArgument() const {
    return arguments_.empty() ? std::string() : arguments_.front();
}

std::shared_ptr<const ReadOnlyFile> EBookSession::EBookFileFor(const std::string& path) {
    if (path == runningFile_) {
        if (!runningEBook_) runningEBook_ = ReadOnlyFile::Open(path);
        return runningEBook_;
    }
    if (!otherEBook_ || otherEBook_->Path() != path) otherEBook_ = ReadOnlyFile::Open(path);
    return otherEBook_;
}

bool EBookSession::CheckForEBook(const std::string& path) {
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = EBookFileFor(path);
    } catch (const FormatError&) {
        // A file that cannot be opened is no eBook.
    }
    presentationMode_ = file && fw::CheckForEBook(*file);
    if (presentationMode_) {
        eBookPath_ = path;
        eBookFile_ = std::move(file);
    } else {
        eBookPath_.clear();
        eBookFile_.reset();
    }
    return presentationMode_;
}

void EBookSession::LoadEarlyOptions() {
    earlyContents_.reset();
    EBookContents contents = fw::LoadEBook(eBookFile_);
    tail_.SplashMilliseconds = contents.Tail.SplashMilliseconds;
    options_ = std::make_unique<TCompilerOptions>(contents.Options);
    earlyContents_ = std::move(contents);
}

void EBookSession::LoadEBook(const std::string& path) {
    // The running file was read at creation already; another eBook is read now, through
    // the file opened for it.
    std::optional<EBookContents> early = std::exchange(earlyContents_, std::nullopt);
    std::shared_ptr<const ReadOnlyFile> file = EBookFileFor(path);
    const bool running = path == runningFile_;
    EBookContents contents = early && running ? std::move(*early) : fw::LoadEBook(file);
    std::future<SignatureCheck> pending = std::move(earlySignature_);
    const SignatureCheck signature =
        running && pending.valid() ? pending.get() : CheckEBookSignature(*file, contents);
    if (signature.State == SignatureState::Broken) throw EBrokenSignature(signature.Problem);
    presentationMode_ = true;
    signer_ = signature.Signer;
    eBookPath_ = path;
    eBookFile_ = std::move(file);
    catalog_ = std::make_shared<fw::Catalog>(std::move(contents.Catalog));
    tail_ = std::move(contents.Tail);
    options_ = std::make_unique<TCompilerOptions>(contents.Options);
    translation_ = std::move(contents.Translation);
    eBookId_ = contents.EBookId;
    keys_ = BuildEBookKeys(eBookId_);
}

std::optional<std::vector<uint8_t>> EBookSession::ReadStoredFile(std::string_view name) const {
    const StoredFileEntry* entry = catalog_->Find(FoldCase(name));
    if (!entry || !eBookFile_) return std::nullopt;
    try {
        compress::TCompress compressor;
        return content::ReadStoredFile(*eBookFile_, *entry, name, compressor).ToVector();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void EBookSession::SetCurrentDocument(std::string path) {
    currentDocument_ = std::move(path);
    server_.SetCurrentDocument(currentDocument_);
}

void EBookSession::ServeEBook() {
    if (!options_ || !eBookFile_) return;
    content::EBookSource source;
    source.file = eBookFile_;
    source.catalog = catalog_;
    source.sourceRoot = tail_.SourceRoot;
    source.ebookFolder = std::string(FolderPart(eBookPath_));
    source.allowExternal = options_->AllowExternal;
    source.cache = &cache_;
    server_.ServeEBook(std::move(source));
    cache_.Configure(options_->CacheSlots, options_->CacheSlotSize);
}

std::string EBookSession::CacheStatistics() const {
    return "Cache Statistics:\r\nHits " + std::to_string(cache_.Hits()) + " Misses " +
           std::to_string(cache_.Misses()) + "\r\n" + std::to_string(cache_.SlotCount()) +
           " Slots of " + std::to_string(cache_.SlotSize()) + " bytes";
}

bool EBookSession::UseSettings(bool reading, const std::function<void(Registry&)>& work) {
    if (settingsSetAside_) return false;
    try {
        work(registry_);
        return true;
    } catch (const ERegistryError& error) {
        settingsSetAside_ = true;
        if (settingsFailure_) settingsFailure_(reading, error.what());
        return false;
    }
}

std::string EBookSession::InterfaceKey() const {
    if (presentationMode_) return keys_.interfaceKey;
    // Authoring mode has no eBook identifier; its window keeps its state here.
    return std::string(kCompileOptionsKey) + "Interface";
}

} // namespace fw::shell
