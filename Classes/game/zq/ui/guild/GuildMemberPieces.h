#pragma once
// The pieces every guild member list shares (the member list, the join requests and the later
// management, defence and reward lists): a member read from a reply entry, the last-login text,
// the list order, the four cards of the card request, the card face of a cell or of the detail
// popup with its long touch, and the header with the guild's member count. GL thread only, as the
// screens are.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"
#include "uicontrol/TargetingSprite.h"

namespace engine {
class Node;
}

namespace guildmembers {

// The long touch of every card face of the member lists.
constexpr float kCardTouchSeconds = 0.4f;

// Which keys an entry is read with.
enum class MemberKeys {
    Member,     // every key of a guild member
    Applicant,  // a join request: no position, contribution or friendship
};

// The last-login text of a "dtLoginTime" date ("%d-%d-%d %d:%d:%d") against now (the server's
// time): empty for a login not before now, "dtToday" for one less than a day ago on the same day
// of the month (local calendar of the process time zone), else "dtDayBefore" with the whole days,
// at least 1.
std::string lastLoginText(const std::string& loginDate, std::int64_t now);

// The server's time now by the player's profile; 0 without a game.
std::int64_t serverNow();

// One member from a reply entry: each key only when present and not null (the rest keep the
// record's defaults); the last login turned into its text against now.
_ST_GUILDALLIANCE readMember(const Json::Value& entry, MemberKeys keys, std::int64_t now);
// The non-null entries of a reply array, in order (an array that is not one gives none).
std::vector<_ST_GUILDALLIANCE> readMembers(const Json::Value& entries, MemberKeys keys, std::int64_t now);

// Orders by position, lowest first, then by contribution, highest first; members equal in both
// keep their order.
void sortMembers(std::vector<_ST_GUILDALLIANCE>& members);

// The card request's answer ("0".."3": card id, experience and both over-levels, each when
// present) onto the member's four cards.
void fillCards(_ST_GUILDALLIANCE& member, const Json::Value& reply);

// Draws card into a card group (a cell's 1000 or a detail card group): the touch area 202 armed
// with id and callback (long touch 0.4 s), the face 200 (placeholder "ZQ_a0.png"), and for a
// card the table knows (attribute not 0) its attribute 201, rank 203, over-level "+n" (330, when
// above 0) and, when pictureURL is neither empty nor "NULL", the owner's picture 204. Nothing for
// a null group; a missing child is skipped.
void drawCardFace(engine::Node* group, const _ST_AVATAR& card, int id, const TargetingCallback& callback,
                  const std::string& pictureURL = "");

// The guild's member count in the top bar (label 300 of 47000 in 1000 of 51000): "%s : %d/%d" of
// "strBattleAdultsText", white below the limit, red at or above it.
void showMemberHeader(int members, int limit);

// "[position name]nickname", the name a member cell and the detail show.
std::string titleOf(const _ST_GUILDALLIANCE& member);

}  // namespace guildmembers
