#pragma once
// The engine that runs one coding method over a source and a destination: the
// 8 KB input and output buffers, the running byte sums and the output budget that stops
// a compressor whose output no longer pays for the header.

#include "compress/CoderIO.h"

#include <cstdint>

namespace fw::compress {

struct EngineRun {
    int method = 0;
    bool expanding = false;
    int64_t inputCount = 0;       // bytes the reader may take from the source
    int64_t uncompressedSize = 0; // expanding: bytes the expander must produce
    int64_t budget = 0;           // bytes the writer may accept
    // Expanding with a size-bound method: at most `uncompressedSize` bytes are accepted,
    // and output that goes on long after the coded bytes ended is refused.
    bool limitToSize = false;
};

struct EngineResult {
    uint32_t checksum = 0;   // compressing: sum of the input; expanding: sum of the output
    int64_t outputCount = 0; // bytes written
    int64_t inputCount = 0;  // bytes read from the source
};

// Runs `run.method` (0 copy, 1 RLE, 2 LZH, 4 LH5; any other number does nothing).
EngineResult RunMethod(const EngineRun& run, ByteSink& dest, ByteSource& source);

} // namespace fw::compress
