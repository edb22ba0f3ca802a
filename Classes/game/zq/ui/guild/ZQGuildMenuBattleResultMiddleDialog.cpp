/*
 * Presents the result of one guild war: what the guild gained or lost, and what each participant
 * scored and received. updateData prepares the picture, stores the log id and asks for the log;
 * the reply handler then passes the war itself to showOutcome and the participants to readPlayers,
 * whose sorted lines become the list rows. The stored id outlives the request, because goBack
 * chooses the next screen from it. Both ways of leaving, the back button and the popup's back
 * action, run through goBack, which undoes the hiding of the bars and starts the menu music.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleResultMiddleDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "network/CCHttpData.h"
#include "platform/DecimalNumber.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"

namespace {

constexpr int kBack = 105;
constexpr int kPopupClose = 105;
constexpr int kPopupBack = 106;
constexpr int kOutcome = 1000;
constexpr int kBackground = 200;
constexpr int kDimmer = 201;
// 200 and 201 each serve two parents: placeBackground looks them up as children of the dialog,
// showOutcome as children of the outcome group. The node given to the lookup decides which picture
// is meant.
constexpr int kWonPicture = 200;
constexpr int kLostPicture = 201;
constexpr int kEmptyRows = 10;
constexpr std::uint8_t kDimmerOpacity = 200;
constexpr const char* kMenuMusic = "ZQ/Sound/ZQ_MENU_01.mp3";
constexpr float kMusicVolume = 0.5f;

std::string number(int value) {
    return SafeFormat::format("%d", value);
}

// points / sum × 100 in single precision, truncated; the few sums that would overflow an int
// (a huge point count over a tiny sum) stop at the int's limits.
int shareOf(int points, std::int64_t sum) {
    const float share = static_cast<float>(points) / static_cast<float>(sum) * 100.0f;
    // The limits are tested before the cast because converting a float outside the int range is
    // undefined. The int maximum rounds up to 2147483648 as a float, so >= also catches that
    // value. Example: points 2000000000 and -1999999999 sum to 1, the first share comes to about
    // 2e11, and the function returns 2147483647.
    if (share >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (share <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(share);
}

}  // namespace

DefaultDialog* ZQGuildMenuBattleResultMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleResultMiddleDialog(std::move(args)));
}

ZQGuildMenuBattleResultMiddleDialog::ZQGuildMenuBattleResultMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

const char* ZQGuildMenuBattleResultMiddleDialog::layoutFor(bool won, bool attacked) {
    return won && attacked ? kWonAsAttackerLayout : kOtherLayout;
}

const char* ZQGuildMenuBattleResultMiddleDialog::backTargetOf(const std::string& logId) {
    return DecimalNumber::leading(logId) != 0 ? kRecordsLayout : kWarMenuLayout;
}

std::vector<ZQGuildMenuBattleResultMiddleDialog::_ST_BATTLELOG_PLAYER>
ZQGuildMenuBattleResultMiddleDialog::readPlayers(const Json::Value& entries) {
    std::vector<_ST_BATTLELOG_PLAYER> lines;
    // Kept in 64 bits, since the points of several players can together exceed an int.
    std::int64_t sum = 0;
    for (const Json::Value& entry : JsonRead::array(entries)) {
        if (entry.isNull()) continue;
        // Starts from the struct's defaults, so a key missing from the entry leaves 0, or a single
        // space for the nickname.
        _ST_BATTLELOG_PLAYER line;
        if (JsonRead::has(entry, "slPlayerUniqueNumber")) line.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
        if (JsonRead::has(entry, "slBattlePoint")) line.battlePoint = JsonRead::integer(entry, "slBattlePoint");
        if (JsonRead::has(entry, "slRewardGoods")) line.rewardGoods = JsonRead::integer(entry, "slRewardGoods");
        if (JsonRead::has(entry, "slRewardContribution"))
            line.rewardContribution = JsonRead::integer(entry, "slRewardContribution");
        if (JsonRead::has(entry, "wstrNickName")) line.nickName = JsonRead::text(entry, "wstrNickName");
        // Negative points lower the sum although their own line gets no share, so the shares need
        // not add up to 100. Points 60, 50 and -10 sum to 100 and give 60, 50 and 0; three players
        // with 1 point each get 33, 33 and 33.
        sum += line.battlePoint;
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const _ST_BATTLELOG_PLAYER& a, const _ST_BATTLELOG_PLAYER& b) {
        return a.battlePoint > b.battlePoint;
    });
    // A sum of 0 (or below, with negative points) has no shares to give.
    if (sum > 0)
        for (_ST_BATTLELOG_PLAYER& line : lines)
            if (line.battlePoint > 0) line.share = shareOf(line.battlePoint, sum);
    return lines;
}

void ZQGuildMenuBattleResultMiddleDialog::updateData(const std::string& parameter) {
    // goBack is the counterpart that shows the bars again, so a new way out of this screen has to
    // pass through it as well.
    screenkit::showBars(false);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strLastText", false);
    // Ten rows stand in the list until the log arrives. m_vecPlayers is still empty then, so
    // drawListItemCallback returns early and their cells receive no texts.
    layouts->setListItemRowNumofListview1(kEmptyRows);
    placeBackground();
    // Without a log id the screen stays in this prepared state and no request is made.
    if (parameter.empty()) return;
    // Stored before the id is checked, because goBack needs it even when no request goes out.
    m_strLogId = parameter;
    ZQGuildData* guild = guildscreen::guildData();
    // The id goes to the server as a number; any other text asks for nothing.
    const bool sent = guild && DecimalNumber::whole(parameter).has_value();
    if (!sent) {
        engine::trace::emit("guild_war_log", {{"sent", false}});
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_battle_log(
        this, httpreply_selector(ZQGuildMenuBattleResultMiddleDialog::res_guild_battle_log),
        guild->getGuildUniqueNumber(), parameter);
}

void ZQGuildMenuBattleResultMiddleDialog::placeBackground() {
    if (engine::Node* background = childByTag(kBackground)) {
        // Anchored at the middle of its lower edge and set to the height of the screen's origin,
        // converted into this dialog's space. The background therefore stands on the bottom of the
        // screen wherever the dialog is placed, while its x is kept.
        background->setAnchorPoint({0.5f, 0.0f});
        background->setPosition(background->position().x, convertToNodeSpace(engine::Vec2(0, 0)).y);
    }
    if (engine::Node* dimmer = childByTag(kDimmer)) {
        // The window in pixels, as the layout manager's factors are measured.
        const engine::Size window = engine::Director::instance().glView().frameSize();
        const float layoutScale = LayoutManager::getLayoutManager()->getLayoutScale();
        // The window size itself becomes the scale factor: a window 1920 wide with a layout scale
        // of 2 and a content scale of 1 scales the dimmer by 960 horizontally.
        const float csf = engine::Director::instance().contentScaleFactor();
        // A layout scale of 0 (no screen measured yet) scales nothing.
        if (layoutScale > 0) dimmer->setScale(window.width / layoutScale * csf, window.height / layoutScale * csf);
        dimmer->setOpacity(kDimmerOpacity);
    }
}

void ZQGuildMenuBattleResultMiddleDialog::res_guild_battle_log(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_log")
            .withoutMaintenanceTest()
            .withoutResultCheck()
            .withHandler(engine::MenuCallback(this, &ZQGuildMenuBattleResultMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    // A reply without the log changes nothing on the screen.
    if (!JsonRead::has(result.value, "BattleLog")) {
        engine::trace::emit("guild_war_log", {{"sent", true}, {"log", false}});
        return;
    }
    const Json::Value& log = JsonRead::member(result.value, "BattleLog");
    showOutcome(log);
    // The participants sit beside "BattleLog" in the reply, not inside it. They are stored before
    // the row count is set below, so that the count and the rows drawn agree.
    m_vecPlayers = readPlayers(JsonRead::member(result.value, "BattlePlayersLog"));
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Replaces the ten rows set by updateData; a war without participants leaves an empty list.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecPlayers.size()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->dovisit(view->tag(), 0);
        view->setClickEnable(false);
    }
    // The trace gets the shares in row order, joined by commas: points 3, 2 and 1 give "50,33,16".
    std::string shares;
    for (const _ST_BATTLELOG_PLAYER& line : m_vecPlayers)
        shares += (shares.empty() ? "" : ",") + std::to_string(line.share);
    engine::trace::emit("guild_war_log", {{"sent", true}, {"log", true},
                                          {"players", static_cast<int>(m_vecPlayers.size())}, {"shares", shares}});
}

void ZQGuildMenuBattleResultMiddleDialog::showOutcome(const Json::Value& log) {
    const ZQGuildData* guild = guildscreen::guildData();
    const int own = guild ? guild->getGuildUniqueNumber() : 0;
    const int attacker = JsonRead::integer(log, "slAttackGuildUniqueNumber");
    const int defender = JsonRead::integer(log, "slDefenseGuildUniqueNumber");
    const bool attackerWon = JsonRead::integer(log, "ucIsAttackGuildWin") == 1;
    engine::Node* group = childByTag(kOutcome);
    std::string side = "none";
    // The test for 0 keeps a player without guild data from matching a war whose guild numbers
    // also read as 0; the side then stays "none" and the group is left as the layout has it.
    if (own != 0 && attacker == own) {
        side = "attacker";
        if (attackerWon) {
            // The layout for a won attack breaks the goods down over 300 to 303 and puts the
            // resulting change in 304. In the other cases the change alone goes to 300, so the
            // same tag carries different values depending on the branch.
            screenkit::setChildText(group, 300, number(JsonRead::integer(log, "slAttackGuildGoods")));
            screenkit::setChildText(group, 301, number(JsonRead::integer(log, "slAttackGuildBonusGoods")));
            screenkit::setChildText(group, 302, number(JsonRead::integer(log, "slAttackGuildBuffGoods")));
            screenkit::setChildText(group, 303, number(JsonRead::integer(log, "slAttackGuildPlayersTotalRewardGoods")));
            screenkit::setChildText(group, 304, number(JsonRead::integer(log, "slAttackGuildChangedGoods")));
        } else {
            screenkit::showChild(group, kWonPicture, false);
            screenkit::showChild(group, kLostPicture, true);
            screenkit::setChildText(group, 300, number(JsonRead::integer(log, "slAttackGuildChangedGoods")));
        }
    } else if (own != 0 && defender == own) {
        side = "defender";
        // A defender wins exactly when the attacker did not, so the two pictures follow
        // attackerWon in opposite senses.
        screenkit::showChild(group, kWonPicture, !attackerWon);
        screenkit::showChild(group, kLostPicture, attackerWon);
        screenkit::setChildText(group, 300, number(JsonRead::integer(log, "slDefenseGuildChangedGoods")));
    }
    // Used for the trace alone. The && binds tighter than the ?:, so side "none" gives false
    // whatever attackerWon says.
    const bool won = side == "attacker" ? attackerWon : side == "defender" && !attackerWon;
    engine::trace::emit("guild_war_outcome", {{"side", side}, {"won", won}});
}

void ZQGuildMenuBattleResultMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecPlayers.size())) return;
    const _ST_BATTLELOG_PLAYER& line = m_vecPlayers[static_cast<std::size_t>(row)];
    screenkit::setChildText(cell, 300, line.nickName);
    // The doubled percent sign prints as one: 250 points with a share of 25 appear as "250(25%)".
    screenkit::setChildText(cell, 301, SafeFormat::format("%d(%d%%)", line.battlePoint, line.share));
    screenkit::setChildText(cell, 302, number(line.rewardContribution));
    screenkit::setChildText(cell, 303, number(line.rewardGoods));
}

void ZQGuildMenuBattleResultMiddleDialog::menuCallback(engine::Ref* sender) {
    // Touches with another action end here, before the sound; the participant rows have nothing to
    // open.
    if (screenkit::actionOf(sender) != kBack) return;
    screenkit::sound(screenkit::kButtonSound);
    goBack();
}

void ZQGuildMenuBattleResultMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the dialog alive through the popup's removal and the screen change in goBack, both of
    // which happen inside this call.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kPopupClose && id != kPopupBack) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id == kPopupBack) goBack();
}

void ZQGuildMenuBattleResultMiddleDialog::goBack() {
    screenkit::showBars(true);
    SoundManager::getSoundManager()->playBGM(kMenuMusic, kMusicVolume, true);
    // The dialog does not record who opened it, so the stored id alone decides: "8123" leads back
    // to the war records, "0" to the war menu.
    const char* target = backTargetOf(m_strLogId);
    engine::trace::emit("guild_war_log_back", {{"target", target}});
    changeMiddle(target);
}
