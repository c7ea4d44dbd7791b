#include "core/LocationObject.h"

#include "core/StreamStrings.h"

namespace fw {

PageLocation PageLocation::CreateFromStream(ByteReader& in) {
    PageLocation location;
    location.Url = ReadStreamString(in, "url");
    location.IsFrameset = in.ReadU8("frameset flag") != 0;
    return location;
}

void PageLocation::SaveToStream(ByteWriter& out) const {
    WriteStreamString(out, Url, "url");
    out.WriteU8(IsFrameset ? 1 : 0);
}

} // namespace fw
