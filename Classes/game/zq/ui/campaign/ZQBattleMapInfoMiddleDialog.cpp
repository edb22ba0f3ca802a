/*
 * Shows one battle map: its enemy cards, the share of them collected, its text, any running event
 * bonus and the way into its story. The constructor fixes the map and the enemy cards, and that
 * vector's order is the row order for drawing and for long touches. updateData then reads the
 * opening parameter, which decides the back target and whether start skips the checks. From there
 * menuCallback directs presses to the card view, the start, the way back or the story. Player data
 * is read afresh from the game data wherever it is needed.
 */
#include "game/zq/ui/campaign/ZQBattleMapInfoMiddleDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/CampaignCardFace.h"
#include "game/zq/ui/campaign/MapInfoContent.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"

namespace {

using screenkit::child;

constexpr int kEnemyPanel = 1000;
constexpr int kAchievePanel = 2000;
constexpr int kTextPanel = 3000;
constexpr int kEnemyList = 40000;
constexpr int kStartButton = 105;
constexpr int kBackButton = 106;
constexpr int kStoryButton = 107;
// Tag of the row dialog inside a list cell; ShowCardInfo goes through it to reach the card face.
constexpr int kListRows = 45000;
constexpr int kMapInfoGuide = 10002;
// Handed to the screens opened from here as the place to come back to.
constexpr const char* kThisScreen = "ZQBattle_MapInfoMiddleDialog.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// True when the map's id is among the player's cleared maps; an empty list gives false.
bool mapCleared(const ZQUserCommonData& common, int mapId) {
    const std::vector<_ST_MAPCLEAR> cleared = common.GetListMapClear();
    return std::any_of(cleared.begin(), cleared.end(), [mapId](const _ST_MAPCLEAR& c) { return c.mapId == mapId; });
}

}  // namespace

DefaultDialog* ZQBattleMapInfoMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleMapInfoMiddleDialog(std::move(args)));
}

ZQBattleMapInfoMiddleDialog::ZQBattleMapInfoMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    // Taken once, so the screen keeps describing the same map even if the current map id changes
    // while it is open.
    m_nMapId = maps->getCurMapID();
    m_vecEnemyCards = MapInfoContent::enemyCards(*maps, *data.getZQcardInfoData(), maps->getBattleMapInfobyKey(m_nMapId));
    // The row count must equal the size of the vector, because a row number is used directly as an
    // index into it.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vecEnemyCards.size()));
}

void ZQBattleMapInfoMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiMapInfo", false);
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const _ST_BATTLEMAP_INFO& map = maps->getBattleMapInfobyKey(m_nMapId);
    const int zone = maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber;

    const MapInfoContent::Opening opening = MapInfoContent::open(parameter, zone, maps->getNewMapID());
    // Kept for start, which runs much later, when the parameter is no longer at hand.
    m_bDirectStart = opening.directStart;
    if (opening.guide)
        data.getZQGuideData()->showGuidePopup(this, engine::MenuCallback(this, &ZQBattleMapInfoMiddleDialog::menuCallback),
                                              this, kMapInfoGuide, 0);
    // Stored on the layout element because the back button reads its target from there. Without a
    // new target, the attribute already in the layout stays in force.
    if (opening.backTarget && getElement()) getElement()->SetAttribute("backtarget", *opening.backTarget);
    if (opening.clearMaterialsSpent)
        if (nsExchangeHouse::_INFO* exchange = data.getExchangeHouseInfo(nsExchangeHouse::kExchangeZone)) {
            exchange->materialsSpent = 0;
            // "Back" shows the kept list with the player's card choices.
            exchange->refetch = false;
        }

    engine::Node* achieve = child<engine::Node>(this, kAchievePanel);
    screenkit::setChildText(achieve, 300, map.name);
    // Must come before collectedShare, which takes the m_nCollected counted here.
    settingAchiveEnemy();
    const float share = MapInfoContent::collectedShare(map.state, m_nCollected, m_vecEnemyCards.size());
    screenkit::setChildText(achieve, 301, SafeFormat::format(screenkit::text("strAchivePercentText"), share * 100.0));
    // The bar is a cover anchored at its right edge that shrinks as the collection grows. A share
    // of 0.25 writes 25 into the percent text and scales the cover to 0.75, baring the left
    // quarter.
    if (auto* bar = child<engine::Node>(achieve, 200)) {
        bar->setAnchorPoint({1.0f, 0.5f});
        bar->setScaleX(1.0f - share);
    }
    screenkit::setChildText(child<engine::Node>(this, kTextPanel), 300, map.text);

    const std::optional<_ST_STORY_INFO> story = MapInfoContent::story(*data.getZQStoryInfoData(), m_nMapId);
    // The story button needs a story with a positive id, and also a player who has either cleared
    // the map or already viewed that story.
    const bool storyShown = story && story->storyId > 0 &&
                            (mapCleared(*data.getZQUserCommonData(), m_nMapId) ||
                             data.getZQStoryInfoData()->getIsViewThisStoryByID(story->storyId));
    screenkit::showChild(this, kStoryButton, storyShown);
    showEventCloseTime();

    engine::trace::emit("map_info_shown",
                        {{"map", m_nMapId},
                         {"enemies", static_cast<int>(m_vecEnemyCards.size())},
                         {"collected", m_nCollected},
                         {"percent", static_cast<int>(share * 100.0f + 0.5f)},
                         {"backtarget", layout::text(getElement(), "backtarget")},
                         {"direct", m_bDirectStart},
                         {"story", storyShown ? story->storyId : 0}});
}

void ZQBattleMapInfoMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Rows outside the vector are left undrawn, which also covers a map without enemies.
    if (row < 0 || row >= static_cast<int>(m_vecEnemyCards.size())) return;
    drawEnemyList(m_vecEnemyCards[static_cast<std::size_t>(row)], cell);
}

void ZQBattleMapInfoMiddleDialog::drawEnemyList(int cardId, DefaultDialog* cell) {
    const ZQUserCommonData::CollectionMap collection = game().getZQUserCommonData()->GetmapCollection();
    const auto entry = collection.find(cardId);
    // A card the collection has never met stays undrawn: the player has not seen it yet.
    if (entry == collection.end()) return;
    // The last argument is true for a card that was only seen and false for other kinds, such as
    // an obtained one.
    CampaignCardFace::draw(cell, cardId, CampaignCardFace::Tags{}, entry->second.kind == _ST_COLLECTION::kSeen);
}

// Opens the card view for a long-touched row, using the face already drawn in the list. The cell
// may be absent, for example when the row is scrolled out of sight, and each step down to the face
// passes a null on, so one test at the end covers them all.
void ZQBattleMapInfoMiddleDialog::ShowCardInfo(int row) {
    if (row < 0 || row >= static_cast<int>(m_vecEnemyCards.size())) return;
    BaseListView* list = child<BaseListView>(child<engine::Node>(this, kEnemyPanel), kEnemyList);
    CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(static_cast<unsigned>(row))
                                                       : nullptr;
    engine::Node* face = child<engine::Node>(cell ? cell->childByTag(kListRows) : nullptr, 200);
    // A card that is not showing its face gives nothing away through a long touch either.
    if (!face || !face->isVisible()) return;
    _ST_AVATAR card;
    card.cardId = m_vecEnemyCards[static_cast<std::size_t>(row)];
    if (card.cardId < 1) return;
    screenkit::CardPicker::showCardInfo(this, card, face);
}

// Counts the enemy cards the player has obtained; seen cards and cards missing from the collection
// do not count. With four enemies of which one is obtained, two are seen and one is unknown, the
// result is 1. A card listed twice counts twice, in step with the vector's size given to
// collectedShare.
void ZQBattleMapInfoMiddleDialog::settingAchiveEnemy() {
    const ZQUserCommonData::CollectionMap collection = game().getZQUserCommonData()->GetmapCollection();
    m_nCollected = static_cast<int>(std::count_if(m_vecEnemyCards.begin(), m_vecEnemyCards.end(), [&](int card) {
        const auto entry = collection.find(card);
        return entry != collection.end() && entry->second.kind == _ST_COLLECTION::kObtained;
    }));
}

// Writes the bonus text of the first period running now, in the order the map's periods are
// stored. Without a running period the text stays as the layout has it.
void ZQBattleMapInfoMiddleDialog::showEventCloseTime() {
    ZQUserCommonData* common = game().getZQUserCommonData();
    const auto events = common->GetMapEventMaps();
    const auto found = events.find(m_nMapId);
    if (found == events.end()) return;
    const std::int64_t now = common->GetCurrentDeviceTimeToServerTime();
    for (const _ST_EVENTMAP& period : found->second) {
        // Both ends are exclusive: a period from 100 to 200 is running at 101 and at 199, but not
        // at 100 or 200.
        if (period.startTime < now && now < period.endTime) {
            screenkit::setChildText(child<engine::Node>(this, kTextPanel), 301,
                                    screenkit::text(SafeFormat::format("strMapEnterBonusText%d", period.bonusType)));
            return;
        }
    }
}

void ZQBattleMapInfoMiddleDialog::menuCallback(engine::Ref* sender) {
    // Row touches are sorted out first, so that a touch on the list never reaches the button
    // switch below.
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    if (press.touch != screenkit::CardPicker::Touch::None) {
        // Only a long touch of a row shows its card; a tap does nothing.
        if (press.touch == screenkit::CardPicker::Touch::LongTouch) ShowCardInfo(press.index);
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kStartButton:
            start();
            return;
        case kBackButton: {
            const std::string back = layout::text(getElement(), "backtarget");
            if (!back.empty()) changeMiddle(back);
            return;
        }
        case kStoryButton:
            openStory();
            return;
        default:
            return;
    }
}

// Chooses among three outcomes: straight to the battle start, a popup about full slots, or the
// choice of a reinforcement. The direct way returns before the slot check, so full slots do not
// hold it up.
void ZQBattleMapInfoMiddleDialog::start() {
    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQTeamData();
    // Runs before the outcome is known, so the party friend is reset even when the popup then
    // keeps the player here.
    team->InitPartyFriend();
    if (m_bDirectStart) {
        engine::trace::emit("map_info_start", {{"map", m_nMapId}, {"outcome", "direct"}});
        changeMiddle("ZQBattle_StartMiddleDialog.xml", kThisScreen);
        return;
    }
    ZQUserCommonData* common = data.getZQUserCommonData();
    // Gives the key of the text to show when the map cards or the strategy cards have filled their
    // slots, and null when the start may go on.
    const char* full = MapInfoContent::fullSlotsText(common->GetMapCard().size(), common->GetCardSlotMax(),
                                                     common->GetListSecretPlan().size(),
                                                     common->GetSecretPlanCardSlotMax());
    if (full) {
        // The card slots' popup leads to the party menu, the strategy cards' to their sale.
        const int buttonId = std::string(full) == "strIsFullCardSlot" ? kPartyMenu : kSellStrategyCards;
        engine::trace::emit("map_info_start", {{"map", m_nMapId}, {"outcome", full}});
        screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                       .withText(screenkit::text(full))
                                       .withButton(106, buttonId)
                                       .withHandler(engine::MenuCallback(this, &ZQBattleMapInfoMiddleDialog::menuPopupCallback))
                                       .withErrorSound());
        return;
    }
    // The list and the page are reset before the selection screen opens, so it does not begin with
    // an earlier choice.
    team->ClearReinforcementList();
    team->setCurViewPage(0);
    engine::trace::emit("map_info_start", {{"map", m_nMapId}, {"outcome", "reinforcement"}});
    changeMiddle("ZQBattle_SelectReinforcementMiddleDialog.xml");
}

// Looks the story up again by map id instead of keeping the one updateData found, so it repeats
// the check for a positive id.
void ZQBattleMapInfoMiddleDialog::openStory() {
    const std::optional<_ST_STORY_INFO> story = MapInfoContent::story(*game().getZQStoryInfoData(), m_nMapId);
    if (!story || story->storyId <= 0) return;
    const char* layout = MapInfoContent::storyLayout(story->storyType);
    if (!layout) {
        // A kind the story screens do not know opens nothing (the button stays as it is).
        engine::trace::emit("story_type_unknown", {{"story", story->storyId}, {"type", story->storyType}});
        return;
    }
    // The story screens take "back target:story id"; story 12 gives
    // "ZQBattle_MapInfoMiddleDialog.xml:12", which brings the player back here afterwards.
    const std::string parameter = std::string(kThisScreen) + ":" + std::to_string(story->storyId);
    changeMiddle(layout, parameter.c_str());
}

void ZQBattleMapInfoMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the dialog alive through the popup's removal and the screen change below.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The id is the one start gave to the popup's button 106; any other id just closes the popup.
    switch (id) {
        case kPartyMenu:
            changeMiddle("ZQTeam_MiddleDialog.xml");
            return;
        case kSellStrategyCards:
            changeMiddle("ZQTeam_SellSecretPlanMiddleDialog.xml");
            return;
        default:
            return;
    }
}
