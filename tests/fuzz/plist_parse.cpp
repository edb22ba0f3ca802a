// Property-list text from files the game downloads must never crash the reader, and every read of
// whatever comes out must stay within the value tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Plist.h"

namespace {

void walk(const engine::Plist& value, int depth) {
    (void)value.asString();
    (void)value.asInteger();
    (void)value.asReal();
    (void)value.asBool();
    (void)value["frames"].at(0);
    if (depth > engine::Plist::kMaxDepth + 1) __builtin_trap();
    for (const auto& item : value.items()) walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto plist = engine::Plist::parse(text)) walk(*plist, 0);
    return 0;
}
