#include "content/ExpandedCache.h"

namespace fw::content {

ExpandedCache::ExpandedCache(size_t budget, size_t largest) : budget_(budget), largest_(largest) {}

std::optional<ExpandedCache::Bytes> ExpandedCache::Find(size_t entry) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = index_.find(entry);
    if (it == index_.end()) {
        ++misses_;
        return std::nullopt;
    }
    ++hits_;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
}

void ExpandedCache::Put(size_t entry, Bytes bytes) {
    if (bytes.size() > largest_ || bytes.size() > budget_) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (index_.count(entry)) return; // another thread expanded it too
    order_.emplace_front(entry, std::move(bytes));
    index_[entry] = order_.begin();
    held_ += order_.front().second.size();
    while (held_ > budget_) {
        held_ -= order_.back().second.size();
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

size_t ExpandedCache::Hits() const {
    std::lock_guard<std::mutex> guard(lock_);
    return hits_;
}

size_t ExpandedCache::Misses() const {
    std::lock_guard<std::mutex> guard(lock_);
    return misses_;
}

size_t ExpandedCache::BytesHeld() const {
    std::lock_guard<std::mutex> guard(lock_);
    return held_;
}

} // namespace fw::content
