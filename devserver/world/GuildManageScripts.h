#pragma once
// The development game server's guild management ("qap_guild.php"): positions, expelling, handing
// the guild over, distributing its goods and the war defence's gate keepers, kept per guild. Every
// change needs a member of the "slGuildUniqueNumber" it names (GameWorld::kGuildMembership), the
// session's key, and the master or the sub-master (GameWorld::kGuildPosition; the hand-over the
// master alone); during a war each is refused with kAtWar. On top of that:
//
//   positions     "guild_position_count" counts the members by position; "guild_position_setting"
//                 gives a member ("slMemberUniqueNumber") a position ("ucPositionID", 2..6) only
//                 when the player ranks above both the member and the position (kRankTooLow), the
//                 member is in the guild (kNoSuchMember) and not already there (kSamePosition),
//                 and the position has room at the guild's level (kPositionFull; the officer
//                 positions' capacities are the sample guild-level rows', position 6 the member
//                 limit less one);
//   expelling     "guild_manage_member_deport" only a member ranked below the player (kCannotDeport);
//   hand-over     "guild_manage_delegation_master" to another member, who becomes master while the
//                 old master takes the member's position ("ucPosition" answers it);
//   distribution  "guild_manage_distribution": six whole amounts from 0 to 2147483647 (kBadField
//                 otherwise), not all 0 (kNothingToDistribute), whose total over the members of each
//                 position, summed in 64 bits, the guild's goods cover (kNotEnoughGoods), and not
//                 before the cool time since the last distribution ends (kCoolingDown; whole days of
//                 "ssGuildDistributionCoolTimeHour"); the goods are the world's (GameWorld::guildGoods)
//                 and the guild's information shows them and the new last distribution date;
//   defence       "guild_info_tactics" answers the members with their cards ("Avatar") and each
//                 gate's keeper; "guild_manage_tactics_setting" names a member ("slKeeperUniqueNumber";
//                 0 clears) keeper of a gate of the guild's castle ("ucGateNumber", 1 to the gates of
//                 its castle level; kBadField otherwise); a member keeps one gate at most.
//
// Refusals answer {"success":"false","errcode":N,"slResult":N}. The lists ("guild_member_list") show
// what these commands changed. The sample guild 1 starts with its sub-master 20101 keeping gate 1.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

namespace guildmanage {
constexpr int kAtWar = 10001;
constexpr int kPositionFull = 10300;
constexpr int kRankTooLow = 10301;
constexpr int kNoSuchMember = 10302;
constexpr int kSamePosition = 10303;
constexpr int kNotEnoughGoods = 10400;
constexpr int kCoolingDown = 10401;
constexpr int kNothingToDistribute = 10402;
constexpr int kCannotDeport = 10403;
}  // namespace guildmanage

// Registers the commands above and wraps "guild_member_list" and "guild_info_base" registered
// before (install after the guild scripts, the guild affairs and the guild lists).
void installGuildManageScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
