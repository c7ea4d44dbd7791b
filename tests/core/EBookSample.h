#pragma once
// A small eBook made in memory for tests: some bytes standing in for the driver, two
// stored files and the catalog written by WriteEBookCatalog; and a map of the offsets of
// every count and length in it, for damaging it on purpose.

#include "core/ByteWriter.h"
#include "core/EBookFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fw::test {

struct SampleEBook {
    std::vector<uint8_t> bytes;
    EBookContents contents;                   // what was written (FileSize, CatalogOffset set)
    std::vector<std::vector<uint8_t>> stored; // each entry's stored bytes
};

inline SampleEBook MakeSampleEBook() {
    SampleEBook s;
    ByteWriter out(s.bytes, "sample.exe");
    out.WriteText(std::string("\x7F"
                              "ELF driver stand-in bytes......",
                              32));

    struct File {
        std::string name, title, keywords, data;
        bool uncompressed;
    };
    const File files[] = {
        {"/home/ann/site/index.htm", "Welcome", "alpha, beta", "SPIS\x1A coded page bytes", false},
        {"/home/ann/site/images/a.gif", "", "", "GIF89a picture", true},
    };
    for (const auto& f : files) {
        StoredFileEntry def;
        def.FileOffset = int32_t(out.position());
        def.StoredSize = int32_t(f.data.size());
        def.Title = f.title;
        def.Keywords = f.keywords;
        def.HasFrameset = false;
        def.NoIndex = f.uncompressed;
        def.Uncompressed = f.uncompressed;
        out.WriteText(f.data);
        s.stored.emplace_back(f.data.begin(), f.data.end());
        s.contents.Catalog.Add(f.name, def);
    }
    s.contents.Tail = {
        "index.htm", "/home/ann/site", "mail.example.com:25", "/home/ann/site/images/a.gif", "",
        5000};
    s.contents.Translation = {'S', 'P', 'I', 'S', 0x1A};
    s.contents.Options.TargetFrame = "main";
    s.contents.Options.EncryptionKey = "k3y";
    for (uint8_t i = 0; i < 16; ++i)
        s.contents.EBookId[i] = uint8_t(0xA0 + i);
    s.contents.CatalogOffset = WriteEBookCatalog(out, s.contents);
    s.contents.FileSize = s.bytes.size();
    return s;
}

// A count, length or offset field of an eBook: its offset, width (2 or 4) and a label.
struct LengthField {
    size_t offset;
    int width;
    std::string label;
};

inline int32_t GetI32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b.at(at + size_t(i));
    return int32_t(v);
}

inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = uint8_t(uint32_t(value) >> (8 * i));
}

inline uint16_t GetU16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}

inline void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t value) {
    b.at(at) = uint8_t(value);
    b.at(at + 1) = uint8_t(value >> 8);
}

// Walks a well-formed eBook and lists every count, length and offset in it.
inline std::vector<LengthField> LengthFields(const std::vector<uint8_t>& b) {
    std::vector<LengthField> fields;
    size_t p = size_t(GetI32(b, b.size() - 8));
    auto i32 = [&](const std::string& label) {
        fields.push_back({p, 4, label});
        const int32_t v = GetI32(b, p);
        p += 4;
        return v;
    };
    auto counted = [&](const std::string& label) { p += size_t(std::max(0, i32(label))); };
    const int32_t n = i32("entry count");
    for (int32_t i = 1; i <= n; ++i) {
        const std::string e = "entry " + std::to_string(i) + " ";
        counted(e + "name length");
        i32(e + "file offset");
        i32(e + "stored size");
        counted(e + "title length");
        counted(e + "keywords length");
        p += 3;
    }
    for (const char* s : {"home page", "source root", "SMTP server", "splash file", "logo file"})
        counted(std::string(s) + " length");
    p += 4; // splash time
    counted("translation length");
    p += 49 + 14 + 8;
    fields.push_back({p, 2, "TargetFrame length"});
    p += 2 + GetU16(b, p);
    for (const char* s : {"EncryptionKey", "HelpFile", "EmailFrom"})
        counted(std::string(s) + " length");
    p += 3 + 1 + 8 + 8 + 16;
    fields.push_back({p, 4, "catalog offset"});
    return fields;
}

} // namespace fw::test
