/*
 * Writes an eBook through a hidden temporary file beside the output, which Commit renames over the
 * output. The constructor creates that file with mkostemp and wraps it in a buffered FILE and a
 * ByteWriter. Callers write through Writer() and then call Commit, which flushes, syncs, sets the
 * mode and renames. Until Commit has finished, the destructor removes the temporary file, so a
 * throw at any step leaves no partial file behind.
 */
#include "authoring/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw::authoring {

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

// Read-write-execute for everyone, as the process's umask allows. The umask is read from
// /proc, which leaves it untouched for other threads.
mode_t ExecutableMode() {
    // Used when the status file or its Umask line cannot be read. For example, umask 027 gives
    // 0777 & ~027 = 0750.
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0777 & ~mask;
}
} // namespace

TOutputFile::TOutputFile(std::string outputPath) : outputPath_(std::move(outputPath)) {
    const std::filesystem::path out(outputPath_);
    std::string folder = out.parent_path().string();
    if (folder.empty()) folder = ".";
    // The file sits in the output's own folder, so the final rename stays on one file system. For
    // example, "/books/a.exe" gives "/books/.a.exe.XXXXXX", and a bare "a.exe" gives
    // "./.a.exe.XXXXXX".
    std::string pattern = folder + "/." + out.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) Fail("create", outputPath_);
    tempPath_ = name.data();
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // close and unlink may overwrite errno, and Fail reads errno through strerror.
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath_.c_str());
        errno = error;
        Fail("create", outputPath_);
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    writer_ = std::make_unique<ByteWriter>(file_, outputPath_);
}

TOutputFile::~TOutputFile() {
    // The writer was given file_, so it is destroyed before that FILE is closed.
    writer_.reset();
    if (file_) std::fclose(file_);
    if (!committed_) ::unlink(tempPath_.c_str());
}

void TOutputFile::Commit() {
    writer_->Flush();
    // Writer, stdio buffer, then fsync, in that order, so the bytes are on disk before the rename
    // makes them the output.
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) Fail("write", outputPath_);
    if (::fchmod(::fileno(file_), ExecutableMode()) != 0) Fail("write", outputPath_);
    writer_.reset();
    const int closed = std::fclose(file_);
    // Cleared before the result is checked, so the destructor never closes the stream a second
    // time.
    file_ = nullptr;
    if (closed != 0) Fail("write", outputPath_);
    if (::rename(tempPath_.c_str(), outputPath_.c_str()) != 0) Fail("replace", outputPath_);
    // Set only after the rename, so a throw at any earlier step leaves the destructor to unlink
    // the temporary file.
    committed_ = true;
}

} // namespace fw::authoring
