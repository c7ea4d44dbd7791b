#include "authoring/CodingPipeline.h"

#include <algorithm>

namespace fw::authoring {

namespace {
// The window ahead of the writer. It is measured mostly in bytes: while one worker codes a
// large file the writer waits for, the others go on through the small files behind it
// (a window of a few files would leave them idle for most of that time).
constexpr size_t kFilesAheadPerWorker = 256;
constexpr uint64_t kBytesAhead = 64ull << 20;
} // namespace

CodingPipeline::CodingPipeline(const std::vector<SourceFile>& files, bool embedFonts,
                               unsigned threads, uint64_t inMemoryLimit, InspectFn inspect)
    : files_(files), embedFonts_(embedFonts), inMemoryLimit_(inMemoryLimit),
      inspect_(std::move(inspect)), slots_(files.size()) {
    threads = unsigned(std::min<size_t>(threads, files.size()));
    try {
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (...) {
        Stop();
        throw;
    }
}

CodingPipeline::~CodingPipeline() {
    Stop();
}

void CodingPipeline::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
}

CodedFile CodingPipeline::Code(size_t index) const {
    if (!inspect_) return CodeSourceFile(files_[index].Path, embedFonts_);
    return CodeSourceFile(
        files_[index].Path, embedFonts_,
        [this, index](std::span<const uint8_t> bytes) { inspect_(index, bytes); });
}

unsigned CodingPipeline::DefaultThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

bool CodingPipeline::MayStart() const {
    if (nextJob_ >= files_.size()) return false;
    // The file the writer needs next always starts, whatever its size; the files behind it
    // only within the window.
    if (nextJob_ == nextTake_) return true;
    return nextJob_ < nextTake_ + kFilesAheadPerWorker * workers_.size() &&
           bytesAhead_ < kBytesAhead;
}

void CodingPipeline::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || nextJob_ >= files_.size() || MayStart(); });
        if (stop_ || nextJob_ >= files_.size()) return;
        const size_t index = nextJob_++;
        if (!InMemory(index)) {
            // The writer's own: nothing to code here.
            slots_[index].Done = true;
            continue;
        }
        if (index != nextTake_) bytesAhead_ += Weight(index);
        lock.unlock();
        Slot result;
        try {
            result.Result = Code(index);
        } catch (...) {
            result.Error = std::current_exception();
        }
        lock.lock();
        result.Done = true;
        slots_[index] = std::move(result);
        changed_.notify_all();
    }
}

std::optional<CodedFile> CodingPipeline::Take(size_t index) {
    if (workers_.empty()) {
        nextTake_ = index + 1;
        if (!InMemory(index)) return std::nullopt;
        return Code(index);
    }
    std::unique_lock lock(mutex_);
    // A file left to the writer is not waited for (a worker may not have reached it).
    if (InMemory(index)) changed_.wait(lock, [&] { return slots_[index].Done; });
    Slot slot = std::move(slots_[index]);
    slots_[index] = Slot();
    nextTake_ = index + 1;
    // The next file the writer waits for leaves the window.
    if (nextTake_ < nextJob_) bytesAhead_ -= Weight(nextTake_);
    lock.unlock();
    changed_.notify_all();
    if (slot.Error) std::rethrow_exception(slot.Error);
    if (!slot.Result) return std::nullopt;
    return std::move(*slot.Result);
}

} // namespace fw::authoring
