#pragma once
// A post of the guild board (_ST_GUILDBOARD) and a reply to one (_ST_BOARDREPLY), read from the
// board's replies, and the way the three board screens (the list, the post view, the reply list)
// hand a post to each other.
//
// The post travels as this record, kept in the guild data (ZQGuildData::setBoardPost); the screen
// opened is told only the post's number as its parameter. A title or content therefore comes back
// whole whatever it holds (':', apostrophes, any length): nothing is joined into one text and split
// again. GL thread only, as the guild data is.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One post. A fresh record has every text " " and every number 0.
struct _ST_GUILDBOARD {
    std::int32_t boardUnique = 0;      // "slBoardUniqueNumber"
    std::int32_t playerUnique = 0;     // "slPlayerUniqueNumber": the author
    std::string nickName = " ";        // "wstrNickName"
    std::string date = " ";            // "dtBoardDate" as local "%02d-%02d %02d:%02d"
    std::string title = " ";           // "wstrBoardTitle"
    std::string content = " ";         // "wstrBoardContent"
    std::int32_t replyCount = 0;       // "ucReplyCount", which the server sends as a decimal text
    std::int32_t avatarXmlUnique = 0;  // "slAvatarXmlUnique": the author's leader card
    std::int32_t avatarExp = 0;        // "slAvatarExp" (kept, not shown)
};

// One reply. A fresh record has every text " " and both numbers 0.
struct _ST_BOARDREPLY {
    std::int32_t replyUnique = 0;   // "slReplyUniqueNumber"
    std::int32_t playerUnique = 0;  // "slPlayerUniqueNumber": the author
    std::string nickName = " ";     // "wstrNickName"
    std::string date = " ";         // "dtReplyDate" as local "%02d-%02d %02d:%02d"
    std::string content = " ";      // "wstrReplyContent"
};

namespace guildboard {

// A server date ("%d-%d-%d %d:%d:%d") as the board shows it: local "%02d-%02d %02d:%02d".
std::string dateText(const std::string& serverDate);

// The keys of entry present and not null (the others keep the record's defaults).
_ST_GUILDBOARD readPost(const Json::Value& entry);
_ST_BOARDREPLY readReply(const Json::Value& entry);
// The entries of an array that are not null, in order (anything but an array gives none).
std::vector<_ST_GUILDBOARD> readPosts(const Json::Value& entries);
std::vector<_ST_BOARDREPLY> readReplies(const Json::Value& entries);

// The parameter a board screen is opened with for post: its number in decimal.
std::string parameterOf(const _ST_GUILDBOARD& post);
// The post a parameter names: held (the guild data's post) when its number is the parameter's;
// nullopt for an empty parameter, one that is no whole decimal number, or another post's number.
std::optional<_ST_GUILDBOARD> postOf(const std::string& parameter, const _ST_GUILDBOARD& held);

}  // namespace guildboard
