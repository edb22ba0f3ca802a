// The notice chain of the battle result: one popup at a time, each shown once; a popup closed
// the ordinary way calls showNotiPopup again for the next.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQAchievementStoryData.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQMessageInfoData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQResultData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/ZQBattleResultMiddleDialog.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kOneButton = "ZQDefualtPopup.xml";
constexpr const char* kTwoButtons = "ZQDefualtPopup2.xml";
constexpr const char* kAddFriendPopup = "ZQAddFriendAfterBattlePopup.xml";
constexpr const char* kShowOffPopup = "ZQShowOffPopup.xml";
constexpr const char* kZoneList = "ZQBattle_ZoneMiddleDialog.xml";
// The tag of the counter under the root dialog's top bar that showPremium writes to.
constexpr int kPremiumLabel = 401;
constexpr int kFirstTutorialMap = 50001;
// Subtracted from a tutorial map id to get the number used in its text keys, so map 50002 gives 2.
constexpr int kTutorialMaps = 50000;
// Cards up to and including this rank group are not worth boasting about; group 4 is the first
// that counts.
constexpr int kBoastRankGroup = 3;
// A zero-based position in the message info list, not an id, so the list needs at least seven
// entries for it to apply.
constexpr int kNewFieldMessageRule = 6;
constexpr int kFriendMaximumCode = 14006;
constexpr int kFriendRefusedCode = 14007;
constexpr int kLoginTypeSocial = 3;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

bool mapCleared(const ZQUserCommonData& common, int mapId) {
    // Held in a local so that begin and end are taken from one and the same list.
    const std::vector<_ST_MAPCLEAR> cleared = common.GetListMapClear();
    return std::any_of(cleared.begin(), cleared.end(), [mapId](const _ST_MAPCLEAR& c) { return c.mapId == mapId; });
}

void traceNotice(const char* notice) {
    engine::trace::emit("battle_result_notice", {{"notice", notice}});
}

// Sets the counter with the same amount as both of its first arguments, so the number is placed
// and not counted up from the old one. When there is no root dialog the lookup starts from a null
// node.
void showPremium(int amount) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    if (auto* counter = child<BaseCounter>(top, kPremiumLabel)) counter->start(amount, amount, 0, 0);
}

}  // namespace

// Picks the one new card to boast about and prepares the two strings that showOffGetNewSoulPop and
// menuShowOffPopupCallback use later. It has to run before that popup is reached. When no card
// qualifies, both strings keep their previous values.
void ZQBattleResultMiddleDialog::updateShowOffGetNewSoul() {
    const ZQcardInfoData& cards = *game().getZQcardInfoData();
    const _ST_AVATAR* best = nullptr;
    int bestRank = 0;
    // best points into this vector, so it has to stay alive until the strings below are built.
    const std::vector<_ST_AVATAR> fresh = game().getZQResultData()->GetVecNewAvatar();
    for (const _ST_AVATAR& card : fresh) {
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        if (info.rankGroup <= kBoastRankGroup) continue;
        // A later card of the same rank wins.
        if (!best || info.rank >= bestRank) {
            best = &card;
            bestRank = info.rank;
        }
    }
    if (!best) return;
    m_strBoastText = SafeFormat::format(screenkit::text("BoastGetCardNameString"),
                                        ZQcardInfoData::getCardRank(bestRank).c_str(),
                                        cards.getwstrCardNamebyID(best->cardId).c_str());
    // The card id goes in square brackets, so card 1234 becomes "[1234]"; this is the last part of
    // the boast dialog's parameter.
    m_strBoastParameter = "[" + std::to_string(best->cardId) + "]";
}

// Shows the first notice still due and returns, so one call opens at most one popup. Each flag is
// cleared before its popup opens; otherwise the next call would show the same notice again. With
// soul stars and the perfect reward both due outside zone 0, the first call shows the stars and
// the second the reward. The order of the blocks is the order the player sees.
void ZQBattleResultMiddleDialog::showNotiPopup() {
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const int zone = maps->getCurBattleZoneNum();
    const engine::MenuCallback popups(this, &ZQBattleResultMiddleDialog::menuPopupCallback);
    if (m_bSoulStarReward) {
        m_bSoulStarReward = false;
        // Zone 0 holds the tutorial maps. Their stars are announced by the tutorial popup, and the
        // tutorial callback then leads the player on instead of this chain.
        if (zone == 0) {
            showTutorialResult(true);
            return;
        }
        const _ST_BATTLEMAP_INFO& newest = maps->getBattleMapInfobyKey(maps->getNewMapID());
        // The flag set here is used by a later call, once the soul star popup is closed. A newest
        // map in field 3 after a battle in field 2 sets it; one in the same field does not. A map
        // id of 0 counts as no newest map.
        if (newest.mapId != 0 && newest.fieldNumber > maps->getCurBattleFieldNum()) m_bNewFieldShowOff = true;
        traceNotice("soul_stars");
        screenkit::openPopup(this, screenkit::PopupDescription(kOneButton)
                                       .withText(SafeFormat::format(screenkit::text("BattleZoneClearReward"),
                                                                    static_cast<int>(data.getZQResultData()->GetSoulStar())))
                                       .withButton(105, kTakeSoulStars)
                                       .withHandler(popups));
        return;
    }
    if (m_bAddFriend) {
        m_bAddFriend = false;
        showAddFriendPop();
        return;
    }
    if (m_bPerfectReward) {
        m_bPerfectReward = false;
        showPerfectRewardPop();
        return;
    }
    // Everything below is for ordinary zones only: in zone 0 the call ends here, so the boasts and
    // guides are not reached.
    if (zone == 0) {
        showTutorialResult(false);
        return;
    }
    if (m_bNewFieldShowOff) {
        m_bNewFieldShowOff = false;
        showOffNewMapClearPop();
        return;
    }
    if (m_bNewCardShowOff) {
        m_bNewCardShowOff = false;
        // Boasting about a card needs a social login. With another login type this call ends the
        // chain here, before the guide check.
        if (data.getIntValue("LoginType") == kLoginTypeSocial) {
            showOffGetNewSoulPop();
        } else {
            traceNotice("end");
        }
        return;
    }
    if (!m_bGuideChecked) {
        // Set before the search, so guides are looked for once per dialog whether or not one is
        // found.
        m_bGuideChecked = true;
        if (showGuide()) return;
    }
    traceNotice("end");
}

// Adds the stars of this battle to the player's count and refreshes both places that show it. The
// result keeps its star number afterwards, so a second call for the same battle would add it
// again; callers must call it once.
void ZQBattleResultMiddleDialog::takeSoulStars() {
    ZQUserCommonData& common = *game().getZQUserCommonData();
    const int stars = game().getZQResultData()->GetSoulStar();
    if (stars == 0) return;
    // Stored before the displays are refreshed, because the counter below is given the new total.
    // With 47 held and 3 won it shows 50.
    common.SetRazideRadeCount(common.GetRazideRadeCount() + stars);
    ZQUserGameData::updateMainMenuBottmLayer();
    showPremium(common.GetRazideRadeCount());
    engine::trace::emit("battle_result_soul_stars", {{"added", stars}, {"total", common.GetRazideRadeCount()}});
}

void ZQBattleResultMiddleDialog::showAddFriendPop() {
    traceNotice("add_friend");
    screenkit::sound(screenkit::kErrorSound);
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kAddFriendPopup).withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback)));
    // The popup is opened first and filled afterwards, since the labels to write are its children.
    updateFriendData(popup, game().getZQTeamData()->GetPartyFriend());
}

// Fills the popup with the partner's card level, name, battle level and card face, and with the
// friend points. Levels are not stored with the friend; they are worked out from experience each
// time. A null popup leaves nothing to fill.
void ZQBattleResultMiddleDialog::updateFriendData(PopupDialog* popup, const _ST_FRIEND& partner) {
    if (!popup) return;
    ZQUserGameData& data = game();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    // The same experience can mean different levels for different cards, so the level table is the
    // one named by the partner's own card.
    const int level = cards.getCardLevelbyEXP(partner.avatarExp, cards.getZQcardStatusbyID(partner.avatarXmlUnique).levelTable);
    screenkit::setChildText(popup, 300, SafeFormat::format("%d", level));
    screenkit::setChildText(popup, 301, partner.nickName);
    screenkit::setChildText(popup, 302,
                            SafeFormat::format("%d", data.getZQPlayerData()->getPlayerBttleLevelbyEXP(partner.pvpExp)));
    if (engine::Node* face = popup->childByTag(DEFAULTDLG1)) {
        _ST_AVATAR card;
        card.cardId = partner.avatarXmlUnique;
        card.exp = partner.avatarExp;
        card.overLevel = partner.overLevelAvatar;
        screenkit::showCardFace(face, cards.getZQcardInfobyID(card.cardId), {200, 201, 203});
        screenkit::showChild(face, 202, true);
        // The bonus label is written only for a non-zero over level; a value of 2 reads "+2".
        if (partner.overLevelAvatar != 0)
            screenkit::setChildText(face, 330, SafeFormat::format("+%d", static_cast<int>(partner.overLevelAvatar)));
    }
    // The friend points this reinforcement earns: half the level difference of the two leaders.
    int points = data.getZQTeamData()->getGetFriendPoint();
    // For publisher values up to 1 the points are worked out here; for the others the figure held
    // by the team data stands.
    if (GameContext::getCtx()->getPublisher() <= 1) {
        const _ST_AVATAR leader = data.getZQTeamData()->GetTeamMember(0);
        const int ownLevel = cards.getCardLevelbyEXP(leader.exp, cards.getZQcardStatusbyID(leader.cardId).levelTable);
        // Ten is the base, and the cast drops the fraction. An own level of 30 against 21 gives 10
        // + 4.5, shown as 14. Against 60 it gives -5, which the lower limit below turns into 0.
        points = static_cast<int>(10 + (ownLevel - level) * 0.5);
    }
    screenkit::setChildText(popup, 303, SafeFormat::format("%d", std::max(points, 0)));
    screenkit::setChildText(popup, 304, screenkit::text("BattleGameResultAddFriend"));
}

// Handles the answer to a friend request. Success and failure alike end in a popup whose button
// carries kContinue.
void ZQBattleResultMiddleDialog::res_set_friend_invite(CCHttpData* reply) {
    // Every answer here continues the chain, a refusal included.
    const int friendMax = game().getZQUserCommonData()->GetFriendMax();
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("set_friend_invite")
            .withCodeText({kFriendMaximumCode, "AddFriendError1",
                           [friendMax](const Json::Value&) {
                               // The text takes the friend limit twice, so the same number is
                               // passed for both places.
                               return std::vector<screenkit::TextArgument>{std::int64_t{friendMax}, std::int64_t{friendMax}};
                           },
                           nullptr})
            .withCodeText({kFriendRefusedCode, "AddFriendError3", screenkit::noTextArguments, nullptr})
            .withRetag(kContinue)
            .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback))
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                // Only the friend limit refusal gets a second line: the formatted first text, a
                // line break, then "AddFriendError2". Other errors are shown as they come.
                const std::string shown = judged.code == kFriendMaximumCode
                                              ? SafeFormat::format("%s\n%s", text.c_str(), screenkit::text("AddFriendError2").c_str())
                                              : text;
                screenkit::openPopup(this, screenkit::PopupDescription(kOneButton)
                                               .withText(shown)
                                               .withButton(105, kContinue)
                                               .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback))
                                               .withErrorSound());
            })
            .run(this, reply);
    // The error popup set up above already has its continue button, so a failure needs nothing
    // more here.
    if (!result.ok()) return;
    screenkit::openPopup(this, screenkit::PopupDescription(kOneButton)
                                   .withText(screenkit::text("SocialInviteMessageSend"))
                                   .withButton(105, kContinue)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback)));
}

// Announces the perfect clear. The popup has its own handler because closing it must first claim
// the reward from the server; the chain goes on from the answer, not from the close.
void ZQBattleResultMiddleDialog::showPerfectRewardPop() {
    traceNotice("perfect_reward");
    screenkit::openPopup(this, screenkit::PopupDescription(kOneButton)
                                   .withText(SafeFormat::format(screenkit::text("CompleteMap"), m_map.name.c_str(),
                                                                m_map.perfectClearMoney))
                                   .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPerfectRewardPopupCallback))
                                   .withErrorSound());
}

void ZQBattleResultMiddleDialog::menuPerfectRewardPopupCallback(engine::Ref* sender) {
    // Holds a reference to this dialog until the callback returns, so that removing the popup
    // cannot destroy it while its members are still in use.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Read before the popup is removed, since the sender may be a button that goes away with it.
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id != kClose) return;
    // Opened before the request is sent, so the player has a waiting popup on screen until the
    // answer is handled.
    screenkit::ReplyLadder::openWaitingPopup(this);
    const ZQUserCommonData& common = *game().getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_dungeon_perfectreward(
        this, static_cast<SEL_HttpReply>(&ZQBattleResultMiddleDialog::res_dungeon_perfectreward),
        common.GetPlayerUniqueNumber(), m_nMapId, common.GetSecurityKey());
}

// Books the perfect clear reward once the server has granted it: achievement points, the taken
// mark on the map and the money. Nothing is booked on failure. Success opens no popup of its own
// and moves straight on to the next notice.
void ZQBattleResultMiddleDialog::res_dungeon_perfectreward(CCHttpData* reply) {
    // A lost answer lets the chain go on; a refusal ends it (the map keeps offering the reward).
    ZQUserGameData& data = game();
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("dungeon_perfectreward")
            .onJudged([&data](const screenkit::ReplyResult& judged) {
                // A usable answer resets the last gain first, so an answer without points leaves 0
                // and not the gain of an earlier action. The real number is set further down.
                if (judged.outcome == replycheck::Outcome::Usable) data.SetLastAchievementPoint(0);
            })
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                // This handler sees failures only, so a usable outcome here means that the server
                // answered and refused. That gets kStop, anything else kContinue.
                const int id = judged.outcome == replycheck::Outcome::Usable ? kStop : kContinue;
                screenkit::openPopup(this, screenkit::PopupDescription(kOneButton)
                                               .withText(text)
                                               .withButton(105, id)
                                               .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback))
                                               .withErrorSound());
            })
            .run(this, reply);
    if (!result.ok()) return;
    const int points = JsonRead::integer(result.value, "slAchievePoint");
    if (points > 0) {
        // The answer carries the gain, not the total, so it is added: 120 held and 10 sent make
        // 130.
        data.SetAchievementPoint(data.GetAchievementPoint() + points);
        data.SetLastAchievementPoint(points);
    }
    ZQUserCommonData& common = *data.getZQUserCommonData();
    // The list is changed as a local copy, so the mark takes effect only when SetListMapClear
    // stores it back.
    std::vector<_ST_MAPCLEAR> cleared = common.GetListMapClear();
    for (_ST_MAPCLEAR& entry : cleared)
        if (entry.mapId == m_nMapId) entry.perfectRewardTaken = 1;
    common.SetListMapClear(cleared);
    data.getZQMapInfoData()->initMapData();
    // The old amount is kept because the top bar counts from it to the new one. With 1200 held and
    // a reward of 500 it is given 1200 and 1700.
    const int before = common.GetGameMoney();
    common.SetGameMoney(before + m_map.perfectClearMoney);
    screenkit::countTopBarMoney(before, common.GetGameMoney());
    engine::trace::emit("battle_result_perfect_reward",
                        {{"map", m_nMapId}, {"money", m_map.perfectClearMoney}, {"points", points}});
    showNotiPopup();
}

// Offers to tell friends about the newly opened field. The button 106 is given kNewField, by which
// menuShowOffPopupCallback knows this offer from the card boast.
void ZQBattleResultMiddleDialog::showOffNewMapClearPop() {
    traceNotice("new_field");
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const std::vector<_ST_MESSAGEINFO> rules = data.getZQMessageInfoData()->getMessageInfoList();
    // A list of six entries or fewer has no rule at this position; the text then names 0 points
    // instead of reading past the end.
    const int send = rules.size() > kNewFieldMessageRule ? rules[kNewFieldMessageRule].sendPoints : 0;
    screenkit::openPopup(this, screenkit::PopupDescription(kShowOffPopup)
                                   .withText(SafeFormat::format(screenkit::text("BoastPleaseNewMapClear"),
                                                                maps->getBattleFieldInfobyKey(maps->getCurBattleFieldNum()).name.c_str(),
                                                                send))
                                   .withButton(106, kNewField)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuShowOffPopupCallback)));
}

// Offers to boast about the card chosen by updateShowOffGetNewSoul, whose text must be ready by
// now. Accepting sends kContinue to menuShowOffPopupCallback, and declining sends the chain on.
void ZQBattleResultMiddleDialog::showOffGetNewSoulPop() {
    traceNotice("new_card");
    screenkit::openPopup(this, screenkit::PopupDescription(kTwoButtons)
                                   .withText(SafeFormat::format(screenkit::text("BoastGetCardInfo"), m_strBoastText.c_str()))
                                   .withButton(106, kContinue)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuShowOffPopupCallback)));
}

// Serves the field offer, the card offer and the refusal popup of the field request, told apart by
// the button id. A close goes on to the next notice, kNewField asks the server and waits for its
// answer, and kContinue leaves for the boast dialog.
void ZQBattleResultMiddleDialog::menuShowOffPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData& data = game();
    switch (id) {
        case kClose:
            showNotiPopup();
            return;
        case kNewField: {
            screenkit::ReplyLadder::openWaitingPopup(this);
            const ZQUserCommonData& common = *data.getZQUserCommonData();
            NetworkManager::getNetworkManager()->req_showoff_map_firstclear(
                this, static_cast<SEL_HttpReply>(&ZQBattleResultMiddleDialog::res_showoff_map_firstclear),
                common.GetPlayerUniqueNumber(), m_nMapId, common.GetSecurityKey());
            return;
        }
        case kContinue: {
            const ZQUserCommonData& common = *data.getZQUserCommonData();
            for (const _ST_SNSFRIENDONGAME& entry : common.GetListSNSFriendOnGame()) {
                // Friends with the value 2 are passed over. One friend with another value is
                // enough to open the boast dialog, so the loop ends at the first; if there is
                // none, or the list is empty, the message below the loop is shown.
                if (common.GetMapSNSFriendOnGame(entry.userId) == 2) continue;
                if (data.getIntValue("LoginType") != kLoginTypeSocial) return;
                // Three parts joined by colons: the dialog to return to, the boast text and the
                // bracketed card id.
                const std::string parameter = SafeFormat::format("ZQBattle_ResultMiddleDialog.xml:%s:%s", m_strBoastText.c_str(),
                                                                 m_strBoastParameter.c_str());
                changeMiddle("ZQCommon_BoastMiddleDialog.xml", parameter.c_str());
                return;
            }
            openPopupText(kOneButton, screenkit::text("strBoastFailNotFriend"), 0, false);
            return;
        }
        default:
            return;
    }
}

void ZQBattleResultMiddleDialog::res_showoff_map_firstclear(CCHttpData* reply) {
    // A lost answer ends the chain; a refusal lets it go on.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("showoff")
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                // As the handler runs for failures only, a usable outcome is a refusal. Its popup
                // goes to menuShowOffPopupCallback, where a close calls showNotiPopup; a lost
                // answer gets kStop instead.
                const bool refused = judged.outcome == replycheck::Outcome::Usable;
                screenkit::PopupDescription popup(kOneButton);
                popup.withText(text).withErrorSound();
                if (refused)
                    popup.withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuShowOffPopupCallback));
                else
                    popup.withButton(105, kStop).withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback));
                screenkit::openPopup(this, popup);
            })
            .run(this, reply);
    if (!result.ok()) return;
    const int points = JsonRead::integer(result.value, "slFriendPoint");
    if (points > 0) {
        // The answer carries the new total, so it replaces the old number and is not added to it.
        // Zero or less leaves the count as it was.
        game().getZQUserCommonData()->SetFriendPoint(points);
        ZQUserGameData::updateMainMenuBottmLayer();
    }
    showNotiPopup();
}

void ZQBattleResultMiddleDialog::startGuide(int guideId) {
    traceNotice("guide");
    game().getZQGuideData()->showGuidePopup(getMainMenuDialog(), engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuCallback),
                                            this, guideId, 0);
}

// Starts the first guide in the table that is not complete and whose condition holds, and returns
// whether one was started. The table order is the priority: after map 5 with 150 friend points,
// guide 10005 comes before 20002, which gets its turn only when 10005 is complete. Some guides add
// a condition of their own and can end the search with nothing shown.
bool ZQBattleResultMiddleDialog::showGuide() {
    ZQUserGameData& data = game();
    ZQGuideData* guides = data.getZQGuideData();
    ZQUserCommonData& common = *data.getZQUserCommonData();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const int map = maps->getCurMapID();
    // A guide that leads into the tutorial maps sends the player to zone 0 while its tutorial
    // map is still to be played.
    const auto tutorialAhead = [&](int tutorialMap) {
        if (mapCleared(common, tutorialMap)) return false;
        maps->setCurBattleZoneNum(0);
        return true;
    };
    struct Rule {
        int guide;
        // The conditions capture the locals of this method by reference, so the table must not
        // outlive the call.
        std::function<bool()> holds;
    };
    const Rule rules[] = {
        {10005, [&] { return map == 5; }},
        {20001, [&] { return map == 6; }},
        {10015, [&] { return map == 7; }},
        {10008, [&] { return map == 8; }},
        {10006, [&] { return map == 9; }},
        {20006, [&] { return map == 10; }},
        {10009, [&] { return map == 12; }},
        {10016, [&] { return map == 13; }},
        {20002, [&] { return common.GetFriendPoint() > 100; }},
        {20003, [&] { return common.GetPVPPoint() > 100; }},
        {20004, [&] {
             // The number here is an achievement id and has nothing to do with the guide 20002
             // above. An achievement that is not found counts as not claimable.
             const _ST_ACHIEVEMENT* story = data.getZQAchievementStoryData()->getAchievementData(20002);
             return story && story->isClaimable();
         }},
        {20005, [&] { return common.GetRazideRadeCount() > 50; }},
    };
    for (const Rule& rule : rules) {
        // Completion is tested first, so the condition of a finished guide is not evaluated.
        if (guides->isComplete(rule.guide) || !rule.holds()) continue;
        switch (rule.guide) {
            case 10005: {
                // Evaluated before the guide starts, so the zone is already set when the guide
                // popup opens.
                const bool ahead = tutorialAhead(50002);
                startGuide(rule.guide);
                // With tutorial map 50002 already cleared, the guide is cut to its first step and
                // that step no longer continues: four steps become one. The change is made on a
                // copy of the current guide, so it has to come after startGuide and be stored
                // back.
                if (!ahead) {
                    _ST_GUIDEINFO guide = guides->getCurGuideInfo();
                    if (guide.steps.size() > 1) guide.steps.resize(1);
                    if (!guide.steps.empty()) guide.steps.front().nContinue = 0;
                    guides->setCurGuideInfo(guide);
                }
                return true;
            }
            case 10015:
            case 10016:
                // Nothing at all while the tutorial map is already cleared, later guides included.
                if (!tutorialAhead(rule.guide == 10015 ? 50003 : 50004)) return false;
                startGuide(rule.guide);
                return true;
            case 20006: {
                // The sorted list is rebuilt first, so the test below sees the present cards. With
                // an empty list the search ends, and later guides are not tried.
                data.getZQcardInfoData()->initSortCardList(true, false);
                if (data.getZQcardInfoData()->getSortCardList().empty()) return false;
                startGuide(rule.guide);
                return true;
            }
            default:
                startGuide(rule.guide);
                return true;
        }
    }
    return false;
}

// Builds the text key from the map number: map 50002 gives "Tutorial2_RESULT1", or
// "Tutorial2_RESULT1_1" with a reward. Both kinds of popup report to menuTutorialPopupCallback.
void ZQBattleResultMiddleDialog::showTutorialResult(bool reward) {
    ZQTutorialData* tutorial = game().getZQTutorialData();
    const int map = game().getZQMapInfoData()->getCurMapID();
    const engine::MenuCallback next(this, &ZQBattleResultMiddleDialog::menuTutorialPopupCallback);
    traceNotice(reward ? "tutorial_reward" : "tutorial");
    const std::string line = SafeFormat::format(reward ? "Tutorial%d_RESULT1_1" : "Tutorial%d_RESULT1", map - kTutorialMaps);
    if (reward)
        tutorial->showTutorialRewardPopupAndNextBtn(this, next, line);
    else
        tutorial->showTutorialPopupAndNextBtn(this, next, line, true);
}

// Leads the player out of a finished tutorial map. Closing the first popup takes the stars and,
// except on map 50001, goes to the zone list. Map 50001 has further pages, which this callback
// opens one after the other until the step counter passes 3.
void ZQBattleResultMiddleDialog::menuTutorialPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    ZQUserGameData& data = game();
    data.getZQTutorialData()->stopTutorialEffSound();
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    const int map = data.getZQMapInfoData()->getCurMapID();
    const engine::MenuCallback next(this, &ZQBattleResultMiddleDialog::menuTutorialPopupCallback);
    if (id == kClose) {
        takeSoulStars();
        if (map != kFirstTutorialMap) {
            changeMiddle(kZoneList);
            return;
        }
    } else if (id != kInvite) {
        return;
    }
    ++m_nTutorialStep;
    // The counter has just been raised, so a press that brings it to 4 leaves, and 3 is the last
    // page shown.
    if (id == kInvite && m_nTutorialStep > 3) {
        changeMiddle(kZoneList, data.getZQResultData()->GetSoulStar() > 0 ? "0" : nullptr);
        return;
    }
    PopupDialog* popup = data.getZQTutorialData()->showTutorialPopupAndNextBtn(
        this, next, SafeFormat::format("Tutorial1_RESULT%d", m_nTutorialStep), true);
    // The button of a further page reports kInvite instead of a close. Its press therefore skips
    // the branch above that takes the stars, which would otherwise be added again on every page.
    screenkit::setButtonId(popup, 105, kInvite);
}
