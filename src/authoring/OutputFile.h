#pragma once
// The eBook being written: a temporary file beside the output, hidden (its name begins
// with "."), that replaces the output only when it is complete. A compile that fails or
// is cancelled leaves an earlier eBook of that name untouched and no partial file behind.

#include "core/ByteWriter.h"

#include <cstdio>
#include <memory>
#include <string>

namespace fw::authoring {

class TOutputFile {
public:
    // Creates the temporary file in the output's folder. Throws std::runtime_error naming
    // the output when it cannot be created.
    explicit TOutputFile(std::string outputPath);
    // Removes the temporary file unless Commit() succeeded.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    ByteWriter& Writer() { return *writer_; }
    const std::string& TempPath() const { return tempPath_; }

    // Flushes the file to disk, makes it executable (as the umask allows) and renames it
    // over the output.
    void Commit();

private:
    std::string outputPath_;
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<ByteWriter> writer_;
    bool committed_ = false;
};

} // namespace fw::authoring
