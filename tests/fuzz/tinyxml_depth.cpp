// Whatever text the TinyXML depth scan lets through must never make TinyXML nest deeper than the
// bound (one level more for the element whose start tag is being read), and must never make it
// read past the end of the buffer it is given: the text with the NUL padding the loader adds (the
// copy below has no spare bytes beyond that, so AddressSanitizer sees any such read).
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/XmlLoad.h"

namespace {

constexpr int kBound = 4;

int depthOf(const TiXmlNode& root) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const int d = child->ToElement() ? depth + 1 : depth;
            if (d > deepest) deepest = d;
            pending.emplace_back(child, d);
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.insert(text.end(), engine::XmlLoad::kParsePadding, '\0');
    text.shrink_to_fit();
    if (!engine::XmlLoad::tinyXmlScanPasses(text.data(), kBound)) return 0;
    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    if (depthOf(document) > kBound + 1) __builtin_trap();
    return 0;
}
