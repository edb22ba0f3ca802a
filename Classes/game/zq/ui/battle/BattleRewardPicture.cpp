/*
 * Derives the local path of a reward picture from its URL and turns a downloaded body into a
 * stored picture. The name has to pass a chain of refusals before the folder is put in front of
 * it. The cheap checks on the raw bytes come before the decode, which is the costly step. save
 * does not check the name it is given, so it should be one that storedName returned.
 */
#include "game/zq/ui/battle/BattleRewardPicture.h"

#include <cstdint>
#include <utility>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "network/PictureDownload.h"
#include "platform/SafePath.h"

namespace BattleRewardPicture {

namespace {

// Strictly longer, so a name that is nothing but the ending does not match.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// The width and height a PNG's header claims, so that a huge picture is refused before it is
// decoded; nullopt when the header is not there.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(std::string_view body) {
    // A PNG has an 8-byte signature and a 4-byte chunk length before the type at 12; the
    // big-endian width and height follow at 16 and 20, so 24 bytes cover them all.
    if (body.size() < 24 || body.substr(12, 4) != "IHDR") return std::nullopt;
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(body[at + i]);
        return v;
    };
    return std::make_pair(word(16), word(20));
}

bool plainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

std::optional<std::string> storedName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return std::nullopt;
    for (char c : name)
        if (!plainCharacter(c)) return std::nullopt;
    if (!endsWith(name, ".png") && !endsWith(name, ".jpg") && !endsWith(name, ".jpeg")) return std::nullopt;
    if (!SafePath::isSafeRelative(name)) return std::nullopt;
    return std::string(kFolder) + std::string(name);
}

const char* save(std::string_view body, const std::string& name) {
    if (PictureDownload::sniff(body, false) == PictureDownload::PictureKind::None) return "not a picture";
    if (body.size() > kMaxBytes) return "too large";
    if (const auto size = pngSize(body)) {
        if (size->first > static_cast<std::uint32_t>(kMaxSide) || size->second > static_cast<std::uint32_t>(kMaxSide))
            return "picture too large";
    }
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image || !image->initWithImageData(body.data(), body.size())) return "does not decode";
    // Asked again of the decoded picture, because a JPEG has no IHDR and passes the header check
    // unmeasured.
    if (image->width() > kMaxSide || image->height() > kMaxSide) return "picture too large";
    if (!image->saveToFile(name)) return "not written";
    return nullptr;
}

}  // namespace BattleRewardPicture
