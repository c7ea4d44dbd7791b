#include "feedback/SecretBytes.h"

#include <cstring>

namespace fw::feedback {

void WipeMemory(void* data, std::size_t size) {
    if (!data || size == 0) return;
    // A volatile pointer keeps the stores from being dropped as dead.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
}

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
    if (this != &other) Assign(other.View());
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        Clear();
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

void SecretBytes::Assign(std::string_view text) {
    Clear();
    std::vector<std::uint8_t> fresh;
    fresh.reserve(text.size());
    fresh.assign(text.begin(), text.end());
    bytes_ = std::move(fresh);
}

void SecretBytes::Clear() {
    WipeMemory(bytes_.data(), bytes_.size());
    bytes_.clear();
    bytes_.shrink_to_fit();
}

} // namespace fw::feedback
