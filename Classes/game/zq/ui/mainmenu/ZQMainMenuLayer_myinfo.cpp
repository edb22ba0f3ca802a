// The player information popup of the top bar's button 105: the leader card, levels, stamina,
// currencies, collection counts, the team rank and the PVP record.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "platform/ListValues.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;

namespace {

constexpr const char* kInfoPopup = "ZQ/en/xml/ZQMyInfoPopup.xml";
constexpr const char* kLeaderPlaceholder = "ZQ_a0.png";
// The leader's rank fills the placeholder: rank 5 gives "ZQ/Image/ZQ_CardFaceRank_5.png".
constexpr const char* kRankFrame = "ZQ/Image/ZQ_CardFaceRank_%d.png";
// The PVP team members whose stats add up to the team rank: the four fighters, not the fifth.
constexpr int kRankedMembers = 4;

// Label tags such as 300 and 301 repeat from group to group, so a label is identified only by its
// group and tag together.
constexpr int kProfileGroup = 1000;
constexpr int kCurrencyGroup = 2000;
constexpr int kCollectionGroup = 3000;
constexpr int kRecordGroup = 4000;
constexpr int kGuildGroup = 5000;
constexpr int kProfileFrame = 209;
// Has the same value as kProfileGroup, but is looked up inside that group, whereas the group is
// looked up in the popup.
constexpr int kLeaderCard = 1000;

// Label tag of node shows text; a missing label is skipped.
void setLabel(engine::Node* node, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(text);
}

// The cast matches %lld on platforms where std::int64_t is long rather than long long.
std::string number(std::int64_t value) {
    return SafeFormat::format("%lld", static_cast<long long>(value));
}

// Neither side is clamped, so 12 of 10 shows as "12/10".
std::string fraction(int now, int maximum) {
    return SafeFormat::format("%d/%d", now, maximum);
}

std::string textOf(const char* key) {
    return screenkit::text(key);
}

// Fills the leader card's frame from the card table and the player's own copy of the card. Each
// part is optional: one that is missing from the layout is skipped.
void showLeader(engine::Node* frame, ZQUserGameData& game, const _ST_AVATAR& leader) {
    ZQcardInfoData* cards = game.getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(leader.cardId);
    if (auto* face = child<BaseSprite>(frame, 200))
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, kLeaderPlaceholder, nullptr, nullptr);
    if (auto* attribute = child<UnitSprite>(frame, 201)) {
        std::vector<std::string> pictures;
        ListValues::items(layout::text(attribute->getElement(), "srcArray"), pictures);
        // Elements count from 1 and the layout's "srcArray" list from 0. With five pictures,
        // element 5 uses index 4, while element 0 or 6 falls outside the list and leaves the
        // layout's own picture.
        const int index = info.element - 1;
        if (index >= 0 && index < static_cast<int>(pictures.size())) attribute->initWithFile(pictures[index]);
    }
    if (auto* rank = child<UnitSprite>(frame, 203))
        rank->initWithFile(SafeFormat::format(kRankFrame, static_cast<int>(info.rank)));
    // With an overLevel of 0 the label isn't touched and keeps what the layout gave it; 3 shows as
    // "+3".
    if (leader.overLevel != 0) setLabel(frame, 330, SafeFormat::format("+%d", static_cast<int>(leader.overLevel)));
}

// HP, attack and agility of the PVP fighters, each at its card's level for its experience.
int teamPoints(ZQUserGameData& game) {
    // This sums the PVP team, which is separate from the team whose first member is shown as
    // leader. Members worth 180 and 300 points with two empty slots give 480.
    ZQcardInfoData* cards = game.getZQcardInfoData();
    ZQTeamData* team = game.getZQPVPTeamData();
    long long points = 0;
    for (int i = 0; i < kRankedMembers; ++i) {
        const _ST_AVATAR member = team->GetTeamMember(i);
        // An id below 1 marks an empty slot, which has no card to look up and adds nothing.
        if (member.cardId < 1) continue;
        // A member stores experience, not a level, so the level is worked out through the level
        // table named by its card.
        const int level = cards->getCardLevelbyEXP(member.exp, cards->getZQcardInfobyID(member.cardId).levelTable);
        points += cards->getCardStatusHP(member.cardId, level, 0) + cards->getCardStatusATT(member.cardId, level, 0) +
                  cards->getCardStatusAGI(member.cardId, level, 0);
    }
    return static_cast<int>(points);
}

}  // namespace

// The win and loss counts come from the caller; the other values are read from the game data at
// the moment of opening, so an open popup does not follow later changes.
void ZQMainMenuLayer::showMyInfoPopup(int, int wins, int losses) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    PopupDialog* popup = screenkit::openPopup(
        rootDialog(), screenkit::PopupDescription(kInfoPopup)
                          .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback)));
    if (!popup) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    setLabel(popup, 300, profile.GetNickName());

    // This pointer is reassigned for each section below, and the same label tags then mean
    // different labels. A setLabel call moved past an assignment would write into another section.
    engine::Node* group = child<engine::Node>(popup, kProfileGroup);
    screenkit::scaleAcrossByLayoutWidth(child<engine::Node>(group, kProfileFrame));
    const _ST_AVATAR leader = game->getZQTeamData()->GetTeamMember(0);
    engine::trace::emit("my_info_popup", {{"leader", leader.cardId}, {"wins", wins}, {"losses", losses}});
    // Without a leader card the popup stays open, but only the nickname has been filled in; the
    // code below, including the currencies and the record, is not reached.
    if (leader.cardId < 1) return;
    showLeader(child<engine::Node>(group, kLeaderCard), *game, leader);

    ZQGuildData* guild = game->getZQGuildData();
    ZQPlayerData* levels = game->getZQPlayerData();
    const bool inGuild = profile.GetIsJoinGuild();
    // A player outside a guild gets the "nothing" text here and for the guild position at the end.
    setLabel(group, 300, inGuild ? guild->getGuildName() : textOf("strNothingText"));
    const int level = levels->getPlayerLevelbyEXP(profile.GetPVEExp());
    setLabel(group, 301, number(level));
    setLabel(group, 302, fraction(profile.GetPVEStaminaNow(), profile.GetPVEStaminaMax()));
    const _ST_ZQ_PLAYER_LEVEL& levelRow = levels->getPlayerLevelInfobyLevel(level);
    // The counter shows progress within the current level, not total experience. With 1250 in
    // total, 1000 accrued up to this level and 400 needed, it shows 250 of 400.
    showCounter(child<BaseCounter>(group, 303), profile.GetPVEExp() - levelRow.accruedExp, levelRow.neededExp);
    const int battleLevel = levels->getPlayerBttleLevelbyEXP(profile.GetPVPExp());
    // The battle row is found directly from the experience, while the row for the PVE level above
    // is found from the computed level.
    const _ST_ZQ_PLAYER_BATTLE_LEVEL battleRow = levels->getPlayerBttleLevelInfobyEXP(profile.GetPVPExp());
    // The inner call puts the level into its own text first. Its result is then an argument of the
    // outer format, so a percent sign in it is not read as a placeholder.
    setLabel(group, 304, SafeFormat::format("%s %s %d%s", SafeFormat::format(textOf("strPVPLevelText"), battleLevel),
                                            battleRow.name, battleRow.grade, textOf("strGradeText")));
    setLabel(group, 305, fraction(profile.GetPVPStaminaNow(), profile.GetPVPStaminaMax()));
    showCounter(child<BaseCounter>(group, 306), profile.GetPVPExp() - battleRow.accruedExp, battleRow.neededExp);

    group = child<engine::Node>(popup, kCurrencyGroup);
    setLabel(group, 300, number(profile.GetRazideRadeCount()));
    setLabel(group, 301, number(profile.GetFriendPoint()));
    setLabel(group, 302, number(profile.GetPVPPoint()));
    // This amount is read from the guild data, unlike its neighbours, which come from the profile.
    setLabel(group, 303, number(guild->getPlayerGoodsNow()));
    setLabel(group, 304, number(profile.GetGameMoney()));
    setLabel(group, 305, number(profile.GetFreeCoupon()));
    setLabel(group, 306, number(profile.GetPremiumCoupon()));

    group = child<engine::Node>(popup, kCollectionGroup);
    setLabel(group, 300, fraction(profile.GetFriendNow(), profile.GetFriendMax()));
    setLabel(group, 306, number(profile.GetSNSFriendNow()));
    // Owned cards are counted from the size of the container and shown against the slot limit; the
    // next line does the same for secret plans.
    setLabel(group, 301, fraction(static_cast<int>(profile.GetMapCard().size()), profile.GetCardSlotMax()));
    setLabel(group, 302, fraction(static_cast<int>(profile.GetListSecretPlan().size()), profile.GetSecretPlanCardSlotMax()));
    // The calls below are made directly on group, so it needs its own null test. The two nodes
    // hidden here get no value from this method.
    if (group) {
        if (engine::Node* hidden = group->childByTag(303)) hidden->setVisible(false);
        if (engine::Node* hidden = group->childByTag(203)) hidden->setVisible(false);
    }
    setLabel(group, 304, number(profile.GetTreasureCompleteCount()));
    setLabel(group, 305, number(static_cast<std::int64_t>(profile.GetListTreasureMaterialCard().size())));

    group = child<engine::Node>(popup, kRecordGroup);
    // The rank is not stored: the points of the PVP fighters are added up on each opening and
    // turned into a rank text.
    setLabel(group, 300, levels->getPlayerTeamRankbyPoint(teamPoints(*game)));
    // Widening wins before the addition keeps the sum from overflowing int; 10 wins and 5 losses
    // give 15.
    const long long total = static_cast<long long>(wins) + losses;
    setLabel(group, 302, SafeFormat::format("%s %s %s", SafeFormat::format(textOf("strBattleHistoryTotalText"), total, wins, losses),
                                            SafeFormat::format(textOf("strBattleHistoryWinText"), wins),
                                            SafeFormat::format(textOf("strBattleHistoryLoseText"), losses)));

    group = child<engine::Node>(popup, kGuildGroup);
    setLabel(group, 300, inGuild ? guild->getPositionName(guild->getPosition()) : textOf("strNothingText"));
}
