// Server replies are outside input: whatever bytes arrive, parsing and every accessor must return
// without throwing, asserting or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/JsonRead.h"

namespace {

// Runs the accessors on each visited node whatever its kind, so they also meet scalars and arrays
// where a keyed lookup has nothing to find.
void readAll(const Json::Value& value, int depth) {
    static const char* keys[] = {"success", "slExp", "sl64AvatarUniqueNumber", "wstrNickName", "banner", ""};
    for (const char* key : keys) {
        (void)JsonRead::integer(value, key);
        (void)JsonRead::int64(value, key);
        (void)JsonRead::int16(value, key);
        (void)JsonRead::uint8(value, key);
        (void)JsonRead::number(value, key);
        (void)JsonRead::boolean(value, key);
        (void)JsonRead::text(value, key);
        (void)JsonRead::has(value, key);
    }
    // Checked after the accessors: nodes at depth 9 are still read, but their children are not.
    if (depth > 8) return;
    // getMemberNames accepts only objects and null, hence the check.
    if (value.isObject()) {
        // c_str() ends at the first NUL, so a name containing one is looked up by its leading
        // part.
        for (const auto& name : value.getMemberNames())
            readAll(JsonRead::member(value, name.c_str()), depth + 1);
    }
    // Called without a kind check, so array() is tried on non-arrays as well.
    for (const Json::Value& element : JsonRead::array(value)) readAll(element, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = JsonRead::parseObject(std::string_view(reinterpret_cast<const char*>(data), size));
    if (document) {
        if (!document->isObject()) __builtin_trap();
        readAll(*document, 0);
    }
    return 0;
}
