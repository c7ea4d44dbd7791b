#include "compress/CoderIO.h"

#include "compress/CompressErrors.h"

namespace fw::compress {

void VectorSink::Write(const uint8_t* src, size_t n) {
    if (n > budget_) throw EUnableToCompress();
    budget_ -= n;
    out_.insert(out_.end(), src, src + n);
}

} // namespace fw::compress
