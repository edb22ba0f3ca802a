/*
 * Trades the player's guild goods for a card and plays its reveal. barter checks the goods and
 * sends the request; the reply takes off the price, reads the card into m_won and passes it to
 * inputMyInventory, which stores it and starts the motion. callfunc_EffectEnd then lets the popup
 * be closed, and menuEffPopupCallback closes it and brings the menu back. Goods and card are
 * settled before the motion starts, so a reveal that cannot be shown changes neither.
 */
#include "game/zq/ui/guild/ZQGuildMenuTradeHouseViewMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/guild/GuildBarter.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/GambleReveal.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kClose = 105;
constexpr int kEffectHolder = 200;
constexpr int kRankBase = 201;
constexpr int kRankText = 202;
constexpr int kRankMark = 203;
// Looked up in the motion's own node, whereas the tags above belong to the popup.
constexpr int kCardNode = 3;

void traceReveal(const char* step, int card) {
    engine::trace::emit("guild_barter_reveal", {{"step", step}, {"card", card}});
}

}  // namespace

ZQGuildMenuTradeHouseViewMiddleDialog::ZQGuildMenuTradeHouseViewMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQGuildMenuTradeHouseViewMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuTradeHouseViewMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMenuTradeHouseViewMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuTradeHouseViewMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuTradeHouseViewMiddleDialog::updateData(const std::string& parameter) {
    // The parameter is the row number text from the trade house menu. The kind is kept for the
    // request in barter, so updateData has to run before the button is pressed.
    m_ucGachaType = static_cast<std::uint8_t>(guildbarter::barterKindOf(parameter));
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    updateRemoteDlg();
}

void ZQGuildMenuTradeHouseViewMiddleDialog::updateRemoteDlg() {
    guildset::showPlayerGoods();
}

void ZQGuildMenuTradeHouseViewMiddleDialog::menuCallback(engine::Ref* sender) {
    // The button sits on the screen's root: its press carries the root's group (52000) too.
    if (screenkit::tagOf(sender) % 1000 == kBarterButton) barter();
}

void ZQGuildMenuTradeHouseViewMiddleDialog::barter() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQGuildData* guild = game->getZQGuildData();
    // Too few goods are refused here without asking the server. Goods equal to the price are
    // enough: with a price of 100, 100 goods pass and 99 do not.
    if (guild->getPlayerGoodsNow() < m_nPrice) {
        guildscreen::showMessage(this, screenkit::text("strUseGamePlayerMaterialError"), popups());
        return;
    }
    engine::trace::emit("guild_barter_sent", {{"kind", m_ucGachaType}});
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_barter_avatar(
        this, httpreply_selector(ZQGuildMenuTradeHouseViewMiddleDialog::res_guild_barter_avatar),
        guild->getGuildUniqueNumber(), profile->GetPlayerUniqueNumber(), m_ucGachaType, profile->GetSecurityKey());
}

void ZQGuildMenuTradeHouseViewMiddleDialog::res_guild_barter_avatar(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_barter_avatar").withoutMaintenanceTest().withHandler(popups()).run(this, reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    ZQGuildData* guild = game->getZQGuildData();
    // The new amount is worked out here and not read from the answer, so the price may only come
    // off after a reply that passed the test above.
    guild->setPlayerGoodsNow(guild->getPlayerGoodsNow() - m_nPrice);
    // An answer without a readable card gives a default record, which also overwrites the card of
    // an earlier barter.
    m_won = guildbarter::wonCard(result.value, *game->getZQcardInfoData()).value_or(_ST_AVATAR{});
    // This stores the card and starts the reveal as well; the goods display is refreshed after it.
    inputMyInventory();
    updateRemoteDlg();
}

void ZQGuildMenuTradeHouseViewMiddleDialog::inputMyInventory() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    guildbarter::CardList list = guildbarter::CardList::None;
    if (m_won.cardId > 0) {
        // The reveal looks the card up by its unique number, not by its card id. When no card was
        // won this stays 0, and the motion plays without a face.
        m_nRevealing = m_won.uniqueNumber;
        list = guildbarter::putIntoInventory(*game->getZQUserCommonData(), m_won);
    }
    engine::trace::emit("guild_barter_won", {{"card", m_won.cardId}, {"list", guildbarter::nameOf(list)}});
    showGachaEffectPopup();
}

void ZQGuildMenuTradeHouseViewMiddleDialog::showGachaEffectPopup() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Filled by the start of the motion; the rank letters and the wake-up of the popup are both
    // timed from it.
    float length = 0;
    engine::Node* effect = TeamCardEffect::start("GachaEffect", &length);
    // The popup stands on the main menu: the middle area that holds this screen is hidden under it.
    PopupDialog* popup =
        effect ? screenkit::openPopup(shopscreen::popupParent(getMainMenuDialog(), this),
                                      screenkit::PopupDescription(kEffectPopup)
                                          .withHandler(engine::MenuCallback(
                                              this, &ZQGuildMenuTradeHouseViewMiddleDialog::menuEffPopupCallback)))
               : nullptr;
    if (!popup) {
        // Without the motion or its popup nothing covers the screen: its areas stay as they are.
        traceReveal("missing", m_won.cardId);
        // Cleared on this way out too, since callfunc_EffectEnd will not run to do it.
        m_nRevealing = 0;
        return;
    }
    // Remembered for the two later steps: callfunc_EffectEnd wakes this popup, and
    // menuEffPopupCallback ignores presses without it.
    m_effectPopup.reset(popup);
    m_bClosable = false;
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), false);
    ZQBattleDailyMissionReward::coverWindow(popup);
    // The rank parts start hidden so that they do not give the result away before the motion does.
    // They come back only for a character card, through the timers below.
    for (int tag : {kRankBase, kRankText, kRankMark}) screenkit::showChild(popup, tag, false);
    // Only the normal cards are looked up: a secret-plan or treasure-material card reveals no card.
    const _ST_AVATAR shown = game->getZQcardInfoData()->getCardbyUniqueID(m_nRevealing);
    // Number 0 means that no card is to be revealed, and a card id of 0 or less that the lookup
    // found nothing; either way the popup shows the motion alone.
    if (m_nRevealing != 0 && shown.cardId > 0) {
        gamblereveal::drawRecord(gamblereveal::pictureOn(effect->childByTag(kCardNode)), shown, 1.0f, 0.75f);
        if (ZQcardInfoData::getCardTypebyID(shown.cardId) == ZQcardInfoData::kCardKindCharacter) {
            const gamblereveal::RankLetters letters =
                gamblereveal::showRankLetters(popup, game->getZQcardInfoData()->getZQcardInfobyID(shown.cardId).rank);
            // Timed back from the end of the motion: with a length of 5 seconds the rank appears
            // after 3.2, and the popup can be closed after 4.9.
            screenkit::showLater(popup->childByTag(kRankBase), length - 1.8f, 0.4f);
            screenkit::showLater(letters.text, length - 1.8f, 0.4f);
            if (letters.mark) screenkit::showLater(letters.mark, length - 1.8f, 0.4f);
        }
    }
    // The cast gives null for a missing child as well as for one of another type, so the picture
    // is changed only where there is a sprite to take it.
    if (auto* deck = dynamic_cast<BaseSprite*>(effect->childByTag(1)))
        deck->initWithFile("ZQ/Image/ZQ_EFF_Gotcha_Deck_Purple.png");
    if (auto* ball = dynamic_cast<BaseSprite*>(effect->childByTag(2)))
        ball->initWithFile("ZQ/Image/ZQ_EFF_Gotcha_RazideRade_Purple.png");
    effect->setPosition({0, 0});
    // A popup without the holder node carries the motion itself.
    engine::Node* holder = popup->childByTag(kEffectHolder);
    (holder ? holder : static_cast<engine::Node*>(popup))->addChild(effect, 0, 1);
    // This step traces the card that was looked up, while "ready" and "closed" trace m_won, so the
    // numbers can differ for a card outside the normal list.
    traceReveal("started", shown.cardId);
    // However short the motion, the popup wakes: a reveal must never trap the player.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, length - 0.1f)),
         engine::CallFunc::create(this, &ZQGuildMenuTradeHouseViewMiddleDialog::callfunc_EffectEnd)}));
}

void ZQGuildMenuTradeHouseViewMiddleDialog::callfunc_EffectEnd() {
    PopupDialog* popup = m_effectPopup.get();
    // Cleared before the popup test, so the next barter starts from 0 even if the popup is gone by
    // now.
    m_nRevealing = 0;
    if (!popup) return;
    // The button and m_bClosable go together: the button must take the press, and
    // menuEffPopupCallback accepts it only with the flag set.
    if (auto* button = child<BaseButton>(popup, kClose))
        if (engine::MenuItem* item = button->getMenuItem()) item->setEnabled(true);
    m_bClosable = true;
    traceReveal("ready", m_won.cardId);
}

void ZQGuildMenuTradeHouseViewMiddleDialog::menuEffPopupCallback(engine::Ref* sender) {
    // Presses before the motion has ended are ignored, and so is a second one after closing, which
    // could otherwise take a different popup off the same parent.
    if (screenkit::actionOf(sender) != kClose || !m_effectPopup.get() || !m_bClosable) return;
    traceReveal("closed", m_won.cardId);
    // Must name the same parent as the opening did; the message popups stand on this screen
    // instead and are closed by menuPopupCallback.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(shopscreen::popupParent(getMainMenuDialog(), this));
    m_effectPopup.reset(nullptr);
    m_bClosable = false;
    // Undoes the hiding in showGachaEffectPopup; without it the menu areas would stay hidden after
    // the reveal.
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), true);
}

void ZQGuildMenuTradeHouseViewMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id == 105 || id == 106) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
