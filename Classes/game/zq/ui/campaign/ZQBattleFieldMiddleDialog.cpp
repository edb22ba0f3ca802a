/*
 * Builds and runs the list of zones in the current battle field. The constructor settles the row
 * count and, for the special field, which zones are listed and their left times; drawing and
 * pressing later read that stored result instead of computing it again. zoneOfRow is the one
 * translation from row index to zone, shared by both paths so that a press opens the zone that was
 * drawn. A press reaches menuCallback as a tag, is checked against the row count, and pressRow
 * records the chosen zone before it changes the screen.
 */
#include "game/zq/ui/campaign/ZQBattleFieldMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/ZoneMapList.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"

namespace {

using screenkit::child;

// A row's press tag is this base plus its index, so tag 45002 is row 2.
constexpr int kRowGroup = 45000;
constexpr int kBackground = 200;
// Children of a row.
constexpr int kBar = 200;
// Icon tags count up from here without gaps: the third icon shown uses 205.
constexpr int kFirstEventIcon = 203;
constexpr int kName = 300;
constexpr int kLeftTime = 301;

// The guide kGuide waits for this one: it is offered only after kGuideBefore is complete.
constexpr int kGuideBefore = 20007;
constexpr int kGuide = 20010;

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kExchangeZoneLayout = "ZQBattle_ExchangeZoneMiddleDialog.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

std::int64_t serverTime() {
    return game().getZQUserCommonData()->GetCurrentDeviceTimeToServerTime();
}

}  // namespace

DefaultDialog* ZQBattleFieldMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleFieldMiddleDialog(std::move(args)));
}

ZQBattleFieldMiddleDialog::ZQBattleFieldMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(0);
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    const int field = maps->getCurBattleFieldNum();
    // The special field counts only the zones open at this moment, and the call also fills the row
    // and left-time members that zoneOfRow and showSpecialLeftTime read.
    m_nRows = field == ZoneMapList::kSpecialField ? getCurOpenSpecialZoneSize() : maps->getBattleFieldInfoSizebyKey(field);
    layouts->setListItemRowNumofListview1(m_nRows);
    engine::trace::emit("battle_field_list", {{"field", field},
                                              {"rows", m_nRows},
                                              {"zones", maps->getBattleFieldInfoSizebyKey(field)}});
}

// Rebuilds both special-field members together from one reading of the server time. The left times
// are cleared first so that entries of an earlier call cannot remain beside the new rows.
int ZQBattleFieldMiddleDialog::getCurOpenSpecialZoneSize() {
    m_mapLeftTimes.clear();
    ZQUserGameData& data = game();
    const _ST_BATTLEFIELD_INFO& field = data.getZQMapInfoData()->getBattleFieldInfobyKey(data.getZQMapInfoData()->getCurBattleFieldNum());
    m_vecOpenSpecialRows = BattleFieldList::openSpecialRows(field, data.getZQUserCommonData()->GetListSpecialMap(),
                                                            serverTime(), m_mapLeftTimes);
    return static_cast<int>(m_vecOpenSpecialRows.size());
}

// Turns a row index into a zone of the current field. In an ordinary field the row is itself the
// key into the zones; in the special field it first goes through m_vecOpenSpecialRows. With open
// rows {0, 3}, row 1 becomes position 3, and row 2 gives null because the list has ended.
const _ST_BATTLEZONE_INFO* ZQBattleFieldMiddleDialog::zoneOfRow(int row) const {
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    const int fieldNumber = maps->getCurBattleFieldNum();
    const _ST_BATTLEFIELD_INFO& field = maps->getBattleFieldInfobyKey(fieldNumber);
    // Field number 0 marks a field that was not found, and a negative row would wrap to a huge
    // index in the cast below.
    if (field.fieldNumber == 0 || row < 0) return nullptr;
    int position = row;
    if (fieldNumber == ZoneMapList::kSpecialField) {
        if (row >= static_cast<int>(m_vecOpenSpecialRows.size())) return nullptr;
        position = m_vecOpenSpecialRows[static_cast<std::size_t>(row)];
    }
    // The zones are looked up by key, not by counting, so a position with no entry gives null and
    // leaves the row blank.
    const auto found = field.zones.find(position);
    return found == field.zones.end() ? nullptr : &found->second;
}

void ZQBattleFieldMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiBattleField", false);
    ZQUserGameData& data = game();
    // Only the special field can be declared empty here; an ordinary field without rows shows no
    // popup.
    const bool emptySpecial =
        data.getZQMapInfoData()->getCurBattleFieldNum() == ZoneMapList::kSpecialField && m_nRows == 0;
    if (emptySpecial) {
        // The popup's button 105 is given the action kBack, which is the value menuPopupCallback
        // compares with.
        screenkit::openPopup(this, screenkit::PopupDescription(kPopup)
                                       .withText(screenkit::text("strNothing"))
                                       .withButton(105, kBack)
                                       .withHandler(engine::MenuCallback(this, &ZQBattleFieldMiddleDialog::menuPopupCallback)));
    } else {
        ZQGuideData* guides = data.getZQGuideData();
        if (guides->isComplete(kGuideBefore) && !guides->isComplete(kGuide))
            guides->showGuidePopup(this, engine::MenuCallback(this, &ZQBattleFieldMiddleDialog::menuCallback), this, kGuide, 0);
    }
    // Dims the picture and pins its bottom edge to y 0, keeping its horizontal position.
    if (engine::Node* background = childByTag(kBackground)) {
        background->setColor(engine::Color3B{120, 120, 120});
        background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        background->setPosition(background->position().x, 0.0f);
    }
}

void ZQBattleFieldMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    const _ST_BATTLEZONE_INFO* zone = zoneOfRow(row);
    // Rows of zone number 0 (and empty zones) stay blank.
    if (!zone || zone->zoneNumber <= 0) return;
    screenkit::setChildText(cell, kName, zone->name);
    if (auto* bar = child<UnitSprite>(cell, kBar)) static_cast<void>(bar->initWithFile(ZoneMapList::stateBarPicture(zone->state)));
    showEventMapType(*zone, cell);
    showSpecialLeftTime(*zone, cell);
}

// Fills the icon slots from the left with the bonus types running on the zone's maps. With three
// types and a layout holding only 203 and 204, the first two are drawn and the loop ends, so the
// trace reports three events and two icons.
void ZQBattleFieldMiddleDialog::showEventMapType(const _ST_BATTLEZONE_INFO& zone, DefaultDialog* cell) {
    ZQUserCommonData* common = game().getZQUserCommonData();
    const std::vector<int> types =
        BattleFieldList::eventIconTypes(zone, game().getZQMapInfoData()->getCurBattleFieldNum(),
                                        common->GetMapEventMaps(), common->GetListSpecialMap(), serverTime());
    int shown = 0;
    for (const int type : types) {
        engine::Node* icon = cell->childByTag(kFirstEventIcon + shown);
        // The row's layout decides how many icons it has room for.
        if (!icon) break;
        icon->setVisible(true);
        screenkit::showArrayPicture(cell, kFirstEventIcon + shown, type);
        ++shown;
    }
    engine::trace::emit("battle_field_row", {{"zone", zone.zoneNumber},
                                             {"events", static_cast<int>(types.size())},
                                             {"icons", shown}});
}

// Writes the time left that was stored under the zone's number. Ordinary fields never fill the
// map, so their rows leave here with the text untouched.
void ZQBattleFieldMiddleDialog::showSpecialLeftTime(const _ST_BATTLEZONE_INFO& zone, DefaultDialog* cell) {
    const auto found = m_mapLeftTimes.find(zone.zoneNumber);
    if (found == m_mapLeftTimes.end()) return;
    // The stored key names a text that serves as the format, and the stored value is put into it.
    const std::string text = SafeFormat::format(screenkit::text(found->second.key), found->second.value);
    screenkit::setChildText(cell, kLeftTime, text);
    engine::trace::emit("battle_field_left_time",
                        {{"zone", zone.zoneNumber}, {"text", found->second.key}, {"value", found->second.value}});
}

void ZQBattleFieldMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Accepts exactly m_nRows tags: with 4 rows, 45000 to 45003 pass and 45004 is ignored.
    if (tag < kRowGroup || tag >= kRowGroup + m_nRows) return;
    pressRow(tag - kRowGroup);
}

void ZQBattleFieldMiddleDialog::pressRow(int row) {
    const std::string target = screenkit::listRowAttribute(getElement(), "target");
    const _ST_BATTLEZONE_INFO* zone = zoneOfRow(row);
    engine::trace::emit("battle_field_row_pressed",
                        {{"row", row}, {"zone", zone ? zone->zoneNumber : -1}, {"target", target}});
    // A row without a zone is passed on as number -1. The code below uses the zone pointer without
    // testing it, so rowOpens must answer Nothing for -1.
    const BattleFieldList::RowOpens opens = BattleFieldList::rowOpens(zone ? zone->zoneNumber : -1, target);
    if (opens == BattleFieldList::RowOpens::Nothing) return;
    ZQUserGameData& data = game();
    // Set before the screen changes, because the next screen finds its zone through this number,
    // as the map info screen does with getCurBattleZoneNum.
    data.getZQMapInfoData()->setCurBattleZoneNum(zone->zoneNumber);
    if (opens == BattleFieldList::RowOpens::ExchangeZone) {
        // The exchange-zone screen asks for its trade list again.
        if (nsExchangeHouse::_INFO* trades = data.getExchangeHouseInfo(nsExchangeHouse::kExchangeZone))
            trades->refetch = true;
        changeMiddle(kExchangeZoneLayout);
        return;
    }
    changeMiddle(target);
}

void ZQBattleFieldMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to the dialog until the method ends, since closing the popup or changing
    // the screen may drop the others.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id != kBack) return;
    const std::string back = layout::text(getElement(), "backtarget");
    // Without a back target the popup just closes and the empty list stays.
    if (!back.empty()) changeMiddle(back);
}
