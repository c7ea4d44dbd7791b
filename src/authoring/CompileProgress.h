#pragma once
// What a compile reports while it runs, for the terminal's progress bar and for the
// progress dialog. The callback returns false to cancel the compile (the dialog's Cancel
// button); the compile then stops before the next file and leaves no output behind.

#include "authoring/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace fw::authoring {

enum class CompileStage {
    Preparing, // the counting pass: "正在准备..."
    Compiling, // the collecting pass: "正在编译..."
    Done,      // "完成"
};

struct CompileProgress {
    CompileStage Stage = CompileStage::Preparing;
    size_t FilesMet = 0;     // files counted (preparing) or stored so far (compiling)
    size_t FilesTotal = 0;   // files found by the counting pass
    int Percent = 0;         // FilesMet * 100 / FilesTotal while compiling, 0..100
    std::string CurrentFile; // the file at hand; empty at the end
    uint64_t OutputSize = 0; // bytes of the eBook written so far
};

// Returns false to cancel. Called on the thread that runs the compile (never on the coding
// threads), once per file met, so a window can process its pending events there.
using CompileProgressFn = std::function<bool(const CompileProgress&)>;

} // namespace fw::authoring
