#pragma once
// Streaming zlib inflation with an absolute output cap. Compressed data from storage or from a
// peer can claim any expansion; instead of guessing a buffer from the input size, the output
// grows as the stream produces it and the inflation fails once it would pass the cap.
// Pure functions: safe for concurrent use by multiple threads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Inflater {
    // Large enough for any battle snapshot by a wide margin, small enough to be harmless.
    static constexpr std::size_t kDefaultCap = std::size_t{64} << 20;

    // The inflated bytes of one complete zlib stream (bytes after its end are ignored); nullopt
    // when the data is not zlib, is cut short, or inflates to more than cap bytes.
    [[nodiscard]] static std::optional<std::string> inflate(std::string_view zlibData,
                                                            std::size_t cap = kDefaultCap);

    // zlib's compress() at the default level; nullopt only when zlib itself fails.
    [[nodiscard]] static std::optional<std::string> deflate(std::string_view bytes);
};
