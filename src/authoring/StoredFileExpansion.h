#pragma once
// One stored file of an eBook turned back into the file's bytes, in pieces: the stored
// bytes are read from the eBook a few kilobytes at a time and expanded into a sink a few
// kilobytes at a time, so that memory stays within a few buffers whatever the file's size.
// (The viewer expands a page into one buffer instead: src/content.)

#include "compress/CoderIO.h"
#include "core/ByteReader.h"
#include "core/StoredFileEntry.h"

#include <string_view>

namespace fw::authoring {

// Writes the bytes of the stored file `def` of the eBook read by `ebook` to `out`: a plain
// entry's bytes as they are, a coded entry's expanded, its checksum verified at the end.
// `name` (the catalog name) is used in errors. Throws FormatError when the eBook cannot be
// read there and the compression errors when the item is damaged; `out` has then been
// given bytes that are no good, which the caller discards.
void ExpandStoredFile(ByteReader& ebook, const StoredFileEntry& def, std::string_view name,
                      compress::ByteSink& out);

} // namespace fw::authoring
