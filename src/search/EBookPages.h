#pragma once
// The stored files of one eBook file, read back and expanded for the searcher. Reads go
// through pread on one descriptor, so any number of threads may read at once; each thread
// expands with a compressor of its own.

#include "compress/SharedBytes.h"
#include "compress/TCompress.h"
#include "core/Catalog.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace fw::search {

class EBookPages {
public:
    // Over an eBook file that the caller has open for reading (the viewer keeps its own
    // open); the descriptor stays the caller's and must stay open while this is used.
    // `name` names the file in messages. Throws FormatError when it is no regular file.
    EBookPages(int fd, std::string name);
    // Opens the file at `path`; it is closed with this object. Throws FormatError when it
    // cannot be opened or is no regular file (a folder, a device, a FIFO).
    static EBookPages Open(const std::string& path);

    EBookPages(EBookPages&& other) noexcept;
    EBookPages& operator=(EBookPages&&) = delete;
    EBookPages(const EBookPages&) = delete;
    EBookPages& operator=(const EBookPages&) = delete;
    ~EBookPages();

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
    EBookPages(int fd, std::string name, bool owned);
    compress::SharedBytes ReadStored(const CatalogEntry& entry) const;
    [[noreturn]] void Fail(const CatalogEntry& entry, const std::string& message) const;

    int fd_ = -1;
    bool owned_ = false;
    std::string name_;
    std::uint64_t size_ = 0;
};

} // namespace fw::search
