/*
 * Turns Base64 text into raw bytes in a caller's string, where zero bytes may occur. The entry
 * point handles null pointers, then a helper packs each four 6-bit values into three bytes and
 * settles a shorter last group once '=' ends the input.
 */
#include "manager/Base64Decoder.h"

#include <cstdint>

#include "engine/Log.h"

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Does the work of base64Decoder once the arguments are known to be usable.
int _base64Decoder(const char* input, std::size_t length, std::string& output) {
    output.clear();
    output.reserve(length * 3 / 4 + 1);
    std::uint32_t bits = 0;
    int inGroup = 0;
    bool padded = false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c == '=') {
            padded = true;
            break;
        }
        const int v = sextet(c);
        // Characters outside the alphabet, such as line breaks, don't count towards the group.
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++inGroup == 4) {
            output.push_back(static_cast<char>((bits >> 16) & 0xFF));
            output.push_back(static_cast<char>((bits >> 8) & 0xFF));
            output.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            inGroup = 0;
        }
    }
    if (padded) {
        // One leftover character holds 6 bits, too few for a byte; the groups already decoded are
        // discarded too.
        if (inGroup == 1) {
            engine::Log::write(engine::LogLevel::Error, "Base64Utils", "Base64Utils: error decoding");
            output.clear();
            return 0;
        }
        // Of 12 bits the low 4 are filler: "TQ==" gives 1232, and 1232 >> 4 is 77, 'M'.
        if (inGroup == 2) {
            output.push_back(static_cast<char>((bits >> 4) & 0xFF));
        } else if (inGroup == 3) {
            output.push_back(static_cast<char>((bits >> 10) & 0xFF));
            output.push_back(static_cast<char>((bits >> 2) & 0xFF));
        }
    }
    return static_cast<int>(output.size());
}

}  // namespace

int base64Decoder(const char* input, std::size_t length, std::string* output) {
    // A result of 0 can mean null arguments, a decoding error or simply no bytes.
    if (!output) return 0;
    if (!input) {
        output->clear();
        return 0;
    }
    return _base64Decoder(input, length, *output);
}
