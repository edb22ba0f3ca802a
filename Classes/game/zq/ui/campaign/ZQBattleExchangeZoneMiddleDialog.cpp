/*
 * Lists the open maps of the current exchange zone with the materials each entry takes, and leads
 * a row tap to the map's information. updateData either requests the trades or redraws from the
 * kept ones; the reply handler rebuilds the open maps, pairs the trades with them and redraws. The
 * row index ties it together: row n is m_vecOpenMaps[n] and trades[n] of the shared exchange list.
 * A tap passes through menuCallback, _menuCallback_Delayed, perhaps a question popup, and
 * _enterBattleField, which finds the row again in info->selectedTrade.
 */
#include "game/zq/ui/campaign/ZQBattleExchangeZoneMiddleDialog.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/campaign/ExchangeZoneRules.h"
#include "game/zq/ui/campaign/ZoneMapList.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"

using nsExchangeHouse::_MATERIAL;
using nsExchangeHouse::_TRADE;
using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kAssertFile = "ZQBattleExchangeZoneMiddleDialog.cpp";
constexpr int kList = nsExchangeHouse::kExchangeZone;
constexpr int kLeftLabel = 305;
constexpr int kDoable = 210;
constexpr int kNotDoable = 211;
constexpr int kChoiceMark = 203;
// Used both where the choice mark is drawn and where the tap is judged, so that the two agree.
constexpr int kMostChosenByHand = 5;

const engine::Color3B kGreen(6, 179, 14);
const engine::Color3B kRed(208, 7, 7);

}  // namespace

ZQBattleExchangeZoneMiddleDialog::ZQBattleExchangeZoneMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    if (ZQUserGameData* game = gameData()) {
        ZQMapInfoData* maps = game->getZQMapInfoData();
        // Key mode is settled once, from the zone current at construction. It later decides which
        // dungeons are requested, how the reply is read, how held cards are counted and whether
        // cards can be chosen by hand.
        m_bKeyMode = ExchangeZoneRules::isKeyZone(maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber);
        game->getZQUserCommonData()->isPVP(0);
    }
    // The row count belongs to the shared LayoutManager, so a count left by another screen is
    // dropped until this one knows its maps.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQBattleExchangeZoneMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleExchangeZoneMiddleDialog(std::move(args)));
}

engine::Node* ZQBattleExchangeZoneMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

nsExchangeHouse::_INFO* ZQBattleExchangeZoneMiddleDialog::list() const {
    ZQUserGameData* game = gameData();
    return game ? game->getExchangeHouseInfo(kList) : nullptr;
}

void ZQBattleExchangeZoneMiddleDialog::updateData(const std::string&) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQMapInfoData* maps = game->getZQMapInfoData();
    const int zone = maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber;
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(
        DungeonEntry::isMaterialExchangeZone(zone) ? "strNotiBattle_Material" : "strNotiBattle_Key", false);
    if (!DungeonEntry::isExchangeZone(zone)) engine::Log::assertion(kAssertFile, "updateData", 1);
    if (engine::Node* picture = childByTag(200)) {
        picture->setColor(engine::Color3B(120, 120, 120));
        // With the anchor at the bottom centre and y at 0, the picture stands on its parent's
        // lower edge; x is kept.
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        picture->setPosition(picture->position().x, 0);
    }
    nsExchangeHouse::_INFO* info = list();
    if (!info) return;
    // refetch works as a one-time pass: a screen that wants the list kept clears it beforehand,
    // and this visit then skips the request and sets it again, so the next visit asks the server.
    if (info->refetch) {
        requestList();
        return;
    }
    info->refetch = true;
    // The trades survive in the game data, but the open maps are a member of this new screen and
    // start empty, so they are rebuilt even when nothing is requested.
    buildCurOpenSpecialMap();
    redraw();
}

// The answer arrives in res_material_dungeon_getlist. The dungeon kind sent follows m_bKeyMode,
// the same flag the reply is read with.
void ZQBattleExchangeZoneMiddleDialog::requestList() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_material_dungeon_getlist(
        this, httpreply_selector(ZQBattleExchangeZoneMiddleDialog::res_material_dungeon_getlist),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(),
        static_cast<unsigned char>(m_bKeyMode ? ExchangeZoneRules::kKeyDungeons : ExchangeZoneRules::kMaterialDungeons));
}

int ZQBattleExchangeZoneMiddleDialog::buildCurOpenSpecialMap() {
    // Cleared before the game data is checked, so a failure leaves an empty list and not an
    // outdated one.
    m_vecOpenMaps.clear();
    ZQUserGameData* game = gameData();
    if (!game) return 0;
    ZQMapInfoData* maps = game->getZQMapInfoData();
    ZQUserCommonData* common = game->getZQUserCommonData();
    // The result depends on the server time at the moment of the call, so a later call can give
    // other maps. That is why a tap compares the number of trades with the number of maps.
    m_vecOpenMaps = ZoneMapList::openSpecialMaps(*maps, maps->getCurBattleZoneNum(), common->GetListMapClear(),
                                                 common->GetListSpecialMap(), common->GetCurrentDeviceTimeToServerTime());
    return static_cast<int>(m_vecOpenMaps.size());
}

void ZQBattleExchangeZoneMiddleDialog::redraw() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecOpenMaps.size()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->dovisit(view->tag(), 0);
    }
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    engine::trace::emit("exchange_zone_list",
                        {{"zone", game ? game->getZQMapInfoData()->getCurBattleZoneNum() : 0},
                         {"keys", m_bKeyMode},
                         {"maps", static_cast<int>(m_vecOpenMaps.size())},
                         {"trades", info ? static_cast<int>(info->trades.size()) : 0}});
}

void ZQBattleExchangeZoneMiddleDialog::res_material_dungeon_getlist(CCHttpData* reply) {
    // Time has passed since the request, so the open maps are taken anew. This must come before
    // _rebuildExchangeTradeInfo, which lays the trades out along this vector.
    buildCurOpenSpecialMap();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vecOpenMaps.size()));
    m_vecReplyTrades.clear();
    // A failed reply shows the standard popup; the list keeps its open maps and the trades it had.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("material_dungeon_getlist")
            .withHandler(engine::MenuCallback(this, &ZQBattleExchangeZoneMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    if (!result.ok()) {
        redraw();
        return;
    }
    m_vecReplyTrades = ExchangeZoneRules::readTrades(result.value, m_bKeyMode);
    _rebuildExchangeTradeInfo();
    redraw();
}

void ZQBattleExchangeZoneMiddleDialog::_rebuildExchangeTradeInfo() {
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game) return;
    // The trades are replaced first, so that rebuildExchangeTradeInfo works on the new ones. They
    // come one per open map in the maps' order, which lets a single row index serve both lists.
    info->trades = ExchangeZoneRules::tradesForMaps(m_vecOpenMaps, m_vecReplyTrades);
    game->rebuildExchangeTradeInfo(info, kList);
}

void ZQBattleExchangeZoneMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    ZQUserGameData* game = gameData();
    if (!cell || !game || row < 0 || row >= static_cast<int>(m_vecOpenMaps.size())) return;
    const _ST_BATTLEMAP_INFO& map = game->getZQMapInfoData()->getBattleMapInfobyKey(m_vecOpenMaps[static_cast<std::size_t>(row)]);
    // A map id of 0 counts as no map, and the cell is left as it is.
    if (map.mapId == 0) return;
    _updateMaterialData(cell, row);
    updateCellData(map, cell);
}

void ZQBattleExchangeZoneMiddleDialog::updateCellData(const _ST_BATTLEMAP_INFO& map, DefaultDialog* cell) {
    ZQUserGameData* game = gameData();
    ZQUserCommonData* common = game->getZQUserCommonData();
    screenkit::setChildText(cell, 300, map.name);
    screenkit::showChild(cell, 205, true);
    screenkit::setChildText(cell, 301, SafeFormat::format("%d", map.enterEnergy));
    screenkit::setChildText(cell, 302, SafeFormat::format("%d", map.stepCount));
    if (auto* bar = child<BaseSprite>(cell, 200)) bar->initWithFile(ZoneMapList::stateBarPicture(map.state));
    screenkit::showChild(cell, 202, true);
    screenkit::showChild(cell, 208, true);
    if (const _ST_EVENTMAP* event = ZoneMapList::runningEvent(common->GetMapEventMaps(), map.mapId,
                                                              common->GetCurrentDeviceTimeToServerTime())) {
        screenkit::showChild(cell, 201, true);
        // The bonus type picks the text key: type 2 reads strMapEnterBonusText2.
        screenkit::setChildText(cell, 303, screenkit::text(SafeFormat::format("strMapEnterBonusText%d", event->bonusType)));
    }
    // A map in the newest state shows no progress, and its achievement is not looked up.
    const float share = map.state == kMapStateNewest ? 0.0f : game->getZQMapInfoData()->getEnemyAchiveByMapInfo(map);
    if (engine::Node* bar = cell->childByTag(203)) {
        bar->setVisible(true);
        // The bar covers what is still to be done: anchored at its right edge, it shrinks towards
        // the right as the share grows. A share of 0.25 scales it to 0.75, baring the left
        // quarter, and the text is given 25.
        bar->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        bar->setScaleX(1.0f - share);
    }
    screenkit::setChildText(cell, 304,
                            SafeFormat::format(screenkit::text("strAchivePercentText"), static_cast<double>(share) * 100.0));
}

void ZQBattleExchangeZoneMiddleDialog::_updateMaterialData(DefaultDialog* cell, int row) {
    nsExchangeHouse::_INFO* info = list();
    // Maps can be open while their trades have not arrived or are fewer. The material part of the
    // row is then skipped, and drawListItemCallback goes on to fill in the map part.
    if (!info || row >= static_cast<int>(info->trades.size())) {
        engine::Log::assertion(kAssertFile, "_updateMaterialData", 2);
        return;
    }
    const _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    // A negative allowance means no limit, and -1 keeps such a trade clear of the test for 0
    // below. With 3 allowed and 1 used, 2 are left; with 3 used, 0 are left and the row is marked
    // as not doable.
    const int left = trade.allowedCount < 0 ? -1 : trade.allowedCount - trade.rewardedCount;
    screenkit::setChildText(cell, kLeftLabel,
                            trade.allowedCount < 0
                                ? screenkit::text("strLimitless")
                                : SafeFormat::format("%d%s", left, screenkit::text("strRemainCount")));
    if (engine::Node* label = cell->childByTag(kLeftLabel))
        label->setColor(trade.allowedCount == trade.rewardedCount ? kRed : kGreen);
    bool sufficient = true;
    for (int slot = 0; slot < nsExchangeHouse::kMaterials; ++slot) {
        // Slot 0 is child 1000, slot 1 child 2000 and so on. A slot without a child or without a
        // material does not count against the entry.
        auto* material = child<DefaultDialog>(cell, (slot + 1) * 1000);
        if (!material) continue;
        if (exchangehouse::isEmptySlot(trade.materials[slot])) {
            material->setVisible(false);
            continue;
        }
        material->setVisible(true);
        // fillMaterial stands on the left of && so that it runs for the remaining slots too; the
        // other way round, the first shortage would leave later slots undrawn.
        sufficient = fillMaterial(material, trade, row, slot) && sufficient;
    }
    screenkit::showChild(cell, kDoable, left != 0 && sufficient);
    screenkit::showChild(cell, kNotDoable, !(left != 0 && sufficient));
}

// Draws one material slot and returns whether the player holds enough for it. Card and group kinds
// are counted in cards, other kinds by the item count in the game data.
bool ZQBattleExchangeZoneMiddleDialog::fillMaterial(DefaultDialog* cell, const _TRADE& trade, int row, int slot) {
    const _MATERIAL& material = trade.materials[slot];
    ZQUserGameData* game = gameData();
    const int kind = material.type;
    int held = 0;
    bool choosable = false;
    float longTouch = 0.2f;
    if (exchangehouse::isCardKind(kind) || exchangehouse::isGroupKind(kind)) {
        // Outside key mode the cards selected for the slot count, not those that would fit. With 6
        // fitting, 3 needed and 2 selected, the cell reads 2/3 and (6) and the slot is
        // insufficient. Key mode has no hand selection, so the fitting cards count.
        held = m_bKeyMode ? material.have : static_cast<int>(trade.selections[slot].uniques.size());
        const int status = game->getZQcardInfoData()->getZQcardStatusbyID(material.param).cardType;
        // With fewer than two fitting cards there is nothing to choose between, even if one is
        // enough for the trade.
        const bool enoughToChoose = material.have >= material.count && material.have >= 2;
        if (exchangehouse::isCardKind(kind)) {
            longTouch = 0.4f;
            std::string name = exchangehouse::fillCardPictureAndName(cell, material.param);
            if (kind == exchangehouse::kCardsAtMaxLevel) screenkit::setChildText(cell, 300, name + " (Max Lv)");
            // targerSpriteCallback tests these conditions again on a tap, so a change here or in
            // the group branch has to be made there as well.
            choosable = !m_bKeyMode && kind != exchangehouse::kServerChosenCards && status != 7 && status != 8 &&
                        enoughToChoose && material.count <= kMostChosenByHand;
        } else {
            if (auto* picture = child<BaseSprite>(cell, 201)) {
                picture->initWithFile("ZQ/Image/RankingReward_6.png");
                picture->setScale(1.15f);
            }
            const std::optional<std::string> name = exchangehouse::groupName(kind, material.param);
            // A group without a name ends here as insufficient, before the counts and the touch
            // target are set, and so the row shows as not doable.
            if (!name) return false;
            screenkit::setChildText(cell, 300, *name);
            // The remainder looks at the last digit of the kind: 103 gives 3 % 10 = 3. Such a
            // group with param 7 or 8 gets no choice, in line with the status test for cards
            // above.
            const bool typeSeven = (kind - 100) % 10 == 3 && (material.param == 7 || material.param == 8);
            choosable = !m_bKeyMode && enoughToChoose && !typeSeven && material.count <= kMostChosenByHand;
        }
        screenkit::setChildText(cell, 302, SafeFormat::format("(%d)", material.have));
    } else {
        if (auto* picture = child<BaseSprite>(cell, 201)) {
            picture->initWithFile(SafeFormat::format("ZQ/Image/RankingReward_%d.png", kind));
            picture->setScale(1.15f);
        }
        screenkit::setChildText(cell, 300, screenkit::text("strGiftType" + std::to_string(kind)));
        held = game->getItemCountByType(kind);
        screenkit::setChildText(cell, 302, SafeFormat::format("(%d)", held));
    }
    screenkit::setChildText(cell, 301, SafeFormat::format("%d/%d", std::min(held, material.count), material.count));
    const bool sufficient = held >= material.count;
    exchangehouse::colourMaterialCell(cell, sufficient);
    // The mark is faded to an opacity of 1 out of 255, practically unseen, and not switched off;
    // both values are set because a cell may be drawn again with other data.
    if (engine::Node* mark = cell->childByTag(kChoiceMark)) mark->setOpacity(choosable ? 255 : 1);
    if (auto* target = child<TargetingSprite>(cell, 200)) {
        target->SetTouchDuration(longTouch);
        // The callback gets a single number, so row and slot are packed into one here and unpacked
        // there by decodeCellDataIdx.
        target->setData(encodeCellDataIdx(row, slot), layout::text(target->getElement(), "src"), this,
                        &ZQBattleExchangeZoneMiddleDialog::targerSpriteCallback);
    }
    return sufficient;
}

// The touch target is set whether or not the slot is choosable, so a tap on an unmarked picture
// also arrives here and has to be turned away. The result is true in each case, whether the choice
// opens or not.
bool ZQBattleExchangeZoneMiddleDialog::targerSpriteCallback(int event, int value, float, float) {
    if (event != 2 || m_bKeyMode) return true;
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game) return true;
    int row = 0;
    int slot = 0;
    decodeCellDataIdx(value, row, slot);
    // The trades may have been replaced since the cell was drawn, so the unpacked indices are
    // checked against the present list.
    if (row < 0 || row >= static_cast<int>(info->trades.size()) || slot < 0 || slot >= nsExchangeHouse::kMaterials)
        return true;
    const _MATERIAL& material = info->trades[static_cast<std::size_t>(row)].materials[slot];
    // Holding 3 with 2 needed passes; holding 1 with 1 needed does not, and neither does a need of
    // 6.
    if (material.have < material.count || material.have < 2 || material.count > kMostChosenByHand) return true;
    const int status = game->getZQcardInfoData()->getZQcardStatusbyID(material.param).cardType;
    if ((material.type == exchangehouse::kCardsOfId || material.type == exchangehouse::kCardsAtMaxLevel) &&
        (status == 7 || status == 8))
        return true;
    // Past this point the material is a card of a given id, a card at maximum level or a group.
    // Item kinds and server-chosen cards stop here.
    if (material.type != exchangehouse::kCardsOfId && material.type != exchangehouse::kCardsAtMaxLevel &&
        !exchangehouse::isGroupKind(material.type))
        return true;
    if (exchangehouse::isGroupKind(material.type) && (material.type - 100) % 10 == 3 &&
        (material.param == 7 || material.param == 8))
        return true;
    exchangehouse::openCardChoice(*info, row, slot, getMainMenuDialog(), kCardSelectLayout);
    return true;
}

void ZQBattleExchangeZoneMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // The division drops the last three digits, so a tag from LISTITEMDLG to LISTITEMDLG + 999 is
    // a row and the remainder is its index. Other tags are ignored.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    m_nTappedRow = tag - LISTITEMDLG;
    // The delayed call captures this copy, so a second tap within the delay does not redirect the
    // first.
    const int row = m_nTappedRow;
    // The tap acts a moment later; leaving the screen before then drops it with the screen.
    runAction(engine::Sequence::create({engine::DelayTime::create(kTapDelay),
                                        engine::CallFunc::create([this, row] { _menuCallback_Delayed(row); })}));
}

void ZQBattleExchangeZoneMiddleDialog::_menuCallback_Delayed(int row) {
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game) return;
    // Rows and trades are one list: a tap past the trades, or trades that do not match the open
    // maps, mean the list is out of date, so it is asked for again.
    if (row < 0 || row >= static_cast<int>(info->trades.size()) || info->trades.size() != m_vecOpenMaps.size()) {
        engine::Log::assertion(kAssertFile, "_menuCallback_Delayed", 3);
        engine::trace::emit("exchange_zone_tapped", {{"row", row}, {"outcome", "stale"}});
        requestList();
        return;
    }
    const _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    if (!trade.available) {
        // The used-up text needs a positive allowance: 3 of 3 used gives strErrMatBattleEnter2.
        // Without that test an unlimited trade, whose allowance is negative, would pass the
        // comparison and be called used up.
        const char* key = trade.allowedCount > 0 && trade.rewardedCount >= trade.allowedCount
                              ? "strErrMatBattleEnter2"
                              : (m_bKeyMode ? "strErrMatBattleEnter4" : "strErrMatBattleEnter1");
        engine::trace::emit("exchange_zone_tapped", {{"row", row}, {"outcome", key}});
        showPopup("ZQDefualtPopup.xml", screenkit::text(key), 105, kClose, false);
        return;
    }
    // Stored before any question is asked, because the popup's answer carries no row and
    // _enterBattleField reads it from here.
    info->selectedTrade = row;
    bool warn = false;
    // Selections hold only unique card numbers, so each is looked up in the player's card list to
    // get the card id and from it the rank. One warned card is enough to ask. Key mode has no hand
    // selection and skips the search.
    if (!m_bKeyMode) {
        ZQcardInfoData* cards = game->getZQcardInfoData();
        for (const nsExchangeHouse::_SELECTION& selection : trade.selections)
            for (std::int64_t unique : selection.uniques)
                for (const _ST_SORT_CARD& card : cards->getSortCardList())
                    if (card.uniqueNumber == unique && ExchangeZoneRules::isWarnedRank(cards->getZQcardInfobyID(card.cardId).rank))
                        warn = true;
    }
    engine::trace::emit("exchange_zone_tapped", {{"row", row}, {"outcome", warn ? "ask" : "enter"}});
    if (warn) {
        showPopup("ZQDefualtPopup2.xml", screenkit::text("strAskMatBattleZoneABRank"), 106, kEnterAnyway, false);
        return;
    }
    _enterBattleField();
}

// Reached straight from a tap or later from the question popup, so the list, the game data and the
// selected row are all checked again.
void ZQBattleExchangeZoneMiddleDialog::_enterBattleField() {
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game || info->selectedTrade < 0 || info->selectedTrade >= static_cast<int>(m_vecOpenMaps.size()))
        return;
    ZQUserCommonData* common = game->getZQUserCommonData();
    ZQMapInfoData* maps = game->getZQMapInfoData();
    const _ST_BATTLEMAP_INFO map = maps->getBattleMapInfobyKey(m_vecOpenMaps[static_cast<std::size_t>(info->selectedTrade)]);
    const int cost = ZoneMapList::enterCost(map, common->GetMapEventMaps(), common->GetCurrentDeviceTimeToServerTime());
    const ZoneMapList::Stamina stamina =
        ZoneMapList::checkStamina(common->GetPVEStaminaNow(), common->GetPVEStaminaMax(), cost);
    // Both stamina refusals come before setCurMapID, so a refused entry leaves the current map
    // unchanged. This popup can just be closed, while the next one leads to the stamina recovery
    // through kRecoverStamina.
    if (stamina == ZoneMapList::Stamina::AboveMaximum)
        return showPopup("ZQDefualtPopup.xml", screenkit::text("BattleZoneError2"), 105, kClose, true);
    if (stamina == ZoneMapList::Stamina::Short)
        return showPopup("ZQDefualtPopup2.xml", screenkit::text("NoPveEnergyGotoShop"), 106, kRecoverStamina, true);
    maps->setCurMapID(map.mapId);
    // The next screen is named by the target attribute of the layout's list row. Without it the
    // screen stays, though the current map has already been set.
    const std::string target = screenkit::listRowAttribute(getElement(), "target");
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}

// button is the control's number inside the popup layout, and id is the PopupAction that
// menuPopupCallback gets back. They are separate numberings, although 105 and 106 occur in both.
void ZQBattleExchangeZoneMiddleDialog::showPopup(const char* layout, const std::string& text, int button, int id,
                                                 bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text)
        .withHandler(engine::MenuCallback(this, &ZQBattleExchangeZoneMiddleDialog::menuPopupCallback))
        .withButton(button, id);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(popupParent(), popup);
}

void ZQBattleExchangeZoneMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Removing the popup, signing in again or entering a map may release this screen while its
    // method is still running, so a reference is held until the return.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(popupParent());
            return;
        case kRecoverStamina:
            layouts->removePriorityPopupDialog(popupParent());
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        // showPopup is not called with this id here; it can come from the reply ladder's popups,
        // which share this handler.
        case kSignInAgain:
            layouts->removePriorityPopupDialog(popupParent());
            DungeonEntry::signInAgain();
            return;
        case kEnterAnyway:
            // The question goes first, because _enterBattleField may open a stamina popup, and a
            // removal afterwards could take that one away.
            layouts->removePriorityPopupDialog(popupParent());
            _enterBattleField();
            return;
        default:
            return;
    }
}
