/*
 * Builds the shop menu's rows once, in the constructor, from two parallel lists; drawing and
 * presses then both look a row up by its index in that vector. A press either shows a guest
 * refusal, opens the row's layout directly, or goes through askPriceList, whose reply handler
 * opens the layout instead. m_bWaiting ties that request to its two handlers, so a second press
 * sends nothing until the first reply is in. The handlers fetch the main menu and the game data
 * afresh, because the reply comes later than the press.
 */
#include "game/zq/ui/shop/ZQShopMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/shop/GambleDraw.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/ListValues.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kCaption = 201;
constexpr int kBadge = 400;
constexpr int kClose = 105;
constexpr int kExchangeList = 1;

// Missing game data counts as signed out, so the stricter guest rules apply: no "Serial" row, and
// row 0 refused.
bool signedIn() {
    ZQUserGameData* game = gameData();
    return game && game->getIntValue("LoginType") != 0;
}

// Without a context the answer is 0, so such a guest reads the same refusal text as under
// publisher 0.
int publisher() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

// nullptr means the source has no bar of its own; the caller then leaves the cell's image alone.
const char* barOf(const std::string& source) {
    if (source == "BuyRazideRade") return "ZQ/Image/ZQ_MenuBar_Green.png";
    if (source == "Gamble") return "ZQ/Image/ZQ_MenuBar_Yellow.png";
    if (source == "Package") return "ZQ/Image/ZQ_MenuBar_Puple.png";
    return nullptr;
}

}  // namespace

ZQShopMiddleDialog::ZQShopMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Counted once, here: the "ExchangeHouse" badge shows the number of trades at the time the
    // screen was built. It is 0 both without game data and when the rebuild gives no number.
    if (ZQUserGameData* game = gameData()) m_nTrades = game->rebuildExchangeTradeInfo(kExchangeList).value_or(0);
    const bool withSerial = signedIn() && !LayoutManager::getLayoutManager()->getIsTestMode();
    m_vecRows = rowsOf(layout::text(getElement(), "srcArray"), layout::text(getElement(), "targetArray"), withSerial);
    // This must be the count after filtering, not the number of items in "srcArray", since the
    // cells and the press tags index m_vecRows.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vecRows.size()));
    engine::trace::emit("shop_menu", {{"rows", static_cast<int>(m_vecRows.size())}, {"trades", m_nTrades}});
}

DefaultDialog* ZQShopMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopMiddleDialog(std::move(args)));
}

// Collects the targets first, then walks the sources and pairs them by position. With sources
// "Gamble:Serial:Package", targets "a:b:c" and withSerial false, the rows are Gamble with a and
// Package with c.
std::vector<ZQShopMiddleDialog::Row> ZQShopMiddleDialog::rowsOf(const std::string& sources, const std::string& targets,
                                                                bool withSerial) {
    std::vector<std::string> targetItems;
    ListValues::forEachItem(targets, ':', [&](std::string_view item) {
        targetItems.emplace_back(item);
        return true;
    });
    std::vector<Row> rows;
    std::size_t index = 0;
    ListValues::forEachItem(sources, ':', [&](std::string_view item) {
        // The position advances before an item can be skipped, so a left-out item still uses up
        // its target and the later rows keep theirs.
        const std::size_t at = index++;
        if (item.empty() || (item == "Serial" && !withSerial)) return true;
        rows.push_back({std::string(item), at < targetItems.size() ? targetItems[at] : std::string()});
        return true;
    });
    return rows;
}

// Popups are opened on this node and removed from it, so every open and close in this class has to
// go through here.
engine::Node* ZQShopMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

void ZQShopMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiShop", false);
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQGuideData* guides = game->getZQGuideData();
    // A guide id of 0 shows no popup. The popup is given menuCallback, which ignores tags outside
    // the list item block.
    if (guides->getCurGuideInfo().id != 0)
        guides->showGuidePopupNext(this, engine::MenuCallback(this, &ZQShopMiddleDialog::menuCallback), this, 0);
}

void ZQShopMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // A cell beyond the rows is hidden rather than left showing its layout's default content.
    if (row < 0 || row >= static_cast<int>(m_vecRows.size())) {
        cell->setVisible(false);
        return;
    }
    const Row& info = m_vecRows[static_cast<std::size_t>(row)];
    if (auto* caption = child<UnitSprite>(cell, kCaption))
        caption->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_ShopMenu_Text_%s.png", screenkit::text("Locale"), info.source));
    if (const char* bar = barOf(info.source)) cell->initWithFile(bar);
    // Sources other than the two below keep 0, and with 0 the badge is not touched at all.
    int count = 0;
    if (info.source == "Gamble") {
        if (ZQUserGameData* game = gameData()) count = game->getZQcardInfoData()->getCurGambleCountAll();
    } else if (info.source == "ExchangeHouse") {
        count = m_nTrades;
    }
    if (auto* badge = count > 0 ? child<BaseCounter>(cell, kBadge) : nullptr) {
        badge->setVisible(true);
        ZQMainMenuLayer::showCounter(badge, count, count);
    }
}

void ZQShopMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rounds the tag down to its thousand to see whether it belongs to the list. With LISTITEMDLG
    // at 45000, tag 45003 rounds to 45000 and means row 3, while 46000 stays 46000 and is ignored.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    if (row < 0 || row >= static_cast<int>(m_vecRows.size())) return;
    const Row& info = m_vecRows[static_cast<std::size_t>(row)];
    engine::trace::emit("shop_menu_press", {{"row", row}, {"source", info.source}, {"target", info.target}});
    // The test is on the row's index, not its source, so whichever row the lists put first is the
    // one refused to guests. Test mode lets the press through.
    if (!LayoutManager::getLayoutManager()->getIsTestMode() && !signedIn() && row == 0) {
        screenkit::PopupDescription refusal("ZQDefualtPopup.xml");
        refusal.withHandler(engine::MenuCallback(this, &ZQShopMiddleDialog::menuPopupCallback));
        // A publisher other than 0 or 1 sets no text here, and the popup still opens.
        if (publisher() == 0) refusal.withText(screenkit::text("strGuestBuyRazideradeDesFacebook"));
        if (publisher() == 1) refusal.withText(screenkit::text("strGuestBuyRazideradeDes"));
        screenkit::openPopup(popupParent(), refusal);
        return;
    }
    // These two layouts need the server's answer as their parameter, so the layout change is left
    // to the reply handlers.
    if (info.target == kGambleTarget || info.target == kPackageTarget) {
        askPriceList(info.target == kPackageTarget);
        return;
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(info.target), nullptr);
}

// Both kinds of row send the same request; only the handler chosen for the reply differs. Nothing
// is sent without game data, which supplies the player number, or while a reply is still due.
void ZQShopMiddleDialog::askPriceList(bool forPackages) {
    ZQUserGameData* game = gameData();
    if (!game || m_bWaiting) return;
    // Set before the request goes out, so that the handler's reset always comes after it.
    m_bWaiting = true;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_get_gacha_probability(
        this,
        forPackages ? httpreply_selector(ZQShopMiddleDialog::res_get_PakageData)
                    : httpreply_selector(ZQShopMiddleDialog::res_get_gacha_probability),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQShopMiddleDialog::res_get_gacha_probability(CCHttpData* reply) {
    // Cleared before any early return, so that a failed reply still lets the player press the row
    // again.
    m_bWaiting = false;
    const screenkit::ReplyResult result = screenkit::ReplyLadder("get_gacha_probability")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .run(popupParent(), reply);
    ZQUserGameData* game = gameData();
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (!result.ok() || !game || !mainMenu) return;
    const std::string parameter = GambleDraw::firstDrawParameter(result.value);
    // The prices go into the card data before the layout changes, so the new screen finds them
    // already in place. The count returned is only traced.
    const int applied = GambleDraw::applyPriceList(result.value, *game->getZQcardInfoData());
    engine::trace::emit("shop_price_list", {{"applied", applied}, {"first", parameter}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The pointer from parameter is valid only until this function returns.
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getShopGambleListMiddleXmlDocWithFile(), parameter.c_str());
}

// Runs the ladder to judge the reply and show its failures, but hands the package screen the raw
// body instead of the parsed value.
void ZQShopMiddleDialog::res_get_PakageData(CCHttpData* reply) {
    m_bWaiting = false;
    const screenkit::ReplyResult result = screenkit::ReplyLadder("get_gacha_probability")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .run(popupParent(), reply);
    DefaultDialog* mainMenu = getMainMenuDialog();
    // The reply itself is tested too, because the body is read straight from it below.
    if (!result.ok() || !mainMenu || !reply) return;
    // The length comes from size(), so the bytes need no terminating zero.
    const std::string body(reply->bytes(), static_cast<std::size_t>(reply->size()));
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kPackageTarget), body.c_str());
}

// Serves the guest refusal popup. Each press makes the button sound, but only the close action
// removes the popup.
void ZQShopMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == kClose) LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}
