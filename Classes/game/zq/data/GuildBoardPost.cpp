/*
 * Turns the guild board's JSON into post and reply records, and a post into the text parameter a
 * screen is opened with and back. The list readers call the single-entry readers, which start from
 * a default record and overwrite only the fields the entry has. parameterOf and postOf are a pair:
 * the text carries just the number, and the post itself has to come from the held record.
 */
#include "game/zq/data/GuildBoardPost.h"

#include <cerrno>
#include <cstdlib>

#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace guildboard {

std::string dateText(const std::string& serverDate) {
    return Timer::converttime_t2String_NoYear(Timer::convertString2time_t(serverDate));
}

// An entry that is no object gives the default record. Each field is tested before it is read, so
// a missing text stays " ".
_ST_GUILDBOARD readPost(const Json::Value& entry) {
    _ST_GUILDBOARD post;
    if (!entry.isObject()) return post;
    if (JsonRead::has(entry, "slBoardUniqueNumber")) post.boardUnique = JsonRead::integer(entry, "slBoardUniqueNumber");
    if (JsonRead::has(entry, "slPlayerUniqueNumber")) post.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
    if (JsonRead::has(entry, "wstrNickName")) post.nickName = JsonRead::text(entry, "wstrNickName");
    if (JsonRead::has(entry, "dtBoardDate")) post.date = dateText(JsonRead::text(entry, "dtBoardDate"));
    if (JsonRead::has(entry, "wstrBoardTitle")) post.title = JsonRead::text(entry, "wstrBoardTitle");
    if (JsonRead::has(entry, "wstrBoardContent")) post.content = JsonRead::text(entry, "wstrBoardContent");
    if (JsonRead::has(entry, "ucReplyCount")) post.replyCount = JsonRead::integer(entry, "ucReplyCount");
    if (JsonRead::has(entry, "slAvatarXmlUnique")) post.avatarXmlUnique = JsonRead::integer(entry, "slAvatarXmlUnique");
    if (JsonRead::has(entry, "slAvatarExp")) post.avatarExp = JsonRead::integer(entry, "slAvatarExp");
    return post;
}

_ST_BOARDREPLY readReply(const Json::Value& entry) {
    _ST_BOARDREPLY reply;
    if (!entry.isObject()) return reply;
    if (JsonRead::has(entry, "slReplyUniqueNumber")) reply.replyUnique = JsonRead::integer(entry, "slReplyUniqueNumber");
    if (JsonRead::has(entry, "slPlayerUniqueNumber")) reply.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
    if (JsonRead::has(entry, "wstrNickName")) reply.nickName = JsonRead::text(entry, "wstrNickName");
    if (JsonRead::has(entry, "dtReplyDate")) reply.date = dateText(JsonRead::text(entry, "dtReplyDate"));
    if (JsonRead::has(entry, "wstrReplyContent")) reply.content = JsonRead::text(entry, "wstrReplyContent");
    return reply;
}

std::vector<_ST_GUILDBOARD> readPosts(const Json::Value& entries) {
    std::vector<_ST_GUILDBOARD> posts;
    // Only null entries are dropped; another entry that is no object, such as a bare number, still
    // yields a default record.
    for (const Json::Value& entry : JsonRead::array(entries))
        if (!entry.isNull()) posts.push_back(readPost(entry));
    return posts;
}

std::vector<_ST_BOARDREPLY> readReplies(const Json::Value& entries) {
    std::vector<_ST_BOARDREPLY> replies;
    for (const Json::Value& entry : JsonRead::array(entries))
        if (!entry.isNull()) replies.push_back(readReply(entry));
    return replies;
}

std::string parameterOf(const _ST_GUILDBOARD& post) {
    return std::to_string(post.boardUnique);
}

std::optional<_ST_GUILDBOARD> postOf(const std::string& parameter, const _ST_GUILDBOARD& held) {
    if (parameter.empty()) return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(parameter.c_str(), &end, 10);
    // end shows how far the parse got: "abc" leaves it at the start, "12x" at the x, and both are
    // refused.
    if (errno != 0 || end == parameter.c_str() || *end != '\0') return std::nullopt;
    // Compared as long long, without narrowing: 4294967297 does not pass for post 1, as it would
    // if cut to 32 bits.
    if (number != held.boardUnique) return std::nullopt;
    return held;
}

}  // namespace guildboard
