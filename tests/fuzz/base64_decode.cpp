// Any text decodes without a crash; whatever decodes, re-encodes to a text that decodes to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> bytes = __base64_decode(text);
    if (bytes) {
        if (bytes->size() > size) std::abort();
        std::optional<std::string> again = __base64_decode(__base64_encode(*bytes));
        if (!again || *again != *bytes) std::abort();
    }
    return 0;
}
