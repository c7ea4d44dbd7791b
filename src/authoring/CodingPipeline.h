#pragma once
// Codes the files of a compile on worker threads, ahead of the writer, and hands them
// over strictly in walk order, so the eBook is still written front to back. A bounded
// number of files (and of bytes) is coded ahead of the one the writer waits for; that one
// is always coded. Only files up to a size limit are coded here, in memory; the writer
// codes each larger one itself, in pieces straight into the eBook, when its turn comes.

#include "authoring/CodeFile.h"
#include "authoring/SourceWalk.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace fw::authoring {

class CodingPipeline {
public:
    // Hears file `index`'s bytes as stored while it is coded (on the coding thread).
    using InspectFn = std::function<void(size_t index, std::span<const uint8_t> bytes)>;

    // `threads` workers (0: every file is coded by Take itself). Files of more than
    // `inMemoryLimit` bytes (by the walk's count) are left to the writer.
    CodingPipeline(const std::vector<SourceFile>& files, bool embedFonts, unsigned threads,
                   uint64_t inMemoryLimit = kInMemoryLimit, InspectFn inspect = {});
    // Stops the workers; files being coded are finished and dropped.
    ~CodingPipeline();
    CodingPipeline(const CodingPipeline&) = delete;
    CodingPipeline& operator=(const CodingPipeline&) = delete;

    // The coded file `index`, or nothing for a file left to the writer (see above);
    // indexes must be taken in order 0, 1, 2 ... Rethrows the error of that file.
    std::optional<CodedFile> Take(size_t index);

    // Workers a compile uses on this machine: one per core.
    static unsigned DefaultThreads();

private:
    struct Slot {
        std::optional<CodedFile> Result;
        std::exception_ptr Error;
        bool Done = false;
    };
    void Work();
    CodedFile Code(size_t index) const;
    void Stop();
    bool MayStart() const;
    bool InMemory(size_t index) const { return files_[index].Size <= inMemoryLimit_; }
    // The source bytes a file counts in the window: none for the writer's own.
    uint64_t Weight(size_t index) const { return InMemory(index) ? files_[index].Size : 0; }

    const std::vector<SourceFile>& files_;
    bool embedFonts_;
    uint64_t inMemoryLimit_;
    InspectFn inspect_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t nextJob_ = 0;      // next file a worker starts
    size_t nextTake_ = 0;     // next file the writer takes
    uint64_t bytesAhead_ = 0; // source bytes started behind the file the writer waits for
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

} // namespace fw::authoring
