#pragma once
// Bytes that must not outlive their use (an encryption key, its vector): the memory is
// wiped when the object is destroyed or cleared, so a key leaves no copy in freed memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fw::feedback {

// Overwrites `size` bytes at `data` with zeros in a way the compiler keeps.
void WipeMemory(void* data, std::size_t size);

class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(std::string_view text) { Assign(text); }
    ~SecretBytes() { Clear(); }
    SecretBytes(const SecretBytes& other) { Assign(other.View()); }
    SecretBytes& operator=(const SecretBytes& other);
    SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}
    SecretBytes& operator=(SecretBytes&& other) noexcept;

    void Assign(std::string_view text);
    void Clear();

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<const std::uint8_t> Span() const { return bytes_; }
    std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::vector<std::uint8_t> bytes_; // never grown after Assign: no copies left behind
};

} // namespace fw::feedback
