#include "serve/Gzip.h"

#include <zlib.h>

#include <limits>
#include <vector>

namespace fw::serve {

std::optional<compress::SharedBytes> GzipBody(const compress::SharedBytes& body) {
    if (body.size() < 64 || body.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
    z_stream z{};
    // 16 + 15 window bits: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(body.size())));
    z.next_in = const_cast<Bytef*>(body.data());
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    const size_t written = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END || written >= body.size()) return std::nullopt;
    out.resize(written);
    out.shrink_to_fit();
    return compress::SharedBytes(std::move(out));
}

} // namespace fw::serve
