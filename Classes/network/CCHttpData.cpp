/*
 * Builds replies from memory or from a file; the file route ends in the byte-copying factory, so
 * both follow the same size and terminator rules.
 */
#include "network/CCHttpData.h"

#include <climits>
#include <cstring>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace {

// Files this large were never meant to be read whole into a reply; say so but go on.
constexpr std::size_t kLargeFileBytes = 131072;

}  // namespace

CCHttpData* CCHttpData::dataWithBytes(const char* bytes, int length, const char* url, int result) {
    auto* data = new CCHttpData();
    int size = bytes && length > 0 ? length : 0;
    data->size_ = size;
    // A 5-byte body takes 6 bytes and an empty one takes 1, so there is always a NUL to point at.
    data->bytes_.assign(static_cast<std::size_t>(size) + 1, '\0');
    if (size > 0) std::memcpy(data->bytes_.data(), bytes, static_cast<std::size_t>(size));
    if (url) {
        // The flag tells an empty URL from a null one.
        data->url_ = url;
        data->hasUrl_ = true;
    }
    data->result_ = result;
    return data;
}

CCHttpData* CCHttpData::dataWithContentsOfFile(const char* path, const char* url, int result) {
    if (!path) return nullptr;
    std::optional<std::string> content = engine::FileSystem::instance().read(path);
    // A size above INT_MAX would not survive the int cast below.
    if (!content || content->size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    if (content->size() >= kLargeFileBytes)
        engine::Log::assertion("jni/../../Classes/network/CCHttpData", "dataWithContentsOfFile", 46);
    return dataWithBytes(content->data(), static_cast<int>(content->size()), url, result);
}
