#pragma once
// PageLocation: a location with one flag; the data of page history entries, search
// hits and saved searches. Stream form: Url as a StreamString (not scrambled), then
// IsFrameset as one byte.

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <string>

namespace fw {

struct PageLocation {
    std::string Url;
    bool IsFrameset = false; // the location is a page with a frameset

    static PageLocation CreateFromStream(ByteReader& in);
    void SaveToStream(ByteWriter& out) const;

    bool operator==(const PageLocation&) const = default;
};

} // namespace fw
