#pragma once
// Milliseconds of the steady clock, for the waits of the windows (the splash time).

#include <chrono>
#include <cstdint>

namespace fw::shell {

inline int64_t SteadyTicks() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace fw::shell
