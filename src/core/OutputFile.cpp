#include "core/OutputFile.h"

#include "core/SettingsStoreFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fw {

// The outputs in progress: the temporary files a stop must remove.
struct PendingOutput {
    uint64_t number;
    int folderFd;
    std::string tempName;
    std::string shown;
};

struct PendingList {
    std::mutex lock;
    std::vector<PendingOutput> files;
    uint64_t next = 1;
};

namespace {

PendingList& ThePending() {
    static PendingList* list = new PendingList; // never destroyed: a stop may come at exit
    return *list;
}

// Read-write(-execute) for everyone, as the process's umask allows. The umask is read from
// /proc, which leaves it untouched for other threads.
mode_t UmaskOfProcess() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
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
    return mask;
}

mode_t ModeBits(OutputMode mode) {
    switch (mode) {
    case OutputMode::Private:
        return 0600;
    case OutputMode::Executable:
        return 0777 & ~UmaskOfProcess();
    case OutputMode::Regular:
        break;
    }
    return 0666 & ~UmaskOfProcess();
}

// "." + the target's name (cut so that the whole stays a valid file name) + "." + random
// letters and digits.
std::string TempName(const std::string& name) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kRandom = 10;
    constexpr size_t kMaxName = 255;
    unsigned char random[kRandom];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        static std::mt19937_64 fallback{std::random_device{}()};
        for (auto& r : random)
            r = static_cast<unsigned char>(fallback());
    }
    std::string temp = "." + name.substr(0, kMaxName - kRandom - 2) + ".";
    for (unsigned char r : random)
        temp += kChars[r % (sizeof kChars - 1)];
    return temp;
}

std::string KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

} // namespace

OutputFile::OutputFile(const std::string& path, OutputOptions options)
    : shown_(path), options_(std::move(options)) {
    const std::filesystem::path target(path);
    name_ = target.filename().string();
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    if (IsOneStep(name_)) {
        folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd_ < 0) Fail("cannot create", errno);
    }
    Open();
}

OutputFile::OutputFile(int folderFd, const std::string& name, std::string shown,
                       OutputOptions options)
    : name_(name), shown_(std::move(shown)), options_(std::move(options)) {
    if (IsOneStep(name_)) {
        folderFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
        if (folderFd_ < 0) Fail("cannot create", errno);
    }
    Open();
}

bool OutputFile::IsOneStep(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void OutputFile::Open() {
    if (!IsOneStep(name_)) throw FileError(shown_ + ": names no file");
    try {
        CheckTarget();
        PendingList& list = ThePending();
        int fd = -1;
        {
            std::lock_guard guard(list.lock);
            for (int attempt = 0; fd < 0; ++attempt) {
                tempName_ = TempName(name_);
                fd = ::openat(folderFd_, tempName_.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (fd < 0 && (errno != EEXIST || attempt > 100)) Fail("cannot create", errno);
            }
            pending_ = list.next++;
            list.files.push_back({pending_, folderFd_, tempName_, shown_});
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            const int error = errno;
            ::close(fd);
            Fail("cannot create", error);
        }
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
        writer_ = std::make_unique<ByteWriter>(file_, shown_);
    } catch (...) {
        Discard();
        throw;
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name_(std::move(other.name_)), shown_(std::move(other.shown_)),
      options_(std::move(other.options_)), folderFd_(std::exchange(other.folderFd_, -1)),
      tempName_(std::move(other.tempName_)), pending_(std::exchange(other.pending_, 0)),
      file_(std::exchange(other.file_, nullptr)), writer_(std::move(other.writer_)) {}

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Discard() {
    writer_.reset();
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (pending_ != 0) {
        PendingList& list = ThePending();
        std::lock_guard guard(list.lock);
        ::unlinkat(folderFd_, tempName_.c_str(), 0);
        Forget(list);
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

void OutputFile::Forget(PendingList& list) {
    std::erase_if(list.files, [this](const PendingOutput& p) { return p.number == pending_; });
    pending_ = 0;
}

void OutputFile::Fail(const std::string& what, int error) const {
    throw FileError(what + " " + shown_ + ": " + std::strerror(error));
}

void OutputFile::CheckTarget() const {
    // The settings store is read by every command, and is no output of any: neither the
    // store (by whatever name) nor the place of one of its companions.
    const auto refuseStore = [this] {
        throw FileError("cannot write " + shown_ +
                        ": it is the settings store this program reads (or a file "
                        "kept beside it); it is left as it is");
    };
    struct stat folder {};
    if (::fstat(folderFd_, &folder) == 0 &&
        IsSettingsStorePlace(FileId{uint64_t(folder.st_dev), uint64_t(folder.st_ino)}, name_))
        refuseStore();
    struct stat st {};
    if (::fstatat(folderFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        Fail("cannot replace", errno);
    }
    if (!S_ISREG(st.st_mode))
        throw FileError("cannot write " + shown_ + ": it is " + KindOf(st.st_mode) +
                        ", not a regular file; it is left as it is");
    const FileId id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (IsSettingsStoreFile(id)) refuseStore();
    if (std::find(options_.Inputs.begin(), options_.Inputs.end(), id) != options_.Inputs.end())
        throw FileError("cannot write " + shown_ +
                        ": it is also one of the files being read; it is left as it is");
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
    if (!file_) throw FileError(shown_ + ": write after commit");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        Fail("cannot write", errno);
}

uint64_t OutputFile::Position() const {
    const off_t at = file_ ? ::ftello(file_) : -1;
    if (at < 0) Fail("cannot write", errno);
    return uint64_t(at);
}

void OutputFile::Seek(uint64_t position) {
    if (!file_ || ::fseeko(file_, off_t(position), SEEK_SET) != 0) Fail("cannot write", errno);
}

uint64_t OutputFile::Size() const {
    struct stat st {};
    if (!file_ || std::fflush(file_) != 0 || ::fstat(::fileno(file_), &st) != 0)
        Fail("cannot write", errno);
    return uint64_t(st.st_size);
}

size_t OutputFile::ReadBack(uint64_t offset, uint8_t* dst, size_t n) {
    if (!file_) throw FileError(shown_ + ": read after commit");
    writer_->Flush();
    if (std::fflush(file_) != 0) Fail("cannot write", errno);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(::fileno(file_), dst + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("cannot read back", errno);
        if (got == 0) break;
        done += size_t(got);
    }
    return done;
}

void OutputFile::Commit() {
    if (!file_) throw FileError(shown_ + ": committed twice");
    writer_->Flush();
    const int fd = ::fileno(file_);
    if (std::fflush(file_) != 0) Fail("cannot write", errno);
    if (options_.Sync && ::fsync(fd) != 0) Fail("cannot write", errno);
    if (::fchmod(fd, ModeBits(options_.Mode)) != 0) Fail("cannot write", errno);
    writer_.reset();
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) Fail("cannot write", errno);
    // Something may have been put at the target while the file was written.
    CheckTarget();
    PendingList& list = ThePending();
    std::lock_guard guard(list.lock);
    if (::renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str()) != 0)
        Fail("cannot replace", errno);
    Forget(list);
}

std::vector<std::string> AbandonOutputs() {
    PendingList& list = ThePending();
    // Taken for good: the process is on its way out.
    list.lock.lock();
    std::vector<std::string> targets;
    for (const PendingOutput& p : list.files) {
        ::unlinkat(p.folderFd, p.tempName.c_str(), 0);
        targets.push_back(p.shown);
    }
    list.files.clear();
    return targets;
}

} // namespace fw
