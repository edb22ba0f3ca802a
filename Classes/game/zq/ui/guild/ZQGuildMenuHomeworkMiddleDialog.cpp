/*
 * Runs a guild task screen: it asks the server for the task list, lays the reply over a copy of
 * the guild's table, draws one row per task plus a last reset row, and sends work and reset
 * requests from the buttons. The copied map and the row order list are the shared state; rows are
 * positions in the order list, while replies find their task again by the selected id. A work
 * reply updates the copy, redraws the row and then plays a timed popup. Popup buttons come back
 * through one callback, which reloads the list, sends the next request or opens another screen.
 * The list reply has to arrive before rows, timer or reset offer mean anything.
 */
#include "game/zq/ui/guild/ZQGuildMenuHomeworkMiddleDialog.h"

#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/guild/GuildResetFlow.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace {

using screenkit::child;
using screenkit::gameData;
using screenkit::text;

// Tag of the popup node that the completion effect is placed beside.
constexpr int kEffectAnchor = 54000;
// Tag of the popup node that holds the spoken line; playTimeline hides it and showEffectText fills
// and shows it, so both must use the same number.
constexpr int kSpeechBox = 1000;
constexpr int kTaskButton = 105;
// Progress is a percentage, and a task at this value is finished: it takes no more presses and its
// popup gets the completion effect.
constexpr int kFullProgress = 100;

const guildreset::Texts kResetTexts = {"strGuildInitPoliticsPositionError", "strGuildInitPoliticsMaxCountError",
                                       "strGuildInitPoliticsAsk",           "strGuildInitPoliticsAsk_noRollback",
                                       "strGuildInitPoliticsSuccess1",      "strGuildInitPoliticsSuccess2"};
// These ids are handed to the reset helpers and return as button actions in menuPopupCallback, so
// each one needs a case in the switch there.
const guildreset::Ids kResetIds = {ZQGuildMenuHomeworkMiddleDialog::kConfirmReset,
                                   ZQGuildMenuHomeworkMiddleDialog::kPremiumShop,
                                   ZQGuildMenuHomeworkMiddleDialog::kGameMoneyShop,
                                   ZQGuildMenuHomeworkMiddleDialog::kReloadAfterReset};

// node runs action after delay seconds.
void after(engine::Node* node, float delay, engine::FiniteTimeAction* action) {
    // A missing node is ignored, which lets callers pass a childByTag result straight in when a
    // layout may lack that tag.
    if (node) node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), action}));
}

}  // namespace

DefaultDialog* ZQGuildMenuHomeworkMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuHomeworkMiddleDialog(std::move(args)));
}

// Only the document is moved out of args; the dialog pointer is read by both base classes and has
// to stay intact.
ZQGuildMenuHomeworkMiddleDialog::ZQGuildMenuHomeworkMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuHomeworkMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuHomeworkMiddleDialog::menuPopupCallback);
}

// Without game data the result is 0, far before any real end time, so a running cool time still
// counts as running instead of ending early.
std::int64_t ZQGuildMenuHomeworkMiddleDialog::serverNow() const {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : 0;
}

// The parameter is not used. The goods are drawn from local state at once, so they are on screen
// while the list request is still under way.
void ZQGuildMenuHomeworkMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Politics", false);
    updateRemoteDlg();
    askList();
}

void ZQGuildMenuHomeworkMiddleDialog::askList() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_politics_list(
        this, httpreply_selector(ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_list),
        game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuHomeworkMiddleDialog::updateRemoteDlg() { guildset::showPlayerGoods(); }

// Rebuilds the local copy with the table's default values, dropping any progress merged earlier.
// The order list is filled from the same map in its iteration order, so both must be rebuilt
// together: row n is the task whose id stands at position n. Without guild data both stay empty.
void ZQGuildMenuHomeworkMiddleDialog::setCurGuildPoliticsList() {
    m_mapPolitics.clear();
    m_vecOrder.clear();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    m_mapPolitics = guild->getGuildPolitics();
    for (const auto& [id, task] : m_mapPolitics) m_vecOrder.push_back(id);
}

// Puts the server's entries over the defaults by task id. A task the server does not mention keeps
// its default progress, time and state, and the rows are shown only once all entries are merged.
void ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_list(CCHttpData* reply) {
    // Every reply starts from the table's defaults, a refused one included.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_politics_list")
            .withHandler(popups())
            .onJudged([this](const screenkit::ReplyResult& judged) {
                // Runs before the success test below, which is how a refused reply resets the rows
                // too. A reply whose value is no object leaves the previous list alone.
                if (judged.value.isObject()) setCurGuildPoliticsList();
            })
            .run(this, reply);
    if (!result.ok()) return;
    const std::int64_t now = serverNow();
    for (const Json::Value& entry : JsonRead::array(result.value, "list")) {
        // Entries without an id, or with an id the local table lacks, are skipped; they never add
        // a row.
        if (!entry.isObject() || !JsonRead::has(entry, "slPoliticsID")) continue;
        const auto found = m_mapPolitics.find(JsonRead::integer(entry, "slPoliticsID"));
        if (found == m_mapPolitics.end()) continue;
        _ST_GUILDPOLITICS& task = found->second;
        if (JsonRead::has(entry, "ucPoliticsProgress")) task.progressPercent = JsonRead::uint8(entry, "ucPoliticsProgress");
        const bool rewarded = JsonRead::has(entry, "ucRewardCheck") && JsonRead::integer(entry, "ucRewardCheck") > 0;
        // The end of the cool time needs both values, since the date is its start: a date at
        // second 1000 with a cool time of 600 gives 1600. If either is missing, the default end
        // time stays.
        if (JsonRead::has(entry, "slWorkCoolTime") && JsonRead::has(entry, "dtPoliticsDate")) {
            task.workSeconds = JsonRead::integer(entry, "slWorkCoolTime");
            task.nextWorkTime = Timer::convertString2time_t(JsonRead::text(entry, "dtPoliticsDate")) + task.workSeconds;
        }
        // Has to follow the progress and time assignments, because the state is worked out from
        // both. It is also worked out for entries that carried neither.
        task.flag = guildaffairs::rowState(rewarded, task.progressPercent, task.nextWorkTime, now);
    }
    // The reset offer arrives with the list and is kept in m_offer for the reset row and
    // sendReset. An offer that cannot be read is only logged, and the tasks are still shown.
    const Json::Value& offer = JsonRead::member(result.value, "politicsinitializeinfo");
    if (!guildaffairs::readResetOffer(offer, false, m_offer))
        engine::Log::print(engine::LogLevel::Warn, "ZQGuildMenuHomeworkMiddleDialog", "%s function:%s line:%d",
                           __FILE__, __func__, __LINE__);
    engine::trace::emit("guild_homework_list", {{"tasks", static_cast<int>(m_vecOrder.size())},
                                                {"rows", static_cast<int>(m_vecOrder.size()) + 1},
                                                {"resets_left", guildaffairs::resetsLeft(m_offer)},
                                                {"none_left", m_offer.noneLeft}});
    // With no task there is nothing to count down and no reset row either; the message's button
    // carries kGuildHome, which leaves this screen.
    if (m_vecOrder.empty()) {
        guildscreen::showMessage(this, text("strNothing"), popups(), kGuildHome);
        return;
    }
    schedule(&ZQGuildMenuHomeworkMiddleDialog::schedule_CoolTimeTimer, 1.0f);
    // The extra row is the reset row behind the tasks: three tasks make four rows, with rows 0 to
    // 2 for tasks and row 3 for the reset.
    guildset::showRows(static_cast<int>(m_vecOrder.size()) + 1);
    // If the player confirms this notice, kAcknowledge comes back to menuPopupCallback, which
    // reports it to the server and then loads the list again.
    guildset::askAcknowledgement(this, popups(), result.value, "ucPoliticsInitializeNeed", "strGuildPoliticsInitAllow1",
                                 "strGuildPoliticsInitAllow2", kAcknowledge);
}

bool ZQGuildMenuHomeworkMiddleDialog::levelsAllow(const _ST_GUILDPOLITICS& task) const {
    ZQGuildData* guild = guildscreen::guildData();
    return guild && guild->getGuildLevel() >= task.guildLevelCondition &&
           guild->getGuildUpgradeLevel(kGuildUpgradePolitics) >= task.id;
}

void ZQGuildMenuHomeworkMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    updateCellData(cell, row);
}

// Draws a whole row from the local copy. The list view, the one second timer and the work reply
// all come through here, so anything a row shows must be stored in the copy first. Row numbers
// outside the list draw nothing.
void ZQGuildMenuHomeworkMiddleDialog::updateCellData(DefaultDialog* cell, int row) {
    const int tasks = static_cast<int>(m_vecOrder.size());
    if (!cell || row < 0 || row > tasks) return;
    // The row right after the last task is the reset row; it has no entry in the order list, so it
    // must branch off before the lookup below.
    if (row == tasks) {
        guildset::drawResetRow(cell, row, 208);
        return;
    }
    const auto found = m_mapPolitics.find(m_vecOrder[static_cast<std::size_t>(row)]);
    if (found == m_mapPolitics.end()) return;
    const _ST_GUILDPOLITICS task = found->second;
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::scaleByLayoutSize(cell->childByTag(207));
    screenkit::setChildText(cell, 300, task.title);
    screenkit::setChildText(cell, 301, task.text);
    screenkit::setChildText(cell, 302,
                            guildset::rewardsText(task.workRewardPlayer, task.contributions, task.workRewardGuild));
    screenkit::setChildText(cell, 303, SafeFormat::format("%s : %d%%", text("strAchiveText"), task.progressPercent));
    // The time left is worked out anew from the stored end time at each draw, so the timer only
    // has to redraw a row to make it count down.
    screenkit::setChildText(cell, 304,
                            guildaffairs::coolTimeText(guildaffairs::secondsLeft(task.nextWorkTime, serverNow(),
                                                                                 task.progressPercent),
                                                       text("strLeftText")));
    for (int tag = 106; tag <= 108; ++tag) screenkit::showChild(cell, tag, false);
    screenkit::showChild(cell, kTaskButton, true);
    screenkit::enableButton(cell, kTaskButton, true);
    // The button carries its row number, which menuCallback needs to tell the rows apart. It is
    // set at every draw, so a cell drawn for another row does not keep the old number.
    if (auto* button = child<BaseButton>(cell, kTaskButton)) button->setTagCCMenuItem(row);
    const bool guildShort = guild->getGuildLevel() < task.guildLevelCondition;
    // The task's id doubles as the politics level it needs: task 3 stays locked while that upgrade
    // stands at 2 and opens at 3.
    const bool politicsShort = guild->getGuildUpgradeLevel(kGuildUpgradePolitics) < task.id;
    guildset::showCondition(cell, 305, SafeFormat::format(text("strGuildExHouseNeedLevel"), task.guildLevelCondition), guildShort);
    guildset::showCondition(cell, 306, SafeFormat::format(text("strGuildNeedPoliticsLevel"), task.id), politicsShort);
    // All three must hold: the state is ready, the guild level suffices and the politics level
    // suffices. A finished, rewarded or cooling task thus depends on its state alone to be locked,
    // whatever the levels are.
    const bool enabled = task.flag == guildaffairs::kReady && !guildShort && !politicsShort;
    screenkit::enableButton(cell, kTaskButton, enabled);
    engine::trace::emit("guild_homework_row",
                        {{"row", row}, {"task", task.id}, {"state", static_cast<int>(task.flag)}, {"progress", task.progressPercent},
                         {"enabled", enabled}});
}

// Ticks once a second after a list has been shown. Only cooling tasks are touched, so ready and
// finished rows cost no redraw.
void ZQGuildMenuHomeworkMiddleDialog::schedule_CoolTimeTimer(float) {
    const std::int64_t now = serverNow();
    for (std::size_t row = 0; row < m_vecOrder.size(); ++row) {
        auto found = m_mapPolitics.find(m_vecOrder[row]);
        if (found == m_mapPolitics.end() || found->second.flag != guildaffairs::kCooling) continue;
        DefaultDialog* cell = guildset::rowCell(static_cast<int>(row));
        // A cooling task whose row has no cell keeps its state, even past its end time; it turns
        // ready on the first tick that finds a cell for it.
        if (!cell) continue;
        _ST_GUILDPOLITICS& task = found->second;
        // The end second itself counts as over: with an end time of 1600 the task becomes ready at
        // 1600, not at 1601. The state changes before the redraw below so that the button is
        // enabled in the same tick.
        if (task.nextWorkTime - now <= 0 || task.progressPercent == kFullProgress) {
            task.flag = guildaffairs::kReady;
            engine::trace::emit("guild_homework_ready", {{"task", task.id}});
        }
        updateCellData(cell, static_cast<int>(row));
    }
}

// Valid ids run from 0 up to and including the number of tasks, the last one being the reset row.
// Anything else is dropped here, which is what lets pressTask index the order list without a range
// check.
void ZQGuildMenuHomeworkMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = guildset::rowOf(sender);
    const int tasks = static_cast<int>(m_vecOrder.size());
    if (id < 0 || id > tasks) return;
    if (id == tasks) {
        ZQGuildData* guild = guildscreen::guildData();
        // Without guild data the position is passed as 0. A confirmed reset does not return here
        // but arrives in menuPopupCallback as kConfirmReset.
        guildreset::pressResetRow(this, popups(), guild ? guild->getPosition() : 0, m_offer, kResetTexts, kResetIds);
        return;
    }
    pressTask(id);
}

// Sends one work request for the task, unless it is finished or still cooling. Progress and time
// are tested again on the local copy, apart from the button's enabled state.
void ZQGuildMenuHomeworkMiddleDialog::pressTask(int row) {
    const auto found = m_mapPolitics.find(m_vecOrder[static_cast<std::size_t>(row)]);
    ZQUserGameData* game = gameData();
    if (found == m_mapPolitics.end() || !game) return;
    const _ST_GUILDPOLITICS& task = found->second;
    // The reply handler and the popup find the task through this id and not through the row, so
    // the lookup still works if the list is rebuilt before the reply arrives.
    m_nSelected = task.id;
    if (task.progressPercent == kFullProgress) return;
    if (task.nextWorkTime - serverNow() > 0) {
        // The skip offer of a running cool time; its confirmation (107) does nothing, as no
        // request skips a cool time.
        const int price = game->getZQSoulStarPriceTableData()->getSoulStarPricebyID(27);
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(SafeFormat::format("%s\n%s",
                                                                    SafeFormat::format(text("strGuildHomeworkResetDes1"), price),
                                                                    text("strGuildHomeworkResetDes2")))
                                       .withButton(106, kSkipCoolTime)
                                       .withHandler(popups()));
        return;
    }
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_politics_work(
        this, httpreply_selector(ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_work),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), m_nSelected,
        profile.GetSecurityKey());
}

// Stores the outcome of a work request, then redraws and shows it. A refusal for a level that is
// too low gets its own text; after any failed reply the local copy stays as it was.
void ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_work(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_politics_work")
            .withPopupForCodeZero()
            .withCodeText({kLevelTooLow, "strGuildErrorByLevel", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    const auto found = m_mapPolitics.find(m_nSelected);
    if (found == m_mapPolitics.end()) return;
    _ST_GUILDPOLITICS& task = found->second;
    ZQGuildData& guild = *game->getZQGuildData();
    const Json::Value& politics = JsonRead::member(result.value, "politics");
    // The server sends new totals, not differences, so they replace the local amounts; a total
    // that is absent leaves the old amount.
    if (JsonRead::has(politics, "slGuildGoodsNow")) guild.setGuildGoodsNow(JsonRead::integer(politics, "slGuildGoodsNow"));
    if (JsonRead::has(politics, "slPlayerGoodsNow")) guild.setPlayerGoodsNow(JsonRead::integer(politics, "slPlayerGoodsNow"));
    if (JsonRead::has(politics, "slContributions")) guild.setPlayerContribution(JsonRead::integer(politics, "slContributions"));
    // The old progress has to be read before it is overwritten, since the popup animates from it.
    // Going from 40 to 65 stores a gain of 25, and playTimeline gets 40 back as 65 minus 25.
    const int before = task.progressPercent;
    const int progress = JsonRead::uint8(politics, "ucPoliticsProgress");
    task.workPercent = progress - before;
    task.progressPercent = progress;
    if (JsonRead::has(politics, "slWorkCoolTime")) {
        task.workSeconds = JsonRead::integer(politics, "slWorkCoolTime");
        task.nextWorkTime = Timer::convertString2time_t(JsonRead::text(politics, "dtPoliticsDate")) + task.workSeconds;
    }
    task.flag = guildaffairs::rowState(false, task.progressPercent, task.nextWorkTime, serverNow());
    // Cleared first because the bonus keys are optional; otherwise a card won by an earlier task
    // would be announced again.
    m_nBonusCard = -1;
    m_nBonusCardUnique = 0;
    if (JsonRead::has(result.value, "politics_bonuscard_xmlunique"))
        m_nBonusCard = JsonRead::integer(result.value, "politics_bonuscard_xmlunique");
    if (JsonRead::has(result.value, "sl64BonusAvatarUniqueNumber"))
        m_nBonusCardUnique = JsonRead::int64(result.value, "sl64BonusAvatarUniqueNumber");
    engine::trace::emit("guild_homework_worked", {{"task", task.id},
                                                  {"progress_before", before},
                                                  {"progress", task.progressPercent},
                                                  {"player_goods", guild.getPlayerGoodsNow()},
                                                  {"guild_goods", guild.getGuildGoodsNow()},
                                                  {"bonus_card", m_nBonusCard}});
    // The reply knows the task only by id, so the row is searched for; a row without a cell is
    // left for its next draw.
    for (std::size_t row = 0; row < m_vecOrder.size(); ++row)
        if (m_vecOrder[row] == m_nSelected)
            if (DefaultDialog* cell = guildset::rowCell(static_cast<int>(row))) updateCellData(cell, static_cast<int>(row));
    showHomeWorkInfo();
}

// Opens the result popup for the selected task and fills it before the animation starts. It relies
// on the values the work reply has just stored.
void ZQGuildMenuHomeworkMiddleDialog::showHomeWorkInfo() {
    ZQUserGameData* game = gameData();
    const auto found = m_mapPolitics.find(m_nSelected);
    if (!game || found == m_mapPolitics.end()) return;
    const _ST_GUILDPOLITICS task = found->second;
    PopupDialog* popup = screenkit::openPopup(this, screenkit::PopupDescription(kInfoPopup).withHandler(popups()));
    if (!popup) return;
    screenkit::setChildText(popup, 301, task.title);
    // The cleared value of -1 fails this test, so the bonus text is set only when the reply named
    // a card.
    if (m_nBonusCard > 0) {
        const ZQcardInfoData& cards = *game->getZQcardInfoData();
        const int kind = ZQcardInfoData::getCardTypebyID(m_nBonusCard);
        std::string name = cards.getwstrCardNamebyID(m_nBonusCard);
        if (kind == ZQcardInfoData::kCardKindCharacter)
            name += ZQcardInfoData::getCardRank(cards.getZQcardInfobyID(m_nBonusCard).rank);
        screenkit::setChildText(popup, 302, SafeFormat::format(text("strGuildPoliticsBonus"), name));
        // This also changes the player's data: a material card is appended to a copy of the local
        // list, which is then set back. The function must therefore run once per work reply, as a
        // second run would append the card again.
        if (kind == ZQcardInfoData::kCardKindMaterial) {
            ZQUserCommonData& profile = *game->getZQUserCommonData();
            std::vector<_ST_AVATAR> materials = profile.GetListTreasureMaterialCard();
            _ST_AVATAR card;
            card.uniqueNumber = m_nBonusCardUnique;
            card.cardId = m_nBonusCard;
            materials.push_back(card);
            profile.SetListTreasureMaterialCard(materials);
        }
    }
    // Both pictures are picked by the task's type, not its id: type 2 loads ZQ_Politics_BG2.png
    // and ZQ_Politics_Char2.png.
    if (auto* back = child<BaseSprite>(popup, 200))
        back->initWithFile(SafeFormat::format("ZQ/Image/ZQ_Politics_BG%d.png", task.type));
    if (auto* character = child<BaseSprite>(popup, 201))
        character->initWithFile(SafeFormat::format("ZQ/Image/ZQ_Politics_Char%d.png", task.type));
    playTimeline(popup, task);
}

// Starts all animations at once and spaces them by delays from the moment the popup opens: the
// stamp at 2.5 seconds, the cleanup at 3.8, bonus text and close button at 4, the character at 5
// and its line at 5.7. Changing one time means checking those that follow it.
void ZQGuildMenuHomeworkMiddleDialog::playTimeline(PopupDialog* popup, const _ST_GUILDPOLITICS& task) {
    const int before = task.progressPercent - task.workPercent;
    const int after_ = task.progressPercent;
    engine::Node* shade = popup->childByTag(208);
    engine::Node* back = popup->childByTag(200);
    // The shade takes over the background's scale so that it stretches exactly as the picture
    // does.
    if (shade && back) {
        shade->setScaleX(back->scaleX());
        shade->setScaleY(back->scaleY());
    }
    if (shade) shade->runAction(engine::FadeTo::create(0.5f, 120));
    if (auto* flash = child<BaseCounter>(popup, 402)) {
        flash->start(100, 100, 100, 0);
        flash->setOpacity(0);
        after(flash, 0.5f, engine::FadeIn::create(0.5f));
        flash->setDuration(0.8f);
        flash->start(100, 0, 100, 1.0f);
    }
    if (engine::Node* stamp = popup->childByTag(210)) {
        // The stamp waits hidden, transparent and at triple size. At 2.5 seconds it is shown,
        // shrinks to normal size and fades in together, landing at 2.8.
        stamp->setVisible(false);
        stamp->setScale(3.0f);
        stamp->setOpacity(0);
        after(stamp, 2.5f, engine::Spawn::create({engine::Show::create(), engine::ScaleTo::create(0.3f, 1.0f),
                                                  engine::FadeIn::create(0.3f)}));
    }
    if (auto* gauge = child<BaseCounter>(popup, 400)) {
        gauge->setDuration(1.0f);
        // The gauge shows what is still to do, so it runs on the complement: progress from 40 to
        // 65 moves it from 60 down to 35.
        gauge->start(kFullProgress - before, kFullProgress - after_, kFullProgress, 3.0f);
    }
    if (auto* counter = child<BaseCounter>(popup, 401)) {
        // The number placeholder is appended unformatted, because the counter fills it in again as
        // it runs.
        counter->setTextFormat(text("strAchiveText") + " : %d%%");
        counter->setDuration(0.3f);
        counter->start(before, after_, kFullProgress, 3.0f);
    }
    // The fade of 0.2 seconds ends at 4.0, just when the bonus text and the close button appear in
    // the cleared popup.
    for (int tag : {208, 210, 209, 402}) after(popup->childByTag(tag), 3.8f, engine::FadeOut::create(0.2f));
    if (engine::Node* bonus = popup->childByTag(302)) {
        bonus->setOpacity(0);
        after(bonus, 4.0f, engine::FadeIn::create(0.2f));
    }
    if (engine::Node* close = popup->childByTag(105)) {
        // The close button stays hidden for four seconds, so the popup cannot be closed with it
        // while the progress is still being played.
        close->setVisible(false);
        after(close, 4.0f, engine::Show::create());
    }
    if (engine::Node* character = popup->childByTag(201)) {
        character->setOpacity(0);
        after(character, 5.0f,
              engine::Spawn::create({engine::FadeIn::create(0.7f), engine::MoveBy::create(0.7f, engine::Vec2(30, 0))}));
        // The delay is the character's 5.0 seconds plus the 0.7 of its entrance, so it speaks once
        // it has arrived. The action runs on this dialog and not on the popup, so it still fires
        // if the popup has gone.
        runAction(engine::Sequence::create({engine::DelayTime::create(5.7f),
                                            engine::CallFunc::create(this, &ZQGuildMenuHomeworkMiddleDialog::showEffectText)}));
    }
    if (engine::Node* cover = popup->childByTag(207)) {
        const engine::Size window = engine::Director::instance().winSize();
        const float content = engine::Director::instance().contentScaleFactor();
        const engine::Size size = cover->contentSize();
        // Scales the cover to the window; the size test prevents a division by zero for an empty
        // node. A window 960 wide and a cover 480 wide give a scale of 2 at a content factor of 1.
        if (size.width > 0 && size.height > 0) {
            cover->setScaleX(window.width / size.width * content);
            cover->setScaleY(window.height / size.height * content);
        }
        cover->setOpacity(120);
    }
    // From here on only a finished task is concerned. Below full progress the character and its
    // line simply stay until the popup is closed.
    if (after_ < kFullProgress) return;
    // The character fades out and its speech box is hidden at the same moment, to clear the popup
    // for the completion effect.
    after(popup->childByTag(201), 7.0f, engine::FadeOut::create(0.2f));
    after(popup->childByTag(kSpeechBox), 7.0f, engine::Hide::create());
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffect(kMotionFile, kSuccessEffect, &length, false, false, 7.7f, false, 1.0f);
    if (!effect) return;
    popup->addChild(effect, 100);
    // The effect sits at a fixed offset from the anchor node; without an anchor it keeps the
    // position it was created with.
    if (engine::Node* anchor = popup->childByTag(kEffectAnchor))
        effect->setPosition(anchor->position().x - 16, anchor->position().y + 66);
}

// Looks up the current popup anew, since it runs 5.7 seconds after the result popup opened and
// another popup, or none, may be current by then. Without a speech box in it nothing is shown. The
// line is chosen by the task's type.
void ZQGuildMenuHomeworkMiddleDialog::showEffectText() {
    ZQGuildData* guild = guildscreen::guildData();
    PopupDialog* popup = LayoutManager::getLayoutManager()->getCurrentPopupDialog();
    const auto found = m_mapPolitics.find(m_nSelected);
    engine::Node* box = popup ? popup->childByTag(kSpeechBox) : nullptr;
    if (!guild || !box || found == m_mapPolitics.end()) return;
    const _ST_GUILDPOLITICSLINE line = guild->getGuildPoliticsLine(found->second.type);
    screenkit::setChildText(box, 300, line.text);
    box->setVisible(true);
    engine::trace::emit("guild_homework_line", {{"task", found->second.id}, {"text", line.text}});
}

// Sends the confirmed reset. The funds are tested first, so a shortage ends here with the local
// list untouched; after that the merged progress is dropped for the table's defaults before the
// request leaves.
void ZQGuildMenuHomeworkMiddleDialog::sendReset() {
    ZQUserGameData* game = gameData();
    if (!game || !guildreset::confirmFunds(this, popups(), m_offer, kResetIds)) return;
    setCurGuildPoliticsList();
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_politics_reset(
        this, httpreply_selector(ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_reset),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
}

// This reply carries its code under "errorcode", which the ladder has to be told. The follow-up
// popup gets kReloadAfterReset among its ids, and that action loads the fresh list.
void ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_reset(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_politics_reset").withErrorKey("errorcode").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    guildreset::applyReset(this, popups(), result.value, m_offer, kResetTexts, kResetIds);
}

// Answers the acknowledgement of a reset notice. The reply is read without the result and server
// version checks, and a good one asks for the list again, so the rows show the state after the
// reset.
void ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_reset_allow(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_politics_reset_allow")
                                              .withoutResultCheck()
                                              .withoutServerVersion()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    askList();
}

// Handles the buttons of all popups of this screen. Each handled case removes the current popup
// before it goes on, so that a waiting popup or a new screen opened next is not the one removed.
void ZQGuildMenuHomeworkMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference for the length of the call, because removing the popup or opening another
    // screen can release this dialog while its code is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            updateRemoteDlg();
            return;
        case kGuildHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        case kPremiumShop:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kPremiumShop);
            return;
        case kReload:
        case kReloadAfterReset:
            layouts->removePriorityPopupDialog(this);
            askList();
            return;
        case kGameMoneyShop:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGameMoneyShop);
            return;
        case kConfirmReset:
            layouts->removePriorityPopupDialog(this);
            sendReset();
            return;
        // Confirms to the server that the reset notice was seen. The list is not reloaded here but
        // in the reply handler, after the server has answered.
        case kAcknowledge: {
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = gameData();
            if (!game) return;
            const ZQUserCommonData& profile = *game->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_politics_reset_allow(
                this, httpreply_selector(ZQGuildMenuHomeworkMiddleDialog::res_guild_politics_reset_allow),
                game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
            return;
        }
        // An action without a case changes nothing and leaves the popup open.
        default:
            return;
    }
}
