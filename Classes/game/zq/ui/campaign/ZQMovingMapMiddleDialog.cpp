/*
 * Shows the campaign's world map, walks a chain of server requests and popups, and leaves for
 * another middle layout when a zone spot or panel button is pressed. updateData builds the
 * widgets, then asks the daily mission status; each reply handler starts the next step: friends'
 * maps, stale event maps, and last a guide or the app review offer. A failed reply stops the chain
 * unless a popup button resumes it. A player with no cleared map skips the requests and gets
 * tutorial lines and an arrow. A chosen field or zone goes into the shared map data before the
 * screen leaves.
 */
#include "game/zq/ui/campaign/ZQMovingMapMiddleDialog.h"

#include <utility>

#include <json/value.h>
#include <tinyxml.h>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/RenderTexture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/WorldMapRules.h"
#include "game/zq/ui/campaign/ZoneMapList.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/MapSprite.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

// Child tags are looked up under one parent at a time, so equal numbers do not clash: 200 is the
// map under this screen, the first spot in a marker group and the mini map picture in the remote
// panel.
constexpr int kMap = 200;
constexpr int kArrow = 201;
constexpr int kPanel = 1000;
constexpr int kBadge = 400;
// Marker groups are the map's children tagged 1000, 2000, 3000 and so on. Inside a group the spots
// count up from 200, and the child tagged 1000 holds the labels, which count up from 300.
constexpr int kMarkerGroupStep = 1000;
constexpr int kLabelGroup = 1000;
constexpr int kFirstSpot = 200;
constexpr int kFirstLabel = 300;
constexpr int kMiniMap = 200;
constexpr int kMiniMapView = 201;
constexpr int kTitleHolder = 1000;

// Panel buttons.
constexpr int kRankingZone = 105;
constexpr int kPvp = 106;
constexpr int kSpecialMaps = 107;
constexpr int kZoomIn = 108;
constexpr int kZoomOut = 109;
constexpr int kRanking = 110;
constexpr int kPresentBox = 111;
constexpr int kDailyMissions = 112;
constexpr int kSpecialDungeon = 117;
// Where the daily-mission button and its badge stand when the special-dungeon button is hidden.
constexpr float kLoneMissionX = 320;
constexpr float kLoneBadgeX = 374;

// The top bar's buttons a first visit disables: back and the two shop buttons.
constexpr int kTopBarLocked[] = {110, 108, 109};

// Guides that go on here: by a panel press, or by a zone spot's touch.
constexpr int kMenuGuides[] = {10009, 20007};
constexpr int kTouchGuide = 20001;

// Zone states as this screen reads them: 0 hides the zone's name and refuses its touch, 1 adds the
// playing badge and a blinking spot, and other values get a plain spot that can be touched.
constexpr int kNewestZoneState = 1;
constexpr int kClosedZoneState = 0;
constexpr int kTouchBegan = 1;
// Login types that ask for the friends' maps before the event maps; with another type the chain
// goes straight to refreshMaps.
constexpr int kSocialLoginTypes[] = {1, 3};
// The reward number is sent with the snsreward request; the price number below it is the key of
// the soul star price shown in the offer's text.
constexpr int kAppReviewReward = 10;
constexpr int kAppReviewPrice = 19;
constexpr float kArrowRise = 40.0f;
constexpr float kArrowBounce = 10.0f;

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kTwoButtonPopup = "ZQDefualtPopup2.xml";
constexpr const char* kZoneList = "ZQBattle_ZoneMiddleDialog.xml";
constexpr const char* kFieldList = "ZQBattle_FieldMiddleDialog.xml";
constexpr const char* kPvpHub = "ZQPVPMainMiddleDialog.xml";
constexpr const char* kDailyMissionMenu = "ZQBattle_DailyMissionMiddleDialog.xml";
constexpr const char* kTeamMenu = "ZQTeam_MiddleDialog.xml";
constexpr const char* kStrategyCardSaleLayout = "ZQTeam_SellSecretPlanMiddleDialog.xml";
// Relative to the writable root: saveBakeViewingMap puts that root in front to find the cached
// texture, but saves with the short path.
constexpr const char* kSnapshot = "ZQ/Image/viewingMap.jpg";
constexpr const char* kStatusNotification = "nc_res_quest_goal_status_get";

// Dereferences the context and its user data without a test, so both must exist before a method of
// this screen runs.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

int playerNumber() {
    return game().getZQUserCommonData()->GetPlayerUniqueNumber();
}

short securityKey() {
    return game().getZQUserCommonData()->GetSecurityKey();
}

// The map refresh stamp is stored in this clock and compared with it, so the difference in
// refreshMaps is between like times.
std::int64_t serverTime() {
    return game().getZQUserCommonData()->GetCurrentDeviceTimeToServerTime();
}

// A spot carries its zone number in the layout's "name" attribute. A null widget, one that is no
// BaseSprite, or a missing attribute gives -1; 0 would not do as the default because the callers
// accept it as a zone.
int zoneOf(const engine::Node* widget) {
    const auto* sprite = dynamic_cast<const BaseSprite*>(widget);
    return sprite ? layout::integer(sprite->getElement(), "name", -1) : -1;
}

}  // namespace

DefaultDialog* ZQMovingMapMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQMovingMapMiddleDialog(std::move(args)));
}

// Only the document is moved out of args; the main menu dialog is handed to both bases and so has
// to stay readable.
ZQMovingMapMiddleDialog::ZQMovingMapMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The locale text names the folder of both reward tables: "en" would load
    // ZQ/en/data/ZQ_RankingReward_day.xml and its weekly partner.
    const std::string& locale = screenkit::text("Locale");
    GameContext* context = GameContext::getCtx();
    m_pRewardDay = context->getXmlDocWithFile(SafeFormat::format("ZQ/%s/data/ZQ_RankingReward_day.xml", locale), false, false);
    m_pRewardWeek =
        context->getXmlDocWithFile(SafeFormat::format("ZQ/%s/data/ZQ_RankingReward_week.xml", locale), false, false);
}

// Timers and the observer hold on to this screen, so they are taken off before it goes.
// m_bObserving is still false when the status was not asked for, as on a first visit, and then
// there is nothing to remove.
ZQMovingMapMiddleDialog::~ZQMovingMapMiddleDialog() {
    unschedule(&ZQMovingMapMiddleDialog::schedule_PresentCoolTimeTimer);
    unschedule(&ZQMovingMapMiddleDialog::schedule_ResetTimeTimer);
    if (m_bObserving) engine::NotificationCenter::instance().removeObserver(this, kStatusNotification);
}

MapSprite* ZQMovingMapMiddleDialog::mapWidget() const {
    return child<MapSprite>(this, kMap);
}

engine::Node* ZQMovingMapMiddleDialog::panel() const {
    return childByTag(kPanel);
}

// The remote panel sits in the root dialog's top bar, not under this screen. A missing link on the
// way gives null, and setUpMiniMap then leaves the mini map alone.
engine::Node* ZQMovingMapMiddleDialog::remotePanel() const {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* holder = top ? top->childByTag(kTitleHolder) : nullptr;
    return holder ? holder->childByTag(REMOTEDLG) : nullptr;
}

// ---- Building the screen --------------------------------------------------------------------

void ZQMovingMapMiddleDialog::updateData(const std::string&) {
    // Friends of an earlier fill are dropped here; the friends' reply fills the list again. The
    // widgets are built before the chain starts because they need only the zone records already in
    // memory.
    m_vecFriendsOnMap.clear();
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiBattleMap", false);
    placePanel();
    setUpMiniMap();
    setUpMarkers();

    // An empty clear table means that no map has been cleared yet. Such a player gets the
    // tutorial, with no status request and no present box update.
    if (game().getZQMapInfoData()->mapClearTable().empty()) {
        enterFirstVisit();
        return;
    }
    updatePresentBoxUI();
    askStatus();
}

// Shifts the button panel down by the vertical margin and shows the buttons the guides allow. The
// shift starts from the current position (y 500 with a margin of 80 becomes 420), so a second call
// on the same screen would move the panel again.
void ZQMovingMapMiddleDialog::placePanel() {
    engine::Node* buttons = panel();
    if (!buttons) return;
    const engine::Vec2 at = buttons->position();
    buttons->setPosition(at.x, at.y - LayoutManager::getLayoutManager()->getVerticalMarginNow());
    ZQGuideData* guides = game().getZQGuideData();
    const bool special = guides->enableSpecialDungeon();
    screenkit::showChild(buttons, kSpecialDungeon, special);
    screenkit::showChild(buttons, kDailyMissions, true);
    // Only x is replaced; y is read back from the widget, so the row keeps the height the layout
    // gave it.
    if (!special) {
        if (engine::Node* missions = buttons->childByTag(kDailyMissions))
            missions->setPosition(kLoneMissionX, missions->position().y);
        if (engine::Node* badge = buttons->childByTag(kBadge)) badge->setPosition(kLoneBadgeX, badge->position().y);
    }
    screenkit::showChild(buttons, kPvp, guides->enablePVPPlay());
}

// Joins the mini map in the top bar to the big map. The view sprite is anchored at its top left
// corner and placed again from its layout position, then handed to the map as the sprite of its
// view rectangle.
void ZQMovingMapMiddleDialog::setUpMiniMap() {
    engine::Node* remote = remotePanel();
    if (!remote) return;
    if (engine::Node* picture = remote->childByTag(kMiniMap)) picture->setOpacity(200);
    auto* view = child<UnitSprite>(remote, kMiniMapView);
    MapSprite* map = mapWidget();
    if (!view || !map) return;
    view->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    view->setPosition(view->getElementPosition());
    view->setOpacity(100);
    map->setMiniMapviewRectSprite(view);
}

// Tries tag 1000 times 1, 2, 3 and so on up to the map's child count. With five children, three of
// them groups, tags 1000 to 5000 are tried and the missing ones skipped. A group tagged above the
// child count times 1000 would not be reached, so groups should be numbered without large gaps.
void ZQMovingMapMiddleDialog::setUpMarkers() {
    MapSprite* map = mapWidget();
    if (!map) return;
    const int groups = static_cast<int>(map->children().size());
    int zones = 0;
    for (int g = 1; g <= groups; ++g) {
        engine::Node* group = map->childByTag(g * kMarkerGroupStep);
        if (!group) continue;
        setUpLabels(group->childByTag(kLabelGroup));
        setUpSpots(group);
        ++zones;
    }
    engine::trace::emit("world_map_built", {{"groups", zones}, {"map", map->getMapFile()}});
}

// Fills in the zone names of one marker group; null is accepted for a group without labels. A
// missing label tag is skipped, but a label without a zone number ends the loop, so unnumbered
// labels belong after the numbered ones.
void ZQMovingMapMiddleDialog::setUpLabels(engine::Node* labels) {
    if (!labels) return;
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    const int count = static_cast<int>(labels->children().size());
    for (int j = 0; j < count; ++j) {
        auto* label = child<UnitTTF>(labels, kFirstLabel + j);
        if (!label) continue;
        const int zone = layout::integer(label->getElement(), "name", -1);
        if (zone < 0) break;
        const _ST_BATTLEZONE_INFO& info = maps->getBattleZoneInfobyKey(zone);
        // A zone without an open map keeps its name hidden.
        screenkit::setChildText(labels, kFirstLabel + j, info.state != kClosedZoneState ? info.name : std::string());
        if (info.state != kNewestZoneState) continue;
        const std::string badge =
            SafeFormat::format("ZQ/%s/Image/ZQ_BattleMap_Playing.png", screenkit::text("Locale"));
        // The sprite is created empty and then given its picture; if the file does not load, the
        // label simply stays without a badge.
        if (UnitSprite* playing = UnitSprite::create(nullptr, nullptr); playing && playing->initWithFile(badge)) {
            const engine::Size size = label->contentSize();
            playing->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // In the label's own coordinates: centred across and 26 above its middle. A label of
            // 100 by 30 puts the badge at (50, 41).
            playing->setPosition(size.width / 2, 26 + size.height / 2);
            label->addChild(playing);
        }
    }
}

// Gives the group's spots their picture, zone number and touch callback, and centres the map on
// the zone viewed last. The group must not be null. As with the labels, a missing tag is skipped
// and a spot without a zone number ends the loop.
void ZQMovingMapMiddleDialog::setUpSpots(engine::Node* group) {
    ZQMapInfoData* maps = game().getZQMapInfoData();
    MapSprite* map = mapWidget();
    const int lastViewed = maps->getLastViewZoneID();
    const int count = static_cast<int>(group->children().size());
    for (int j = 0; j < count; ++j) {
        auto* spot = child<TargetingSprite>(group, kFirstSpot + j);
        if (!spot) continue;
        const int zone = zoneOf(spot);
        if (zone < 0) break;
        const int state = maps->getBattleZoneInfobyKey(zone).state;
        if (zone == lastViewed && map) {
            // The view's corner is the spot less half a view, with y turned over to count from the
            // map's top. For a spot at (900, 500), a view of 640 by 960 and a map 2000 high, x is
            // 900 - 320 = 580 and y is 2000 - 500 - 480 = 1020.
            const engine::Vec2 at = spot->getElementPosition();
            const engine::Size view = map->getViewRect().size;
            map->initViewMap(static_cast<int>(at.x - view.width / 2),
                             static_cast<int>(map->getMapRect().size.height - at.y - view.height / 2),
                             static_cast<int>(maps->getMapViewZoomRate()));
        }
        // Zone and callback are set before the pictures load below, so a spot whose picture fails
        // still has both. The zone given here is the one targerSpriteCallback receives.
        spot->setData(zone, SafeFormat::format("ZQ/Image/ZQ_Map_Spot_%d.png", state), this,
                      &ZQMovingMapMiddleDialog::targerSpriteCallback);
        if (state == kNewestZoneState) {
            // The newest zone's spot takes the effect picture for itself and carries the zone's
            // own picture as a child. The size used for centring is read after this load, so that
            // it belongs to the effect picture.
            static_cast<void>(spot->initWithFile("ZQ/Image/ZQ_Map_Spot_1_EFF.png"));
            if (UnitSprite* inner = UnitSprite::create(nullptr, nullptr);
                inner && inner->initWithFile(worldmap::spotPicture(zone, state))) {
                const engine::Size size = spot->contentSize();
                inner->setPosition(size.width / 2, size.height / 2);
                spot->addChild(inner);
            }
            screenkit::blink(spot);
        } else {
            static_cast<void>(spot->initWithFile(worldmap::spotPicture(zone, state)));
        }
        engine::trace::emit("world_map_spot", {{"zone", zone}, {"state", state}, {"tag", spot->tag()}});
    }
}

// The flag has to be set before showNotiPopup, which picks the tutorial by it. It also makes
// menuCallback ignore the panel buttons, and nothing in this code clears it again.
void ZQMovingMapMiddleDialog::enterFirstVisit() {
    m_bFirstVisit = true;
    LayoutManager::getLayoutManager()->setEnableBottomButton(false);
    engine::trace::emit("world_map_first_visit");
    showNotiPopup();
}

// ---- The entry chain ------------------------------------------------------------------------

void ZQMovingMapMiddleDialog::openWaiting() {
    // The popup is remembered so that closeWaiting can tell it from another popup that has since
    // taken its place.
    m_waiting.reset(LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(this, this));
}

void ZQMovingMapMiddleDialog::closeWaiting() {
    // A failure whose popup the receiver opened has replaced the waiting popup; that one stays.
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* waiting = m_waiting.get();
    if (waiting && layouts->getCurrentPopupDialog() == waiting) layouts->removePriorityPopupDialog(this);
    // Forgotten in both cases, so a later call cannot close a popup on the strength of an old
    // pointer.
    m_waiting.reset();
}

// First step of the chain. The reply goes to the shared packet receiver, and this screen continues
// on the notification, so the observer is added before the request is sent. The flag keeps a
// second updateData from registering it twice.
void ZQMovingMapMiddleDialog::askStatus() {
    if (!m_bObserving)
        m_bObserving = engine::NotificationCenter::instance().addObserver(
            this, &ZQMovingMapMiddleDialog::res_Quest_Goal_StatusGet, kStatusNotification);
    openWaiting();
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    // Error popups opened by the receiver report their buttons to this screen's menuPopupCallback.
    receiver->setErrorHandler(this, engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback), this);
    NetworkManager::getNetworkManager()->req_Quest_Goal_StatusGet(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_Quest_Goal_StatusGet), playerNumber());
}

// Second step, run by the notification; a null object ends the chain with neither map request nor
// badge. The observer stays until the destructor, so another post of the notification runs this
// step again.
void ZQMovingMapMiddleDialog::res_Quest_Goal_StatusGet(engine::Ref* object) {
    // Closed before the next request, because sendMapPackets may open a waiting popup of its own
    // that must stay up.
    closeWaiting();
    engine::trace::emit("world_map_chain", {{"step", "status"}, {"stored", object != nullptr}});
    if (!object) return;
    sendMapPackets();
    showBadge();
}

// Shows how many daily mission rewards can be collected at the current server time. A count of 0
// leaves the badge as it stands; a panel without the counter is logged and otherwise ignored.
void ZQMovingMapMiddleDialog::showBadge() {
    const int count = DailyMissionState::collectableRewards(serverTime());
    engine::trace::emit("world_map_badge", {{"count", count}});
    if (count == 0) return;
    auto* badge = child<DefaultCounter>(panel(), kBadge);
    if (!badge) {
        engine::Log::print(engine::LogLevel::Warn, "ZQMovingMapMiddleDialog", "%s function:%s line:%d", __FILE__,
                           __func__, __LINE__);
        return;
    }
    badge->setVisible(true);
    badge->updateValue(count);
}

// Login types 1 and 3 ask for the friends' maps, and that reply goes on to refreshMaps. Type 2,
// for example, matches neither and calls refreshMaps at once, so both ways meet there.
void ZQMovingMapMiddleDialog::sendMapPackets() {
    const int loginType = game().getIntValue("LoginType");
    for (int social : kSocialLoginTypes) {
        if (loginType != social) continue;
        openWaiting();
        NetworkManager::getNetworkManager()->req_snsfriend_maplist_get(
            this, httpreply_selector(ZQMovingMapMiddleDialog::res_snsfriend_maplist_get), playerNumber(),
            static_cast<short>(loginType));
        return;
    }
    refreshMaps();
}

void ZQMovingMapMiddleDialog::res_snsfriend_maplist_get(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("snsfriend_maplist_get")
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                // A lost or garbled answer is asked for again; a refusal leaves for the back target.
                const bool lost = judged.outcome != replycheck::Outcome::Usable;
                // This layout has one button, which takes the first id; the 0 passed as the second
                // id is not used.
                showPopup(kPopup, text, lost ? kFriendsAgain : kBackTarget, 0, true);
            })
            .run(this, reply);
    engine::trace::emit("world_map_chain", {{"step", "friends"}, {"stored", result.ok()}});
    // The chain halts here on a failure. The kFriendsAgain button sends the same request, whose
    // reply comes back to this method and picks the chain up.
    if (!result.ok()) return;
    m_vecFriendsOnMap = worldmapranking::placeFriends(JsonRead::member(result.value, "aSNSFriendMapList"),
                                                      game().getZQUserCommonData()->GetListSNSFriendOnGame(),
                                                      game().getZQMapInfoData()->getHighestClearMapID());
    // The icons are placed after the list is filled and before the chain moves on, so they appear
    // even if the map request then fails.
    placeFriendIcons();
    refreshMaps();
}

// Asks for the event maps when the stored ones are too old by the rule in worldmap; otherwise the
// chain goes on at once with the stored lists. The stamp compared here is the one applyMapReply
// writes.
void ZQMovingMapMiddleDialog::refreshMaps() {
    const std::int64_t now = serverTime();
    const std::int64_t stamp = game().getRefreshMapEventInfoTime();
    const bool refresh = worldmap::needsMapRefresh(now, stamp);
    engine::trace::emit("world_map_chain",
                        {{"step", "maps"},
                         {"refresh", refresh},
                         {"since", now - stamp},
                         {"events", static_cast<int>(game().getZQUserCommonData()->GetMapEventMaps().size())}});
    if (!refresh) {
        showNotiPopup();
        return;
    }
    openWaiting();
    NetworkManager::getNetworkManager()->req_loadmapinfo(
        this, httpreply_selector(ZQMovingMapMiddleDialog::res_load_eventmapdata), playerNumber());
}

bool ZQMovingMapMiddleDialog::applyMapReply(const char* command, CCHttpData* reply) {
    // An error answer carries no lists: taking it would replace the stored ones with nothing.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(command)
            .withHandler(engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return false;
    ZQUserGameData& data = game();
    // Reached only with a usable reply, so a failure leaves the old stamp and the next visit
    // judges it again. Both map lists come from one reply, so a press on the special maps also
    // renews the stamp and puts off the chain's next refresh.
    data.setRefreshMapEventInfoTime(serverTime());
    data.setLoadEventMap(result.value);
    data.setLoadSpecialMap(result.value);
    engine::trace::emit("world_map_maps_stored",
                        {{"events", static_cast<int>(data.getZQUserCommonData()->GetMapEventMaps().size())},
                         {"special", static_cast<int>(data.getZQUserCommonData()->GetListSpecialMap().size())}});
    return true;
}

void ZQMovingMapMiddleDialog::res_load_eventmapdata(CCHttpData* reply) {
    if (!applyMapReply("loadmapinfo", reply)) return;
    showNotiPopup();
}

// Answers the same command as res_load_eventmapdata but leaves for the field list instead of going
// on with the chain. The snapshot comes first because the map has to be still on screen, and the
// field number is set before the new layout is opened.
void ZQMovingMapMiddleDialog::res_load_specialmapdata(CCHttpData* reply) {
    if (!applyMapReply("loadmapinfo", reply)) return;
    saveBakeViewingMap();
    game().getZQMapInfoData()->setCurBattleFieldNum(ZoneMapList::kSpecialField);
    leaveFor(kFieldList);
}

// Last step of the chain, opening at most one popup. The order is the priority: the first visit's
// tutorial, a guide answered by a panel button, the guide answered by a spot, then the app review
// offer.
void ZQMovingMapMiddleDialog::showNotiPopup() {
    ZQUserGameData& data = game();
    if (m_bFirstVisit) {
        DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
        engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
        for (int tag : kTopBarLocked) screenkit::enableButton(top, tag, false);
        m_nTutorialStep = 1;
        showTutorialPopup();
        return;
    }
    ZQGuideData* guides = data.getZQGuideData();
    const int guide = guides->getCurGuideInfo().id;
    for (int id : kMenuGuides) {
        if (guide != id) continue;
        guides->showGuidePopupNext(this, engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuCallback), this, 0);
        return;
    }
    if (guide == kTouchGuide) {
        // This guide gets the spot callback instead of menuCallback, because the player answers it
        // by touching a zone.
        guides->showGuidePopupNext(this, TargetingCallback(this, &ZQMovingMapMiddleDialog::targerSpriteCallback), this,
                                   0);
        return;
    }
    ZQUserCommonData* profile = data.getZQUserCommonData();
    const int level = data.getZQPlayerData()->getPlayerLevelbyEXP(profile->GetPVEExp());
    const bool offered = data.getIntValue("bAppReview") != 0;
    if (!worldmap::offersAppReview(level, offered, profile->GetFirstRateAppDate())) {
        engine::trace::emit("world_map_chain", {{"step", "end"}});
        return;
    }
    // Stored before the popup opens: the offer is made once per install whatever the answer.
    data.setIntValue("bAppReview", 1);
    engine::trace::emit("world_map_chain", {{"step", "app_review"}, {"level", level}});
    const std::string text = SafeFormat::format(screenkit::text("strAppReviewDes"),
                                                data.getZQSoulStarPriceTableData()->getSoulStarPricebyID(kAppReviewPrice));
    showPopup(kTwoButtonPopup, text, kAppReview, kClose, true);
}

// The step picks the line by name: step 2 asks for "Tutorial1_MAP2". The popup's button comes back
// through menuTutorialPopupCallback, which moves to the next line.
void ZQMovingMapMiddleDialog::showTutorialPopup() {
    const std::string line = SafeFormat::format("Tutorial1_MAP%d", m_nTutorialStep);
    PopupDialog* popup = game().getZQTutorialData()->showTutorialPopupAndNextBtn(
        this, engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuTutorialPopupCallback), line, true);
    // A line the script lacks opens nothing: the arrow shows at once, so the map stays usable.
    if (!popup) {
        engine::trace::emit("world_map_tutorial_line_missing", {{"name", line}});
        // Puts the step past the last line, the same state as when the lines have been read to the
        // end.
        m_nTutorialStep = kTutorialLines + 1;
        placeArrow();
    }
}

void ZQMovingMapMiddleDialog::menuTutorialPopupCallback(engine::Ref* sender) {
    // Holds the screen for the length of the call, so that closing the popup cannot destroy it
    // while its members are still in use.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) != 105) return;
    nextTutorialLine();
}

// The old popup and its sound are stopped before the step goes up, so two lines do not overlap.
// The press on the last line raises the step to kTutorialLines + 1, which places the arrow.
void ZQMovingMapMiddleDialog::nextTutorialLine() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    game().getZQTutorialData()->stopTutorialEffSound();
    ++m_nTutorialStep;
    if (m_nTutorialStep <= kTutorialLines) {
        showTutorialPopup();
        return;
    }
    placeArrow();
}

// Points the arrow at the first label of the first marker group, found by the tags 1000, 1000 and
// 300. The map is locked against moving first, since the arrow belongs to the screen and would not
// follow it.
void ZQMovingMapMiddleDialog::placeArrow() {
    MapSprite* map = mapWidget();
    if (map) map->setMoveEnable(false);
    engine::Node* group = map ? map->childByTag(kMarkerGroupStep) : nullptr;
    engine::Node* labels = group ? group->childByTag(kLabelGroup) : nullptr;
    engine::Node* first = labels ? labels->childByTag(kFirstLabel) : nullptr;
    engine::Node* arrow = childByTag(kArrow);
    if (!first || !arrow) {
        engine::trace::emit("world_map_arrow", {{"shown", false}});
        return;
    }
    const engine::Node* holder = first->parent();
    // The label's position is in its parent's coordinates, so it goes through world space into
    // this screen's, where the arrow lives.
    const engine::Vec2 at = convertToNodeSpace(holder ? holder->convertToWorldSpace(first->position()) : first->position());
    const float csf = engine::Director::instance().contentScaleFactor();
    // The rise is divided by the content scale factor: 40 becomes 20 at a factor of 2.
    arrow->setPosition(at.x, at.y + kArrowRise / csf);
    arrow->setVisible(true);
    arrow->stopAllActions();
    // One round waits 0.2 seconds, then moves up 10 and down 10 in half a second each. The two
    // moves cancel out, so the arrow does not drift; older actions are stopped first so that two
    // bounces do not add up.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.5f, engine::Vec2(0, kArrowBounce)),
         engine::MoveBy::create(0.5f, engine::Vec2(0, -kArrowBounce))})));
    engine::trace::emit("world_map_arrow", {{"shown", true}, {"x", arrow->position().x}, {"y", arrow->position().y}});
}

// ---- Touches and presses --------------------------------------------------------------------

bool ZQMovingMapMiddleDialog::targerSpriteCallback(int event, int zone, float, float) {
    // Only the start of a touch opens a zone, and an open popup blocks it, so a touch meant for
    // the popup cannot change the screen behind it.
    if (event != kTouchBegan) return false;
    if (LayoutManager::getLayoutManager()->getTopPopupDialog()) return false;
    ZQMapInfoData* maps = game().getZQMapInfoData();
    const _ST_BATTLEZONE_INFO& info = maps->getBattleZoneInfobyKey(zone);
    const bool taken = zone >= 0 && info.state != kClosedZoneState;
    engine::trace::emit("world_map_spot_touched", {{"zone", zone}, {"state", info.state}, {"taken", taken}});
    if (!taken) return false;
    // A full card box still counts as a touch taken: the popup is up, and true is returned without
    // leaving.
    if (!checkCardRoom()) return true;
    // Copied because info refers into the map data, which the setters below change.
    const _ST_BATTLEZONE_INFO chosen = info;
    maps->setCurBattleFieldNum(chosen.fieldNumber);
    maps->setCurBattleZoneNum(chosen.zoneNumber);
    saveBakeViewingMap();
    // setUpSpots centres the map on this zone the next time the screen is built.
    maps->setLastViewZoneID(chosen.zoneNumber);
    leaveFor(kZoneList);
    return true;
}

// Compares the cards and strategy cards held with their slot limits, and opens a popup for a full
// box. The popup's second button leads to the team screen or the strategy card sale. Callers must
// stop on false.
bool ZQMovingMapMiddleDialog::checkCardRoom() {
    const ZQUserCommonData* profile = game().getZQUserCommonData();
    switch (worldmap::checkCardRoom(static_cast<int>(profile->GetMapCard().size()), profile->GetCardSlotMax(),
                                    static_cast<int>(profile->GetListSecretPlan().size()),
                                    profile->GetSecretPlanCardSlotMax())) {
        case worldmap::CardRoom::CardsFull:
            showPopup(kTwoButtonPopup, screenkit::text("strIsFullCardSlot"), kTeamScreen, kClose, true);
            return false;
        case worldmap::CardRoom::StrategyCardsFull:
            showPopup(kTwoButtonPopup, screenkit::text("strIsFullSecretPlanCardSlot"), kStrategyCardSale, kClose, true);
            return false;
        case worldmap::CardRoom::Enough:
            return true;
    }
    // Reached only by a value outside the enum; it counts as enough room.
    return true;
}

void ZQMovingMapMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    engine::trace::emit("world_map_press", {{"id", id}, {"ignored", m_bFirstVisit}});
    // A first visit ignores the panel buttons, while targerSpriteCallback does not test the flag,
    // so the zone under the arrow can still be opened.
    if (m_bFirstVisit) return;
    ZQMapInfoData* maps = game().getZQMapInfoData();
    switch (id) {
        case kRankingZone:
            saveBakeViewingMap();
            // The ranking zone uses the same list layout as ordinary zones; the field number set
            // here is what tells them apart.
            maps->setCurBattleFieldNum(ZoneMapList::kRankingField);
            leaveFor(kZoneList);
            return;
        case kPvp:
            leaveFor(kPvpHub);
            return;
        // Both buttons send the same request, and the card room is checked first so that a full
        // box costs no request.
        case kSpecialMaps:
        case kSpecialDungeon:
            if (!checkCardRoom()) return;
            openWaiting();
            NetworkManager::getNetworkManager()->req_loadmapinfo(
                this, httpreply_selector(ZQMovingMapMiddleDialog::res_load_specialmapdata), playerNumber());
            return;
        case kZoomIn:
            if (MapSprite* map = mapWidget()) map->zoomIn();
            return;
        case kZoomOut:
            if (MapSprite* map = mapWidget()) map->zoomOut();
            return;
        case kPresentBox:
            pressPresentBox();
            return;
        case kDailyMissions:
            leaveFor(kDailyMissionMenu);
            return;
        case kRanking:
            openRankingPopup(true);
            return;
        default:
            return;
    }
}

// The button ids swap with the layout. With one button, 105 carries yesId and noId is ignored.
// With two, 105 carries noId and 106 carries yesId: the app review offer has kClose on 105 and
// kAppReview on 106.
void ZQMovingMapMiddleDialog::showPopup(const char* layout, const std::string& text, int yesId, int noId,
                                        bool errorSound) {
    const bool twoButtons = std::string(layout) == kTwoButtonPopup;
    screenkit::PopupDescription popup(layout);
    popup.withText(text)
        .withButton(105, twoButtons ? noId : yesId)
        .withHandler(engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback));
    if (twoButtons) popup.withButton(106, yesId);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

// Replaces the middle layout, which may take this screen down, so it is the last thing a caller
// does with its members.
void ZQMovingMapMiddleDialog::leaveFor(const std::string& layout) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(layout), nullptr);
}

void ZQMovingMapMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // A popup above the ranking popup closes alone: the ranking popup becomes current again.
    PopupDialog* above = layouts->getPriorityPopupDialog(PRIORITY_2NDFLOOR);
    if (above && above == layouts->getCurrentPopupDialog()) {
        layouts->removePriorityPopupDialog(this, PRIORITY_2NDFLOOR);
    } else {
        layouts->removePriorityPopupDialog(this);
    }
    // The pressed popup is already closed at this point, so a branch can open a waiting popup
    // without having it removed again.
    switch (id) {
        case kBackTarget: {
            // The layout's own attribute names the screen to return to; without one the popup just
            // closes and the map stays.
            const std::string back = layout::text(getElement(), "backtarget");
            if (!back.empty()) leaveFor(back);
            return;
        }
        case kTeamScreen:
            leaveFor(kTeamMenu);
            return;
        case kStrategyCardSale:
            leaveFor(kStrategyCardSaleLayout);
            return;
        case kRankingAgain:
            askRanking();
            return;
        case kFriendsAgain:
            openWaiting();
            NetworkManager::getNetworkManager()->req_snsfriend_maplist_get(
                this, httpreply_selector(ZQMovingMapMiddleDialog::res_snsfriend_maplist_get), playerNumber(),
                static_cast<short>(game().getIntValue("LoginType")));
            return;
        case kAppReview:
            // The store page opens first, then the reward request goes out in the same press,
            // without waiting for the player to return.
            redirectToAppStoreOrMarket(NetworkManager::getNetworkManager()->getUpdateUrl().c_str(), false);
            openWaiting();
            NetworkManager::getNetworkManager()->req_snsreward(
                this, httpreply_selector(ZQMovingMapMiddleDialog::res_snsreward), playerNumber(), kAppReviewReward,
                securityKey());
            return;
        default:
            return;
    }
}

void ZQMovingMapMiddleDialog::res_snsreward(CCHttpData* reply) {
    // A lost answer sends the reward request again (with the store page); a refusal only closes.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("snsreward")
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                const bool lost = judged.outcome != replycheck::Outcome::Usable;
                showPopup(kPopup, text, lost ? kAppReview : kClose, 0, true);
            })
            .run(this, reply);
    if (!result.ok()) return;
    // The gift count changes only if the reply carries it; a missing field must not be read as 0
    // gifts.
    if (JsonRead::has(result.value, "slGiftNotReceiveCounter"))
        game().UpdateMainMenuNewGiftCount(JsonRead::integer(result.value, "slGiftNotReceiveCounter"));
    showPopup(kPopup, screenkit::text("strGetAppReview"), kBackTarget, 0, false);
}

// ---- The snapshot ---------------------------------------------------------------------------

void ZQMovingMapMiddleDialog::saveBakeViewingMap() {
    MapSprite* map = mapWidget();
    if (!map) return;
    // The picture is rewritten under the same path, so the cached texture is dropped first;
    // otherwise a later load could still show the old map.
    engine::TextureCache::instance().removeTextureForKey(engine::FileSystem::instance().writableRoot() + kSnapshot);
    const engine::Size size = map->contentSize();
    engine::RefPtr<engine::RenderTexture> canvas(
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height)));
    bool saved = false;
    if (canvas) {
        const engine::Vec2 position = map->position();
        const engine::Vec2 anchor = map->anchorPoint();
        // The map's lower left corner is moved to the canvas origin so that the whole content
        // falls inside a canvas of the same size. Position and anchor are put back after drawing,
        // as the same widget is still on screen.
        map->setPosition(0, 0);
        map->setAnchorPoint(engine::Vec2(0, 0));
        canvas->begin();
        canvas->visitNode(map);
        canvas->end();
        map->setPosition(position.x, position.y);
        map->setAnchorPoint(anchor);
        // Written whole or not at all (a temporary file renamed into place).
        saved = canvas->saveToFile(kSnapshot);
    }
    // A failed save is only traced; the callers go on to the next screen either way.
    engine::trace::emit("world_map_snapshot", {{"saved", saved}});
}
