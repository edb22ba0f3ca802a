/*
 * Converts between bytes and Base64 text, three bytes to four characters. Encoding works in whole
 * groups and pads the last one. Decoding looks each character up in a table built at compile time,
 * whose entries are either 6-bit values or markers that steer the loop. It takes clean groups of
 * four at once and falls back to single characters around anything else.
 */
#include "platform/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reverse table: the 6-bit value of an alphabet character, or one of the markers below.
constexpr std::uint8_t kSkip = 0x80;
// All three markers have bit 0x80 set, which no value from 0 to 63 has; the decoder's fast path
// depends on that.
constexpr std::uint8_t kPad = 0x81;
constexpr std::uint8_t kEnd = 0x82;

constexpr std::array<std::uint8_t, 256> makeReverseTable() {
    std::array<std::uint8_t, 256> table{};
    // Whatever is not set below stays kSkip, so line breaks and other foreign characters are
    // passed over.
    for (auto& v : table) v = kSkip;
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    table[static_cast<std::uint8_t>(' ')] = 62;  // a blank is a "+" that lost its meaning on the way
    table[static_cast<std::uint8_t>('=')] = kPad;
    table[0] = kEnd;
    return table;
}

constexpr std::array<std::uint8_t, 256> kReverse = makeReverseTable();

}  // namespace

std::string __base64_encode(std::string_view bytes) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((n + 2) / 3 * 4, '\0');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
        o += 4;
    }
    // One byte left fills two characters ("M" gives "TQ=="), two bytes fill three ("Ma" gives
    // "TWE=").
    if (n - i == 1) {
        std::uint32_t v = std::uint32_t{in[i]} << 16;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = '=';
        o[3] = '=';
    } else if (n - i == 2) {
        std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = '=';
    }
    return out;
}

std::optional<std::string> __base64_decode(std::string_view text) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    // Room for the most that n characters can yield, with 3 spare for a last short group; 7
    // characters reserve 6 bytes and yield at most 5. The final resize trims it.
    out.resize(n / 4 * 3 + 3);
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    std::size_t written = 0;

    std::size_t i = 0;
    std::uint32_t bits = 0;
    int inGroup = 0;  // alphabet characters taken in the current group of four
    while (i < n) {
        // Fast path: four alphabet characters at a group boundary.
        if (inGroup == 0 && i + 4 <= n) {
            std::uint8_t a = kReverse[in[i]], b = kReverse[in[i + 1]], c = kReverse[in[i + 2]],
                         d = kReverse[in[i + 3]];
            // One test covers all four: a single marker among them sets the top bit, and the
            // characters then go one by one through the code below.
            if (((a | b | c | d) & 0x80) == 0) {
                std::uint32_t v =
                    (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
                o[written] = static_cast<std::uint8_t>(v >> 16);
                o[written + 1] = static_cast<std::uint8_t>(v >> 8);
                o[written + 2] = static_cast<std::uint8_t>(v);
                written += 3;
                i += 4;
                continue;
            }
        }
        std::uint8_t v = kReverse[in[i++]];
        if (v == kSkip) continue;
        if (v == kEnd) break;
        if (v == kPad) {
            // Fewer than two characters hold no whole byte to pad, so "Q=" fails while "QQ=" gives
            // "A". After an accepted "=" the rest of the text is not read.
            if (inGroup < 2) return std::nullopt;
            break;
        }
        bits = (bits << 6) | v;
        if (++inGroup == 4) {
            o[written] = static_cast<std::uint8_t>(bits >> 16);
            o[written + 1] = static_cast<std::uint8_t>(bits >> 8);
            o[written + 2] = static_cast<std::uint8_t>(bits);
            written += 3;
            bits = 0;
            inGroup = 0;
        }
    }
    // A group cut short keeps its complete bytes.
    if (inGroup == 2) {
        // Two characters carry 12 bits, of which the low 4 are filler: "QQ" is 1040, and 1040 >> 4
        // is 65, "A". A lone character has only 6 bits and is dropped.
        o[written++] = static_cast<std::uint8_t>(bits >> 4);
    } else if (inGroup == 3) {
        // Three characters carry 18 bits: two bytes and 2 bits of filler.
        o[written++] = static_cast<std::uint8_t>(bits >> 10);
        o[written++] = static_cast<std::uint8_t>(bits >> 2);
    }
    out.resize(written);
    return out;
}
