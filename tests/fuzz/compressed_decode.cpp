// Any text goes through the compressed decoder without a crash, and any text survives the
// compressed round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/CCWriteableFileSystem.h"
#include "platform/Inflater.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string decoded = CCWriteableFileSystem::CompressedBase64ToString(text);
    if (decoded.size() > Inflater::kDefaultCap) std::abort();

    // The raw bytes as zlib data, with a small cap so that bombs are cut off cheaply.
    auto inflated = Inflater::inflate(text, 1 << 16);
    if (inflated && inflated->size() > (1u << 16)) std::abort();

    if (CCWriteableFileSystem::CompressedBase64ToString(
            CCWriteableFileSystem::StringToCompressedBase64(text)) != text)
        std::abort();
    return 0;
}
