#include "serve/ResponseCache.h"

namespace fw::serve {

std::size_t ResponseCache::EntryOverhead(const std::string& path, const CachedFile& file) {
    // The path twice (the list and the index), the whole response's headers, and the
    // bookkeeping of the objects and containers.
    std::size_t bytes = 512 + 2 * path.size() + file.etag.size() + file.mimeType.size();
    if (file.whole)
        for (const HttpHeader& h : file.whole->headers)
            bytes += h.name.size() + h.value.size() + sizeof(HttpHeader);
    return bytes;
}

ResponseCache::ResponseCache(std::size_t budget, std::size_t largest)
    : budget_(budget), largest_(largest) {}

std::shared_ptr<const CachedFile> ResponseCache::Find(std::uint64_t generation,
                                                      const std::string& path) {
    std::lock_guard guard(lock_);
    const auto book = index_.find(generation);
    if (book == index_.end()) return nullptr;
    const auto it = book->second.find(path);
    if (it == book->second.end()) return nullptr;
    if (it->second != order_.begin()) order_.splice(order_.begin(), order_, it->second);
    return it->second->file;
}

void ResponseCache::Put(std::uint64_t generation, const std::string& path,
                        std::shared_ptr<const CachedFile> file) {
    if (file->body.size() > largest_) return;
    const std::size_t bytes = file->body.size() + EntryOverhead(path, *file);
    if (bytes > budget_) return;
    std::lock_guard guard(lock_);
    auto& book = index_[generation];
    if (book.count(path)) return; // another thread made it too
    order_.push_front({generation, path, std::move(file), bytes});
    book.emplace(path, order_.begin());
    held_ += bytes;
    EvictLocked();
}

void ResponseCache::Grow(std::uint64_t generation, const std::string& path, const CachedFile* file,
                         std::size_t bytes) {
    std::lock_guard guard(lock_);
    const auto book = index_.find(generation);
    if (book == index_.end()) return;
    const auto it = book->second.find(path);
    if (it == book->second.end() || it->second->file.get() != file) return;
    it->second->bytes += bytes;
    held_ += bytes;
    EvictLocked();
}

void ResponseCache::EvictLocked() {
    while (held_ > budget_ && !order_.empty()) {
        Entry& last = order_.back();
        held_ -= last.bytes;
        auto book = index_.find(last.generation);
        if (book != index_.end()) {
            book->second.erase(last.path);
            if (book->second.empty()) index_.erase(book);
        }
        order_.pop_back();
    }
}

void ResponseCache::Drop(std::uint64_t generation) {
    std::lock_guard guard(lock_);
    const auto book = index_.find(generation);
    if (book == index_.end()) return;
    for (auto& [path, it] : book->second) {
        held_ -= it->bytes;
        order_.erase(it);
    }
    index_.erase(book);
}

std::size_t ResponseCache::BytesHeld() const {
    std::lock_guard guard(lock_);
    return held_;
}

std::size_t ResponseCache::Entries() const {
    std::lock_guard guard(lock_);
    return order_.size();
}

} // namespace fw::serve
