#pragma once
// The eBook writer: a copy of the driver (with the author's icon image put in), the stored
// bytes of every file of the source folder and the extra folders in walk order, then the
// catalog, the translation, the options record, the eBook identifier and the trailer.
//
// Every page and style sheet is read for its references while it is coded (the compile
// report). With a signing key the eBook gets a signature block between the driver and the
// first stored file (core/EBookSignature), filled in once everything else is written.
//
// Everything is checked before the output is touched (output name, path lengths, case
// clashes, control bytes, an output that is one of the inputs); the eBook is written to a
// temporary file beside the output and renamed over it only when complete, so a failed or
// cancelled compile leaves an earlier eBook intact. Files are coded on worker threads and
// written in walk order; a large file is coded by the writer, in pieces straight from the
// source into the eBook.

#include "authoring/CodeFile.h"
#include "authoring/CompileProgress.h"
#include "authoring/CompileReport.h"
#include "core/CompilerOptions.h"
#include "core/EBookFile.h"
#include "core/FormatLimits.h"
#include "core/Signing.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw::authoring {

// Offsets in an eBook are signed 32-bit: no eBook may pass this size.

// Refused when no output file is named.
inline constexpr const char* kNoOutputFileMessage = "必须给出一个输出文件名";

// Everything one compile needs: the page, the dialog's settings and the identifier.
struct CompileSettings {
    std::string PagePath;            // the page: its folder is the source folder, its name HomePage
    std::string OutputFile;          // ebOutputFile
    std::string IconFile;            // ebIcon
    std::string TranslationFile;     // ebTranslationFile
    std::string LogoFile;            // ebLogo, as typed
    std::string SplashFile;          // ebSplashScreen, as typed
    std::string SplashSeconds = "5"; // ebSecs
    std::string SmtpServer;          // ebSMTPServer
    bool EmbedFonts = false;         // cbEmbed
    std::vector<std::string> ExtraFolders; // DirList, in list order
    OptionsRecord Options;
    EBookIdBytes EBookId{};
    std::string DriverPath; // empty: the running executable
    // The key the eBook is signed with (a signature block after the driver); none: the
    // eBook is not signed.
    std::optional<SigningKey> SignWith;
    // The compile report (CompileReport); off only where its cost is measured.
    bool Report = true;
    // Further files the caller read for this compile (a profile); the output may not
    // replace them, nor any other file the compile reads.
    std::vector<std::string> OtherInputs;
    // An existing output that is not an eBook (no eBook trailer) is left as it is and the
    // compile refused (OtherFileAtOutputError): the command line, unless told to replace it.
    // The window asks the author before it compiles instead.
    bool KeepOtherFile = false;
    unsigned Threads = 0; // coding threads; 0: one per core
    // The largest eBook the format can address (offsets are 32-bit); lowered by tests.
    uint64_t SizeLimit = kMaxFieldValue;
    // Larger files are coded in pieces straight into the eBook, by the writer; lowered by
    // tests.
    uint64_t InMemoryLimit = kInMemoryLimit;
};

struct CompileResult {
    std::string OutputFile;  // absolute path of the eBook written
    size_t Files = 0;        // files stored
    uint64_t BytesIn = 0;    // their bytes as read from the source
    uint64_t BytesOut = 0;   // size of the eBook
    uint64_t DriverSize = 0; // bytes of the driver at its front
    bool IconReplaced = false;
    double Seconds = 0;
    std::vector<std::string> Warnings; // an icon of the wrong size, links leading nowhere
    std::string Signer;                // the signing key's fingerprint; empty: not signed
    CompileReport Report;              // what the stored pages refer to (CompileReport)
    std::vector<FileId> Inputs;        // every file the compile read
};

// SplashMilliseconds: the text as a decimal integer (1 when it is not one) times 1000,
// kept within 32 bits.
int32_t SplashMilliseconds(std::string_view seconds);

// The translation block: 0 bytes for no file, else the file as one LH5 stored item.
std::vector<uint8_t> WriteTranslation(const std::string& translationFile);

// Compiles. Throws CompileError for settings the eBook cannot hold, CompileCancelled
// when `progress` cancels, and std::runtime_error / FormatError naming the file for a file
// that cannot be read or written, or an output that may not be replaced (one of the
// compile's inputs, or something other than a regular file); in every such case the output
// is left as it was.
CompileResult CompileEBook(const CompileSettings& settings, const CompileProgressFn& progress = {});

} // namespace fw::authoring
