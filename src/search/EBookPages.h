#pragma once
// The stored files of one eBook file, read back and expanded for the searcher. Reads go
// through the eBook's one open file (pread), so any number of threads may read at once;
// each thread expands with a compressor of its own.

#include "compress/SharedBytes.h"
#include "compress/TCompress.h"
#include "core/Catalog.h"
#include "core/ReadOnlyFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace fw::search {

class EBookPages {
public:
    // Over an eBook file opened once for reading (the viewer keeps its own open).
    explicit EBookPages(std::shared_ptr<const ReadOnlyFile> ebook);
    // Opens the file at `path`. Throws FormatError when it cannot be opened or is no
    // regular file (a folder, a device, a FIFO).
    static EBookPages Open(const std::string& path);

    const std::string& Name() const { return name_; }

    // The file's bytes as the author wrote it: the stored bytes, expanded unless they are
    // stored unchanged. Throws FormatError naming the file and the entry when the stored
    // bytes do not lie inside the file, cannot be read, or do not expand.
    compress::SharedBytes Expand(const CatalogEntry& entry, compress::TCompress& compressor) const;

    // The same bytes as they are being expanded: `more` is called with all the bytes
    // expanded so far each time they have grown by a few kilobytes. When it answers false
    // the expansion stops there and the bytes so far are returned: the rest of the file is
    // neither expanded nor checked. Errors as Expand.
    using MoreFn = std::function<bool(std::span<const std::uint8_t> soFar)>;
    compress::SharedBytes ExpandUntil(const CatalogEntry& entry, compress::TCompress& compressor,
                                      const MoreFn& more) const;

private:
    [[noreturn]] void Fail(const CatalogEntry& entry, const std::string& message) const;

    std::shared_ptr<const ReadOnlyFile> ebook_;
    std::string name_;
};

} // namespace fw::search
