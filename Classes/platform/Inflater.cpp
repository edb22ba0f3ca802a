/*
 * Wraps zlib in two calls that return a string or nullopt. Inflating feeds the input in steps and
 * doubles the output buffer until the stream ends or the cap is met; deflating needs a single call
 * because zlib can bound the result beforehand.
 */
#include "platform/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

std::optional<std::string> Inflater::inflate(std::string_view zlibData, std::size_t cap) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;

    std::string out;
    // Start near a typical ratio; growth is geometric up to the cap.
    std::size_t capacity = std::min(cap, std::max<std::size_t>(zlibData.size() * 4, 256));
    // An input of 1000 bytes starts with room for 4000, one of 10 bytes with 256; a smaller cap
    // wins over both.
    out.resize(capacity);

    const auto* in = reinterpret_cast<const Bytef*>(zlibData.data());
    std::size_t inLeft = zlibData.size();
    std::size_t produced = 0;
    int rc = Z_OK;
    // zlib counts in uInt, so longer inputs and buffers are handed over in pieces.
    constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
    while (true) {
        if (stream.avail_in == 0 && inLeft > 0) {
            std::size_t step = std::min(inLeft, kMaxStep);
            stream.next_in = const_cast<Bytef*>(in);
            stream.avail_in = static_cast<uInt>(step);
            in += step;
            inLeft -= step;
        }
        if (produced == out.size()) {
            if (out.size() >= cap) {
                // The buffer is full at the cap: the stream may only end here without more output.
                unsigned char probe;
                // A stream of exactly cap bytes may still have its end unread. One spare byte lets
                // zlib reach it; if that byte gets filled, the output is too long.
                stream.next_out = &probe;
                stream.avail_out = 1;
                rc = ::inflate(&stream, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && stream.avail_out == 1) break;
                rc = Z_BUF_ERROR;
                break;
            }
            out.resize(std::min(cap, out.size() * 2));
        }
        std::size_t room = std::min(out.size() - produced, kMaxStep);
        stream.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        stream.avail_out = static_cast<uInt>(room);
        rc = ::inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && stream.avail_out != 0) break;  // input exhausted before the end
        // A buffer error with no room left only means the output must grow, so the loop goes on.
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (rc == Z_OK && stream.avail_out != 0 && stream.avail_in == 0 && inLeft == 0) {
            rc = Z_BUF_ERROR;  // all input used, no end of stream: cut short
            break;
        }
    }
    // Every break lands here, so zlib's state is freed on success and failure alike.
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<std::string> Inflater::deflate(std::string_view bytes) {
    uLong bound = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(bound, '\0');
    uLongf outLength = bound;
    if (compress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                 reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size())) != Z_OK) {
        return std::nullopt;
    }
    out.resize(outLength);
    return out;
}
