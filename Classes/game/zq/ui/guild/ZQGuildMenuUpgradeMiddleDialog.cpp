/*
 * Draws the guild's upgrade rows and carries one chosen upgrade through question, request,
 * progress and reload. Drawing and button press each work the row out afresh with
 * guildupgrade::rowOf, so both follow the same rules on the guild data of that moment. The choice
 * stores id, level and cost in members; the popup handler reads them for the request and later for
 * the deduction. The popups share that handler, and the action number on the pressed button picks
 * the step. Notifications bring new data and errors, so observers are added in the constructor and
 * in updateData and removed in the destructor.
 */
#include "game/zq/ui/guild/ZQGuildMenuUpgradeMiddleDialog.h"

#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/guild/GuildUpgradeRules.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCAsyncHttp.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kBaseInfoNotice = "nc_update_guild_base_info";
// The constructor pairs these names with their handlers by index, so a new order here must be
// matched there. The destructor walks the whole array.
const char* const kObserved[] = {LayoutManager::kNotificationGuildUpgradeList, "nc_curl_error",
                                 "nc_404_not_found_error", LayoutManager::kNotificationCodeError};
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
// The upgrade id whose progress title is drawn under another number.
constexpr int kCastleUpgrade = 5;
constexpr int kCastleTitle = 7;

// The height of one line of a condition label, measured once from the text "Single" (plus 3).
float oneLineHeight(UnitTTF* label) {
    // -1 means not measured yet. A null label leaves it so, and a later call with a real label
    // still measures.
    static float height = -1;
    if (height < 0 && label) {
        // This overwrites the label's text on the first call, so the caller has to set the real
        // text afterwards.
        label->setString("Single");
        height = label->contentSize().height + 3;
    }
    return height;
}

// Hidden now, shown after wait, fading in over fade (none when 0).
void showLater(engine::Node* node, float wait, float fade) {
    if (!node) return;
    node->setVisible(false);
    // The sequence runs in order: the node has to be shown before the fade, which would otherwise
    // play on a hidden node.
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(wait), engine::Show::create()};
    if (fade > 0) steps.push_back(engine::FadeIn::create(fade));
    node->runAction(engine::Sequence::create(steps));
}

guildupgrade::Levels levelsOf(const ZQGuildData& guild) {
    guildupgrade::Levels levels{};
    // The index is the facility counted from 0, while upgrade ids count from 1: id 5 is found at
    // index 4.
    for (int k = 0; k < kGuildUpgradeCount; ++k) levels[static_cast<std::size_t>(k)] = guild.getGuildUpgradeLevel(k);
    return levels;
}

}  // namespace

ZQGuildMenuUpgradeMiddleDialog::ZQGuildMenuUpgradeMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list starts with no rows; callback_updateGuildUpgradeList sets the real number.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    center.addObserver(this, &ZQGuildMenuUpgradeMiddleDialog::callback_updateGuildUpgradeList, kObserved[0]);
    center.addObserver(this, &ZQGuildMenuUpgradeMiddleDialog::callback_CURL_Error, kObserved[1]);
    center.addObserver(this, &ZQGuildMenuUpgradeMiddleDialog::callback_Web_Error, kObserved[2]);
    center.addObserver(this, &ZQGuildMenuUpgradeMiddleDialog::callback_Code_Error, kObserved[3]);
}

ZQGuildMenuUpgradeMiddleDialog::~ZQGuildMenuUpgradeMiddleDialog() {
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    for (const char* name : kObserved) center.removeObserver(this, name);
    // This observer is added in updateData, not in the constructor, so it is missing from
    // kObserved and needs its own removal.
    center.removeObserver(this, kBaseInfoNotice);
}

DefaultDialog* ZQGuildMenuUpgradeMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuUpgradeMiddleDialog(std::move(args)));
}

// One handler serves the question, progress, message and error popups; menuPopupCallback tells
// them apart by action number.
engine::MenuCallback ZQGuildMenuUpgradeMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuUpgradeMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuUpgradeMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Upgrade", false);
    updateRemoteDlg();
    screenkit::ReplyLadder::openWaitingPopup(this);
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(this, popups(), this);
    engine::NotificationCenter::instance().addObserver(this, &ZQGuildMenuUpgradeMiddleDialog::callback_refreshInfoBase,
                                                       kBaseInfoNotice);
    // Called directly with no notification, this draws the rows from the guild data already held.
    // It also removes this dialog's priority popup, so it comes after the waiting popup was
    // opened.
    callback_updateGuildUpgradeList(nullptr);
}

void ZQGuildMenuUpgradeMiddleDialog::updateRemoteDlg() {
    if (ZQGuildData* guild = guildscreen::guildData())
        screenkit::showTopBarBalance(
            SafeFormat::format("%s : %d", screenkit::text("strGuildMaterialText"), guild->getGuildGoodsNow()));
}

void ZQGuildMenuUpgradeMiddleDialog::callback_refreshInfoBase(engine::Ref*) {
    updateRemoteDlg();
    // The top bar and the rows both depend on the guild's goods, so they are refreshed together.
    callback_updateGuildUpgradeList(nullptr);
}

void ZQGuildMenuUpgradeMiddleDialog::callback_updateGuildUpgradeList(engine::Ref*) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQGuildData* guild = guildscreen::guildData();
    // Without guild data the list is set to 0 rows, and the loop below does nothing.
    const int rows = guild ? static_cast<int>(guild->getGuildUpgrade().size()) : 0;
    engine::trace::emit("guild_upgrade_list", {{"rows", rows}});
    guildset::showRows(rows);
    // A row without a cell is skipped here; drawListItemCallback fills a cell through the same
    // updateCellData.
    for (int row = 0; row < rows; ++row)
        if (DefaultDialog* cell = guildset::rowCell(row)) updateCellData(cell, row);
}

void ZQGuildMenuUpgradeMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    updateCellData(cell, row);
}

void ZQGuildMenuUpgradeMiddleDialog::updateCellData(DefaultDialog* cell, int row) {
    ZQGuildData* guild = guildscreen::guildData();
    // The row is also used as an index into the levels, so it must lie between 0 and
    // kGuildUpgradeCount - 1, even if the table has more entries.
    if (!cell || !guild || row < 0 || row >= kGuildUpgradeCount) return;
    // Rows count from 0 and upgrade ids from 1, so row 2 reads upgrade id 3 but level index 2.
    const _ST_GUILDUPGRADE upgrade = guild->getGuildUpgradeByUpgradeID(row + 1);
    const guildupgrade::Row shown = guildupgrade::rowOf(upgrade, guild->getGuildUpgradeLevel(row), levelsOf(*guild),
                                                        guild->getGuildGoodsNow(), guild->getPosition());
    screenkit::setChildText(cell, 300, guildupgrade::titleText(upgrade.title, shown));
    screenkit::setChildText(cell, 301, upgrade.text);
    screenkit::setChildText(cell, 302,
                            SafeFormat::format("%s : %d", screenkit::text("strConditionMaterial"), shown.cost));
    if (engine::Node* cost = cell->childByTag(302)) cost->setColor(shown.costShort ? kRed : kWhite);
    // Both condition fields are hidden first, because a cell can be drawn again: at most one is
    // shown below, and neither at the last level.
    screenkit::showChild(cell, 304, false);
    screenkit::showChild(cell, 305, false);
    if (!shown.atMax) {
        const std::string conditions = guildupgrade::conditionText(shown);
        const engine::Color3B& colour = shown.conditionsMet ? kWhite : kRed;
        auto* label = child<UnitTTF>(cell, 304);
        // Measured before the conditions are set, since the first measurement replaces the label's
        // text.
        const float line = oneLineHeight(label);
        if (label) {
            label->setString(conditions);
            label->setColor(colour);
        }
        auto* sliding = child<BaseSlideText>(cell, 305);
        // The label already holds the conditions here, so its height tells whether they fit. If
        // "Single" measures 20, the limit is 23: a text 20 high stays in the label, one 40 high
        // goes to the sliding text. Without a sliding text the label is shown at any height.
        if (label && sliding && label->contentSize().height > line) {
            sliding->setString(conditions);
            sliding->setColor(colour);
            sliding->setVisible(true);
        } else if (label) {
            label->setVisible(true);
        }
    }
    screenkit::setChildText(cell, 303, shown.hasRows ? shown.item.effect : std::string());
    if (auto* button = child<BaseButton>(cell, 105)) {
        // The tag carries the row to menuCallback, which subtracts kFirstFacility again: row 3
        // becomes 117 and comes back as 3.
        if (engine::MenuItem* item = button->getMenuItem()) item->setTag(kFirstFacility + row);
        screenkit::enableButton(cell, 105, shown.buttonEnabled);
        button->setVisible(shown.showButton && !shown.atMax);
    }
    screenkit::showChild(cell, 302, !shown.atMax);
    engine::trace::emit("guild_upgrade_row", {{"row", row},
                                               {"level", shown.level},
                                               {"at_max", shown.atMax},
                                               {"enabled", shown.buttonEnabled},
                                               {"shown", shown.showButton && !shown.atMax}});
}

void ZQGuildMenuUpgradeMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::tagOf(sender);
    // The tag range spans facilities 0 to 7; choose drops those at or beyond kGuildUpgradeCount.
    if (id >= kFirstFacility && id <= kLastFacility) choose(id - kFirstFacility);
}

void ZQGuildMenuUpgradeMiddleDialog::choose(int facility) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild || facility >= kGuildUpgradeCount) return;
    const _ST_GUILDUPGRADE upgrade = guild->getGuildUpgradeByUpgradeID(facility + 1);
    // Worked out again from the current guild data, since goods, levels or position may have
    // changed after the cell was drawn.
    const guildupgrade::Row shown = guildupgrade::rowOf(upgrade, guild->getGuildUpgradeLevel(facility),
                                                        levelsOf(*guild), guild->getGuildGoodsNow(), guild->getPosition());
    // A disabled or hidden button cannot be pressed; a press that arrives anyway asks nothing.
    if (!shown.buttonEnabled || shown.atMax) return;
    // These three values are kept for the popup steps: id and level go into the request, the cost
    // is taken off after the progress popup.
    m_ucUpgradeID = static_cast<std::uint8_t>(facility + 1);
    m_ucUpgradeLevel = static_cast<std::uint8_t>(shown.item.level);
    m_nUpgradeCost = shown.cost;
    const std::string text =
        SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("strUpgradeCheck"), shown.item.title),
                           SafeFormat::format("(%s : %d)", screenkit::text("strUseGoods"), shown.cost));
    // The popup's button 106 is given the action kSend (107), which is the number
    // menuPopupCallback sees.
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(text)
                                   .withButton(106, kSend)
                                   .withHandler(popups()));
}

void ZQGuildMenuUpgradeMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Removing a popup or starting a request could release this dialog, so the reference keeps it
    // alive until the handler returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kSend: {
            // The question is removed before the waiting popup opens; in the other order this call
            // could take the waiting popup away.
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = gameData();
            // Id 0 means that no facility has been chosen, as choose stores ids from 1 up.
            if (!game || m_ucUpgradeID == 0) return;
            const ZQUserCommonData* profile = game->getZQUserCommonData();
            engine::trace::emit("guild_upgrade_sent", {{"upgrade", m_ucUpgradeID}, {"level", m_ucUpgradeLevel}});
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_upgrade_status(
                this, httpreply_selector(ZQGuildMenuUpgradeMiddleDialog::res_guild_upgrade_status),
                game->getZQGuildData()->getGuildUniqueNumber(), profile->GetPlayerUniqueNumber(), m_ucUpgradeID,
                m_ucUpgradeLevel, profile->GetSecurityKey());
            return;
        }
        case kProgressDone: {
            layouts->removePriorityPopupDialog(this);
            guildscreen::showMessage(this, screenkit::text("strUpgradeSuccess"), popups(), kReload);
            // The goods are lowered locally so the top bar is right before the reload: 500 goods
            // and a cost of 120 show 380. The levels are not touched here.
            if (ZQGuildData* guild = guildscreen::guildData())
                guild->setGuildGoodsNow(guild->getGuildGoodsNow() - m_nUpgradeCost);
            updateRemoteDlg();
            return;
        }
        case kReload:
            layouts->removePriorityPopupDialog(this);
            reloadBaseInfo();
            return;
        default:
            return;
    }
}

void ZQGuildMenuUpgradeMiddleDialog::reloadBaseInfo() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    screenkit::ReplyLadder::openWaitingPopup(this);
    // The reply goes to the global receiver, not to this dialog, which redraws when a notification
    // it observes arrives.
    NetworkManager::getNetworkManager()->req_guild_info_base(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_guild_info_base),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuUpgradeMiddleDialog::res_guild_upgrade_status(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_upgrade_status")
            .withResultKey("slResult", "1")
            .withCodeText({10001, "strGuildInBattleError_Upgrade", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    // The ladder has dealt with the failed reply. On success only the progress popup opens; the
    // goods stay unchanged until its button is pressed.
    if (!result.ok()) return;
    showUpgradeProgress();
}

void ZQGuildMenuUpgradeMiddleDialog::showUpgradeProgress() {
    engine::trace::emit("guild_upgrade_progress", {{"upgrade", m_ucUpgradeID}});
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kProgressPopup).withButton(105, kProgressDone).withHandler(popups()));
    if (!popup) return;
    // The picture number equals the upgrade id except for kCastleUpgrade: id 3 loads title 3, id 5
    // loads title 7.
    const int title = m_ucUpgradeID == kCastleUpgrade ? kCastleTitle : m_ucUpgradeID;
    if (auto* picture = child<BaseSprite>(popup, 200))
        picture->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_Guild_Progress_Title_%d.png", screenkit::text("Locale"), title));
    if (auto* counter = child<BaseCounter>(popup, 400)) {
        counter->setDuration(0.7f);
        counter->start(100, 0, 100, 0.5f);
    }
    // Node 202 appears after 1.2 s and is fully faded in at 1.5 s. The button stays hidden until
    // 2.0 s, so kProgressDone cannot be pressed before that.
    showLater(popup->childByTag(202), 1.2f, 0.3f);
    showLater(popup->childByTag(105), 2.0f, 0);
}

// With closeFirst the dialog's current priority popup, such as the waiting one, is removed before
// the message opens.
void ZQGuildMenuUpgradeMiddleDialog::showError(const std::string& text, bool closeFirst) {
    if (closeFirst) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    guildscreen::showMessage(this, text, popups());
}

void ZQGuildMenuUpgradeMiddleDialog::callback_CURL_Error(engine::Ref*) {
    showError(screenkit::text("NetworkDisconnect"), true);
}

void ZQGuildMenuUpgradeMiddleDialog::callback_Web_Error(engine::Ref*) {
    showError(screenkit::text("WebError"), true);
}

void ZQGuildMenuUpgradeMiddleDialog::callback_Code_Error(engine::Ref* notification) {
    // A notification of another type, or a null one, makes the cast give null, and the message
    // then shows code 0.
    auto* error = dynamic_cast<LayoutManager::ReplyErrorCode*>(notification);
    showError(SafeFormat::format(screenkit::text("ErrorCode"), error ? error->code() : 0), false);
}
