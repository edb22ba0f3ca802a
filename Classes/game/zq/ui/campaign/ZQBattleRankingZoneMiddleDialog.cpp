/*
 * Shows the standings for the current map and decides whether the player may go on to battle.
 * updateData sends the rank request and, without waiting for it, works out the remaining wait from
 * the stored list of used maps; while seconds remain, schedule_CoolTimeTimer counts m_nCoolTime
 * down and finally sets m_bEntryFree. pressEnter reads that flag and moves on, refuses or offers
 * the paid reset, whose popup leads through menuPopupCallback to askReset and then to
 * res_dungeon_cooltime_reset. Both ways of ending the wait write it back to the stored list, which
 * outlives this screen.
 */
#include "game/zq/ui/campaign/ZQBattleRankingZoneMiddleDialog.h"

#include <iterator>
#include <utility>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQSoulStarPriceTableData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/CampaignCardFace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/LayoutElement.h"

namespace {

using screenkit::showChild;
using screenkit::setChildText;

constexpr int kTitleBackground = 200;
constexpr int kRankBackground = 201;
constexpr int kCoolTimeIcon = 202;
constexpr int kMapName = 300;
constexpr int kWeek = 301;
constexpr int kMyRank = 302;
constexpr int kMyScore = 303;
constexpr int kCoolTimeLabel = 330;
// The top-rank groups and their children.
constexpr int kTopGroups[] = {1000, 2000, 3000};
constexpr int kNickName = 300;
constexpr int kLevel = 301;
constexpr int kScore = 302;
// The same number as the first top group. The group is looked up on the screen and the card panel
// on the group, so the two do not meet.
constexpr int kCardPanel = 1000;
// Buttons.
constexpr int kTotalList = 105;
constexpr int kFriendList = 106;
constexpr int kEnter = 107;

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kTwoButtonPopup = "ZQDefualtPopup2.xml";
constexpr const char* kListLayout = "ZQBattle_RankingListMiddleDialog.xml";
constexpr const char* kReinforcementLayout = "ZQBattle_SelectReinforcementMiddleDialog.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

}  // namespace

DefaultDialog* ZQBattleRankingZoneMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleRankingZoneMiddleDialog(std::move(args)));
}

ZQBattleRankingZoneMiddleDialog::ZQBattleRankingZoneMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

// The screen can be left while the countdown still runs, so the timer is taken off here; otherwise
// a tick could reach an object that is gone.
ZQBattleRankingZoneMiddleDialog::~ZQBattleRankingZoneMiddleDialog() {
    unschedule(&ZQBattleRankingZoneMiddleDialog::schedule_CoolTimeTimer);
}

// Width and height are scaled apart, so the proportions of the picture may change. A picture 295
// wide stretched to 590 gets 590 / 295 = 2, times the director's content scale factor. The test on
// each side also keeps a zero out of the division.
void ZQBattleRankingZoneMiddleDialog::stretch(engine::Node* picture, float width, float height) {
    if (!picture) return;
    const engine::Size size = picture->contentSize();
    const float csf = engine::Director::instance().contentScaleFactor();
    if (size.width > 0) picture->setScaleX(width / size.width * csf);
    if (size.height > 0) picture->setScaleY(height / size.height * csf);
}

void ZQBattleRankingZoneMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    stretch(childByTag(kTitleBackground), 590.0f, 70.0f);
    stretch(childByTag(kRankBackground), 590.0f, 60.0f);

    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_get_myrank(
        this, httpreply_selector(ZQBattleRankingZoneMiddleDialog::res_get_myrank), common->GetPlayerUniqueNumber(), mapId);

    // Taken from stored data and the server-adjusted clock rather than from the reply, so the
    // entry button already has its answer while the ranks are awaited.
    m_nCoolTime =
        RankingZoneRules::coolTimeLeft(common->GetListMapUsed(), mapId, common->GetCurrentDeviceTimeToServerTime());
    m_bEntryFree = m_nCoolTime <= 0;
    showChild(this, kCoolTimeLabel, !m_bEntryFree);
    showChild(this, kCoolTimeIcon, !m_bEntryFree);
    if (!m_bEntryFree) {
        setChildText(this, kCoolTimeLabel, RankingZoneRules::countdownText(m_nCoolTime));
        schedule(&ZQBattleRankingZoneMiddleDialog::schedule_CoolTimeTimer, 1.0f);
    }

    setChildText(this, kMapName, data.getZQMapInfoData()->getBattleMapInfobyKey(mapId).name);
    setChildText(this, kWeek, RankingZoneRules::weekText(screenkit::text("BattleZoneRank2"), Timer::getCurTime()));
    engine::trace::emit("ranking_zone_shown", {{"map", mapId}, {"cool_time", m_nCoolTime}, {"free", m_bEntryFree}});
}

// One call stands for one second. From 2, the first call leaves 1 and rewrites the label; the
// second reaches 0, hides label and icon, stops the timer and frees the entry.
void ZQBattleRankingZoneMiddleDialog::schedule_CoolTimeTimer(float) {
    --m_nCoolTime;
    if (m_nCoolTime > 0) {
        setChildText(this, kCoolTimeLabel, RankingZoneRules::countdownText(m_nCoolTime));
        return;
    }
    showChild(this, kCoolTimeIcon, false);
    showChild(this, kCoolTimeLabel, false);
    // Without this the count would go on below zero and the steps that end the wait would run
    // again each second.
    unschedule(&ZQBattleRankingZoneMiddleDialog::schedule_CoolTimeTimer);
    m_bEntryFree = true;
    // The wait is over now, not a day from now: the screen opened again before the next map load
    // must find the entry free too.
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    common->SetListMapUsed(
        RankingZoneRules::withWaitOver(common->GetListMapUsed(), mapId, common->GetCurrentDeviceTimeToServerTime()));
    engine::trace::emit("ranking_cool_time_over", {{"map", mapId}});
}

void ZQBattleRankingZoneMiddleDialog::res_get_myrank(CCHttpData* reply) {
    // A popup the ladder raises here reports kBack, so a failed rank request leads away from the
    // screen, whereas the one for a failed reset reports kClose and only goes away.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_myrank")
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQBattleRankingZoneMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData& data = game();
    ZQcardInfoData* cards = data.getZQcardInfoData();
    int drawn = 0;
    const Json::Value& top = JsonRead::array(result.value, "toprank");
    // Counts panels filled, not elements read: an element that is no object is skipped without
    // using one up, so an object, a null and another object fill 1000 and 2000.
    int group = 0;
    for (const Json::Value& element : top) {
        if (!element.isObject()) continue;
        // Entries past the layout's groups have nowhere to show.
        if (group >= static_cast<int>(std::size(kTopGroups))) break;
        _ST_RANKINFO entry;
        entry.nickName = JsonRead::text(element, "wstrNickName");
        entry.leaderCardId = JsonRead::integer(element, "slLeaderAvatarXmlUnique");
        entry.score = JsonRead::integer(element, "slScore");
        // The card id has to be set by now, because that card's level table turns the experience
        // into a level.
        entry.level = cards->getCardLevelbyEXP(JsonRead::integer(element, "slExp"),
                                               cards->getZQcardInfobyID(entry.leaderCardId).levelTable);
        draw_TopRankInfo(kTopGroups[group++], entry);
        ++drawn;
    }
    const Json::Value& mine = JsonRead::array(result.value, "myrank");
    // Without an own entry in the reply both labels stay as they are and m_nMyScore keeps its
    // value, 0 on a new screen.
    const bool ranked = !mine.empty() && mine[0].isObject();
    if (ranked) {
        setChildText(this, kMyRank,
                     SafeFormat::format("%s : %d", screenkit::text("strMyRankText"), JsonRead::integer(mine[0], "slRank")));
        m_nMyScore = JsonRead::integer(mine[0], "slScore");
        setChildText(this, kMyScore, SafeFormat::format("%s : %d", screenkit::text("strScoreText"), m_nMyScore));
    }
    engine::trace::emit("ranking_zone_ranks", {{"top", drawn}, {"ranked", ranked}, {"score", m_nMyScore}});
}

// Only panels that receive an entry are made visible here; with two entries, group 3000 is not
// touched.
void ZQBattleRankingZoneMiddleDialog::draw_TopRankInfo(int group, const _ST_RANKINFO& entry) {
    engine::Node* panel = childByTag(group);
    if (!panel) return;
    panel->setVisible(true);
    setChildText(panel, kNickName, entry.nickName);
    setChildText(panel, kLevel, SafeFormat::format("%d", entry.level));
    setChildText(panel, kScore, SafeFormat::format("%d", entry.score));
    if (engine::Node* card = panel->childByTag(kCardPanel))
        CampaignCardFace::draw(card, entry.leaderCardId, {200, 201, 203}, false);
}

void ZQBattleRankingZoneMiddleDialog::drawListItemCallback(DefaultDialog*, int, int) {}

void ZQBattleRankingZoneMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kTotalList:
            // The parameter is the mode the list screen starts in: "0" for total, "1" for friends.
            changeMiddle(kListLayout, "0");
            return;
        case kFriendList:
            changeMiddle(kListLayout, "1");
            return;
        case kEnter:
            pressEnter();
            return;
        default:
            return;
    }
}

void ZQBattleRankingZoneMiddleDialog::pressEnter() {
    ZQUserGameData& data = game();
    const _ST_BATTLEMAP_INFO& map = data.getZQMapInfoData()->getCurBattleMapInfo();
    const int level = data.getZQPlayerData()->getPlayerLevelbyEXP(data.getZQUserCommonData()->GetPVEExp());
    // m_bEntryFree is read at the press, so a countdown that ends while the screen is open takes
    // effect at once.
    const RankingZoneRules::Entry entry =
        RankingZoneRules::enter(level, map.minEnterLevel, map.maxEnterLevel, m_bEntryFree);
    const int price = data.getZQSoulStarPriceTableData()->getSoulStarPricebyID(RankingZoneRules::kResetPriceId);
    engine::trace::emit("ranking_zone_entry",
                        {{"level", level},
                         {"outcome", entry == RankingZoneRules::Entry::LevelRefused ? "level"
                                     : entry == RankingZoneRules::Entry::Free       ? "free"
                                                                                    : "cool_time"},
                         {"price", price}});
    switch (entry) {
        case RankingZoneRules::Entry::LevelRefused:
            return showPopup(kPopup, screenkit::text("BattleZoneEnterError2"), 105, kClose, true);
        case RankingZoneRules::Entry::Free:
            return changeMiddle(kReinforcementLayout);
        case RankingZoneRules::Entry::CoolTime:
            // Nothing is paid yet. Button 106 reports kReset, and askReset compares the balance
            // with the price before sending anything.
            return showPopup(kTwoButtonPopup, SafeFormat::format(screenkit::text("ChallengeUsingSoulStar"), price), 106,
                             kReset, true);
    }
}

// Button 105 gets kClose in each popup built here, and callers add one more pairing; a popup that
// needs only the close button passes that same pairing again.
void ZQBattleRankingZoneMiddleDialog::showPopup(const char* layout, const std::string& text, int button, int id,
                                                bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text)
        .withButton(105, kClose)
        .withButton(button, id)
        .withHandler(engine::MenuCallback(this, &ZQBattleRankingZoneMiddleDialog::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

void ZQBattleRankingZoneMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds this screen until the method returns, since changeMiddle and the shop can replace it
    // while its own code is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // The answered popup goes first, because askReset may open a new one, the waiting popup or the
    // one leading to the shop, and that one has to stay.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    switch (id) {
        case kBack: {
            const std::string back = layout::text(getElement(), "backtarget");
            if (!back.empty()) changeMiddle(back);
            return;
        }
        case kReset:
            askReset();
            return;
        case kToShop:
            shopscreen::openPurchaseScreen(getMainMenuDialog());
            return;
        default:
            return;
    }
}

void ZQBattleRankingZoneMiddleDialog::askReset() {
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    const int price = data.getZQSoulStarPriceTableData()->getSoulStarPricebyID(RankingZoneRules::kResetPriceId);
    // A balance equal to the price is enough: with a price of 10, a balance of 10 goes on to the
    // request and 9 gets the popup whose button 106 leads to the shop. The balance is not lowered
    // here but when the reply arrives.
    if (common->GetRazideRadeCount() < price) {
        engine::trace::emit("ranking_reset_refused", {{"balance", common->GetRazideRadeCount()}, {"price", price}});
        return showPopup(kTwoButtonPopup, screenkit::text("strUseRazideRadeError"), 106, kToShop, true);
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_dungeon_cooltime_reset(
        this, httpreply_selector(ZQBattleRankingZoneMiddleDialog::res_dungeon_cooltime_reset),
        common->GetPlayerUniqueNumber(), data.getZQMapInfoData()->getCurMapID(), common->GetSecurityKey());
}

void ZQBattleRankingZoneMiddleDialog::res_dungeon_cooltime_reset(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("dungeon_cooltime_reset")
            .withRetag(kClose)
            .withHandler(engine::MenuCallback(this, &ZQBattleRankingZoneMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    const std::int64_t now = common->GetCurrentDeviceTimeToServerTime();
    // The reply names the map it freed; one that names none freed the map it was asked for.
    const int named = JsonRead::integer(result.value, "slMapInfoID");
    const int mapId = named > 0 ? named : data.getZQMapInfoData()->getCurMapID();
    // Stored before the change of screen, so that a return to this zone finds the wait over;
    // m_bEntryFree and the timer are not updated, as this screen is left below.
    common->SetListMapUsed(RankingZoneRules::withWaitOver(common->GetListMapUsed(), mapId, now));
    const int before = common->GetRazideRadeCount();
    const int used = JsonRead::int16(result.value, "ssUsedSoulStar");
    // The amount comes from the reply, not from the price table: with 30 held and 10 reported as
    // used, 20 remain. The top counter is set after this because it takes the stored balance.
    common->SetRazideRadeCount(before - used);
    ZQUserGameData::updateMainMenuBottmLayer();
    shopscreen::showAtOnce(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kPremiumCounter),
                           common->GetRazideRadeCount());
    engine::trace::emit("ranking_cool_time_reset",
                        {{"map", mapId},
                         {"used", used},
                         {"from", before},
                         {"to", static_cast<int>(common->GetRazideRadeCount())}});
    changeMiddle(kReinforcementLayout);
}
