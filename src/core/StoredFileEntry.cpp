#include "core/StoredFileEntry.h"

#include "core/StreamStrings.h"

namespace fw {

StoredFileEntry StoredFileEntry::CreateFromStream(ByteReader& in) {
    StoredFileEntry def;
    def.FileOffset = in.ReadI32("file offset");
    def.StoredSize = in.ReadI32("stored size");
    def.Title = ReadScrambledString(in, "title");
    def.Keywords = ReadScrambledString(in, "keywords");
    def.HasFrameset = in.ReadU8("frameset flag") != 0;
    def.NoIndex = in.ReadU8("noindex flag") != 0;
    def.Uncompressed = in.ReadU8("uncompressed flag") != 0;
    return def;
}

void StoredFileEntry::SaveToStream(ByteWriter& out) const {
    out.WriteI32(FileOffset);
    out.WriteI32(StoredSize);
    WriteScrambledString(out, Title, "title");
    WriteScrambledString(out, Keywords, "keywords");
    out.WriteU8(HasFrameset ? 1 : 0);
    out.WriteU8(NoIndex ? 1 : 0);
    out.WriteU8(Uncompressed ? 1 : 0);
}

} // namespace fw
