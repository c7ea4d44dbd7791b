#include "authoring/CodeFile.h"
#include "authoring/Error.h"
#include "core/FormatLimits.h"

#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "core/PageText.h"
#include "core/PathOps.h"
#include "core/WholeFile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace fw::authoring {

namespace {

[[noreturn]] void TooLarge(const std::string& path) {
    throw Error(path + ": larger than " + std::to_string(kMaxFieldValue) +
                " bytes, more than an eBook "
                "can store in one file");
}

std::vector<uint8_t> ReadSource(const std::string& path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path, kMaxFieldValue + 1);
    if (bytes.size() > kMaxFieldValue) TooLarge(path);
    return bytes;
}

void TakePageValues(const PageValues& values, CodedFile& coded) {
    coded.Title = values.Title;
    coded.Keywords = values.Keywords;
    coded.HasFrameset = values.HasFrameset;
    coded.NoIndex = values.NoIndex;
}

// The catalog values of a page, from its text up to its first zero byte.
void TakePageValues(std::span<const uint8_t> bytes, CodedFile& coded) {
    TakePageValues(ReadPageValues({reinterpret_cast<const char*>(bytes.data()), bytes.size()}),
                   coded);
}

// A page larger than the coder takes in memory, read in pieces as the eBook stores it:
// with fonts embedded, its text up to the first zero byte with the font references
// rewritten (EmbedFonts); else the file itself. A first pass over the file gives the size
// (the coder writes it first) and the page's values; nothing of the page is held but a
// piece. Seek(0) starts over (the coder's fall-back to plain storage reads it again).
class PageSource final : public compress::Stream {
public:
    PageSource(const std::string& path, bool embedFonts, CodedFile& coded)
        : file_(path), embed_(embedFonts) {
        coded.SourceSize = file_.Size();
        if (coded.SourceSize > kMaxFieldValue) TooLarge(path);
        PageScan scan;
        std::string piece;
        while (Next(piece)) {
            scan.Feed(piece);
            size_ += piece.size();
        }
        TakePageValues(scan.Values(), coded);
        Seek(0);
    }

    size_t Read(uint8_t* dst, size_t max) override {
        size_t n = 0;
        while (n < max) {
            if (at_ == pending_.size()) {
                at_ = 0;
                if (!Next(pending_)) break;
            }
            const size_t take = std::min(max - n, pending_.size() - at_);
            std::memcpy(dst + n, pending_.data() + at_, take);
            at_ += take;
            n += take;
        }
        position_ += n;
        return n;
    }
    void Write(const uint8_t*, size_t) override {
        throw std::logic_error("a page source is read only");
    }
    uint64_t Position() const override { return position_; }
    void Seek(uint64_t position) override {
        if (position != 0) throw std::logic_error("a page source starts over only");
        file_.Seek(0);
        rewriter_ = {};
        pending_.clear();
        at_ = 0;
        ended_ = false;
        position_ = 0;
    }
    uint64_t Size() const override { return size_; }

private:
    // The next bytes of the page as stored, into `piece`; false at its end.
    bool Next(std::string& piece) {
        piece.clear();
        while (piece.empty() && !ended_) {
            raw_.resize(kPiece);
            raw_.resize(file_.Read(reinterpret_cast<uint8_t*>(raw_.data()), kPiece));
            if (!embed_) {
                ended_ = raw_.empty();
                piece.swap(raw_);
                continue;
            }
            // The text ends at its first zero byte.
            const size_t zero = raw_.find('\0');
            const bool last = raw_.empty() || zero != std::string::npos;
            if (zero != std::string::npos) raw_.resize(zero);
            rewriter_.Feed(raw_, piece);
            if (last) {
                rewriter_.Finish(piece);
                ended_ = true;
            }
        }
        return !piece.empty();
    }

    static constexpr size_t kPiece = 1 << 20;
    compress::FileStream file_;
    bool embed_;
    FontUrlRewriter rewriter_;
    std::string raw_;
    std::string pending_;
    size_t at_ = 0;
    bool ended_ = false;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

} // namespace

std::vector<uint8_t> EmbedFonts(std::span<const uint8_t> page) {
    return StringToStream(RewriteFontUrls(StreamToString(page)));
}

CodedFile CodeSourceFile(const std::string& path, bool embedFonts, const StoredBytesFn& inspect) {
    std::vector<uint8_t> bytes = ReadSource(path);
    CodedFile coded;
    coded.SourceSize = bytes.size();
    const bool page = IsPage(path);
    if (page && embedFonts) bytes = EmbedFonts(bytes);
    if (page) TakePageValues(bytes, coded);
    if (inspect) inspect(bytes);

    if (ShouldCompress(path)) {
        compress::ItemCoder compressor;
        compressor.CompressBytes(bytes, coded.Stored, kMethodLH5);
        coded.Uncompressed = false;
    } else {
        coded.Stored = std::move(bytes);
        coded.Uncompressed = true;
    }
    return coded;
}

CodedFile CodeSourceFileInto(const std::string& path, bool embedFonts, compress::Stream& out) {
    CodedFile coded;
    coded.Uncompressed = !ShouldCompress(path);
    std::optional<PageSource> page;
    std::optional<compress::FileStream> file;
    compress::Stream* in = nullptr;
    if (IsPage(path)) {
        // A page this large is read in pieces and never held whole: the compile report
        // does not read its links.
        in = &page.emplace(path, embedFonts, coded);
    } else {
        in = &file.emplace(path);
        coded.SourceSize = file->Size();
        if (coded.SourceSize > kMaxFieldValue) TooLarge(path);
    }

    try {
        if (coded.Uncompressed) {
            // The file itself, copied in pieces.
            constexpr size_t kPiece = 1 << 20;
            const auto piece = std::make_unique<uint8_t[]>(kPiece);
            uint64_t copied = 0;
            while (const size_t n = in->Read(piece.get(), kPiece)) {
                out.Write(piece.get(), n);
                copied += n;
            }
            coded.SourceSize = copied;
        } else {
            compress::ItemCoder().CompressStream(out, *in, kMethodLH5);
        }
    } catch (const compress::SourceEndedError& e) {
        throw Error(path + ": " + e.what());
    }
    return coded;
}

} // namespace fw::authoring
