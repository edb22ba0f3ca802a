#pragma once
// The XOR scrambler shared with the game server (the dungeon-clear proof): byte i of a buffer is
// XORed with byte (i mod L) of a key text of length L. Applying it twice with the same key gives
// the buffer back. The default key is the "proof_key" build setting (BuildSettings), so a
// deployment names the key its server uses without a code change. Any thread.

#include <cstddef>

namespace LPraline {

class LSecurity {
 public:
    // XORs length bytes of buffer in place with key, or with the default key when key is null.
    // Returns 1; returns 0 and changes nothing when buffer is null, length is 0 or the key is empty.
    [[nodiscard]] static int LSecuirty_EncryptDecrypt(unsigned char* buffer, std::size_t length,
                                                      const char* key = nullptr);
};

}  // namespace LPraline
