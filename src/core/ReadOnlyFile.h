#pragma once
// A file opened once for reading and read at any offset, from any thread at once (pread:
// no shared file position). The viewer opens its eBook once at start and reads everything
// through that descriptor, so a file renamed over the eBook's path meanwhile (a recompile
// to the same output) changes nothing it shows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class ReadOnlyFile {
public:
    // Opens the regular file `path` for reading (never waiting on a FIFO or a device).
    // Throws FormatError "<path>: cannot open: <reason>".
    static std::shared_ptr<const ReadOnlyFile> Open(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The path the file was opened by (for messages; the file is never opened by it again).
    const std::string& Path() const { return path_; }
    // A number of this open file alone, never reused in the process (caches key on it).
    std::uint64_t Id() const { return id_; }
    // The file's size now. Throws FormatError when it cannot be found.
    std::uint64_t Size() const;
    // Reads up to `n` bytes at `offset` into `dst`; returns how many there were (fewer only
    // where the file ends). Throws FormatError naming the file when the read fails.
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const;

private:
    ReadOnlyFile(std::string path, int fd);

    std::string path_;
    int fd_ = -1;
    std::uint64_t id_ = 0;
};

} // namespace fw
