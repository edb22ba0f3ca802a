/*
 * Runs the shop screen that sells card draws for six currencies. A tapped row opens a confirming
 * popup, its answer leads through menuPopupCallback to buy(), and the request's reply comes back
 * through a small res_ method into receive(), which books the new balance, stores the drawn cards,
 * fetches their pictures and opens the result screen. Two tables steer this: kKinds says how an
 * offer is shown and paid, kReplies how its answer is judged. The steps share m_nSelectedRow,
 * m_nPullCount and m_bWaiting, so the row and count must be set by the check before a purchase.
 * The premium draws also have an odds popup, whose request shares the same waiting flag.
 */
#include "game/zq/ui/shop/ZQShopGambleMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/shop/GambleDraw.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "game/zq/ui/shop/ZQShopBuyGameCoinMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCAdjust.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kTitleImage = 201;
constexpr int kBarImage = 200;
constexpr int kPriceText = 300;
constexpr int kBadge = 400;
// The same number as kPointPanel below, without a clash: this one is looked up inside a list cell,
// the other inside the main menu's top bar.
constexpr int kStars = 1000;
constexpr int kSecondList = 41000;
constexpr int kPointPanel = 1000;
constexpr int kPointTexts = 47000;
constexpr int kMoneyText = 402;
constexpr int kOddsOne = 105;
constexpr int kOddsEleven = 106;

// How an answer's balance is taken.
enum class Balance {
    Premium,      // lowered by "ssUsedSoulStar"
    FromReply,    // the answer's balance field, when present
    LocalDeduct,  // lowered by the price here
};

// One reply method's meaning.
struct ReplyKind {
    const char* command;
    // The error code that means the balance was too low. It counts as such only when the answer
    // also carries balanceField with a value of 0 or more; otherwise the player gets the general
    // error text.
    int notEnough;
    // Needed by all rows, whatever their Balance: a "not enough" refusal reads it for each kind,
    // while a success reads it only for Balance::FromReply.
    const char* balanceField;
    const char* shortText;
    Balance balance;
    // True when the answer holds a multiple draw, which GambleDraw::readSeveral must read instead
    // of readSingle.
    bool several;
};

// The values are positions in kReplies, so both must keep the same order and a new entry goes to
// the same place in each. A shifted row would judge an answer by another currency's code and
// field.
enum ReplyId : int {
    kSoulStar,
    kSoulStar11,
    kGameMoney,
    kGameMoneyN,
    kFriendPoint,
    kFriendPointN,
    kPvpPoint,
    kPvpPointN,
    kFreeCoupon,
    kPremiumCoupon,
};

// Indexed by ReplyId. The three "N" rows also serve the fixed ten-card draws, whose requests are
// answered through the same reply methods. For example a "buy_avatar10_pvppoint" purchase is
// judged by the "buy_avatarN_pvppoint" row: 13056 with "slPVPPoint" means too few points.
constexpr ReplyKind kReplies[] = {
    {"buy_avatar_soulstar", 13042, "slSoulCount", "strErrorRazideRade", Balance::Premium, false},
    {"buy_avatar11_soulstar", 13042, "slSoulCount", "strErrorRazideRade", Balance::Premium, true},
    {"buy_avatar_gamemoney", 13011, "slGameMoney", "strErrorGameMoney", Balance::FromReply, false},
    {"buy_avatarN_gamemoney", 13056, "slGameMoney", "strErrorGameMoney", Balance::FromReply, true},
    {"buy_avatar_friendpoint", 13011, "slFriendPoint", "strErrorBlueBall", Balance::LocalDeduct, false},
    {"buy_avatarN_friendpoint", 13056, "slFriendPoint", "strErrorBlueBall", Balance::FromReply, true},
    {"buy_avatar_pvppoint", 13011, "slPVPPoint", "strErrorRedBall", Balance::FromReply, false},
    {"buy_avatarN_pvppoint", 13056, "slPVPPoint", "strErrorRedBall", Balance::FromReply, true},
    {"buy_avatar_freecoupon", 13011, "slFreeCoupon", "strErrorFreeCoupon", Balance::LocalDeduct, false},
    {"buy_avatar_premiumcoupon", 13011, "slPremiumCoupon", "strErrorPremiumCoupon", Balance::LocalDeduct, false},
};

}  // namespace

// How one kind of offer is shown, confirmed, paid for and refused when the balance is short. The
// type is a member of the dialog so that refuseShort can take it, but it is completed here because
// the table below is its only source of values.
struct ZQShopGambleMiddleDialog::BuyKind {
    int kind;
    // Used for the trace alone. The request itself is picked by the switch in buy(), so changing
    // this text does not change what is sent.
    const char* command;
    // The ReplyId this kind's answer is expected under. The method that really judges the answer
    // is the selector passed in buy(), so the two have to agree.
    int reply;
    ZQGambleCurrency currency;
    // The text key of the confirming question. For the two fixed PvP point kinds it is itself a
    // format, completed with the offer's value before the text is looked up.
    const char* checkKey;
    const char* separator;
    const char* countKey;
    const char* bar;
    const char* priceKey;
    const char* refusalLayout;
    const char* refusalText;
    // The action behind the second button of the "not enough" popup; 0 makes that button close the
    // popup as well.
    int refusalYes;
    // True when the number of draws follows from the balance. The cost is then price times
    // m_nPullCount, and the count is sent with the request; for other kinds the price covers the
    // whole draw.
    bool counted;
};

namespace {

using BuyKind = ZQShopGambleMiddleDialog::BuyKind;
using C = ZQGambleCurrency;

constexpr const char* kGold = "ZQ/Image/ZQ_ShopGamble_bar_Gold.png";
constexpr const char* kBrown = "ZQ/Image/ZQ_ShopGamble_bar_Brown.png";
constexpr const char* kBlue = "ZQ/Image/ZQ_ShopGamble_bar_Blue.png";
constexpr const char* kRed = "ZQ/Image/ZQ_ShopGamble_bar_Red.png";
constexpr const char* kGreen = "ZQ/Image/ZQ_ShopGamble_bar_Green.png";
constexpr const char* kTwo = "ZQDefualtPopup2.xml";
constexpr const char* kOne = "ZQDefualtPopup.xml";

// Searched by kind, so the order of the rows is free. A new row also needs its own case in the
// switch of buy(), and a row in kReplies if its answer is judged differently from the existing
// ones.
const BuyKind kKinds[] = {
    {GACHA_SOULSTAR, "buy_avatar_soulstar", kSoulStar, C::SoulStar, "strBuyGambleCheck_RazideRade", "\n",
     "strBuyGambleCurCount_DadezUved", kGold, "strGamblePrice_RazideRade", kTwo, "strUseRazideRadeError", 107, false},
    {GACHA11_SOULSTAR, "buy_avatar11_soulstar", kSoulStar11, C::SoulStar, "strBuyGambleCheck_RazideRade", "\n",
     "strBuyGambleCurCount_DadezUved", kGold, "strGamblePrice_RazideRade", kTwo, "strUseRazideRadeError", 107, false},
    {GACHA_GAMEMONEY, "buy_avatar_gamemoney", kGameMoney, C::GameMoney, "strBuyGambleCheck_GameMoney", "\n\n",
     "strBuyGambleCurCount_GameMoney", kBrown, "strGamblePrice_GameMoney", kTwo, "strUseGameCoinError", 108, false},
    {GACHA10_GAMEMONEY, "buy_avatar10_gamemoney", kGameMoneyN, C::GameMoney, "strBuyGambleCheck_GameMoney", "\n\n",
     "strBuyGambleCurCount_GameMoney", kBrown, "strGamblePrice_GameMoney", kTwo, "strUseGameCoinError", 108, false},
    {GACHA_MP, "buy_avatar_friendpoint", kFriendPoint, C::FriendPoint, "strBuyGambleCheck_BlueBall", "\n\n",
     "strBuyGambleCurCount_BlueBall", kBlue, "strGamblePrice_BlueBall", kOne, "strUseBlueBallError", 0, false},
    {GACHA10_MP, "buy_avatar10_friendpoint", kFriendPointN, C::FriendPoint, "strBuyGambleCheck_BlueBall", "\n\n",
     "strBuyGambleCurCount_BlueBall", kBlue, "strGamblePrice_BlueBall", kOne, "strUseBlueBallError", 0, false},
    {GACHA_BP, "buy_avatar_pvppoint", kPvpPoint, C::PvpPoint, "strBuyGambleCheck_RedBall_%d", "\n\n",
     "strBuyGambleCurCount_RedBall", kRed, "strGamblePrice_RedBall", kOne, "strUseRedBallError", 0, false},
    {GACHA10_BP, "buy_avatar10_pvppoint", kPvpPointN, C::PvpPoint, "strBuyGambleCheck_RedBall_%d", "\n\n",
     "strBuyGambleCurCount_RedBall", kRed, "strGamblePrice_RedBall", kOne, "strUseRedBallError", 0, false},
    {GACHA_FREECOUPON, "buy_avatar_freecoupon", kFreeCoupon, C::FreeCoupon, "strBuyGambleCheck_FreeCoupon", "\n\n",
     "strBuyGambleCurCount_FreeCoupon", kGreen, "strGamblePrice_FreeCoupon", kOne, "strUseGameFreeCouponError", 0,
     false},
    {GACHA_PREMIUMCOUPON, "buy_avatar_premiumcoupon", kPremiumCoupon, C::PremiumCoupon,
     "strBuyGambleCheck_PremiumCoupon", "\n\n", "strBuyGambleCurCount_PremiumCoupon", kGreen,
     "strGamblePrice_PremiumCoupon", kOne, "strUseGamePremiunCouponError", 0, false},
    {GACHA_N_GAMEMONEY, "buy_avatarN_gamemoney", kGameMoneyN, C::GameMoney, "strBuyGambleCheck_GameMoney_Auto", "\n",
     "strBuyGambleCurCount_GameMoney", kBrown, "strGamblePrice_GameMoney", kTwo, "strUseGameCoinError", 108, true},
    {GACHA_N_MP, "buy_avatarN_friendpoint", kFriendPointN, C::FriendPoint, "strBuyGambleCheck_BlueBall_Auto", "\n",
     "strBuyGambleCurCount_BlueBall", kBlue, "strGamblePrice_BlueBall", kOne, "strUseBlueBallError", 0, true},
    {GACHA_N_BP, "buy_avatarN_pvppoint", kPvpPointN, C::PvpPoint, "strBuyGambleCheck_RedBall_Auto", "\n",
     "strBuyGambleCurCount_RedBall", kRed, "strGamblePrice_RedBall", kOne, "strUseRedBallError", 0, true},
};

// Returns null for a kind without a row, which includes the GAMBLE_KIND_NONE of an offer that was
// not found. Callers take that as "nothing to sell" and stop. The pointer leads into the constant
// table, so nobody has to free it.
const BuyKind* buyKindOf(int kind) {
    for (const BuyKind& entry : kKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// Without game data the balance counts as 0, so a priced offer reads as not affordable instead of
// failing.
std::int64_t balanceOf(C currency) {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->gambleBalance(currency) : 0;
}

// The price text of a row: the kind's format with the price (a counted draw's led by its count
// text).
std::string priceText(const BuyKind& kind, const _ST_GAMBLE_INFO& offer, bool firstDraw) {
    const char* key = kind.priceKey;
    // Only the single premium draw with value 0 has a special first-draw text, and only after
    // updateData was called with "1". The price is still formatted into it, so both texts must
    // take the same argument.
    if (firstDraw && offer.kind == GACHA_SOULSTAR && offer.value == 0) key = "strGamblePrice_RazideRade_Frist";
    std::string text = SafeFormat::format(screenkit::text(key), offer.price);
    if (kind.counted) text = screenkit::text("strAutoGamble1CountText") + " " + text;
    return text;
}

}  // namespace

// Sets the row count of the first list and, for the guides 20002, 20003 and 20005, moves the
// friend point, PvP point or premium draw to the top. A guide with five steps or fewer, or with
// another id, leaves the order as it is.
ZQShopGambleMiddleDialog::ZQShopGambleMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(cards->getGambleInfoList().size()));
    // A feature guide of the draws brings its offer to the top of the list.
    ZQGuideData* guides = game->getZQGuideData();
    const _ST_GUIDEINFO guide = guides->getCurGuideInfo();
    if (guide.id == 0 || guide.steps.size() <= 5) return;
    int kind = 0;
    if (guide.id == 20002) kind = GACHA_MP;
    if (guide.id == 20003) kind = GACHA_BP;
    if (guide.id == 20005) kind = GACHA_SOULSTAR;
    if (kind == 0) return;
    const _ST_GAMBLE_INFO offer = cards->getGambleInfo(kind, 0);
    if (offer.kind != GAMBLE_KIND_NONE) {
        // Rows are looked up by index everywhere else, so the reordering belongs here, before a
        // row can be tapped and its index kept in m_nSelectedRow.
        cards->setGuideGambleList(offer.position);
    } else {
        // The guided draw is not on sale, so the guide is ended: a copy with id 0 is written back.
        // Without this updateData would find a running guide and go on explaining an offer that
        // the list does not have.
        _ST_GUIDEINFO none = guide;
        none.id = 0;
        guides->setCurGuideInfo(none);
    }
}

DefaultDialog* ZQShopGambleMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopGambleMiddleDialog(std::move(args)));
}

engine::Node* ZQShopGambleMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

// The parameter "1" switches the premium row to its first-draw price text; any other value leaves
// the list as it is. The point labels are refreshed in either case, before a guide popup can open.
void ZQShopGambleMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiGambleMenu", false);
    if (BaseListView* second = layouts->getListView2(); second && second->tag() == kSecondList)
        second->setClickEnable(false);
    if (parameter == "1") {
        // Set before the rebuild because drawListItemCallback reads it when it writes the price.
        // Nothing in these methods resets it, so the first-draw text stays for the life of the
        // dialog.
        m_bFirstDrawPrice = true;
        rebuildList();
    }
    updateRemoteDlg();
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQGuideData* guides = game->getZQGuideData();
    const engine::MenuCallback menu(this, &ZQShopGambleMiddleDialog::menuCallback);
    // A running guide goes on to its next step. Otherwise guide 20009 is offered, but only once
    // 20005 is complete and at least one premium draw has been counted, that is when there is a
    // lit star to explain.
    if (guides->getCurGuideInfo().id != 0) {
        guides->showGuidePopupNext(this, menu, this, 0);
    } else if (guides->isComplete(20005) && game->getZQUserCommonData()->GetSoulOpenCount() > 0) {
        guides->showGuidePopup(this, menu, this, 20009, 0);
    }
}

void ZQShopGambleMiddleDialog::rebuildList() {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
}

// Writes the friend and PvP points into the top bar. The labels belong to the main menu and not to
// this dialog, so the node is searched level by level and a missing level ends the search with
// null. receive() calls this again after a purchase that changed such a balance.
void ZQShopGambleMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* game = gameData();
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (!game || !mainMenu) return;
    engine::Node* top = mainMenu->childByTag(DEFAULTDLG_TOP);
    engine::Node* panel = top ? top->childByTag(kPointPanel) : nullptr;
    engine::Node* points = panel ? panel->childByTag(kPointTexts) : nullptr;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::setChildText(points, 300, SafeFormat::format("%d", profile.GetFriendPoint()));
    screenkit::setChildText(points, 301, SafeFormat::format("%d", profile.GetPVPPoint()));
}

void ZQShopGambleMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    ZQUserGameData* game = gameData();
    if (!cell || !game) return;
    // The callback serves two sorts of cell. The star panel is told by its layout name and is
    // finished here; the rest below treats the cell as an offer row.
    if (layout::text(cell->getElement(), "name") == "StarDlg") {
        engine::Node* stars = cell->childByTag(kStars);
        const int count = game->getZQUserCommonData()->GetSoulOpenCount();
        // Lights one star per counted draw, from tag 200 up: a count of 3 shows 200, 201 and 202.
        // The loop ends at the first missing star, so a count beyond the stars in the layout does
        // no harm.
        for (int i = 0; stars && i < count; ++i) {
            engine::Node* star = stars->childByTag(200 + i);
            if (!star) break;
            star->setVisible(true);
        }
        return;
    }
    const ZQcardInfoData* cards = game->getZQcardInfoData();
    const _ST_GAMBLE_INFO offer = cards->getGambleInfobyIndex(row);
    if (auto* title = child<UnitSprite>(cell, kTitleImage))
        title->initWithFile(SafeFormat::format("ZQ/%s/Image/%s", screenkit::text("Locale"), offer.barImage));
    // The title picture is already set at this point. An offer of an unknown kind therefore keeps
    // its title but gets no bar, price or badge.
    const BuyKind* kind = buyKindOf(offer.kind);
    if (!kind) return;
    if (auto* bar = child<UnitSprite>(cell, kBarImage)) bar->initWithFile(kind->bar);
    screenkit::setChildText(cell, kPriceText, priceText(*kind, offer, m_bFirstDrawPrice));
    // The badge shows how many times the row can be afforded. At 0 it is not touched, so its state
    // from the layout stays.
    const int affordable = cards->getCurGambleCountbyIndex(row);
    if (auto* badge = affordable > 0 ? child<BaseCounter>(cell, kBadge) : nullptr) {
        badge->setVisible(true);
        ZQMainMenuLayer::showCounter(badge, affordable, affordable);
    }
}

// Builds the question and the balance line of the confirming popup. The fixed PvP point kinds need
// two rounds of formatting: with value 2 the key becomes "strBuyGambleCheck_RedBall_2", and the
// text found under it then takes the price. Counted kinds pass price and count, so GACHA_N_BP,
// whose key has no placeholder, goes through that branch. For the others count is ignored. An
// unknown kind gives an empty text.
std::string ZQShopGambleMiddleDialog::checkText(const _ST_GAMBLE_INFO& offer, std::int64_t balance, int count) {
    const BuyKind* kind = buyKindOf(offer.kind);
    if (!kind) return std::string();
    std::string first;
    if (offer.kind == GACHA_BP || offer.kind == GACHA10_BP) {
        first = SafeFormat::format(screenkit::text(SafeFormat::format(kind->checkKey, offer.value)), offer.price);
    } else if (kind->counted) {
        first = SafeFormat::format(screenkit::text(kind->checkKey), offer.price, count);
    } else {
        first = SafeFormat::format(screenkit::text(kind->checkKey), offer.price);
    }
    return first + kind->separator + SafeFormat::format(screenkit::text(kind->countKey), balance);
}

void ZQShopGambleMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so the tags LISTITEMDLG to LISTITEMDLG + 999
    // all count as rows, and the rest is the row index: LISTITEMDLG + 4 opens row 4. This holds as
    // long as LISTITEMDLG is a multiple of 1000.
    if (tag / 1000 * 1000 == LISTITEMDLG) {
        openCheckPopup(tag - LISTITEMDLG);
        return;
    }
    // The odds buttons (the layout's first two action buttons) are the premium offers'.
    if (tag == kOddsOne) askOdds(GACHA_SOULSTAR);
    if (tag == kOddsEleven) askOdds(GACHA11_SOULSTAR);
}

// Opens the question before a purchase and sends nothing yet. It does nothing while a reply is
// awaited: receive() finds the bought offer through m_nSelectedRow, so the row must not change in
// between.
void ZQShopGambleMiddleDialog::openCheckPopup(int row) {
    ZQUserGameData* game = gameData();
    if (!game || m_bWaiting) return;
    m_nSelectedRow = row;
    const _ST_GAMBLE_INFO offer = game->getZQcardInfoData()->getGambleInfobyIndex(row);
    const BuyKind* kind = buyKindOf(offer.kind);
    if (!kind) return;
    const std::int64_t balance = balanceOf(kind->currency);
    // The count is fixed here and reused by buy(), so the player pays for the number the popup
    // named. Other kinds leave m_nPullCount as it was, which is why it may only be used when the
    // kind is counted.
    if (kind->counted) m_nPullCount = GambleDraw::pullCount(balance, offer.price);
    engine::trace::emit("gamble_check", {{"row", row},
                                         {"kind", offer.kind},
                                         {"price", offer.price},
                                         {"balance", balance},
                                         {"count", kind->counted ? m_nPullCount : GambleDraw::drawsOf(offer.kind, 0)}});
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription("ZQDefualtPopup2.xml")
                             .withText(checkText(offer, balance, m_nPullCount))
                             .withHandler(engine::MenuCallback(this, &ZQShopGambleMiddleDialog::menuPopupCallback))
                             .withButton(105, kClose)
                             .withButton(106, kBuy));
}

// The single handler for the popups of this screen. The buttons were given action ids when the
// popup was built, and ids outside kClose to kToShopMenu are dropped, so a new action has to lie
// inside that range.
void ZQShopGambleMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id < kClose || id > kToShopMenu) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The answered popup goes first, because the action may open another one on the same parent,
    // such as the waiting popup of buy(). Removing it afterwards could take away the new one
    // instead.
    layouts->removePriorityPopupDialog(popupParent());
    DefaultDialog* mainMenu = getMainMenuDialog();
    switch (id) {
        case kBuy:
            buy();
            return;
        case kToPremiumShop:
            shopscreen::openPurchaseScreen(mainMenu);
            return;
        case kToMoneyShop:
            if (mainMenu)
                layouts->changeMainMenuMiddleLayout(
                    mainMenu, layouts->getMainMiddleXmlDocWithFile(ZQShopBuyGameCoinMiddleDialog::kLayout), nullptr);
            return;
        case kToShopMenu:
            ZQUserGameData::updateMainMenuBottmLayer();
            if (mainMenu)
                layouts->changeMainMenuMiddleLayout(
                    mainMenu, layouts->getMainMiddleXmlDocWithFile(ZQShopMiddleDialog::kLayout), nullptr);
            return;
        default:
            return;
    }
}

// Checks the balance locally, then sends the request that fits the offer's kind. Offer and balance
// are read again instead of being kept from the question, so a balance that changed while the
// popup was open is noticed.
void ZQShopGambleMiddleDialog::buy() {
    ZQUserGameData* game = gameData();
    if (!game || m_bWaiting) return;
    const _ST_GAMBLE_INFO offer = game->getZQcardInfoData()->getGambleInfobyIndex(m_nSelectedRow);
    const BuyKind* kind = buyKindOf(offer.kind);
    if (!kind) return;
    const std::int64_t balance = balanceOf(kind->currency);
    // Widened to 64 bits before the multiplication, since a product of two ints can overflow: 200
    // draws at 20,000,000 make 4,000,000,000, more than a 32-bit int holds.
    const std::int64_t cost =
        kind->counted ? static_cast<std::int64_t>(m_nPullCount) * offer.price : static_cast<std::int64_t>(offer.price);
    // A counted draw with a count of 0 would cost 0 and pass the balance test, so the count has to
    // be tested as well.
    const bool enough = (!kind->counted || m_nPullCount > 0) && balance >= cost;
    engine::trace::emit("gamble_buy", {{"kind", offer.kind},
                                       {"command", kind->command},
                                       {"price", offer.price},
                                       {"count", kind->counted ? m_nPullCount : GambleDraw::drawsOf(offer.kind, 0)},
                                       {"balance", balance},
                                       {"sent", enough}});
    if (!enough) {
        refuseShort(*kind);
        return;
    }
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    const int player = profile.GetPlayerUniqueNumber();
    const short key = profile.GetSecurityKey();
    const auto type = static_cast<unsigned char>(offer.value);
    // Handed on only by the three GACHA_N cases. For other kinds it may still hold the count of an
    // earlier question.
    const auto count = static_cast<unsigned char>(m_nPullCount);
    NetworkManager* network = NetworkManager::getNetworkManager();
    // Must be set before the request goes out, because receive() discards an answer that arrives
    // while the flag is clear. It also blocks a second purchase and the odds request until then.
    m_bWaiting = true;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    using Self = ZQShopGambleMiddleDialog;
    switch (offer.kind) {
        case GACHA_SOULSTAR:
            return network->req_buy_avatar_soulstar(this, httpreply_selector(Self::res_buy_avatar_soulstar), player, key, type);
        case GACHA11_SOULSTAR:
            return network->req_buy_avatar11_soulstar(this, httpreply_selector(Self::res_buy_avatar11_soulstar), player, key,
                                                      type);
        case GACHA_GAMEMONEY:
            return network->req_buy_avatar_gamemoney(this, httpreply_selector(Self::res_buy_avatar_gamemoney), player, key,
                                                     type);
        // Ten draws have a request of their own but share the reply method of the counted draw, as
        // both answers are read as several cards.
        case GACHA10_GAMEMONEY:
            return network->req_buy_avatar10_gamemoney(this, httpreply_selector(Self::res_buy_avatarN_gamemoney), player,
                                                       key, type);
        case GACHA_MP:
            return network->req_buy_avatar_friendpoint(this, httpreply_selector(Self::res_buy_avatar_friendpoint), player,
                                                       key, type);
        case GACHA10_MP:
            return network->req_buy_avatar10_friendpoint(this, httpreply_selector(Self::res_buy_avatarN_friendpoint),
                                                         player, key, type);
        case GACHA_BP:
            return network->req_buy_avatar_pvppoint(this, httpreply_selector(Self::res_buy_avatar_pvppoint), player, key,
                                                    type);
        case GACHA10_BP:
            return network->req_buy_avatar10_pvppoint(this, httpreply_selector(Self::res_buy_avatarN_pvppoint), player, key,
                                                      type);
        case GACHA_FREECOUPON:
            return network->req_buy_avatar_freecoupon(this, httpreply_selector(Self::res_buy_avatar_freecoupon), player, key,
                                                      type);
        case GACHA_PREMIUMCOUPON:
            return network->req_buy_avatar_premiumcoupon(this, httpreply_selector(Self::res_buy_avatar_premiumcoupon),
                                                         player, key, type);
        case GACHA_N_GAMEMONEY:
            return network->req_buy_avatarN_gamemoney(this, httpreply_selector(Self::res_buy_avatarN_gamemoney), player,
                                                      count, key, type);
        case GACHA_N_MP:
            return network->req_buy_avatarN_friendpoint(this, httpreply_selector(Self::res_buy_avatarN_friendpoint), player,
                                                        count, key, type);
        case GACHA_N_BP:
            return network->req_buy_avatarN_pvppoint(this, httpreply_selector(Self::res_buy_avatarN_pvppoint), player,
                                                     count, key, type);
        default:
            // No request was sent on this path, so no reply would ever clear the flag. The rows of
            // kKinds all have a case above and do not come here.
            m_bWaiting = false;
            return;
    }
}

// Refuses a purchase before anything is sent. The soul star and game money kinds lead from the
// second button to another shop; for points and coupons refusalYes is 0 and both buttons close the
// popup.
void ZQShopGambleMiddleDialog::refuseShort(const BuyKind& kind) {
    screenkit::PopupDescription refusal(kind.refusalLayout);
    refusal.withText(screenkit::text(kind.refusalText))
        .withHandler(engine::MenuCallback(this, &ZQShopGambleMiddleDialog::menuPopupCallback))
        .withButton(105, kClose)
        .withButton(106, kind.refusalYes != 0 ? kind.refusalYes : kClose)
        .withErrorSound();
    screenkit::openPopup(popupParent(), refusal);
}

// The network call takes a selector without further arguments, so each command has its own method,
// which does no more than add the row of kReplies to judge by.
void ZQShopGambleMiddleDialog::res_buy_avatar_soulstar(CCHttpData* reply) { receive(reply, kSoulStar); }
void ZQShopGambleMiddleDialog::res_buy_avatar11_soulstar(CCHttpData* reply) { receive(reply, kSoulStar11); }
void ZQShopGambleMiddleDialog::res_buy_avatar_gamemoney(CCHttpData* reply) { receive(reply, kGameMoney); }
void ZQShopGambleMiddleDialog::res_buy_avatarN_gamemoney(CCHttpData* reply) { receive(reply, kGameMoneyN); }
void ZQShopGambleMiddleDialog::res_buy_avatar_friendpoint(CCHttpData* reply) { receive(reply, kFriendPoint); }
void ZQShopGambleMiddleDialog::res_buy_avatarN_friendpoint(CCHttpData* reply) { receive(reply, kFriendPointN); }
void ZQShopGambleMiddleDialog::res_buy_avatar_pvppoint(CCHttpData* reply) { receive(reply, kPvpPoint); }
void ZQShopGambleMiddleDialog::res_buy_avatarN_pvppoint(CCHttpData* reply) { receive(reply, kPvpPointN); }
void ZQShopGambleMiddleDialog::res_buy_avatar_freecoupon(CCHttpData* reply) { receive(reply, kFreeCoupon); }
void ZQShopGambleMiddleDialog::res_buy_avatar_premiumcoupon(CCHttpData* reply) { receive(reply, kPremiumCoupon); }

// Handles the answers of all draws in a fixed order: transport and parsing, refusal, balance,
// cards, pictures. The balance is booked before the cards are read, so the price is taken even if
// the answer brings no usable record.
void ZQShopGambleMiddleDialog::receive(CCHttpData* reply, int replyKind) {
    if (!m_bWaiting) return;
    // Cleared at once so that each of the early returns below leaves the screen usable, and so
    // that a repeated answer is ignored by the test above.
    m_bWaiting = false;
    const ReplyKind& meaning = kReplies[replyKind];
    const engine::MenuCallback popups(this, &ZQShopGambleMiddleDialog::menuPopupCallback);
    // The refusals are judged here: a "not enough" answer with the balance is the kind's own.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(meaning.command).withoutMaintenanceTest().withoutResultCheck().run(popupParent(), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    const Json::Value& value = result.value;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    ZQcardInfoData& cards = *game->getZQcardInfoData();
    // A copy of the offer. It keeps the price that was paid even when the list gets a new price
    // for the next draw further down.
    const _ST_GAMBLE_INFO offer = cards.getGambleInfobyIndex(m_nSelectedRow);
    const BuyKind* kind = buyKindOf(offer.kind);
    if (!kind) return;
    DefaultDialog* mainMenu = getMainMenuDialog();
    // The ladder was told not to check the result, so refusals arrive here. A refusal with code 0
    // ends without a message.
    if (JsonRead::text(value, "success") != "true") {
        const std::int64_t code = JsonRead::int64(value, "errcode");
        if (code == 0) return;
        // The server's balance replaces the local one, which was evidently too high, since buy()
        // had let the purchase through. For example 13011 with "slGameMoney" 1200 sets the money
        // to 1200 and shows "strErrorGameMoney". Without the field, or with a negative value, the
        // general error text below is shown.
        if (code == meaning.notEnough && JsonRead::has(value, meaning.balanceField) &&
            JsonRead::int64(value, meaning.balanceField) >= 0) {
            profile.setGambleBalance(kind->currency, JsonRead::int64(value, meaning.balanceField));
            // Both top counters are redrawn whichever currency was short; the one that did not
            // change simply shows its value again.
            shopscreen::showAtOnce(shopscreen::topCounter(mainMenu, shopscreen::kPremiumCounter),
                                   profile.GetRazideRadeCount());
            shopscreen::showAtOnce(shopscreen::topCounter(mainMenu, kMoneyText), profile.GetGameMoney());
            screenkit::openPopup(popupParent(), screenkit::PopupDescription("ZQDefualtPopup.xml")
                                                    .withText(screenkit::text(meaning.shortText))
                                                    .withHandler(popups)
                                                    .withButton(105, kToShopMenu)
                                                    .withButton(106, kToShopMenu)
                                                    .withErrorSound());
            return;
        }
        shopscreen::showMessage(popupParent(), screenkit::codeTextOf("ErrorCode", {code}), popups, true);
        return;
    }
    // Taken before any booking: the premium branch counts down from this value, and the trace
    // reports it next to the new one.
    const std::int64_t premiumBefore = profile.GetRazideRadeCount();
    switch (meaning.balance) {
        case Balance::Premium: {
            if (offer.kind == GACHA_SOULSTAR) {
                if (JsonRead::has(value, "NextNeedPoint")) {
                    // getGambleInfoList fills a local list here, so the new price takes effect
                    // only when the list is handed back. The index is checked because it was
                    // chosen before the request and the list may have become shorter.
                    std::vector<_ST_GAMBLE_INFO> list = cards.getGambleInfoList();
                    if (m_nSelectedRow >= 0 && static_cast<std::size_t>(m_nSelectedRow) < list.size()) {
                        list[static_cast<std::size_t>(m_nSelectedRow)].price = JsonRead::integer(value, "NextNeedPoint");
                        cards.setGambleInfoList(list);
                    }
                }
                profile.SetSoulOpenCount(JsonRead::int16(value, "ssSoulOpenCnt"));
            }
            // The amount comes from the answer and not from the offer, so it is right even if the
            // server charged another price than the row showed. With 300 before and 30 used, 270
            // is stored and the counter runs from 300 to 270.
            profile.setGambleBalance(C::SoulStar, premiumBefore - JsonRead::integer(value, "ssUsedSoulStar"));
            CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
            if (offer.kind == GACHA_SOULSTAR) {
                adjust->send_ADJUST_GACHA_SOULSTAR();
                adjust->send_ADJUST_GACHA_SOULSTAR_UNIQUE();
            } else {
                adjust->send_ADJUST_GACHA11_SOULSTAR();
                adjust->send_ADJUST_GACHA11_SOULSTAR_UNIQUE();
            }
            shopscreen::countTo(shopscreen::topCounter(mainMenu, shopscreen::kPremiumCounter), "%d",
                                static_cast<int>(premiumBefore), profile.GetRazideRadeCount(), 0);
            if (JsonRead::has(value, "slGiftNotReceiveCounter"))
                game->UpdateMainMenuNewGiftCount(JsonRead::integer(value, "slGiftNotReceiveCounter"));
            break;
        }
        case Balance::FromReply:
            // An answer without the field leaves the stored balance unchanged; reading it
            // regardless could replace the balance with a default value.
            if (JsonRead::has(value, meaning.balanceField))
                profile.setGambleBalance(kind->currency, JsonRead::int64(value, meaning.balanceField));
            if (kind->currency == C::GameMoney)
                shopscreen::showAtOnce(shopscreen::topCounter(mainMenu, kMoneyText), profile.GetGameMoney());
            updateRemoteDlg();
            break;
        case Balance::LocalDeduct:
            // Takes off a single price, which is enough because the kinds answered this way are
            // all uncounted. A counted kind must use FromReply, or only one of its draws would be
            // deducted.
            profile.setGambleBalance(kind->currency, balanceOf(kind->currency) - offer.price);
            updateRemoteDlg();
            break;
    }
    const GambleDraw::Drawn drawn =
        meaning.several ? GambleDraw::readSeveral(value, cards) : GambleDraw::readSingle(value, cards);
    engine::trace::emit("gamble_result", {{"kind", offer.kind},
                                          {"records", static_cast<int>(drawn.records.size())},
                                          {"pictures", static_cast<int>(drawn.pictures.size())},
                                          {"premium", profile.GetRazideRadeCount()},
                                          {"premiumBefore", premiumBefore}});
    // Nothing to show: the player stays on this screen with the balance already updated, and no
    // pictures are fetched.
    if (drawn.records.empty()) return;
    // Cards and row are stored before the download starts, since openResults later passes on no
    // more than the row number.
    cards.setResultGambleList(drawn.records);
    cards.setResultGambleRow(m_nSelectedRow);
    engine::WeakRef<ZQShopGambleMiddleDialog> weak(this);
    m_download = screenkit::CardPictureDownload::startOrGiveUp(
        popupParent(), drawn.pictures,
        [weak] {
            // The pictures may finish loading after the player has left the screen. The weak
            // reference then yields null and nothing is opened.
            if (ZQShopGambleMiddleDialog* screen = weak.get()) screen->openResults();
        },
        screenkit::text("NetworkDisconnect"));
}

// Runs once the pictures are there. Open popups on the parent are removed before the layout
// changes, and the row travels to the result screen as text, so row 4 becomes "4".
void ZQShopGambleMiddleDialog::openResults() {
    DefaultDialog* mainMenu = getMainMenuDialog();
    if (!mainMenu) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(popupParent());
    const std::string row = SafeFormat::format("%d", m_nSelectedRow);
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kResultLayout), row.c_str());
}

// Requests the odds of one premium kind, taking the group from its offer with value 0. It shares
// m_bWaiting with buy(), so odds and purchase are never under way together, and m_nOddsKind still
// names the right kind when the reply comes.
void ZQShopGambleMiddleDialog::askOdds(int kind) {
    ZQUserGameData* game = gameData();
    if (!game || m_bWaiting) return;
    m_nOddsKind = kind;
    m_bWaiting = true;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    const _ST_GAMBLE_INFO offer = game->getZQcardInfoData()->getGambleInfo(kind, 0);
    // The group is raised to at least 0 before the narrowing, as a group of -1 would otherwise be
    // sent as 255.
    NetworkManager::getNetworkManager()->req_get_soul_gacha_rank_probability(
        this, httpreply_selector(ZQShopGambleMiddleDialog::res_get_soul_gacha_rank_probability),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), static_cast<unsigned char>(std::max(0, offer.group)));
}

// Shows the odds in one of two layouts. Unlike the draws, this reply leaves the result check to
// the ladder, so a refusal has already been dealt with when ok() is false, and its popup closes
// through kClose.
void ZQShopGambleMiddleDialog::res_get_soul_gacha_rank_probability(CCHttpData* reply) {
    if (!m_bWaiting) return;
    m_bWaiting = false;
    const engine::MenuCallback popups(this, &ZQShopGambleMiddleDialog::menuPopupCallback);
    const screenkit::ReplyResult result = screenkit::ReplyLadder("get_soul_gacha_rank_probability")
                                              .withoutMaintenanceTest()
                                              .withRetag(kClose)
                                              .withHandler(popups)
                                              .run(popupParent(), reply);
    if (!result.ok()) return;
    const std::string& format = screenkit::text("strHVJGambleProbabilityDes");
    const std::string odds = GambleDraw::oddsText(JsonRead::member(result.value, "RankProbability"), format);
    std::string most;
    // Only the eleven-card draw has a second table. If the answer lacks it, or it gives no text,
    // most stays empty and the popup with a single table is used, even for that draw.
    if (m_nOddsKind == GACHA11_SOULSTAR && JsonRead::member(result.value, "MaxRankProbability").isArray())
        most = GambleDraw::oddsText(JsonRead::member(result.value, "MaxRankProbability"), format);
    const char* layout = most.empty() ? "ZQGambleProbabilityPopup.xml" : "ZQGambleProbabilityPopup2.xml";
    engine::trace::emit("gamble_odds", {{"kind", m_nOddsKind}, {"layout", layout}});
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(layout).withHandler(popups).withButton(105, kClose));
    if (most.empty()) {
        screenkit::setChildText(popup, 300, screenkit::text("strHVJRazideRadeGambleProbabilityTitle"));
        screenkit::setChildText(popup, 301, odds);
        screenkit::setChildText(popup, 302, screenkit::text("strHVJGambleProbabilityDes2"));
        return;
    }
    // In the larger layout the second table comes first: 302 holds the odds from
    // "MaxRankProbability" and 304 the ordinary ones, each below its own heading in 301 and 303.
    // The smaller layout gives 301 and 302 another meaning, so the two sets of tags must not be
    // mixed.
    screenkit::setChildText(popup, 300, screenkit::text("strHVJRazideRade11GambleProbabilityTitle"));
    screenkit::setChildText(popup, 301, screenkit::text("strHVJRazideRade11GambleProbabilityTitle_1"));
    screenkit::setChildText(popup, 302, most);
    screenkit::setChildText(popup, 303, screenkit::text("strHVJRazideRade11GambleProbabilityTitle_2"));
    screenkit::setChildText(popup, 304, odds);
    screenkit::setChildText(popup, 305, screenkit::text("strHVJGambleProbabilityDes2"));
}
