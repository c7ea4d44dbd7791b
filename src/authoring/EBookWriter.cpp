#include "authoring/EBookWriter.h"
#include "core/FormatLimits.h"

#include "authoring/CodeFile.h"
#include "authoring/CodingPipeline.h"
#include "authoring/Driver.h"
#include "authoring/SourceWalk.h"
#include "compress/ItemCoder.h"
#include "compress/WriterStream.h"
#include "core/CaseFold.h"
#include "core/EBookSignature.h"
#include "core/OutputFile.h"
#include "core/PathOps.h"
#include "core/Scramble.h"
#include "core/StoredName.h"
#include "core/WholeFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sys/stat.h>

namespace fw::authoring {

namespace {

std::string AbsolutePath(std::string_view path) {
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
}

// A folder as the walk takes it: absolute, without "." and ".." steps and without a final
// separator (the root stays "/").
std::string FolderPath(std::string_view folder) {
    std::string path = AbsolutePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The tail strings are short strings of the catalog: refuse what they cannot hold before
// anything is written.
void CheckTail(const EBookTail& tail) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"home page name", &tail.HomePage}, {"source folder", &tail.SourceRoot},
        {"SMTP server", &tail.SmtpServer},  {"splash screen", &tail.SplashFile},
        {"logo", &tail.LogoFile},
    };
    for (const auto& [what, value] : fields) {
        if (value->size() > kMaxPathBytes)
            throw CompileError(std::string(what) + " longer than 255 bytes cannot be stored: " +
                               EscapeControls(*value));
        if (value->find(char(kScrambleByte)) != std::string::npos)
            throw CompileError(std::string(what) + " holding the byte 0xFF cannot be stored: " +
                               EscapeControls(*value));
        if (!value->empty() && !IsUsableName(*value))
            throw CompileError(std::string(what) + " holding control bytes cannot be stored: " +
                               EscapeControls(*value));
    }
}

// The options record is written last; whatever it cannot hold (an over-long key or help
// file) is refused now, before any file is coded. The encryption key is never shown.
void CheckOptions(const OptionsRecord& options) {
    std::vector<uint8_t> scratch;
    ByteWriter out(scratch, "options record");
    options.SaveToStream(out);
}

// Everything the compile reads, which the output may not replace.
std::vector<FileId> CompileInputs(const CompileSettings& settings, const std::string& page,
                                  const std::string& driverPath,
                                  const std::vector<SourceFile>& files) {
    std::vector<FileId> inputs;
    inputs.reserve(files.size() + 4 + settings.OtherInputs.size());
    for (const auto& file : files)
        inputs.push_back(file.Id);
    std::vector<std::string> others = {page, driverPath, settings.IconFile,
                                       settings.TranslationFile};
    others.insert(others.end(), settings.OtherInputs.begin(), settings.OtherInputs.end());
    for (const auto& path : others)
        if (auto id = IdentifyFile(path)) inputs.push_back(*id);
    return inputs;
}

std::string TooLarge(uint64_t limit) {
    return "the eBook would pass " + std::to_string(limit) +
           " bytes, more than its 32-bit offsets can address,";
}

// Fills in the signature block reserved at `blockOffset`: the eBook's bytes so far (all of
// them) are read back and hashed, signed, and the block is written over its place.
std::string SignOutput(OutputFile& output, uint64_t blockOffset, const SigningKey& key) {
    ByteWriter& out = output.Writer();
    SignatureBlock block;
    block.BlockOffset = blockOffset;
    block.SignedSize = out.end();
    block.Key = key.Public();
    const Sha256Digest digest =
        DigestCoveredBytes([&output](uint64_t offset, uint8_t* dst,
                                     size_t n) { return output.ReadBack(offset, dst, n); },
                           block.SignedSize, block.BlockOffset, output.Shown());
    block.Value = key.Sign(SignedMessage(block, digest));
    const uint64_t end = out.position();
    out.Seek(blockOffset);
    out.WriteBytes(EncodeSignatureBlock(block));
    out.Seek(end);
    return KeyFingerprint(block.Key);
}

class Reporter {
public:
    Reporter(const CompileProgressFn& progress, size_t total)
        : progress_(progress), total_(total) {}
    void operator()(CompileStage stage, size_t met, const std::string& current,
                    uint64_t outputSize) const {
        if (!progress_) return;
        CompileProgress p;
        p.Stage = stage;
        p.FilesMet = met;
        p.FilesTotal = total_;
        p.Percent = total_ == 0 ? 100 : int(std::min<uint64_t>(100, uint64_t(met) * 100 / total_));
        p.CurrentFile = current;
        p.OutputSize = outputSize;
        if (!progress_(p) && stage != CompileStage::Done) throw CompileCancelled();
    }

private:
    const CompileProgressFn& progress_;
    size_t total_;
};

} // namespace

int32_t SplashMilliseconds(std::string_view seconds) {
    const int64_t ms = int64_t(DecimalOr(seconds, 1)) * 1000;
    return int32_t(std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

std::vector<uint8_t> WriteTranslation(const std::string& translationFile) {
    std::vector<uint8_t> block;
    if (translationFile.empty()) return block;
    const std::vector<uint8_t> text = ReadWholeFile(translationFile, kMaxFieldValue + 1);
    if (text.size() > kMaxFieldValue)
        throw CompileError(translationFile + ": translation file larger than " +
                           std::to_string(kMaxFieldValue) + " bytes");
    compress::ItemCoder compressor;
    compressor.CompressBytes(text, block, kMethodLH5);
    return block;
}

namespace {

// The page to compile checked, and the eBook's tail built from the settings.
EBookTail CheckRequest(const CompileSettings& settings, const std::string& page) {
    struct stat pageStat {};
    if (::stat(page.c_str(), &pageStat) != 0)
        throw CompileError("cannot compile " + page + ": " + std::strerror(errno));
    if (!S_ISREG(pageStat.st_mode)) throw CompileError("cannot compile " + page + ": not a file");

    EBookTail tail;
    tail.HomePage = std::string(FileNamePart(page));
    tail.SourceRoot = std::string(FolderPart(page));
    tail.SmtpServer = settings.SmtpServer;
    tail.SplashFile = settings.SplashFile;
    tail.LogoFile = settings.LogoFile;
    tail.SplashMilliseconds = SplashMilliseconds(settings.SplashSeconds);
    CheckTail(tail);
    CheckOptions(settings.Options);
    return tail;
}

// Counting pass: every file of the source folder, then of each extra folder; what the walk
// skipped becomes the result's warnings.
void CountSources(SourceWalk& walk, const CompileSettings& settings, const std::string& sourceRoot,
                  CompileResult& result) {
    walk.CountFolder(sourceRoot.empty() ? "/" : sourceRoot);
    for (const auto& folder : settings.ExtraFolders)
        if (!Trim(folder).empty()) walk.CountFolder(FolderPath(folder));
    walk.CheckNames();
    for (const auto& note : walk.Skipped())
        result.Warnings.push_back(note);
}

// The front of the eBook: the driver (with its icon), then the signature block's place,
// filled in at the end; returns that place. An earlier file at the output that is no
// eBook stops the compile when it is to be kept.
uint64_t StartEBook(OutputFile& output, const CompileSettings& settings,
                    const std::string& driverPath, uint64_t limit, CompileResult& result) {
    // Only a regular file is opened to look for the eBook trailer (opening a FIFO would
    // wait for a writer); the output refuses anything else anyway.
    struct stat existing {};
    if (settings.KeepOtherFile && ::stat(result.OutputFile.c_str(), &existing) == 0 &&
        S_ISREG(existing.st_mode) && !CheckForEBook(result.OutputFile))
        throw OtherFileAtOutputError(result.OutputFile);
    ByteWriter& out = output.Writer();
    const WrittenDriver driver = WriteDriver(out, driverPath, settings.IconFile);
    if (out.position() > limit) throw CompileError(TooLarge(limit) + " with the program alone");
    result.DriverSize = driver.Size;
    result.IconReplaced = driver.IconReplaced;
    if (!driver.Warning.empty()) result.Warnings.push_back(driver.Warning);
    const uint64_t blockOffset = out.position();
    if (settings.SignWith) out.WriteZeros(kSignatureBlockSize);
    return blockOffset;
}

// Collecting pass: the files in walk order, coded ahead on the worker threads (or coded
// here into the output when too large to be held), each with its catalog entry.
Catalog CollectStoredFiles(ByteWriter& out, const std::vector<SourceFile>& files,
                           CodingPipeline& pipeline, const CompileSettings& settings,
                           uint64_t limit, const Reporter& report, CompileResult& result) {
    Catalog catalog;
    catalog.Reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const SourceFile& file = files[i];
        report(CompileStage::Compiling, i + 1, file.Path, out.position());
        std::optional<CodedFile> inMemory = pipeline.Take(i);
        const uint64_t offset = out.position();
        CodedFile coded;
        if (inMemory) {
            coded = std::move(*inMemory);
            if (offset + coded.Stored.size() > limit)
                throw CompileError(TooLarge(limit) + " at " + file.Path);
            out.WriteBytes(coded.Stored);
        } else {
            compress::WriterStream stream(out);
            // Read in pieces, never whole: the compile report does not read its links.
            coded = CodeSourceFileInto(file.Path, settings.EmbedFonts, stream);
            if (out.position() > limit) throw CompileError(TooLarge(limit) + " at " + file.Path);
        }
        StoredFileEntry def;
        def.FileOffset = int32_t(offset);
        def.StoredSize = int32_t(out.position() - offset);
        def.Title = std::move(coded.Title);
        def.Keywords = std::move(coded.Keywords);
        def.HasFrameset = coded.HasFrameset;
        def.NoIndex = coded.NoIndex;
        def.Uncompressed = coded.Uncompressed;
        const size_t stored = catalog.Add(file.Name, std::move(def));
        // The file's other names follow it, naming the same stored bytes.
        for (const std::string& alias : file.Aliases)
            catalog.Add(FoldCase(alias), StoredFileEntry(catalog[stored].Def));
        result.BytesIn += coded.SourceSize;
    }
    return catalog;
}

} // namespace

CompileResult CompileEBook(const CompileSettings& settings, const CompileProgressFn& progress) {
    const auto started = std::chrono::steady_clock::now();
    if (Trim(settings.OutputFile).empty()) throw CompileError(kNoOutputFileMessage);

    CompileResult result;
    result.OutputFile = AbsolutePath(settings.OutputFile);
    const std::string page = AbsolutePath(settings.PagePath);
    const EBookTail tail = CheckRequest(settings, page);

    SourceWalk walk(result.OutputFile, progress);
    CountSources(walk, settings, tail.SourceRoot, result);
    const auto& files = walk.Files();

    // The workers start coding the files now, while the translation is coded and the
    // driver is copied; the collecting pass takes them in walk order.
    const unsigned threads = settings.Threads ? settings.Threads : CodingPipeline::DefaultThreads();
    // Every page and style sheet is read for the report while it is coded.
    LinkChecker checker(files, page, tail.SourceRoot);
    CodingPipeline::InspectFn inspect;
    if (settings.Report)
        inspect = [&checker](size_t index, std::span<const uint8_t> bytes) {
            checker.Inspect(index, bytes);
        };
    CodingPipeline pipeline(files, settings.EmbedFonts, threads, settings.InMemoryLimit,
                            std::move(inspect));

    const std::vector<uint8_t> translation = WriteTranslation(settings.TranslationFile);

    const std::string driverPath =
        settings.DriverPath.empty() ? RunningExecutable() : settings.DriverPath;
    OutputOptions options;
    options.Mode = OutputMode::Executable;
    options.Inputs = CompileInputs(settings, page, driverPath, files);
    result.Inputs = options.Inputs;
    OutputFile output(result.OutputFile, std::move(options));
    const uint64_t limit = std::min(settings.SizeLimit, kMaxFieldValue);
    const uint64_t blockOffset = StartEBook(output, settings, driverPath, limit, result);

    ByteWriter& out = output.Writer();
    const Reporter report(progress, files.size());
    const Catalog catalog =
        CollectStoredFiles(out, files, pipeline, settings, limit, report, result);
    if (progress) report(CompileStage::Compiling, files.size(), {}, out.position());

    // The end: catalog, tail and trailer, the signature, and the output in place.
    WriteEBookCatalog(out, catalog, tail, translation, settings.Options, settings.EBookId);
    if (out.position() > limit) throw CompileError(TooLarge(limit) + " with its catalog");
    result.BytesOut = out.position();
    if (settings.SignWith) result.Signer = SignOutput(output, blockOffset, *settings.SignWith);
    output.Commit();
    if (settings.Report) result.Report = checker.Finish();

    result.Files = files.size();
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report(CompileStage::Done, files.size(), {}, result.BytesOut);
    return result;
}

} // namespace fw::authoring
