/*
 * Shows the guild's trades, for goods or for buffs, and carries one exchange through from question
 * to result. Loading runs in two steps: updateData asks for the guild's base info, its notice asks
 * for the trade list, and the list's notice redraws the rows and starts a one-second timer that
 * keeps the countdowns moving. A tap stores the row in m_nExchanging, and the question, the
 * request and the reply all find the trade again through it. The reply takes the price off the
 * local balances and shows the result; closing a successful result loads everything again.
 */
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseMiddleDialog.h"

#include <array>
#include <utility>

#include <json/reader.h>
#include <json/value.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildExchangeRules.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"

using nsExchangeHouse::_TRADE;
using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kSource = "Classes/game/zq/ui/mainmenu/guildmenu/ZQGuildMenuExchangeHouseMiddleDialog";
constexpr const char* kBaseInfoNotice = "nc_update_guild_base_info";
// The constructor picks these names by index, so their order must match its callbacks; the
// destructor removes them in a loop. The base info notice stands apart because updateData
// registers it later.
const char* const kObserved[] = {LayoutManager::kNotificationExchangeList, "nc_curl_error", "nc_404_not_found_error",
                                 LayoutManager::kNotificationCodeError};
const engine::Color3B kShort(208, 7, 7);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
constexpr int kGoodsButton = 105;
constexpr int kBuffButton = 106;
constexpr int kRunningMark = 107;

const char* buttonName(guildexchange::Button button) {
    switch (button) {
        case guildexchange::Button::On: return "on";
        case guildexchange::Button::Running: return "running";
        case guildexchange::Button::Off: break;
    }
    return "off";
}

// Cooldowns are measured on the server's clock, not the device's, so that they agree with the
// times inside the trades; 0 without game data.
std::int64_t serverNow() {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : 0;
}

// Read afresh at each call, so a row drawn after a payment is compared with what is left.
guildexchange::Balances balances() {
    guildexchange::Balances out;
    ZQUserGameData* game = gameData();
    if (!game) return out;
    out.premium = game->getZQUserCommonData()->GetRazideRadeCount();
    out.playerGoods = game->getZQGuildData()->getPlayerGoodsNow();
    out.guildGoods = game->getZQGuildData()->getGuildGoodsNow();
    return out;
}

guildexchange::WarBuffs warBuffs() {
    guildexchange::WarBuffs out;
    if (ZQGuildData* guild = guildscreen::guildData()) {
        out.attack = guild->getGuildBattleAttackBuffCount();
        out.defence = guild->getGuildBattleDefenseBuffCount();
        out.attackGoods = guild->getGuildBattleAttackGoodsBuffCount();
    }
    return out;
}

// The white branch matters as much as the red one: cells are redrawn in place, and a label that
// was red must turn back once its condition is met.
void colour(engine::Node* cell, int tag, bool red, const engine::Color3B& redColour) {
    if (engine::Node* label = cell ? cell->childByTag(tag) : nullptr) label->setColor(red ? redColour : kWhite);
}

engine::MenuItem* itemOf(engine::Node* cell, int tag) {
    auto* button = child<BaseButton>(cell, tag);
    return button ? button->getMenuItem() : nullptr;
}

}  // namespace

ZQGuildMenuExchangeHouseMiddleDialog::ZQGuildMenuExchangeHouseMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list starts with no rows; the real count is set when the trades have arrived.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    center.addObserver(this, &ZQGuildMenuExchangeHouseMiddleDialog::callback_res_exchangehouse_list, kObserved[0]);
    center.addObserver(this, &ZQGuildMenuExchangeHouseMiddleDialog::callback_CURL_Error, kObserved[1]);
    center.addObserver(this, &ZQGuildMenuExchangeHouseMiddleDialog::callback_Web_Error, kObserved[2]);
    center.addObserver(this, &ZQGuildMenuExchangeHouseMiddleDialog::callback_Code_Error, kObserved[3]);
}

ZQGuildMenuExchangeHouseMiddleDialog::~ZQGuildMenuExchangeHouseMiddleDialog() {
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    // Undoes the constructor's four registrations; the fifth, made in updateData, and the timer
    // follow, so nothing calls a screen that is gone.
    for (const char* name : kObserved) center.removeObserver(this, name);
    center.removeObserver(this, kBaseInfoNotice);
    unschedule(&ZQGuildMenuExchangeHouseMiddleDialog::schedule_CoolTimeTimer);
}

DefaultDialog* ZQGuildMenuExchangeHouseMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuExchangeHouseMiddleDialog(std::move(args)));
}

// All popups of this screen share one handler, so their buttons are told apart by action id alone
// and m_bResultPopup marks the one that reports a result.
engine::MenuCallback ZQGuildMenuExchangeHouseMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuExchangeHouseMiddleDialog::menuPopupCallback);
}

// The same number picks the stored list and tells the server which list is meant, in the list
// request as well as in the exchange.
int ZQGuildMenuExchangeHouseMiddleDialog::listKind() const {
    return m_nMode == 1 ? nsExchangeHouse::kGuildBuffExchange : nsExchangeHouse::kGuildExchangeHouse;
}

nsExchangeHouse::_INFO* ZQGuildMenuExchangeHouseMiddleDialog::list() const {
    ZQUserGameData* game = gameData();
    return game ? game->getExchangeHouseInfo(listKind()) : nullptr;
}

// Gives null when the stored row lies outside the list: with 5 trades, rows 0 to 4 are valid. The
// pointer leads into the list's own vector, so look it up again after a reload instead of keeping
// it.
const _TRADE* ZQGuildMenuExchangeHouseMiddleDialog::exchanging() const {
    const nsExchangeHouse::_INFO* info = list();
    if (!info || m_nExchanging < 0 || m_nExchanging >= static_cast<int>(info->trades.size())) return nullptr;
    return &info->trades[static_cast<std::size_t>(m_nExchanging)];
}

void ZQGuildMenuExchangeHouseMiddleDialog::updateData(const std::string& parameter) {
    if (parameter == "exchange") {
        m_nMode = 0;
    } else if (parameter == "buff") {
        m_nMode = 1;
    } else {
        // An unknown word is only logged: the mode keeps the value it had and the loading goes on
        // with it.
        engine::Log::assertion(kSource, "updateData", 0);
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey(m_nMode == 1 ? "strNotiGuild_ExchangeBuff" : "strNotiGuild_ExchangeGoods", false);
    updateRemoteDlg();
    // The rows themselves take no taps; a trade starts from the button inside its row, whose tag
    // carries the row number.
    if (BaseListView* view = layouts->getListView1()) view->setClickEnable(false);
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(this, popups(), this);
    // Registered before the request goes out, so the notice that continues the loading cannot be
    // missed.
    engine::NotificationCenter::instance().addObserver(
        this, &ZQGuildMenuExchangeHouseMiddleDialog::callback_refreshInfoBase, kBaseInfoNotice);
    requestBaseInfo();
}

void ZQGuildMenuExchangeHouseMiddleDialog::updateRemoteDlg() {
    guildset::showPlayerGoods();
}

// First step of a load, on opening and again after a successful exchange. The trade list is not
// asked for here but in callback_refreshInfoBase, so the rows are drawn against fresh guild
// values.
void ZQGuildMenuExchangeHouseMiddleDialog::requestBaseInfo() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    screenkit::ReplyLadder::openWaitingPopup(this);
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    NetworkManager::getNetworkManager()->req_guild_info_base(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_guild_info_base),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

// Second step of a load. The reply goes to the layout manager, with a different handler for each
// mode, and this screen hears of it through the exchange list notice.
void ZQGuildMenuExchangeHouseMiddleDialog::callback_refreshInfoBase(engine::Ref*) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    updateRemoteDlg();
    screenkit::ReplyLadder::openWaitingPopup(this);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    NetworkManager::getNetworkManager()->req_exchangehouse_list(
        layouts,
        m_nMode == 1 ? httpreply_selector(LayoutManager::res_guild_buffexchange_house_tradeList)
                     : httpreply_selector(LayoutManager::res_guild_exchange_house_tradeList),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), listKind());
}

void ZQGuildMenuExchangeHouseMiddleDialog::callback_res_exchangehouse_list(engine::Ref*) {
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game) return;
    // After a successful exchange the server clock is set from that trade's own exchange time,
    // before the rows are drawn, so its countdown starts from the server's moment. A trade without
    // such a time leaves the clock alone. The mark is cleared either way, so one exchange sets the
    // clock at most once.
    if (m_nClockTrade >= 0) {
        for (const _TRADE& trade : info->trades) {
            if (trade.unique != m_nClockTrade || trade.lastExchangeTime <= 0) continue;
            ZQUserCommonData* profile = game->getZQUserCommonData();
            profile->SetCurrentServerTime(trade.lastExchangeTime);
            engine::trace::emit("guild_exchange_clock", {{"server_time", trade.lastExchangeTime}});
            break;
        }
        m_nClockTrade = -1;
    }
    const int trades = static_cast<int>(info->trades.size());
    engine::trace::emit("guild_exchange_list", {{"list", listKind()}, {"trades", trades}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(trades);
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->setClickEnable(false);
        view->dovisit(view->tag(), 0);
    }
    // Stopped before it is started, so a reload restarts the one-second beat instead of adding a
    // second one.
    unschedule(&ZQGuildMenuExchangeHouseMiddleDialog::schedule_CoolTimeTimer);
    schedule(&ZQGuildMenuExchangeHouseMiddleDialog::schedule_CoolTimeTimer, 1.0f);
}

// Redraws the rows that are still counting down. With now at 1000, a trade available again at 999
// is drawn once more and one at 998 is skipped; that second of slack lets the tick after the end
// still reach the row.
void ZQGuildMenuExchangeHouseMiddleDialog::schedule_CoolTimeTimer(float) {
    const nsExchangeHouse::_INFO* info = list();
    if (!info) return;
    const std::int64_t now = serverNow();
    for (int row = 0; row < static_cast<int>(info->trades.size()); ++row) {
        // Rows whose time has passed keep their last drawing; a row whose time ends now is drawn
        // once more, so its button comes alive.
        if (info->trades[static_cast<std::size_t>(row)].availableAgainTime < now - 1) continue;
        // A row that has no cell at the moment is passed over. The drawing ignores its third
        // argument, so -1 has no effect.
        if (DefaultDialog* cell = guildset::rowCell(row)) drawListItemCallback(cell, row, -1);
    }
}

// Fills a cell from nothing but the trade and the current guild values. The list and the timer
// both call it on cells that were drawn before, so whatever one state shows another must hide
// again.
void ZQGuildMenuExchangeHouseMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    const nsExchangeHouse::_INFO* info = list();
    ZQGuildData* guild = guildscreen::guildData();
    if (!cell || !info || !guild || row < 0 || row >= static_cast<int>(info->trades.size())) return;
    const _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    const bool buffs = m_nMode == 1;
    screenkit::setChildText(cell, 300, trade.title);
    screenkit::setChildText(cell, 301, trade.description);
    screenkit::setChildText(cell, 302,
                            SafeFormat::format(screenkit::text("strGuildExHouseNeedLevel"), trade.guildLevelCondition));
    colour(cell, 302, guild->getGuildLevel() < trade.guildLevelCondition, kShort);
    // Both buttons start off; only the mode's own one may come back.
    for (int tag : {kGoodsButton, kBuffButton, kRunningMark}) {
        if (engine::MenuItem* item = itemOf(cell, tag)) item->setEnabled(false);
        screenkit::showChild(cell, tag, false);
    }
    // The first material alone decides currency and price, here as well as in the question, the
    // request and the payment.
    const int kind = trade.materials[0].type;
    const char* materialKey = kind == guildexchange::kPlayerGoods  ? "strGuildExHouseNeedPrivateGoods"
                              : kind == guildexchange::kGuildGoods ? "strGuildExHouseNeedGuildGoods"
                              : kind == guildexchange::kPremium    ? "strGuildExHouseNeedRazideRade"
                                                                   : nullptr;
    if (!materialKey) {
        // No balance pays this material: the row stays undrawn and its trade cannot be made.
        engine::Log::assertion(kSource, "drawListItemCallback", 3);
        engine::trace::emit("guild_exchange_row", {{"row", row}, {"button", "off"}, {"material", kind}});
        return;
    }
    const int price = trade.materials[0].count;
    screenkit::setChildText(cell, 303, SafeFormat::format(screenkit::text(materialKey), price));
    // A balance equal to the price is enough: 50 against 50 stays white. The colour only informs,
    // as buttonOf is given no balances and a row may show a red price above a live button.
    colour(cell, 303, guildexchange::balanceOf(kind, balances()) < price, kShort);
    screenkit::showChild(cell, 208, buffs);
    screenkit::showChild(cell, 305, buffs);
    if (buffs)
        screenkit::setChildText(cell, 305, screenkit::text(trade.guildWarBuff ? "strGuildExHouseAffectAllMember"
                                                                              : "strGuildExHouseAffectPrivate"));
    const int barterLevel = guild->getGuildUpgradeLevel(kGuildUpgradeBarter);
    screenkit::setChildText(cell, 307,
                            SafeFormat::format(screenkit::text("strGuildNeedExchangeLevel"), trade.barterLevelCondition));
    colour(cell, 307, barterLevel < trade.barterLevelCondition, kRed);
    const std::int64_t now = serverNow();
    // Label 304 has three uses, in this order: the countdown while at least one second is left,
    // otherwise how long the buff lasts, and for goods without a countdown it is hidden.
    const std::int64_t left = guildexchange::secondsLeft(trade, now);
    if (left >= 1) {
        screenkit::showChild(cell, 304, true);
        screenkit::setChildText(cell, 304, SafeFormat::format(screenkit::text("strGuildExHouseCoolTime"),
                                                              guildexchange::countdownText(left)));
    } else if (buffs) {
        screenkit::showChild(cell, 304, true);
        screenkit::setChildText(cell, 304,
                                SafeFormat::format(screenkit::text("strGuildExHouseAffectTime"),
                                                   guildexchange::durationText(trade.rewardType, trade.rewardCount)));
    } else {
        screenkit::showChild(cell, 304, false);
    }
    // An empty image name leaves the picture and its scale as they were.
    if (auto* picture = child<BaseSprite>(cell, 206); picture && !trade.rewardImage.empty()) {
        picture->initWithFile(trade.rewardImage);
        picture->setScaleX(trade.scaleX);
        picture->setScaleY(trade.scaleY);
    }
    // The stored chance is in tenths of a percent: 755 / 10 gives 75 and shows "75%", the fraction
    // being dropped. 1000 gives 100, a sure exchange, and the chance is hidden.
    const int percent = trade.successPercent / 10;
    const bool chance = percent >= 0 && percent <= 99;
    screenkit::showChild(cell, 205, chance);
    screenkit::showChild(cell, 306, chance);
    if (chance) screenkit::setChildText(cell, 306, SafeFormat::format("%d%%", percent));

    // The button's state comes from the trade, the war buffs, the barter level and the time
    // together. Running shows a mark in place of the button; Off still shows the button, but
    // disabled.
    const guildexchange::Button button = guildexchange::buttonOf(trade, listKind(), warBuffs(), barterLevel, now);
    if (button == guildexchange::Button::Running) {
        screenkit::showChild(cell, kRunningMark, true);
    } else {
        const int own = buffs ? kBuffButton : kGoodsButton;
        screenkit::showChild(cell, own, true);
        if (engine::MenuItem* item = itemOf(cell, own)) {
            item->setEnabled(button == guildexchange::Button::On);
            // The row number travels in the menu item's tag: row 3 becomes LISTITEMDLG + 3, and
            // menuCallback subtracts it again. The button around the item keeps its own tag, by
            // which the next drawing finds it.
            item->setTag(LISTITEMDLG + row);
        }
    }
    engine::trace::emit("guild_exchange_row", {{"row", row}, {"button", buttonName(button)}, {"seconds_left", left}});
}

void ZQGuildMenuExchangeHouseMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rounding down to the thousand lets through the row buttons alone, which holds for rows 0 to
    // 999.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    const nsExchangeHouse::_INFO* info = list();
    if (!info || row < 0 || row >= static_cast<int>(info->trades.size())) return;
    const _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    // Tested again at the tap, before any question is asked; an unavailable trade or a material
    // without a balance ends here silently.
    if (!trade.available || !guildexchange::isKnownMaterial(trade.materials[0].type)) return;
    std::string text;
    if (m_nMode == 1) {
        text = SafeFormat::format(screenkit::text("strGuildExHouseAskGetBuff"), trade.title) + "\n" +
               SafeFormat::format(screenkit::text("strUseRazideRade"), trade.materials[0].count);
    } else {
        text = SafeFormat::format(screenkit::text("strAskGuildStuffExchange"), trade.title);
    }
    // The row has to outlast the popup: exchange and the reply's handler both look the trade up
    // through it.
    m_nExchanging = row;
    m_bConfirmPending = true;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup).withText(text).withHandler(popups()));
}

void ZQGuildMenuExchangeHouseMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Leaving for the premium shop may release this screen while its own handler is still running;
    // the extra reference keeps it alive until the return.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kConfirm:
            // The flag lets one question send one request: it is cleared before exchange runs, so
            // a second press on yes finds it false and does nothing.
            if (!m_bConfirmPending) return;
            m_bConfirmPending = false;
            layouts->removePriorityPopupDialog(this);
            exchange();
            return;
        case kPremiumShop:
            layouts->removePriorityPopupDialog(this);
            changeMiddle(guildscreen::kPremiumShop);
            return;
        case kClose: {
            layouts->removePriorityPopupDialog(this);
            m_bConfirmPending = false;
            // Worked out before the two fields are reset below. Closing a result of 1 loads
            // everything again; a result of 2, a plain message or a question answered with no just
            // closes.
            const bool reload = m_bResultPopup && m_nResult == 1;
            m_bResultPopup = false;
            m_nResult = -1;
            if (reload) requestBaseInfo();
            return;
        }
        default:
            return;
    }
}

void ZQGuildMenuExchangeHouseMiddleDialog::exchange() {
    const _TRADE* trade = exchanging();
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (!trade || !game || !guild) return;
    const int kind = trade->materials[0].type;
    const int price = trade->materials[0].count;
    // A war may have begun since the gate let the player in, so the status is asked once more
    // right before sending.
    if (m_nMode == 1 && guildexchange::buffRefusedAt(guild->getBattleStatus())) {
        engine::trace::emit("guild_exchange_refused", {{"reason", "at_war"}});
        showMessage(screenkit::text("strGuildInBattleError_BuffExchange"), false);
        return;
    }
    // Only the premium currency is checked on this side, because a shortage can be answered with
    // the way to its shop; button 106 of the question then leads there instead of confirming.
    if (kind == guildexchange::kPremium && guildexchange::balanceOf(kind, balances()) < price) {
        engine::trace::emit("guild_exchange_refused", {{"reason", "premium_short"}});
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(screenkit::text("strUseRazideRadeError"))
                                       .withButton(106, kPremiumShop)
                                       .withHandler(popups())
                                       .withErrorSound());
        return;
    }
    // Only the first material value is sent: the price.
    std::array<std::array<long long, 5>, 4> materials{};
    // Unused places hold -1, not 0. For a price of 300 the first line is 300, -1, -1, -1, -1 and
    // the other three lines are all -1.
    for (auto& values : materials) values.fill(-1);
    materials[0][0] = price;
    engine::trace::emit("guild_exchange_sent", {{"trade", trade->unique}, {"price", price}});
    screenkit::ReplyLadder::openWaitingPopup(this);
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_exchangehouse_exchange(
        this, httpreply_selector(ZQGuildMenuExchangeHouseMiddleDialog::res_exchangehouse_exchange),
        profile->GetPlayerUniqueNumber(), profile->GetSecurityKey(), trade->unique,
        static_cast<unsigned char>(listKind()), trade->exchangeUnique, materials);
}

// Takes the price off the local balance, so the bars are right before the next base info arrives.
// With no trade, an unavailable one or an unknown material it changes nothing and returns false.
bool ZQGuildMenuExchangeHouseMiddleDialog::expendMaterial(const _TRADE* trade) {
    ZQUserGameData* game = gameData();
    if (!game || !trade || !trade->available) return false;
    const int price = trade->materials[0].count;
    ZQGuildData* guild = game->getZQGuildData();
    switch (trade->materials[0].type) {
        case guildexchange::kPremium: {
            ZQUserCommonData* profile = game->getZQUserCommonData();
            // The old count is needed after the change, since the top bar counts from one to the
            // other: with 500 and a price of 30, from 500 to 470.
            const int before = profile->GetRazideRadeCount();
            profile->SetRazideRadeCount(before - price);
            screenkit::countTopBarPremium(before, profile->GetRazideRadeCount());
            ZQUserGameData::updateMainMenuBottmLayer();
            return true;
        }
        case guildexchange::kPlayerGoods:
            guild->setPlayerGoodsNow(guild->getPlayerGoodsNow() - price);
            return true;
        case guildexchange::kGuildGoods:
            guild->setGuildGoodsNow(guild->getGuildGoodsNow() - price);
            return true;
        default:
            return false;
    }
}

void ZQGuildMenuExchangeHouseMiddleDialog::res_exchangehouse_exchange(CCHttpData* reply) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Closes the waiting popup that exchange opened, before any way out of this handler.
    layouts->removePriorityPopupDialog(this);
    const Json::CharReaderBuilder reader;
    Json::Value answer;
    if (layouts->parse_and_checkError(&reader, &answer, reply) != 1) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQUserCommonData()->SetServerVersion(answer);
    m_nResult = JsonRead::integer(answer, "slResult");
    // 1 and 2 are the two outcomes of an exchange that took place; any other number is an error
    // code. The code is copied before the field goes back to -1, so closing the error message
    // cannot count as a success and reload. Nothing is paid on this path.
    if (m_nResult != 1 && m_nResult != 2) {
        const int code = m_nResult;
        m_nResult = -1;
        layouts->postErrorCode(code);
        return;
    }
    for (const Json::Value& entry : JsonRead::array(answer, "Reward")) {
        // The first entry that is not null supplies the reward for the result text; later ones are
        // not read.
        if (entry.isNull()) continue;
        m_nRewardKind = JsonRead::integer(entry, "ucRewardType");
        m_nRewardParam = JsonRead::integer(entry, "slParam");
        break;
    }
    engine::trace::emit("guild_exchange_result", {{"result", m_nResult}, {"kind", m_nRewardKind}});
    const _TRADE* trade = exchanging();
    // Remembers the trade by its unique number, not by its row, because the reloaded list is
    // searched for it.
    if (m_nResult == 1 && trade) m_nClockTrade = trade->unique;
    // The counter is optional: when it is absent or null, the main menu keeps the number it shows.
    if (JsonRead::has(answer, "slGiftNotReceiveCounter") && !JsonRead::member(answer, "slGiftNotReceiveCounter").isNull())
        game->UpdateMainMenuNewGiftCount(JsonRead::integer(answer, "slGiftNotReceiveCounter"));
    // The price is paid whether the chance came up or not.
    expendMaterial(trade);
    updateRemoteDlg();
    if (m_nMode == 1) {
        showResult(screenkit::text("strGuildExHouseBuffSuccess"));
        return;
    }
    // For goods an effect comes first and the result text waits until it is over. A negative wait
    // ends the handling here, with no result popup.
    const float wait = exchangehouse::playResultEffect(this, popups(), m_nResult);
    if (wait < 0) return;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(wait),
         engine::CallFunc::create(engine::CallFuncCallback(this, &ZQGuildMenuExchangeHouseMiddleDialog::callfunc_effectFin))}));
}

// Runs after the delay, which is why the result and the reward are kept in fields: the reply is
// long gone by then. The effect's popup is removed before the text opens.
void ZQGuildMenuExchangeHouseMiddleDialog::callfunc_effectFin() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    showResult(exchangehouse::resultText(m_nResult, m_nRewardKind, m_nRewardParam, 1));
}

// closeFirst is for the connection errors, where the waiting popup may still be open. The refusals
// in exchange pass false, since the question was already closed by the yes button.
void ZQGuildMenuExchangeHouseMiddleDialog::showMessage(const std::string& text, bool closeFirst) {
    if (closeFirst) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    guildscreen::showMessage(this, text, popups(), kClose);
}

void ZQGuildMenuExchangeHouseMiddleDialog::showResult(const std::string& text) {
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text)
                                   .withButton(105, kClose)
                                   .withHandler(popups()));
    // This popup closes with the same action as a plain message; the flag is what lets kClose
    // recognise it and reload after a success.
    m_bResultPopup = true;
}

void ZQGuildMenuExchangeHouseMiddleDialog::callback_CURL_Error(engine::Ref*) {
    showMessage(screenkit::text("NetworkDisconnect"), true);
}

void ZQGuildMenuExchangeHouseMiddleDialog::callback_Web_Error(engine::Ref*) {
    showMessage(screenkit::text("WebError"), true);
}

// A notification of another type counts as code 0, and codeText still supplies the message for it.
void ZQGuildMenuExchangeHouseMiddleDialog::callback_Code_Error(engine::Ref* notification) {
    auto* error = dynamic_cast<LayoutManager::ReplyErrorCode*>(notification);
    const int code = error ? error->code() : 0;
    engine::trace::emit("guild_exchange_refused", {{"code", code}});
    showMessage(guildexchange::codeText(code), false);
}
