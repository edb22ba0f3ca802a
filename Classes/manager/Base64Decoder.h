#pragma once
// The decoder of the server-issued dungeon enter key: standard Base64 (RFC 4648 alphabet, "="
// padding) read the way the game server expects its keys to be read, which differs from the
// storage codec (platform/Base64.h) on damaged input:
//   - characters outside the alphabet (NUL, blanks and line breaks included) are skipped;
//   - decoding stops at the first "="; the characters left over after the last full group of
//     four then give one byte (two left) or two bytes (three left), and a single one left over is
//     an error: the line "Base64Utils: error decoding" is logged and nothing is decoded;
//   - an input that ends without "=" drops the characters left over after its last full group.
// Pure apart from the error line; any thread.

#include <cstddef>
#include <string>

// Decodes length bytes of input into *output (replacing its content) and returns the number of
// bytes decoded; 0 with an empty *output on error or when nothing decodes. A null input or output
// decodes nothing.
int base64Decoder(const char* input, std::size_t length, std::string* output);
