#include "shell/model/PresentedBook.h"

#include "compress/ItemCoder.h"
#include "content/StoredFiles.h"

#include <utility>

namespace fw::shell {

PresentedBook::PresentedBook(RunningProgram program) : program_(std::move(program)) {
    StartSignatureCheck();
}

void PresentedBook::StartSignatureCheck() {
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = OpenFile(program_.file);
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

std::shared_ptr<const ReadOnlyFile> PresentedBook::OpenFile(const std::string& path) {
    if (path == program_.file) {
        if (!runningEBook_) runningEBook_ = ReadOnlyFile::Open(path);
        return runningEBook_;
    }
    if (!otherEBook_ || otherEBook_->Path() != path) otherEBook_ = ReadOnlyFile::Open(path);
    return otherEBook_;
}

bool PresentedBook::DecideMode(const std::string& path) {
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = OpenFile(path);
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

void PresentedBook::LoadEarlyOptions() {
    earlyContents_.reset();
    EBookContents contents = fw::LoadEBook(eBookFile_);
    tail_.SplashMilliseconds = contents.Tail.SplashMilliseconds;
    options_ = std::make_unique<OptionsRecord>(contents.Options);
    earlyContents_ = std::move(contents);
}

void PresentedBook::Present(const std::string& path) {
    // The running file was read at creation already; another eBook is read now, through
    // the file opened for it.
    std::optional<EBookContents> early = std::exchange(earlyContents_, std::nullopt);
    std::shared_ptr<const ReadOnlyFile> file = OpenFile(path);
    const bool running = path == program_.file;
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
    options_ = std::make_unique<OptionsRecord>(contents.Options);
    translation_ = std::move(contents.Translation);
    eBookId_ = contents.EBookId;
    keys_ = BuildEBookKeys(eBookId_);
}

std::optional<std::vector<uint8_t>> PresentedBook::ReadStoredFile(std::string_view name) const {
    const StoredFileEntry* entry = catalog_->Find(name);
    if (!entry || !eBookFile_) return std::nullopt;
    try {
        compress::ItemCoder compressor;
        return content::ReadStoredFile(*eBookFile_, *entry, name, compressor).ToVector();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PresentedBook::InterfaceKey() const {
    if (presentationMode_) return keys_.interfaceKey;
    // Authoring mode has no eBook identifier; its window keeps its state here.
    return std::string(kCompileOptionsKey) + "Interface";
}

void PresentedBook::SetCurrentDocument(std::string path) {
    currentDocument_ = std::move(path);
    if (currentDocumentChanged_) currentDocumentChanged_(currentDocument_);
}

} // namespace fw::shell
