#pragma once
// The one way the program writes a file: the eBook of a compile, the item of pack and
// unpack, each file of extract, an exported profile.
//
// The bytes go to a new hidden temporary file in the target's folder (its name begins
// with "." and the target's name), created by this object and by nothing else; Commit()
// gives it its mode and renames it over the target. So
//  - a command that fails, or is stopped, leaves the target as it was and nothing beside
//    it: the temporary file is removed by the destructor, and by AbandonOutputs() when the
//    process is being stopped by a signal;
//  - nothing that already sits at the target is ever opened or written through: an
//    existing target that is not a regular file (a symbolic link, a folder, a device, a
//    FIFO, a socket) is refused, before anything is written and again before the rename;
//    a regular file is replaced as a directory entry, so a hard link to a file elsewhere
//    leaves that file untouched;
//  - a target that is one of the command's inputs (the same device and inode, through
//    whatever name or link) is refused before anything is written; so is the settings
//    store, which every command reads, and the place of each file SQLite keeps beside it
//    (SettingsStoreFiles), whatever the command names as its inputs.

#include "core/ByteWriter.h"
#include "core/FileId.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fw {

// The permissions the finished file gets.
enum class OutputMode {
    Regular,    // read-write for everyone, as the process's umask allows
    Executable, // read-write-execute for everyone, as the umask allows (an eBook)
    Private,    // 0600 whatever the umask: files that hold a secret (a profile's key)
};

struct PendingList;

struct OutputOptions {
    OutputMode Mode = OutputMode::Regular;
    // The files the command reads; the target may be none of them.
    std::vector<FileId> Inputs;
    // Flush the file to the disk before the rename (off for the many files of extract).
    bool Sync = true;
};

class OutputFile {
public:
    // The file at `path` (the folders on the way are followed as named). Throws
    // FileError naming the path when the target is refused or the temporary file
    // cannot be created.
    OutputFile(const std::string& path, OutputOptions options);
    // The file `name` (one step, no "/") in the folder open as `folderFd` (the descriptor
    // stays the caller's); `shown` names the target in messages.
    OutputFile(int folderFd, const std::string& name, std::string shown, OutputOptions options);
    // Removes the temporary file unless Commit() succeeded.
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The target as named in messages.
    const std::string& Shown() const { return shown_; }

    // Appends bytes at the write position; a file may be written in pieces of any size.
    void Write(std::span<const uint8_t> bytes);
    // The write position, moving it (for writers that patch what they wrote), and the size
    // written so far.
    uint64_t Position() const;
    void Seek(uint64_t position);
    uint64_t Size() const;
    // A writer of the program's formats from offset 0. Its position() counts only what is
    // written through it: use either the writer or Write()/Seek(), not both.
    ByteWriter& Writer() { return *writer_; }

    // Reads back up to `n` bytes written so far, at `offset` (what is buffered is written
    // out first); returns how many there were. For a writer that signs what it wrote.
    size_t ReadBack(uint64_t offset, uint8_t* dst, size_t n);

    // Writes out what is buffered (and syncs it when asked), sets the mode and renames the
    // temporary file over the target, which is checked once more first. Throws
    // FileError naming the target on any failure (the target is then unchanged).
    void Commit();

private:
    static bool IsOneStep(const std::string& name);
    void Open();
    void CheckTarget() const;
    // Closes and removes the temporary file (unless committed) and the folder descriptor.
    void Discard();
    void Forget(PendingList& list);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string name_;  // the target's name in its folder
    std::string shown_; // the target in messages
    OutputOptions options_;
    int folderFd_ = -1;    // our own descriptor of the target's folder
    std::string tempName_; // the temporary file's name in that folder
    uint64_t pending_ = 0; // its number in the list of outputs in progress; 0 once
                           // committed or removed
    std::FILE* file_ = nullptr;
    std::unique_ptr<ByteWriter> writer_;
};

// Called once when the process is being stopped (by a signal): removes the temporary file
// of every output in progress and returns the targets they were meant for. From then on no
// output is created, committed or removed: whoever tries waits until the process has
// ended, so no command can report a success after the stop.
std::vector<std::string> AbandonOutputs();

} // namespace fw
