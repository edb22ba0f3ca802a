/*
 * Lists the maps of the current battle zone and turns a pressed row into another screen or, for
 * tutorial maps, straight into a battle. The constructor fixes the rows; drawing and pressing both
 * resolve a row through mapOfRow, so they agree on which map it is. A battle runs from battleStart
 * through the server's reply in res_dungeon_enter and applyEntry to the picture download, which
 * ends in startBattle. The current map id kept in ZQMapInfoData ties these steps together and must
 * be set before battleStart, while m_vecDownload gathers picture names along the way.
 */
#include "game/zq/ui/campaign/ZQBattleZoneMiddleDialog.h"

#include <utility>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/campaign/ZoneMapList.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;
using screenkit::showChild;

constexpr int kMapList = 40000;
// A row's tag is this base plus its index, so 45003 is row 3; menuCallback reverses the sum.
constexpr int kRowGroup = 45000;
// These two tags are looked up on the screen itself, and the same numbers below on a row's cell,
// so the overlap at 200 and 201 does no harm.
constexpr int kBackground = 200;
constexpr int kPointer = 201;
// Children of a row.
constexpr int kBar = 200;
constexpr int kEventBadge = 201;
constexpr int kAchievementFrame = 202;
constexpr int kAchievementBar = 203;
constexpr int kNormalPanel = 205;
constexpr int kTutorialNew = 206;
constexpr int kAchievementLabel = 208;
constexpr int kTutorialCleared = 209;
constexpr int kName = 300;
constexpr int kCost = 301;
constexpr int kStages = 302;
constexpr int kEventText = 303;
constexpr int kAchievementText = 304;

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kTwoButtonPopup = "ZQDefualtPopup2.xml";
constexpr const char* kWorldMap = "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml";
constexpr const char* kRankingZoneLayout = "ZQBattle_RankingzoneMiddleDialog.xml";
constexpr const char* kHomeLayout = "ZQMainMiddleDialog.xml";
// The tutorial map the speech popup's 106 starts (the class's kSecondTutorialMap is the button).
constexpr int kSecondTutorialMapId = 50002;
// Subtracted from a tutorial map's id to number its bar picture: 50002 gives Tutorial2.
constexpr int kFirstTutorialMap = 50000;
// The guides that go on to their next step on this screen.
constexpr int kGuides[] = {10005, 10015, 10016, 20001};
// The pointer stands this far (design points at scale 1) below the first row's centre.
constexpr float kPointerDrop = 80.0f;
// The pointer moves up by this much and back down by the same amount, so it does not drift as the
// animation repeats.
constexpr float kPointerRise = 10.0f;

// The entry's failure codes.
constexpr std::int64_t kWorldMapOnly = 11021;
constexpr std::int64_t kIdentityRefused = 11006;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

void setLabel(const engine::Node* parent, int tag, const std::string& text) {
    screenkit::setChildText(parent, tag, text);
}

}  // namespace

DefaultDialog* ZQBattleZoneMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleZoneMiddleDialog(std::move(args)));
}

ZQBattleZoneMiddleDialog::ZQBattleZoneMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const int field = maps->getCurBattleFieldNum();
    // The ranking field lists the ranking zone, chosen before the rows are counted.
    if (field == ZoneMapList::kRankingField) maps->setCurBattleZoneNum(ZoneMapList::kRankingZone);
    // The open special maps have to be collected first, because rowCount below reads their ids
    // from m_vecSpecialMapIds.
    if (ZoneMapList::listsSpecialMaps(field)) getCurOpenSpecialMapSize();
    m_nRows = ZoneMapList::rowCount(*maps, field, maps->getCurBattleZoneNum(), m_vecSpecialMapIds);
    // The layout manager gets the same count that menuCallback later checks pressed tags against.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(m_nRows);
    data.getZQUserCommonData()->isPVP(0);
    engine::trace::emit("zone_list", {{"field", field},
                                      {"zone", maps->getCurBattleZoneNum()},
                                      {"rows", m_nRows},
                                      {"special", static_cast<int>(m_vecSpecialMapIds.size())}});
}

// Replaces m_vecSpecialMapIds as well as returning its size. Rows of a special field are resolved
// through this list, so refreshing it without recounting m_nRows would put the two out of step.
int ZQBattleZoneMiddleDialog::getCurOpenSpecialMapSize() {
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    m_vecSpecialMapIds = ZoneMapList::openSpecialMaps(*data.getZQMapInfoData(), data.getZQMapInfoData()->getCurBattleZoneNum(),
                                                      common->GetListMapClear(), common->GetListSpecialMap(),
                                                      common->GetCurrentDeviceTimeToServerTime());
    return static_cast<int>(m_vecSpecialMapIds.size());
}

bool ZQBattleZoneMiddleDialog::getIsClearMapByID(int id) const {
    return ZoneMapList::isCleared(game().getZQUserCommonData()->GetListMapClear(), id);
}

// Judged by server time derived from the device clock, the same time base that
// getCurOpenSpecialMapSize uses.
bool ZQBattleZoneMiddleDialog::getIsOpenSpecialZoneByID(int id) const {
    ZQUserCommonData* common = game().getZQUserCommonData();
    return ZoneMapList::isOpenSpecialMap(common->GetListSpecialMap(), id, common->GetCurrentDeviceTimeToServerTime());
}

// Resolves the row against the field and zone current at the time of the call, not those of
// construction. The result is null when no map belongs to the row, and callers must test for it.
const _ST_BATTLEMAP_INFO* ZQBattleZoneMiddleDialog::mapOfRow(int row) const {
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    return ZoneMapList::mapAtRow(*maps, maps->getCurBattleFieldNum(), maps->getCurBattleZoneNum(), m_vecSpecialMapIds,
                                 row);
}

void ZQBattleZoneMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiBattleZone", false);
    ZQUserGameData& data = game();
    // Outside the special field the back button is pointed at the world map by rewriting the
    // attribute in this dialog's own layout element; in the special field the layout's own target
    // stands.
    if (data.getZQMapInfoData()->getCurBattleFieldNum() != ZoneMapList::kSpecialField && getElement())
        getElement()->SetAttribute("backtarget", kWorldMap);
    if (engine::Node* background = childByTag(kBackground)) {
        background->setColor(engine::Color3B{120, 120, 120});
        // With the anchor at the bottom centre, y = 0 lines the picture's lower edge up with the
        // bottom of the screen; x stays as laid out.
        background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        background->setPosition(background->position().x, 0.0f);
    }
    m_nTutorialStep = 1;
    // A parameter of any content means the tutorial is being continued, and it wins over the
    // first-time check. Without one, the opening tutorial line appears only for a player who has
    // cleared no map.
    if (!parameter.empty()) {
        showContinueTutorialPopup();
    } else if (data.getZQUserCommonData()->GetListMapClear().empty()) {
        showTutorialPopup();
    }

    ZQGuideData* guides = data.getZQGuideData();
    const int guide = guides->getCurGuideInfo().id;
    for (int id : kGuides) {
        // At most one guide can match the current id, so the search ends after its next popup is
        // shown.
        if (guide != id) continue;
        guides->showGuidePopupNext(this, engine::MenuCallback(this, &ZQBattleZoneMiddleDialog::menuCallback), this, 0);
        break;
    }
}

// The line's name is built from the step, so step 1 asks for "Tutorial1_ZONE1".
void ZQBattleZoneMiddleDialog::showTutorialPopup() {
    const std::string line = SafeFormat::format("Tutorial1_ZONE%d", m_nTutorialStep);
    PopupDialog* popup = game().getZQTutorialData()->showTutorialPopupAndNextBtn(
        this, engine::MenuCallback(this, &ZQBattleZoneMiddleDialog::menuTutorialPopupCallback), line, true);
    // A line the script lacks opens nothing; the list stays usable.
    if (!popup) engine::trace::emit("zone_tutorial_line_missing", {{"name", line}});
}

void ZQBattleZoneMiddleDialog::showContinueTutorialPopup() {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopup)
                                   .withText(screenkit::text("Tutorial1_ZONE2"))
                                   .withHandler(engine::MenuCallback(this, &ZQBattleZoneMiddleDialog::menuPopupCallback)));
}

void ZQBattleZoneMiddleDialog::menuTutorialPopupCallback(engine::Ref* sender) {
    // Changing the screen or closing the popup may release this dialog; the extra reference keeps
    // it alive until the handler returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    switch (screenkit::actionOf(sender)) {
        case kNextLine:
            nextTutorialLine();
            return;
        case kSecondTutorialMap:
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
            // No row was pressed on this path, so the map id that battleStart reads has to be set
            // here.
            game().getZQMapInfoData()->setCurMapID(kSecondTutorialMapId);
            battleStart();
            return;
        case kHome:
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
            changeMiddle(kHomeLayout);
            return;
        default:
            return;
    }
}

void ZQBattleZoneMiddleDialog::nextTutorialLine() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    game().getZQTutorialData()->stopTutorialEffSound();
    // The old step is tested after the counter has moved on, so the pointer is placed only when
    // the first line is dismissed. The counter is then 2, and later calls just close the popup and
    // stop the sound.
    const int step = m_nTutorialStep++;
    if (step == 1) placePointer();
}

// Places the bouncing pointer just below the first row. It needs the row's cell to exist already;
// without the cell or the pointer sprite it only leaves a trace, and the list works on.
void ZQBattleZoneMiddleDialog::placePointer() {
    auto* pointer = dynamic_cast<engine::Sprite*>(childByTag(kPointer));
    auto* list = child<BaseListView>(this, kMapList);
    CCListView* rows = list ? list->getListView() : nullptr;
    CCListViewCell* cell = rows ? rows->cellAtRow(0) : nullptr;
    engine::Node* first = cell ? cell->childByTag(kRowGroup) : nullptr;
    if (!pointer || !first) {
        engine::trace::emit("zone_tutorial_pointer", {{"shown", false}});
        return;
    }
    // A cell's picture is a dot: its layout's size spans the row its children are placed in.
    engine::Size size = first->contentSize();
    if (auto* dialog = dynamic_cast<DefaultDialog*>(first); dialog && layout::has(dialog->getElement(), "w")) {
        size.width = static_cast<float>(layout::integer(dialog->getElement(), "w"));
        size.height = static_cast<float>(layout::integer(dialog->getElement(), "h"));
    }
    // The row sits deep inside the list, so its centre goes through world space into this dialog's
    // coordinates, where the pointer, a direct child, is positioned.
    const engine::Vec2 centre = convertToNodeSpace(first->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    const float csf = engine::Director::instance().contentScaleFactor();
    // The drop is given for scale 1 and divided by the content scale: at a scale of 2 the pointer
    // stands 40 points below the centre.
    pointer->setPosition(centre.x, centre.y - kPointerDrop / csf);
    pointer->setVisible(true);
    pointer->setFlipY(true);
    // Without this a second call would leave the earlier endless bounce running beside the new
    // one, and both would move the pointer.
    pointer->stopAllActions();
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.5f, engine::Vec2(0, kPointerRise)),
         engine::MoveBy::create(0.5f, engine::Vec2(0, -kPointerRise))})));
    engine::trace::emit("zone_tutorial_pointer",
                        {{"shown", true}, {"x", pointer->position().x}, {"y", pointer->position().y}});
}

void ZQBattleZoneMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    const _ST_BATTLEMAP_INFO* map = mapOfRow(row);
    if (!map) return;
    updateCellData(*map, cell, row);
}

// Fills one row. The tutorial zone has only a new or cleared mark and its own bar picture, while
// other zones show cost, stages, event and achievement. The map is passed in already resolved, so
// the row number is not needed.
void ZQBattleZoneMiddleDialog::updateCellData(const _ST_BATTLEMAP_INFO& map, DefaultDialog* cell, int) {
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    ZQUserCommonData* common = data.getZQUserCommonData();
    setLabel(cell, kName, map.name);
    auto* bar = child<UnitSprite>(cell, kBar);
    if (maps->getCurBattleZoneNum() != ZoneMapList::kTutorialZone) {
        showChild(cell, kNormalPanel, true);
        setLabel(cell, kCost, SafeFormat::format("%d", map.enterEnergy));
        setLabel(cell, kStages, SafeFormat::format("%d", map.stepCount));
        if (bar) bar->initWithFile(ZoneMapList::stateBarPicture(map.state));
    } else {
        // Tutorial progress comes from the clear table, not from map.state. A cleared map borrows
        // the bar of the perfect, reward-taken state; a new one gets the localised picture
        // numbered after its id.
        const bool cleared = maps->mapClearTable().count(map.mapId) != 0;
        showChild(cell, kTutorialNew, !cleared);
        showChild(cell, kTutorialCleared, cleared);
        if (bar) {
            bar->initWithFile(cleared ? ZoneMapList::stateBarPicture(kMapStatePerfectTaken)
                                      : SafeFormat::format("ZQ/%s/Image/ZQ_BattleList_Bar_Tutorial%d.png",
                                                           screenkit::text("Locale"), map.mapId - kFirstTutorialMap));
        }
    }
    if (map.zoneNumber != ZoneMapList::kTutorialZone) {
        showChild(cell, kAchievementFrame, true);
        showChild(cell, kAchievementLabel, true);
        const ZoneMapList::EventTable events = common->GetMapEventMaps();
        if (const _ST_EVENTMAP* event =
                ZoneMapList::runningEvent(events, map.mapId, common->GetCurrentDeviceTimeToServerTime())) {
            showChild(cell, kEventBadge, true);
            // The bonus type selects the text by number: type 2 reads "strMapEnterBonusText2".
            setLabel(cell, kEventText,
                     screenkit::text(SafeFormat::format("strMapEnterBonusText%d", event->bonusType)));
        }
        // The newest map counts as 0 without asking for its enemy achievement.
        const float share = map.state == kMapStateNewest ? 0.0f : maps->getEnemyAchiveByMapInfo(map);
        if (engine::Node* achievement = cell->childByTag(kAchievementBar)) {
            achievement->setVisible(true);
            // Anchored at its right edge, the bar is scaled to what is still missing, so it
            // shrinks towards the right as the share grows. A share of 0.25 leaves it at 0.75 of
            // its width, and the text is given 25.
            achievement->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
            achievement->setScaleX(1.0f - share);
        }
        setLabel(cell, kAchievementText,
                 SafeFormat::format(screenkit::text("strAchivePercentText"), static_cast<double>(share) * 100.0));
    }
}

void ZQBattleZoneMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Only tags from 45000 up to, but not including, 45000 + m_nRows are rows. With five rows the
    // last one accepted is 45004; other senders are ignored.
    if (tag < kRowGroup || tag >= kRowGroup + m_nRows) return;
    pressRow(tag - kRowGroup);
}

void ZQBattleZoneMiddleDialog::pressRow(int row) {
    const _ST_BATTLEMAP_INFO* found = mapOfRow(row);
    if (!found) return;
    // Works on a copy, so the values stay valid whatever the calls below do to the map data behind
    // the pointer.
    const _ST_BATTLEMAP_INFO map = *found;
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const int cost = ZoneMapList::enterCost(map, common->GetMapEventMaps(), common->GetCurrentDeviceTimeToServerTime());
    const ZoneMapList::Stamina stamina =
        ZoneMapList::checkStamina(common->GetPVEStaminaNow(), common->GetPVEStaminaMax(), cost);
    engine::trace::emit("zone_row_pressed", {{"row", row},
                                             {"map", map.mapId},
                                             {"cost", cost},
                                             {"stamina", static_cast<int>(common->GetPVEStaminaNow())}});
    // Stamina is settled before the map id is stored, so a refused press leaves the current map
    // unchanged. The above-maximum verdict can only be closed, while an ordinary shortage offers
    // the recovery popup.
    if (stamina != ZoneMapList::Stamina::Enough) {
        screenkit::sound(screenkit::kErrorSound);
        if (stamina == ZoneMapList::Stamina::AboveMaximum)
            return showPopup(kPopup, screenkit::text("BattleZoneError2"), 105, kClose);
        return showPopup(kTwoButtonPopup, screenkit::text("NoPveEnergyGotoShop"), 106, kRecoverStamina);
    }

    maps->setCurMapID(map.mapId);
    const int zone = maps->getCurBattleZoneNum();
    // The ranking zone has a fixed screen; other zones outside the tutorial take theirs from the
    // layout. A row layout without a target leaves the player on this screen, with the map id
    // already set.
    if (zone == ZoneMapList::kRankingZone) return changeMiddle(kRankingZoneLayout);
    if (zone != ZoneMapList::kTutorialZone) {
        // The row's layout names the screen a map opens.
        const TiXmlElement* list = getElement() ? getElement()->FirstChildElement("BaseListView") : nullptr;
        const std::string target = layout::text(list ? list->FirstChildElement("DefaultDialog") : nullptr, "target");
        if (!target.empty()) changeMiddle(target);
        return;
    }
    // A tutorial map not yet cleared starts at once. For a cleared one the popup asks first, and
    // its kPlayTutorial button reaches battleStart with the map id stored above.
    if (!getIsClearMapByID(map.mapId)) return battleStart();
    showPopup(kTwoButtonPopup, SafeFormat::format(screenkit::text("strTutorialAlreadyClear"), map.name), 106,
              kPlayTutorial);
}

// The given id is what the button reports to menuPopupCallback, which makes it the link between
// the popup shown here and the action taken there.
void ZQBattleZoneMiddleDialog::showPopup(const char* layout, const std::string& text, int button, int id) {
    screenkit::openPopup(this, screenkit::PopupDescription(layout)
                                   .withText(text)
                                   .withButton(button, id)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleZoneMiddleDialog::menuPopupCallback)));
}

void ZQBattleZoneMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // The id is read before the popup is removed, since the pressed button belongs to the popup
    // and may go with it. Removing it first also lets the action below open a popup of its own.
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    switch (id) {
        case kRecoverStamina:
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        case kPlayTutorial:
            battleStart();
            return;
        case kSignInAgain:
            DungeonEntry::signInAgain();
            return;
        default:
            return;
    }
}

// Sends the entry request for the current map id. Tutorial battles use prepared members instead of
// the player's own deck, and those are written into the battle data before the request leaves.
void ZQBattleZoneMiddleDialog::battleStart() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    // Any earlier download and its list are dropped first, so a new attempt does not carry over
    // pictures or a callback from the last one.
    m_download.reset();
    m_vecDownload.clear();
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    ZQUserBattleData* battle = data.getZQUserBattleData();
    ZQTeamData* team = data.getZQTeamData();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    // Read before InitPartyFriend runs, so the battle data and the request both carry the friend
    // the party held until now.
    const int friendNumber = team->GetPartyFriend().playerUniqueNumber;
    battle->SetMapInfoID(mapId);
    battle->SetFriendUniqueNumber(friendNumber);
    team->InitPartyFriend();
    // Also adds the members' pictures to m_vecDownload; applyEntry later adds the enemies' to the
    // same list.
    DungeonEntry::setTutorialMembers(*battle, *team, *data.getZQTutorialData(), *data.getZQcardInfoData(), mapId,
                                     m_vecDownload);
    NetworkManager::getNetworkManager()->req_dungeon_enter(
        this, httpreply_selector(ZQBattleZoneMiddleDialog::res_dungeon_enter), common->GetPlayerUniqueNumber(),
        friendNumber, mapId, common->GetSecurityKey(), 0, 0, 0, 0, common->GetActivatedDeckIndex());
}

// The ladder judges the reply and routes failures to showEnterError. Only a reply judged ok
// reaches applyEntry, so the game data is not touched by a failed entry.
void ZQBattleZoneMiddleDialog::res_dungeon_enter(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("dungeon_enter")
            .keepingWaitingPopup()
            .withCodeText({kIdentityRefused, "strPleaseRetryLogin", {}, {}})
            .onJudged([this](const screenkit::ReplyResult& judged) {
                // The waiting popup stays up through the pictures; a failure closes it here.
                if (!judged.ok()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
            })
            .showingErrorsWith(
                [this](const screenkit::ReplyResult& judged, const std::string& text) { showEnterError(judged, text); })
            .run(this, reply);
    if (!result.ok()) return;
    applyEntry(result.value);
}

void ZQBattleZoneMiddleDialog::showEnterError(const screenkit::ReplyResult& result, const std::string& text) {
    screenkit::sound(screenkit::kErrorSound);
    // This code brings no popup: the error sound plays and the player goes straight to the world
    // map. The code is compared only when the outcome is Usable, as it is for the sign-in case
    // below.
    if (result.outcome == replycheck::Outcome::Usable && result.code == kWorldMapOnly) return changeMiddle(kWorldMap);
    // The refused identity makes the popup's single button lead to sign-in; other failures just
    // close.
    const int id = result.outcome == replycheck::Outcome::Usable && result.code == kIdentityRefused ? kSignInAgain : kClose;
    showPopup(kPopup, text, 105, id);
}

void ZQBattleZoneMiddleDialog::applyEntry(const Json::Value& reply) {
    ZQUserGameData& data = game();
    // Results are reset before the new entry is read, so the coming battle does not start with
    // those of the previous one.
    data.getZQResultData()->Init();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    // Every enemy's picture, and the bosses by rank: the tutorial maps' stage records name none.
    DungeonEntry::readEntryStages(reply, data, mapId, true, m_vecDownload);
    const int stamina = DungeonEntry::applyEntryValues(reply, data);
    engine::trace::emit("dungeon_entered", {{"map", mapId},
                                            {"stages", static_cast<int>(data.getZQUserBattleData()->stages().size())},
                                            {"pictures", static_cast<int>(m_vecDownload.size())},
                                            {"stamina", stamina}});
    // The waiting popup stands through the pictures; a failed one offers its retry.
    m_download = screenkit::CardPictureDownload::start(this, m_vecDownload, [this] { startBattle(); }, false);
}

void ZQBattleZoneMiddleDialog::startBattle() {
    // The battle data is saved once the reply has been applied and the pictures are done, and
    // before the scene changes, so what is stored is the state the battle starts from.
    game().SaveOriginalBattleDataXML();
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    GameContext* context = GameContext::getCtx();
    // RunScene takes no argument, so the battle scene has to be created first.
    context->CreateScene(kSceneBattle);
    context->RunScene();
}
