#pragma once
// One game-server request body: "cmd=" and the command, then "&name=value" for each field in the
// order they are added. The field's type prefix decides how its value is written, and the C++
// type of each writer does the narrowing, so a 16-bit or 8-bit field wraps exactly as its type
// does (ss 32768 is written -32768, uc 256 is written 0). Texts go through FormEncoding: the
// command's own escape first, then percent-encoding of every byte outside the unreserved set, so
// a text can never end its field or add another one and binary values pass whole.
//
// The body grows as needed; no length limit applies. Any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "network/FormEncoding.h"

class RequestBody {
 public:
    // "cmd=" + command.
    explicit RequestBody(std::string_view command);
    // A body of fields alone (the patch list's "slVersion=%d"): the first field has no "&".
    static RequestBody fieldsOnly();

    // sl: 32-bit signed, decimal.
    RequestBody& sl(std::string_view name, std::int32_t value);
    // sl64: 64-bit signed, decimal.
    RequestBody& sl64(std::string_view name, std::int64_t value);
    // ss: 16-bit signed, decimal (sign-extended).
    RequestBody& ss(std::string_view name, std::int16_t value);
    // uc: 8-bit unsigned, decimal 0..255.
    RequestBody& uc(std::string_view name, std::uint8_t value);
    // A decimal integer for a field whose name carries no prefix (or one its value does not follow).
    RequestBody& integer(std::string_view name, long long value);
    // str, str64, wstr and every text-valued field: escaped as asked, then percent-encoded.
    RequestBody& text(std::string_view name, std::string_view value,
                      FormEncoding::Escape escape = FormEncoding::Escape::None);

    const std::string& str() const { return body_; }

 private:
    RequestBody() = default;
    void appendName(std::string_view name);

    std::string body_;
};
