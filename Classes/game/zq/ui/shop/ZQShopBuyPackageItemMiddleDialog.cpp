/*
 * Sells soul star packages one after another: the profile holds the index of the last one bought,
 * and the row after it gets the buy button. updateData turns its parameter into m_vecPackages and
 * two cash figures, and redrawList has the list draw the rows. A press runs through choose, which
 * stores m_nChosen and asks, then menuPopupCallback and buy, which sends the request under
 * m_bWaiting. res_buy_package_soulstar judges the reply, moves the index on and redraws. Rows,
 * m_nChosen and the index all count positions in m_vecPackages from 0, so its order must be kept.
 */
#include "game/zq/ui/shop/ZQShopBuyPackageItemMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/GambleDraw.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "game/zq/ui/shop/ZQShopMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// Popup ids, kept consecutive because menuPopupCallback accepts the range from kClose to
// kToPurchase. 106 buys here, while shopscreen::kToPurchase is also 106: a popup from
// shopscreen::showShortBalance would buy on its second button, so buy builds its own with 108.
// shopscreen::showMessage fits, as it sends only 105.
constexpr int kClose = 105;
constexpr int kBuy = 106;
constexpr int kToShopMenu = 107;
constexpr int kToPurchase = 108;
// Widget tags inside a list row; this 105 is unrelated to the popup id 105.
constexpr int kBuyButton = 105;
constexpr int kBoughtMark = 201;
constexpr int kPriceText = 300;
constexpr int kNotEnough = 13042;

// Index of the last package bought: 1 means rows 0 and 1 are bought and row 2 is next. -1 leaves
// row 0 next, and is also the answer without game data, so choose tests for that separately.
int purchased() {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->getPurchasedPackage() : -1;
}

}  // namespace

ZQShopBuyPackageItemMiddleDialog::ZQShopBuyPackageItemMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The row count is held by LayoutManager, outside this screen, so it is set to 0 until
    // updateData knows the packages.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQShopBuyPackageItemMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopBuyPackageItemMiddleDialog(std::move(args)));
}

engine::Node* ZQShopBuyPackageItemMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

// Keeps the reply's order but drops entries that lack one of the three fields or are of another
// kind. A row is therefore a position among the kept packages: another kind followed by two
// packages gives rows 0 and 1.
std::vector<_ST_GAMBLE_INFO> ZQShopBuyPackageItemMiddleDialog::packagesOf(const Json::Value& reply) {
    std::vector<_ST_GAMBLE_INFO> packages;
    for (const Json::Value& entry : JsonRead::array(JsonRead::member(reply, "aProbilityList"))) {
        if (!entry.isObject() || !JsonRead::has(entry, "wstrDesc") || !JsonRead::has(entry, "ucType") ||
            !JsonRead::has(entry, "slNeedPoint"))
            continue;
        if (String2GambleTypeEnum(JsonRead::text(entry, "wstrDesc")) != PACKAGE_SOULSTAR) continue;
        _ST_GAMBLE_INFO package;
        package.kind = PACKAGE_SOULSTAR;
        package.position = -1;
        package.value = JsonRead::uint8(entry, "ucType");
        package.price = JsonRead::integer(entry, "slNeedPoint");
        packages.push_back(package);
    }
    return packages;
}

void ZQShopBuyPackageItemMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiShop_Package", false);
    const std::optional<Json::Value> reply = JsonRead::parseObject(parameter);
    // An unreadable parameter returns before redrawList, so the row count stays at the
    // constructor's 0.
    if (!reply) {
        ZQUserGameData::sendDebugData();
        engine::trace::emit("package_list", {{"packages", 0}, {"readable", false}});
        return;
    }
    m_vecPackages = packagesOf(*reply);
    m_nPurchaseSum = JsonRead::integer(*reply, "slSumPurchasedCash");
    m_nPurchaseCondition = JsonRead::integer(*reply, "slBuyPackageItemCondition");
    engine::trace::emit("package_list", {{"packages", static_cast<int>(m_vecPackages.size())},
                                         {"readable", true},
                                         {"purchased", purchased()},
                                         {"sum", m_nPurchaseSum},
                                         {"condition", m_nPurchaseCondition}});
    redrawList();
}

// Runs after loading and again after a purchase, when the mark and the buy button move down a row.
// The row count is set before the list is reset and drawn, so that it draws the current number of
// rows.
void ZQShopBuyPackageItemMiddleDialog::redrawList() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecPackages.size()));
    BaseListView* list = layouts->getListView1();
    if (!list) return;
    list->resetBaseListView();
    list->setClickEnable(false);
    list->dovisit(list->tag(), 0);
}

void ZQShopBuyPackageItemMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecPackages.size())) return;
    // The picture follows the row, not the package's value, and counts from 1: row 0 shows
    // ZQ_Package_1.png.
    if (auto* picture = child<BaseSprite>(cell, 200))
        picture->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_Package_%d.png", screenkit::text("Locale"), row + 1));
    screenkit::setChildText(cell, kPriceText,
                            SafeFormat::format(screenkit::text("strGamblePrice_RazideRade"),
                                               m_vecPackages[static_cast<std::size_t>(row)].price));
    // With p = 0, row 0 carries the bought mark, row 1 the buy button and row 2 neither.
    const int p = purchased();
    screenkit::showChild(cell, kBuyButton, row == p + 1);
    screenkit::showChild(cell, kBoughtMark, row <= p);
    // The row number travels in the menu item's tag, from which menuCallback gets it back. The
    // button widget keeps tag 105, by which it is found at the next draw.
    if (auto* button = child<BaseButton>(cell, kBuyButton))
        if (engine::MenuItem* item = button->getMenuItem()) item->setTag(LISTITEMDLG + row);
}

void ZQShopBuyPackageItemMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rounding down to a thousand recognises row tags: LISTITEMDLG + 2 rounds to LISTITEMDLG and
    // chooses row 2. This needs a base that is a multiple of 1000 and fewer than 1001 rows.
    if (tag / 1000 * 1000 == LISTITEMDLG) choose(tag - LISTITEMDLG);
}

void ZQShopBuyPackageItemMiddleDialog::choose(int row) {
    ZQUserGameData* game = gameData();
    // The row is tested against the profile again, so a press on a row that is no longer next does
    // nothing.
    if (!game || row < 0 || row >= static_cast<int>(m_vecPackages.size()) || row != purchased() + 1) return;
    const engine::MenuCallback popups(this, &ZQShopBuyPackageItemMiddleDialog::menuPopupCallback);
    // The cash condition guards the first package alone. With a condition of 10000, a sum of 4000
    // gets the message and a sum of 10000 passes; later rows are not tested.
    if (row == 0 && m_nPurchaseSum < m_nPurchaseCondition) {
        engine::trace::emit("package_buy", {{"row", row}, {"sent", false}, {"reason", "condition"}});
        shopscreen::showMessage(popupParent(),
                                SafeFormat::format(screenkit::text("strBuyPackageErr"), m_nPurchaseCondition, m_nPurchaseSum),
                                popups, false);
        return;
    }
    // Kept for buy, which runs from the popup's callback and gets no row of its own.
    m_nChosen = row;
    const int price = m_vecPackages[static_cast<std::size_t>(row)].price;
    // The text key uses the row counted from 0, unlike the picture: the first package asks with
    // strBuyPackageItem0.
    const std::string ask = SafeFormat::format(screenkit::text(SafeFormat::format("strBuyPackageItem%d", row)), price);
    const std::string balance = SafeFormat::format(screenkit::text("strBuyGambleCurCount_DadezUved"),
                                                   game->getZQUserCommonData()->GetRazideRadeCount());
    screenkit::openPopup(popupParent(), screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                            .withText(ask + "\n\n" + balance)
                                            .withHandler(popups)
                                            .withButton(105, kClose)
                                            .withButton(106, kBuy));
}

void ZQShopBuyPackageItemMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id < kClose || id > kToPurchase) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Removed before the id is acted on, because buy opens another popup on the same parent and a
    // later removal could hit that one.
    layouts->removePriorityPopupDialog(popupParent());
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (id == kBuy) {
        buy();
    } else if (id == kToShopMenu) {
        ZQUserGameData::updateMainMenuBottmLayer();
        if (mainMenu)
            layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(ZQShopMiddleDialog::kLayout),
                                                nullptr);
    } else if (id == kToPurchase) {
        shopscreen::openPurchaseScreen(mainMenu);
    }
}

void ZQShopBuyPackageItemMiddleDialog::buy() {
    ZQUserGameData* game = gameData();
    if (!game || m_bWaiting || m_nChosen < 0 || m_nChosen >= static_cast<int>(m_vecPackages.size())) return;
    const _ST_GAMBLE_INFO& package = m_vecPackages[static_cast<std::size_t>(m_nChosen)];
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    // A balance equal to the price is enough: 50 soul stars buy a package at 50.
    const bool enough = profile.GetRazideRadeCount() >= package.price;
    engine::trace::emit("package_buy", {{"row", m_nChosen}, {"price", package.price}, {"sent", enough}});
    if (!enough) {
        screenkit::openPopup(popupParent(),
                             screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                 .withText(screenkit::text("strUseRazideRadeError"))
                                 .withHandler(engine::MenuCallback(this, &ZQShopBuyPackageItemMiddleDialog::menuPopupCallback))
                                 .withButton(105, kClose)
                                 .withButton(106, kToPurchase)
                                 .withErrorSound());
        return;
    }
    // Set before the request goes out; until the reply clears it, buy returns at once and no
    // second request is sent.
    m_bWaiting = true;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // The request names the package by the ucType the list gave it, not by its row. That value was
    // read as 8 bits, so the cast loses nothing.
    NetworkManager::getNetworkManager()->req_buy_package_soulstar(
        this, httpreply_selector(ZQShopBuyPackageItemMiddleDialog::res_buy_package_soulstar),
        profile.GetPlayerUniqueNumber(), profile.GetSecurityKey(), static_cast<unsigned char>(package.value));
}

void ZQShopBuyPackageItemMiddleDialog::res_buy_package_soulstar(CCHttpData* reply) {
    if (!m_bWaiting) return;
    m_bWaiting = false;
    const engine::MenuCallback popups(this, &ZQShopBuyPackageItemMiddleDialog::menuPopupCallback);
    // The result check is switched off, so ok() does not yet mean the purchase went through; the
    // "success" and "errcode" fields are judged below.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("buy_package_soulstar")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .run(popupParent(), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    const Json::Value& value = result.value;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (JsonRead::text(value, "success") != "true") {
        const std::int64_t code = JsonRead::int64(value, "errcode");
        // A refusal with code 0 ends without a message and leaves the profile as it was.
        if (code == 0) return;
        // This code corrects the local balance, provided the reply carries one that is not
        // negative; otherwise it falls through to the general error message. In its popup the
        // first button leads to the shop menu and the second closes.
        if (code == kNotEnough && JsonRead::has(value, "slSoulCount") && JsonRead::int64(value, "slSoulCount") >= 0) {
            profile.SetRazideRadeCount(JsonRead::integer(value, "slSoulCount"));
            shopscreen::showAtOnce(shopscreen::topCounter(mainMenu, shopscreen::kPremiumCounter),
                                   profile.GetRazideRadeCount());
            screenkit::openPopup(popupParent(), screenkit::PopupDescription("ZQDefualtPopup.xml")
                                                    .withText(screenkit::text("strErrorRazideRade"))
                                                    .withHandler(popups)
                                                    .withButton(105, kToShopMenu)
                                                    .withButton(106, kClose)
                                                    .withErrorSound());
            return;
        }
        shopscreen::showMessage(popupParent(), screenkit::codeTextOf("ErrorCode", {code}), popups, true);
        return;
    }
    const int before = profile.GetRazideRadeCount();
    // Takes off what the reply says was used, not the listed price: 120 less 50 leaves 70. If more
    // was used than the profile held, the balance stops at 0.
    profile.SetRazideRadeCount(std::max(0, before - JsonRead::integer(value, "ssUsedSoulStar")));
    shopscreen::countTo(shopscreen::topCounter(mainMenu, shopscreen::kPremiumCounter), "%d", before,
                        profile.GetRazideRadeCount(), 0);
    // The index moves before redrawList, since drawListItemCallback reads it: going from 0 to 1
    // marks row 1 and puts the button on row 2.
    profile.setPurchasedPackage(profile.getPurchasedPackage() + 1);
    redrawList();
    // Without this field the gift count stays as it is, rather than being set from a value the
    // reply did not give.
    if (JsonRead::has(value, "slGiftNotReceiveCounter"))
        game->UpdateMainMenuNewGiftCount(JsonRead::integer(value, "slGiftNotReceiveCounter"));
    engine::trace::emit("package_bought",
                        {{"purchased", profile.getPurchasedPackage()}, {"premium", profile.GetRazideRadeCount()}});
    shopscreen::showMessage(popupParent(), screenkit::text("strBuyPackageItemComplete"), popups, false);
}
