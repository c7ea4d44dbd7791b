/*
 * Out-of-line methods of VectorSink, which appends to a vector while charging each write against a
 * byte budget.
 */
#include "compress/CoderIO.h"

#include "compress/Error.h"

#include <algorithm>

namespace fw::compress {

void VectorSink::Write(const uint8_t* src, size_t n) {
    // The check comes before any change, so a refused write leaves both the vector and the budget
    // untouched.
    if (n > budget_) throw UnableToCompressError();
    budget_ -= n;
    out_.insert(out_.end(), src, src + n);
}

void VectorSink::Reserve(uint64_t n) {
    const uint64_t want = out_.size() + std::min<uint64_t>(n, budget_);
    if (want > out_.capacity() && want <= out_.max_size()) out_.reserve(size_t(want));
}

} // namespace fw::compress
