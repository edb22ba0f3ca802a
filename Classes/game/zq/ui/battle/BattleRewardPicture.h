#pragma once
// The reward picture a won battle's reply names (its "RewardCoupon"): where it may be stored and
// whether a downloaded body may be stored there. The picture is kept in a folder of its own,
// "ZQ/Image/reward/", under the last segment of its URL, and only when that segment is a plain
// picture name of letters, digits, '_', '-' and dots ending in ".png", ".jpg" or ".jpeg" (so a
// reply can never name the local store, the resource pack or any file outside that folder). A
// body is stored only when it is a PNG or JPEG picture by its signature, within the byte and side
// caps, and decodes; what is written is the decoded picture encoded again, never the raw bytes.
// Pure apart from save (which writes below the writable folder). GL thread.

#include <optional>
#include <string>
#include <string_view>

namespace BattleRewardPicture {

constexpr const char* kFolder = "ZQ/Image/reward/";
// Longest accepted file name and largest accepted body and picture.
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
constexpr int kMaxSide = 2048;

// "ZQ/Image/reward/<name>" for a URL whose last segment is an accepted picture name; nullopt
// otherwise (a URL ending in "/", a segment "..", any other kind of name).
std::optional<std::string> storedName(std::string_view url);

// Why a body was not stored, for the trace; nullptr when it was.
// Decodes body, checks it against the caps and writes it at name (relative to the writable
// folder) atomically. Returns nullptr when written, else the reason ("not a picture", "too
// large", "does not decode", "picture too large", "not written").
const char* save(std::string_view body, const std::string& name);

}  // namespace BattleRewardPicture
