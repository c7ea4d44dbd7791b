#pragma once
// StoredFileEntry: the catalog entry of one stored file of an eBook.
//
// Stream form, in this order: FileOffset i32, StoredSize i32, Title and Keywords as
// scrambled StreamStrings, then HasFrameset, NoIndex and Uncompressed as one byte each
// (0 false, 1 true; any other value reads as true).

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <cstdint>
#include <string>

namespace fw {

struct StoredFileEntry {
    int32_t FileOffset = 0;    // absolute offset of the stored bytes in the eBook
    int32_t StoredSize = 0;    // number of stored bytes
    std::string Title;         // pages only: the text of the title element
    std::string Keywords;      // pages only: the META keywords
    bool HasFrameset = false;  // the page has a frameset
    bool NoIndex = false;      // the page carries ROBOTS NOINDEX
    bool Uncompressed = false; // the stored bytes are the file itself, not a coded item

    static StoredFileEntry CreateFromStream(ByteReader& in);
    void SaveToStream(ByteWriter& out) const;

    bool operator==(const StoredFileEntry&) const = default;
};

} // namespace fw
