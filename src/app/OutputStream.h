#pragma once
// An output file (core/OutputFile) as the destination stream of the stored-item
// operations, which write front to back and seek back to patch a header.

#include "compress/Stream.h"
#include "core/OutputFile.h"

#include <stdexcept>

namespace fw::app {

class OutputStream final : public compress::Stream {
public:
    explicit OutputStream(OutputFile& file) : file_(file) {}
    size_t Read(uint8_t*, size_t) override {
        throw std::logic_error(file_.Shown() + ": an output is not read");
    }
    void Write(const uint8_t* src, size_t n) override { file_.Write({src, n}); }
    uint64_t Position() const override { return file_.Position(); }
    void Seek(uint64_t position) override { file_.Seek(position); }
    uint64_t Size() const override { return file_.Size(); }

private:
    OutputFile& file_;
};

} // namespace fw::app
