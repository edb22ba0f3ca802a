/*
 * Fetches the guilds that can be attacked, lets the player pick one, then declares the war or buys
 * the order book a declaration needs. updateData starts the list request, the reply fills
 * m_vecGuild, and the row drawing, the detail popup and the declaration read that vector by index,
 * with m_nSelected holding the pressed row. Popups carry the next step as the id on their button,
 * so control comes back through menuPopupCallback, which closes the popup and starts the matching
 * request or screen. Replies write the shared guild and user data before they report through a
 * popup, so later checks work with the new values.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleGuildListMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// Layout name of a list cell that holds no guild; drawListItemCallback leaves such a cell
// untouched.
constexpr const char* kSearchRowName = "search";

// Serves both the affordability test in buyOrderBook and the price quoted in the purchase
// question, so the two cannot differ.
int orderBookPrice(ZQUserGameData& game) {
    return game.getZQSoulStarPriceTableData()->getSoulStarPricebyID(
        ZQGuildMenuBattleGuildListMiddleDialog::kOrderBookPriceId);
}

}  // namespace

// Static and free of dialog state: the result depends on the reply and the guild data passed in.
// Of three entries with expected goods 120, 0 and 45, the first and third are returned, in that
// order. Duplicates are not merged, and a reply that yields no entries gives an empty vector.
std::vector<_ST_GUILD> ZQGuildMenuBattleGuildListMiddleDialog::readCandidates(const Json::Value& reply,
                                                                              const ZQGuildData* guilds) {
    std::vector<_ST_GUILD> candidates;
    for (const Json::Value& entry : JsonRead::array(reply, "list")) {
        // A guild whose goods are not known has nothing to be won from.
        if (!entry.isObject() || !JsonRead::has(entry, "slGuildGoodsNow")) continue;
        _ST_GUILD guild = guildsummary::readRow(entry, guilds);
        // The expected goods are known only after the row has been read, so this test cannot join
        // the one above. Zero and negative values are both dropped.
        if (guild.expectedWinGoods <= 0) continue;
        candidates.push_back(std::move(guild));
    }
    return candidates;
}

DefaultDialog* ZQGuildMenuBattleGuildListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleGuildListMiddleDialog(std::move(args)));
}

// args is passed on in pieces: the base dialog reads its members, then the document is moved out
// for the second base, so args.document must not be used in the body.
ZQGuildMenuBattleGuildListMiddleDialog::ZQGuildMenuBattleGuildListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // m_vecGuild is empty until the first reply, so the list starts with a row count of 0.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

// One handler serves the popups of this dialog, including those the reply ladder may open; they
// differ by the id on their button, which menuPopupCallback switches on.
engine::MenuCallback ZQGuildMenuBattleGuildListMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBattleGuildListMiddleDialog::menuPopupCallback);
}

// The balance comes from guild data already held, so it is shown at once, while the rows have to
// wait for the reply to askList.
void ZQGuildMenuBattleGuildListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_WarGuildList", false);
    updateRemoteDlg();
    askList();
}

// Runs on opening and again whenever a reply changes the order book count, since the top bar text
// is a formatted copy of the number. Without guild data the bar keeps its old text.
void ZQGuildMenuBattleGuildListMiddleDialog::updateRemoteDlg() {
    ZQGuildData* guild = guildscreen::guildData();
    if (guild) screenkit::showTopBarBalance(SafeFormat::format("%s : %d", text("strBattleTicketText"), guild->getOrderBook()));
}

// Used for the first load and for kReload. The guild test comes before the waiting popup, because
// without a request no reply would arrive to end the wait.
void ZQGuildMenuBattleGuildListMiddleDialog::askList() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_battle_enemy_list(
        this, httpreply_selector(ZQGuildMenuBattleGuildListMiddleDialog::res_guild_battle_enemy_list),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuBattleGuildListMiddleDialog::res_guild_battle_enemy_list(CCHttpData* reply) {
    // Every readable answer is a list: there is no result to judge.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_enemy_list")
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    // A failed reply leaves the previous rows and the selection as they were.
    if (!result.ok()) return;
    m_vecGuild = readCandidates(result.value, guildscreen::guildData());
    // The old index pointed into the replaced vector, so it is reset together with it; otherwise
    // it could name another guild or lie past the end.
    m_nSelected = 0;
    engine::trace::emit("guild_battle_enemy_list", {{"guilds", static_cast<int>(m_vecGuild.size())}});
    // The list view is given the filtered count, not the number of entries in the reply, so its
    // row numbers match the indexes of m_vecGuild.
    screenkit::reloadListView1(static_cast<int>(m_vecGuild.size()));
}

void ZQGuildMenuBattleGuildListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The name test has to come before the row is used: the search cell would otherwise be filled
    // with the data of the guild at its row number.
    if (!cell || layout::text(cell->getElement(), "name") == kSearchRowName) return;
    updateCellData(cell, row);
}

void ZQGuildMenuBattleGuildListMiddleDialog::updateCellData(DefaultDialog* cell, int row) {
    // The list view may ask for a row the vector does not hold, for instance while it is still
    // empty; the cell then keeps its layout content.
    if (row < 0 || row >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(row)];
    screenkit::setChildText(cell, 300, guild.name);
    screenkit::setChildText(cell, 301, guild.masterNickName);
    screenkit::setChildText(cell, 302, SafeFormat::format("%d", guild.rank));
    screenkit::setChildText(cell, 303, SafeFormat::format("%d", guild.goodsNow));
    screenkit::setChildText(cell, 304, SafeFormat::format("%d/%d", guild.memberNow, guild.memberMax));
    // Stores the row index as the button's action, which menuCallback reads back to find the
    // guild. The index must therefore be rewritten whenever a cell is drawn for another row.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(row);
}

// Handles a press on a row button. An action outside the vector is ignored before m_nSelected
// changes, so the selection keeps its last valid row.
void ZQGuildMenuBattleGuildListMiddleDialog::menuCallback(engine::Ref* sender) {
    ZQGuildData* guild = guildscreen::guildData();
    const int row = screenkit::actionOf(sender);
    if (!guild || row < 0 || row >= static_cast<int>(m_vecGuild.size())) return;
    m_nSelected = row;
    const int maxUses = guild->getOrderBookMaxUseCount();
    // Strictly less: with a maximum of 3, a used count of 2 still opens the details, while 3 leads
    // to the refusal. This check uses the local counts; the server can still answer the
    // declaration with kUsesSpent.
    if (guild->getOrderBookUsedCount() < maxUses) {
        showGuildDetailInfo();
        return;
    }
    engine::trace::emit("guild_battle_declare_refused", {{"used", guild->getOrderBookUsedCount()}, {"max", maxUses}});
    showAnswer(SafeFormat::format(text("strBattleRegistErr"), maxUses), kClose);
}

// Shows the guild at m_nSelected, which menuCallback sets just before. No request is sent here;
// the declaration follows when a button of the popup returns kDeclare.
void ZQGuildMenuBattleGuildListMiddleDialog::showGuildDetailInfo() {
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(m_nSelected)];
    PopupDialog* popup = screenkit::openPopup(this, screenkit::PopupDescription(kDetailPopup).withHandler(popups()));
    // The texts are children of the popup, so nothing can be filled in when it could not be
    // opened.
    if (!popup) return;
    screenkit::setChildText(popup, 300, guild.name);
    screenkit::setChildText(popup, 301, SafeFormat::format(text("strBattleGuildInfoCaptainText"), guild.masterNickName));
    screenkit::setChildText(popup, 302, SafeFormat::format(text("strBattleGuildInfoRankingText"), guild.rank));
    screenkit::setChildText(popup, 303, SafeFormat::format(text("strBattleGuildInfoHaveMaterialText"), guild.goodsNow));
    screenkit::setChildText(popup, 304,
                            SafeFormat::format(text("strBattleGuildInfoExpectedMaterialText"), guild.expectedWinGoods));
    screenkit::setChildText(popup, 307, text("strDoYouWantBattle"));
    engine::trace::emit("guild_battle_enemy_detail", {{"guild", guild.guildUnique}, {"name", guild.name}});
}

void ZQGuildMenuBattleGuildListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Several branches open another screen, which may release this dialog while the handler is
    // still running; the extra reference keeps it alive until the return.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Closed before the switch because the branches open popups of their own, such as the waiting
    // popup, and a later removal could take the new one away. It also means kClose needs no case:
    // it falls to the default with its work already done.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    switch (screenkit::actionOf(sender)) {
        case kDeclare:
            declare();
            return;
        case kBuyOrderBook:
            buyOrderBook();
            return;
        case kReload:
            askList();
            return;
        case kGuildHome:
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        case kPremiumShop:
            guildscreen::open(getMainMenuDialog(), guildscreen::kPremiumShop);
            return;
        case kOpenWarInfo:
            guildscreen::open(getMainMenuDialog(), kWarInfo);
            return;
        default:
            return;
    }
}

void ZQGuildMenuBattleGuildListMiddleDialog::declare() {
    ZQUserGameData* game = screenkit::gameData();
    // The index is tested again because the detail popup and this call are separate events, and
    // the list may have been replaced in between.
    if (!game || m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    // Sends the own guild first and the target second, then the player's number and security key.
    // The outcome arrives in res_guild_battle_regist.
    NetworkManager::getNetworkManager()->req_guild_battle_regist(
        this, httpreply_selector(ZQGuildMenuBattleGuildListMiddleDialog::res_guild_battle_regist),
        game->getZQGuildData()->getGuildUniqueNumber(), m_vecGuild[static_cast<std::size_t>(m_nSelected)].guildUnique,
        profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
}

void ZQGuildMenuBattleGuildListMiddleDialog::buyOrderBook() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    const int price = orderBookPrice(*game);
    // An exact balance is enough: at a price of 50, a count of 50 sends the request and 49 offers
    // the premium shop instead.
    const bool affordable = profile.GetRazideRadeCount() >= price;
    engine::trace::emit("guild_orderbook_buy", {{"price", price}, {"sent", affordable}});
    if (!affordable) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(text("strUseRazideRadeError"))
                                       .withButton(106, kPremiumShop)
                                       .withHandler(popups()));
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_buy_orderbook(
        this, httpreply_selector(ZQGuildMenuBattleGuildListMiddleDialog::res_guild_buy_orderbook),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
}

// The id decides what happens after the message: kReload on button 105 makes menuPopupCallback ask
// for the list again, and kBuyOrderBook on button 106 of a question starts the purchase.
void ZQGuildMenuBattleGuildListMiddleDialog::showAnswer(const std::string& shown, int id, bool question) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    screenkit::openPopup(this, screenkit::PopupDescription(question ? guildscreen::kQuestionPopup
                                                                    : guildscreen::kMessagePopup)
                                   .withText(shown)
                                   .withButton(question ? 106 : 105, id)
                                   .withHandler(popups())
                                   .withErrorSound());
}

// The ladder's result check is switched off because the codes in slResult each need their own text
// and next step, chosen in the switch below. A failed ladder ends here without touching the guild
// data.
void ZQGuildMenuBattleGuildListMiddleDialog::res_guild_battle_regist(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_regist")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    ZQGuildData& guild = *game->getZQGuildData();
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    engine::trace::emit("guild_battle_declared", {{"result", code}});
    // Copied by value, and empty when the selection no longer fits the list, so the victory of a
    // declaration can be reported without reading past the vector.
    const std::string chosen =
        m_nSelected >= 0 && m_nSelected < static_cast<int>(m_vecGuild.size()) ? m_vecGuild[static_cast<std::size_t>(m_nSelected)].name
                                                                             : std::string();
    switch (code) {
        case kDeclared:
            // The reply carries the goods spent, not the new total: 5000 goods with a use of 300
            // leave 4700.
            guild.setGuildGoodsNow(guild.getGuildGoodsNow() - JsonRead::integer(result.value, "slGuildGoodsUse"));
            // The stored log number is replaced only when the reply brings one. The guild data
            // keeps it as text, hence the conversion.
            if (JsonRead::has(result.value, "sl64GuildBattleLogUniqueNumber"))
                guild.setGuildBattleLogUniqueNumber(std::to_string(JsonRead::int64(result.value, "sl64GuildBattleLogUniqueNumber")));
            showAnswer(SafeFormat::format("%s\n\n%s", SafeFormat::format(text("strGuildBattleStart1"), chosen),
                                          text("strGuildBattleStart2")),
                       kOpenWarInfo);
            return;
        case kNoOrderBook:
            // The server's answer overrides the local count, which must be corrected before
            // updateRemoteDlg formats it for the top bar.
            guild.setOrderBook(0);
            updateRemoteDlg();
            // Asked as a question because accepting costs soul stars; button 106 carries
            // kBuyOrderBook, which leads to buyOrderBook and its balance test.
            showAnswer(SafeFormat::format(text("NoOrderbookGotoShop"), orderBookPrice(*game)), kBuyOrderBook, true);
            return;
        case kUsesSpent:
            showAnswer(SafeFormat::format(text("strBattleRegistErr"), int(guild.getOrderBookMaxUseCount())), kGuildHome);
            return;
        case kNoPermission:
            showAnswer(text("NoPermission"), kGuildHome);
            return;
        // This refusal and the protected one concern the chosen target rather than the player's
        // guild, so closing the message reloads the candidates.
        case kGuildUnavailable:
            showAnswer(text("strBattleGuildRegistErr"), kReload);
            return;
        case kProtected:
            showAnswer(text("strGuildBattleErrorProtect"), kReload);
            return;
        // An unknown code is shown with its number and leads to the guild home, and no guild data
        // is changed.
        default:
            showAnswer(SafeFormat::format(text("ErrorCode"), code), kGuildHome);
            return;
    }
}

// Applies a purchase to the guild's order books and to the player's soul stars. The two fields are
// tested separately, so a reply that carries one of them updates that one and leaves the other
// value alone.
void ZQGuildMenuBattleGuildListMiddleDialog::res_guild_buy_orderbook(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_buy_orderbook")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    engine::trace::emit("guild_orderbook_bought", {{"result", code}});
    if (code == 1) {
        if (JsonRead::has(result.value, "ssOrderBook"))
            game->getZQGuildData()->setOrderBook(JsonRead::int16(result.value, "ssOrderBook"));
        // Must follow setOrderBook, since the bar text is built from the stored count.
        updateRemoteDlg();
        if (JsonRead::has(result.value, "ucRazideRade")) {
            ZQUserCommonData& profile = *game->getZQUserCommonData();
            // Read before the setter overwrites it, because the top bar needs both the old and the
            // new count.
            const int before = profile.GetRazideRadeCount();
            profile.SetRazideRadeCount(JsonRead::integer(result.value, "ucRazideRade"));
            screenkit::countTopBarPremium(before, profile.GetRazideRadeCount());
        }
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strGuildBuyOrderBook"))
                                       .withHandler(popups()));
        return;
    }
    const std::string shown = code == kNoPermission ? text("NoPermission") : SafeFormat::format(text("ErrorCode"), code);
    // A failed purchase uses the two-button popup, so the way to the guild home lies on button
    // 106.
    showAnswer(shown, kGuildHome, true);
}
