/*
 * Turns server reply entries into guild member records and draws those records as card faces, name
 * titles and the member count header. A reply array goes through readMembers, which hands its
 * object entries to readMember; sortMembers then orders the result, and fillCards later adds the
 * four cards of a separate card request. The leader card and the four cards share one reader, so
 * they use the same keys. The functions keep no state of their own: profile, guild and card table
 * data come from the running game, and the drawing functions return quietly when a node they need
 * is absent.
 */
#include "game/zq/ui/guild/GuildMemberPieces.h"

#include <algorithm>

#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CardRecords.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

namespace guildmembers {

namespace {

constexpr int kCardRequestCards = 4;

// Absent fields leave the card as it was instead of clearing it, which matters when fillCards
// writes onto a member that already holds cards.
void readCard(const Json::Value& entry, _ST_AVATAR& card) {
    if (JsonRead::has(entry, "slAvatarXmlUnique")) card.cardId = JsonRead::integer(entry, "slAvatarXmlUnique");
    if (JsonRead::has(entry, "slAvatarExp")) card.exp = JsonRead::integer(entry, "slAvatarExp");
    if (JsonRead::has(entry, "ucOverLevelAvatar")) card.overLevel = JsonRead::uint8(entry, "ucOverLevelAvatar");
    if (JsonRead::has(entry, "ucOverLevelSkill")) card.overSkill = JsonRead::uint8(entry, "ucOverLevelSkill");
}

}  // namespace

std::string lastLoginText(const std::string& loginDate, std::int64_t now) {
    // The day count carries three cases in one number: 0 gives no text, a negative value means
    // today, and a positive one is the number put into the text, so 3 fills "dtDayBefore" with 3.
    const int days = homerules::historyDaysAgo(Timer::convertString2time_t(loginDate), now);
    if (days == 0) return "";
    if (days < 0) return screenkit::text("dtToday");
    return SafeFormat::format(screenkit::text("dtDayBefore"), days);
}

std::int64_t serverNow() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : 0;
}

_ST_GUILDALLIANCE readMember(const Json::Value& entry, MemberKeys keys, std::int64_t now) {
    _ST_GUILDALLIANCE member;
    // A non-object entry yields a default record; readMembers drops such entries first, so this
    // covers direct callers.
    if (!entry.isObject()) return member;
    if (JsonRead::has(entry, "slPlayerUniqueNumber")) member.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
    // Applicants keep the default position and contribution, so sortMembers finds them all equal
    // and leaves them in reply order.
    if (keys == MemberKeys::Member) {
        if (JsonRead::has(entry, "ucPosition")) member.position = JsonRead::uint8(entry, "ucPosition");
        if (JsonRead::has(entry, "slContributions")) member.contributions = JsonRead::integer(entry, "slContributions");
        if (JsonRead::has(entry, "ucFriendShip")) member.friendShip = JsonRead::uint8(entry, "ucFriendShip");
    }
    if (JsonRead::has(entry, "slPVPRank")) member.pvpRank = JsonRead::integer(entry, "slPVPRank");
    if (JsonRead::has(entry, "slPVEExp")) member.pveExp = JsonRead::integer(entry, "slPVEExp");
    if (JsonRead::has(entry, "slPVPExp")) member.pvpExp = JsonRead::integer(entry, "slPVPExp");
    readCard(entry, member.leader);
    if (JsonRead::has(entry, "ucUserPictureOpen")) member.pictureOpen = JsonRead::uint8(entry, "ucUserPictureOpen");
    if (JsonRead::has(entry, "wstrUserURL")) member.pictureURL = JsonRead::text(entry, "wstrUserURL");
    if (JsonRead::has(entry, "slMinAttack")) member.minAttack = JsonRead::integer(entry, "slMinAttack");
    if (JsonRead::has(entry, "slMaxAttack")) member.maxAttack = JsonRead::integer(entry, "slMaxAttack");
    if (JsonRead::has(entry, "slRewardGoods")) member.rewardGoods = JsonRead::integer(entry, "slRewardGoods");
    // The date becomes text once, at reading time: the record stores only the text, which does not
    // move on while a list stays open.
    if (JsonRead::has(entry, "dtLoginTime")) member.lastLogin = lastLoginText(JsonRead::text(entry, "dtLoginTime"), now);
    if (JsonRead::has(entry, "wstrNickName")) member.nickName = JsonRead::text(entry, "wstrNickName");
    return member;
}

std::vector<_ST_GUILDALLIANCE> readMembers(const Json::Value& entries, MemberKeys keys, std::int64_t now) {
    std::vector<_ST_GUILDALLIANCE> members;
    if (!entries.isArray()) return members;
    for (const Json::Value& entry : entries)
        if (entry.isObject()) members.push_back(readMember(entry, keys, now));
    return members;
}

void sortMembers(std::vector<_ST_GUILDALLIANCE>& members) {
    // The stable sort keeps members that tie on position and contribution in reply order, so rows
    // do not swap between two identical replies.
    std::stable_sort(members.begin(), members.end(), _SORT_ALLIANCE());
}

void fillCards(_ST_GUILDALLIANCE& member, const Json::Value& reply) {
    for (int i = 0; i < kCardRequestCards; ++i) {
        const std::string key = std::to_string(i);
        // The answer is an object keyed by index, not an array; a missing index leaves that card
        // untouched.
        if (JsonRead::has(reply, key.c_str())) readCard(JsonRead::member(reply, key.c_str()), member.cards[i]);
    }
}

void drawCardFace(engine::Node* group, const _ST_AVATAR& card, int id, const TargetingCallback& callback,
                  const std::string& pictureURL) {
    if (!group) return;
    // The touch area is armed before the card table is consulted, so a card the table does not
    // know still reports long touches under its id.
    if (auto* touch = screenkit::child<TargetingSprite>(group, 202)) {
        touch->setVisible(true);
        touch->SetTouchDuration(kCardTouchSeconds);
        touch->setData(id, layout::text(touch->getElement(), "src"), callback);
    }
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(card.cardId);
    // A card the table does not hold keeps its placeholder face and nothing else.
    screenkit::showCardFace(group, info, {200, 0, 0});
    // Element 0 marks a record the table does not hold. Returning here also skips the over-level
    // and the owner's picture.
    if (info.element == 0) return;
    screenkit::showCardFace(group, info, {0, 201, 203});
    if (card.overLevel > 0) screenkit::setChildText(group, 330, SafeFormat::format("+%d", static_cast<int>(card.overLevel)));
    // The picture address can arrive as the literal word "NULL", which counts as no picture just
    // like an empty one.
    if (!pictureURL.empty() && pictureURL != "NULL")
        if (auto* picture = screenkit::child<BaseSprite>(group, 204)) picture->initWithDownloadedFileOrURL(pictureURL.c_str(), nullptr);
}

void showMemberHeader(int members, int limit) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* frame = top ? top->childByTag(1000) : nullptr;
    engine::Node* remote = frame ? frame->childByTag(REMOTEDLG) : nullptr;
    auto* label = screenkit::child<UnitTTF>(remote, 300);
    if (!label) return;
    label->setString(SafeFormat::format("%s : %d/%d", screenkit::text("strBattleAdultsText"), members, limit));
    // A full guild already shows red: with a limit of 30, 29 members are white and 30 are red.
    label->setColor(members < limit ? engine::Color3B{255, 255, 255} : engine::Color3B{255, 0, 0});
}

std::string titleOf(const _ST_GUILDALLIANCE& member) {
    ZQGuildData* guild = guildscreen::guildData();
    // Without guild data the brackets stay but are empty, as in "[]nickname".
    return "[" + (guild ? guild->getPositionName(member.position) : std::string()) + "]" + member.nickName;
}

}  // namespace guildmembers
