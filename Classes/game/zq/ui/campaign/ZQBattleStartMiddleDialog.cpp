/*
 * Lets the player pick one of three decks, asks the server for entry to the chosen map and starts
 * the battle or the story before it. Drawing a deck's cell is what selects it: the row sets
 * m_sDeckIndex, and setCurTeamMember() then copies that deck into the party. After the start
 * button, control runs from battleStart() to res_dungeon_enter() and applyEntry(), then through
 * the picture download to startBattleOrStory(). Refusals branch off to showEnterError(), whose
 * popup buttons decide the next screen. The reinforcement in slot 4 is saved on opening and put
 * back on destruction.
 */
#include "game/zq/ui/campaign/ZQBattleStartMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/shop/ZQShopExchangeHouseMiddleDialog.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kAutoPlayKey = "BAPMUS";
// Also the number of rows in the deck list, and the upper limit of the 1-based m_sDeckIndex.
constexpr int kDecks = 3;
constexpr int kDeckList = 40000;
constexpr int kHeader = 1000;
constexpr int kSkillPanel = 3000;
constexpr int kAutoPlayPanel = 4000;
// Lies inside kAutoPlayPanel, and the check mark lies inside this box, so the mark is reached
// through both.
constexpr int kAutoPlayBox = 6000;
constexpr int kCheckMark = 294;
constexpr int kTopBar = 51000;
constexpr int kStartButton = 105;
constexpr int kAutoPlayButton = 106;
constexpr int kStartGuide = 10004;
constexpr int kFaceTouch = 202;
constexpr float kFaceTouchSeconds = 0.4f;
constexpr int kGuideNewestMap = 5;

// The entry's failure codes.
constexpr std::int64_t kWorldMapOnly = 11021;
// This code is split further by the reply's "dbcode" in showEnterError().
constexpr std::int64_t kIdentityRefused = 11006;
constexpr std::int64_t kNoStamina = 11002;
constexpr std::int64_t kEnterRefused = 11000;

// For use while the game data exists; the destructor looks the data up itself because it may run
// after that.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// Does nothing when the parent lacks a label under the tag.
void setLabel(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(parent, tag)) label->setString(text);
}

void showIf(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// An id of 0 or less means no skill and gets a text of its own; otherwise name and description are
// joined with a colon.
std::string skillText(const ZQcardInfoData& cards, int skillId) {
    if (skillId <= 0) return screenkit::text("NoSkill");
    const _ST_SKILL_NAME names = cards.getAvatarSkillNamebyID(skillId);
    return SafeFormat::format("%s:%s", names.name, names.script);
}

// The exchange zone's trade of the map being entered; null when none is chosen.
const nsExchangeHouse::_TRADE* chosenExchangeTrade(ZQUserGameData& data) {
    // The selection is an index into trades and is checked at both ends: with two trades, 0 and 1
    // are valid, while -1 and 2 give null. The pointer returned points into the vector, so it must
    // not be kept across a change of the trades.
    const nsExchangeHouse::_INFO* exchange = data.getExchangeHouseInfo(nsExchangeHouse::kExchangeZone);
    if (!exchange || exchange->selectedTrade < 0 || exchange->selectedTrade >= static_cast<int>(exchange->trades.size()))
        return nullptr;
    return &exchange->trades[static_cast<std::size_t>(exchange->selectedTrade)];
}

}  // namespace

DefaultDialog* ZQBattleStartMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleStartMiddleDialog(std::move(args)));
}

// Saves the reinforcement and its friend flag before any deck is drawn, because drawing rewrites
// the party. The row count is set here so that the list has its three rows from the start.
ZQBattleStartMiddleDialog::ZQBattleStartMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData& data = game();
    data.getZQUserCommonData()->isPVP(0);
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(kDecks);
    m_savedReinforcement = data.getZQTeamData()->GetTeamMember(DungeonEntry::kReinforcementSlot);
    m_nSavedFriendFlag = data.getZQTeamData()->GetFriendMemberFlag();
}

ZQBattleStartMiddleDialog::~ZQBattleStartMiddleDialog() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = context ? context->getZQUserGameData() : nullptr;
    // When the game is shutting down the context or its data can be gone, and then there is
    // nothing to restore.
    if (!data) return;
    // Whatever deck was shown, the party and the reinforcement are as they were.
    data->InitTeamArray();
    // Comes after InitTeamArray(), so the saved card and flag are what slot 4 holds in the end.
    data->getZQTeamData()->SetTeamMember(DungeonEntry::kReinforcementSlot, m_savedReinforcement, m_nSavedFriendFlag);
}

// Sets the screen up around the deck used last. The deck index has to be settled before the list
// is scrolled and before setCurTeamMember() and updateMultiDeckInfo(), which both read it. A
// parameter, if given, names the screen the back button leads to.
void ZQBattleStartMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiBattleStart", false);
    if (!parameter.empty() && getElement()) getElement()->SetAttribute("backtarget", parameter);

    ZQUserGameData& data = game();
    m_sDeckIndex = data.getZQUserCommonData()->GetActivatedDeckIndex();
    // A stored index outside 1 to 3, such as 0 or 4, falls back to the first deck.
    if (m_sDeckIndex < 1 || m_sDeckIndex > kDecks) m_sDeckIndex = 1;
    if (auto* list = child<BaseListView>(this, kDeckList)) {
        // Rows count from 0 and decks from 1, so deck 2 is brought to the front as row 1.
        list->scrollCellToFront(m_sDeckIndex - 1);
        list->setMovedSelect(true);
        list->setClickEnable(false);
    }
    engine::Node* header = child<engine::Node>(this, kHeader);
    // The header contains a child under the same tag 1000, which is the box that
    // updateMultiDeckInfo() writes to.
    showIf(child<engine::Node>(header, kHeader), true);
    setCurTeamMember();
    updateMultiDeckInfo();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    setLabel(header, 300, maps->getCurBattleMapInfo().name);

    // The guide needs a chosen zone and 5 as the newest map. It swaps two top bar items, hiding
    // 201 and showing 106; without a root dialog the swap is skipped and the guide still opens.
    if (maps->getCurBattleZoneNum() != 0 && maps->getNewMapID() == kGuideNewestMap) {
        engine::Node* topBar = LayoutManager::getLayoutManager()->getRootDialog()
                                   ? LayoutManager::getLayoutManager()->getRootDialog()->childByTag(kTopBar)
                                   : nullptr;
        showIf(child<engine::Node>(topBar, 201), false);
        showIf(child<engine::Node>(topBar, 106), true);
        data.getZQGuideData()->showGuidePopup(this, engine::MenuCallback(this, &ZQBattleStartMiddleDialog::menuCallback),
                                              this, kStartGuide, 0);
    }
    showIf(child<engine::Node>(this, kAutoPlayPanel), ZQBattleInfo::share()->getAutoPlayEnable());
}

// A mark of 0 or more sets m_bDrawMark, which keeps targerSpriteCallback() from opening a card.
// The flag holds the value of the latest draw.
void ZQBattleStartMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int mark) {
    m_bDrawMark = mark >= 0;
    UpdateUI_faceDialog(cell, row);
}

// Draws one deck and makes it the current one at the same time, so the last cell drawn decides
// which deck the start button sends. Rows 0 to 2 stand for decks 1 to 3; other rows are ignored
// before anything is changed.
void ZQBattleStartMiddleDialog::UpdateUI_faceDialog(DefaultDialog* cell, int row) {
    if (row < 0 || row >= kDecks) return;
    m_sDeckIndex = static_cast<short>(row + 1);
    setCurTeamMember();
    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQTeamData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    engine::Node* skills = child<engine::Node>(this, kSkillPanel);
    // Asked after setCurTeamMember(), so that the party already holds this row's deck.
    const std::vector<int> bonds = team->GetBondSkillAvatars();
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) {
        // Member 0 has its box under tag 1000 and member 4 under 5000.
        engine::Node* box = child<engine::Node>(cell, (i + 1) * 1000);
        // The first four members come from the deck; the reinforcement belongs to no deck and is
        // read from the party.
        const _ST_AVATAR card = i < 4 ? team->GetUnitCards(m_sDeckIndex - 1, i) : team->GetTeamMember(i);
        showIf(box, card.cardId > 0);
        // An empty slot is hidden above and then skipped, since the card lookups below need a real
        // id.
        if (!box || card.cardId <= 0) continue;
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        const _ST_ZQ_CARD_STATUS& stats = cards.getZQcardStatusbyID(card.cardId);
        const int level = cards.getCardLevelbyEXP(card.exp, stats.levelTable);
        screenkit::showCardFace(box, info, {200, 0, 205});
        if (auto* touch = child<TargetingSprite>(box, kFaceTouch)) {
            // The member index is passed back to targerSpriteCallback() with each touch event.
            touch->setData(i, "ZQ/Image/avatar/ZQ_a0.png", this, &ZQBattleStartMiddleDialog::targerSpriteCallback);
            touch->SetTouchDuration(kFaceTouchSeconds);
        }
        if (auto* label = child<UnitTTF>(box, 301)) {
            label->setString(screenkit::codeTextOf("LevelString", {std::int64_t{level}}));
            // Red marks a card that has reached its highest level. Black is set explicitly for the
            // others, so a cell does not keep the red of an earlier card.
            label->setColor(level == info.levelMax ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
        }
        setLabel(box, 300, cards.getwstrCardNamebyID(card.cardId));
        setLabel(box, 330, card.overLevel > 0 ? "+" + std::to_string(card.overLevel) : std::string());
        // Marks the cards whose ids take part in the bond skill.
        showIf(child<engine::Node>(box, 203), std::find(bonds.begin(), bonds.end(), card.cardId) != bonds.end());
        // The skill panel belongs to the screen and not to the cell, so it follows the deck drawn
        // last: label 300 gets the bond skill, label 304 the reinforcement's skill at index 0.
        if (i == 0) setLabel(skills, 300, skillText(cards, team->GetMyBondSkill()));
        if (i == 4) setLabel(skills, 304, skillText(cards, cards.getAvatarSkillIDbyID(card.cardId, 0)));
    }
    updateMultiDeckInfo();
}

// Copies the current deck into party slots 0 to 3 and leaves slot 4 alone. It also renews the
// auto-play mode, which needs both a map cleared earlier and the feature enabled.
void ZQBattleStartMiddleDialog::setCurTeamMember() {
    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQTeamData();
    for (int i = 0; i < 4; ++i) team->SetTeamMember(i, team->GetUnitCards(m_sDeckIndex - 1, i), -1);
    ZQBattleInfo* settings = ZQBattleInfo::share();
    const bool mode = mapCleared() && settings->getAutoPlayEnable();
    settings->setAutoPlayMode(mode);
    engine::Node* panel = child<engine::Node>(this, kAutoPlayPanel);
    // The mark shows the player's stored choice, which counts as on until one has been saved, but
    // it stays hidden while the mode is not available.
    showIf(child<engine::Node>(child<engine::Node>(panel, kAutoPlayBox), kCheckMark),
               mode && engine::UserDefault::instance().getBool(kAutoPlayKey, true));
    setLabel(panel, 300, screenkit::text("strAutoPlay01"));
}

void ZQBattleStartMiddleDialog::updateMultiDeckInfo() {
    // The same tag twice is intended: the inner box 1000 sits within the outer one.
    engine::Node* header = child<engine::Node>(child<engine::Node>(this, kHeader), kHeader);
    setLabel(header, 300, SafeFormat::format("%s %d/%d", screenkit::text("strTextTeam"), m_sDeckIndex, kDecks));
    // The two arrows disappear at the ends: on deck 1 item 203 is hidden, on deck 3 item 204, and
    // on deck 2 both show.
    showIf(child<engine::Node>(header, 203), m_sDeckIndex != 1);
    showIf(child<engine::Node>(header, 204), m_sDeckIndex != kDecks);
}

// Events 1 to 4 return true, event 3 included, whether or not a card was opened.
bool ZQBattleStartMiddleDialog::targerSpriteCallback(int event, int member, float, float) {
    // A long touch of a face while the list is not being drawn shows the card.
    if (event == 3 && !m_bDrawMark) ShowCardInfo(member);
    return event >= 1 && event <= 4;
}

void ZQBattleStartMiddleDialog::ShowCardInfo(int member) {
    if (member < 0 || member >= ZQUserBattleData::kMembers) return;
    ZQTeamData* team = game().getZQTeamData();
    // Uses the same split as the drawing, deck cards for 0 to 3 and the party for slot 4, so the
    // popup shows the card that was touched.
    const _ST_AVATAR card = member < 4 ? team->GetUnitCards(m_sDeckIndex - 1, member) : team->GetTeamMember(member);
    screenkit::showMemberCardInfo(this, card, member);
}

// True if the clear list has a record for the current map; an empty list gives false. The list is
// taken into a local first, so begin and end belong to the same vector.
bool ZQBattleStartMiddleDialog::mapCleared() const {
    ZQUserGameData& data = game();
    const int map = data.getZQMapInfoData()->getCurMapID();
    const std::vector<_ST_MAPCLEAR> cleared = data.getZQUserCommonData()->GetListMapClear();
    return std::any_of(cleared.begin(), cleared.end(), [map](const _ST_MAPCLEAR& c) { return c.mapId == map; });
}

void ZQBattleStartMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kStartButton:
            // One entry at a time: the stamina is spent once.
            if (m_bStartPressed) return;
            // Set before the request goes out and cleared in res_dungeon_enter() on success and
            // failure alike, so a refused entry can be tried again.
            m_bStartPressed = true;
            battleStart();
            return;
        case kAutoPlayButton:
            toggleAutoPlay();
            return;
        default:
            return;
    }
}

// Checks in order that the feature is enabled, that the map has been cleared and that the mode is
// on. Only an uncleared map is explained to the player; the other two cases end silently.
void ZQBattleStartMiddleDialog::toggleAutoPlay() {
    ZQBattleInfo* settings = ZQBattleInfo::share();
    if (!settings->getAutoPlayEnable()) return;
    if (!mapCleared()) {
        showPopup(screenkit::text("strAutoPlayFirst"), kClose);
        return;
    }
    if (!settings->getAutoPlayMode()) return;
    auto* mark = child<engine::Node>(child<engine::Node>(child<engine::Node>(this, kAutoPlayPanel), kAutoPlayBox),
                                     kCheckMark);
    // The check mark itself holds the present state: visible means the press turns auto-play off.
    // A missing mark counts as off, so the press turns it on.
    const bool on = !(mark && mark->isVisible());
    showIf(mark, on);
    // Mark, running setting and stored key get the same value, because setCurTeamMember() draws
    // the mark from the stored key the next time a deck is shown.
    settings->setAutoPlayUser(on);
    engine::UserDefault::instance().setBool(kAutoPlayKey, on);
    // A write that fails shows in the trace as the settings' own "file_not_written".
    (void)engine::UserDefault::instance().flush();
}

// The button's id decides what menuPopupCallback() does next, so each error chooses its following
// screen through buttonId.
void ZQBattleStartMiddleDialog::showPopup(const std::string& text, int buttonId) {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(text)
                                   .withButton(105, buttonId)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleStartMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

void ZQBattleStartMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the screen alive until the call ends, since the popup's removal or a change of screen
    // below may release it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Read before the popup goes, as the sender is one of its buttons.
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData& data = game();
    switch (id) {
        case kZoneList: {
            const int zone = data.getZQMapInfoData()->getCurBattleZoneNum();
            // The exchange zone has a list screen of its own, so the way back depends on the kind
            // of zone being entered.
            changeMiddle(DungeonEntry::isExchangeZone(data.getZQMapInfoData()->getBattleZoneInfobyKey(zone).zoneNumber)
                             ? "ZQBattle_ExchangeZoneMiddleDialog.xml"
                             : "ZQBattle_ZoneMiddleDialog.xml");
            return;
        }
        case kSignInAgain:
            DungeonEntry::signInAgain();
            return;
        case kFieldList:
            changeMiddle("ZQBattle_FieldMiddleDialog.xml");
            return;
        default:
            return;
    }
}

// Writes map, friend and members into the battle data before asking the server, so they are in
// place when the reply is applied. The deck number is sent along, and the waiting popup covers the
// time until the answer.
void ZQBattleStartMiddleDialog::battleStart() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    ZQUserBattleData* battle = data.getZQUserBattleData();
    ZQTeamData* team = data.getZQTeamData();
    const int mapId = maps->getCurMapID();
    const int friendNumber = team->GetPartyFriend().playerUniqueNumber;
    battle->SetMapInfoID(mapId);
    battle->SetFriendUniqueNumber(friendNumber);
    // Emptied for each attempt; otherwise a second try after a refusal would carry over the
    // pictures gathered for the first.
    m_vecDownload.clear();
    DungeonEntry::setMembers(*battle, *team, *data.getZQcardInfoData(), m_vecDownload);

    NetworkManager* network = NetworkManager::getNetworkManager();
    const int zone = maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber;
    const SEL_HttpReply reply = httpreply_selector(ZQBattleStartMiddleDialog::res_dungeon_enter);
    // Both requests are alike except for the material lists, which only the exchange zone's
    // overload takes.
    if (DungeonEntry::isExchangeZone(zone)) {
        // The trade the exchange zone's map tap chose gives the materials.
        network->req_dungeon_enter(this, reply, common->GetPlayerUniqueNumber(), friendNumber, mapId,
                                   common->GetSecurityKey(), 0, 0, 0, 0,
                                   DungeonEntry::materialLists(chosenExchangeTrade(data)), m_sDeckIndex);
    } else {
        network->req_dungeon_enter(this, reply, common->GetPlayerUniqueNumber(), friendNumber, mapId,
                                   common->GetSecurityKey(), 0, 0, 0, 0, m_sDeckIndex);
    }
}

// Releases the start button first, whatever the answer. Errors go to showEnterError() and not to a
// standard popup, because the button of each popup depends on the code.
void ZQBattleStartMiddleDialog::res_dungeon_enter(CCHttpData* reply) {
    m_bStartPressed = false;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("dungeon_enter")
            .withCodeText({kNoStamina, "strEnterErrorPVE", {}, {}})
            .withCodeText({kIdentityRefused, "strPleaseRetryLogin", {}, {}})
            .showingErrorsWith(
                [this](const screenkit::ReplyResult& judged, const std::string& text) { showEnterError(judged, text); })
            .run(this, reply);
    if (!result.ok()) return;
    applyEntry(result.value);
}

// Chooses text, button and data updates by the failure code. A reply that could not be used has no
// code to go by, so its text is shown with a plain close button.
void ZQBattleStartMiddleDialog::showEnterError(const screenkit::ReplyResult& result, const std::string& text) {
    if (result.outcome != replycheck::Outcome::Usable) return showPopup(text, kClose);
    ZQUserGameData& data = game();
    switch (result.code) {
        case kWorldMapOnly:
            // This case shows no popup: the error sound plays and the screen changes at once.
            screenkit::sound(screenkit::kErrorSound);
            changeMiddle("ZQ/en/xml/ZQBattleMap_MiddleDialog.xml");
            return;
        case kIdentityRefused: {
            const int db = JsonRead::integer(result.value, "dbcode");
            // These three database codes replace the sign-in text with another one and lead back
            // to the field list; other values ask the player to sign in again.
            if (db == 11241 || db == 10820 || db == 10722)
                return showPopup(screenkit::text("strErrMatBattleEnter3"), kFieldList);
            return showPopup(text, kSignInAgain);
        }
        case kNoStamina: {
            ZQUserCommonData* common = data.getZQUserCommonData();
            const Json::Value& v = result.value;
            // The refusal may carry current stamina and experience. Each value is taken only if
            // present, and before the top bar below is refreshed from them.
            if (JsonRead::has(v, "ssStaminaNow")) common->SetPVEStaminaNow(JsonRead::int16(v, "ssStaminaNow"));
            if (JsonRead::has(v, "ssStaminaMax")) common->SetPVEStaminaMax(JsonRead::int16(v, "ssStaminaMax"));
            if (JsonRead::has(v, "slExp")) common->SetPVEExp(JsonRead::integer(v, "slExp"));
            DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
            engine::Node* topBar = root ? root->childByTag(kTopBar) : nullptr;
            engine::Node* regain = child<engine::Node>(topBar, 331);
            // The stamina display is refreshed only while item 331 exists and is hidden.
            if (regain && !regain->isVisible()) MainMenuEnv::current().updateMainMenuStamina();
            const int exp = common->GetPVEExp();
            ZQPlayerData* levels = data.getZQPlayerData();
            const int level = levels->getPlayerLevelbyEXP(exp);
            const _ST_ZQ_PLAYER_LEVEL& row = levels->getPlayerLevelInfobyLevel(level);
            setLabel(topBar, 334, screenkit::codeTextOf("PlayerLevelString", {std::int64_t{level}}));
            if (auto* counter = child<BaseCounter>(topBar, 400)) {
                counter->setTextFormat("%d/%d EXP");
                counter->setMaxValue(row.neededExp);
                // Shows progress within the level and not the total. With 250 experience, 200
                // accrued before this level and 100 needed for it, the counter reads 50/100.
                counter->setFromValue(exp - row.accruedExp);
                counter->updateValue(exp - row.accruedExp);
            }
            return showPopup(text, kZoneList);
        }
        case kEnterRefused:
            return showPopup(text, kZoneList);
        default:
            return showPopup(text, kClose);
    }
}

// Runs only after the server has accepted the entry. It stores the deck, clears the former result,
// reads the stages, notes the map's waiting time and takes over the entry's values, and only then
// starts the download that leads on to the battle.
void ZQBattleStartMiddleDialog::applyEntry(const Json::Value& reply) {
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    ZQUserBattleData* battle = data.getZQUserBattleData();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    // Stored now and not when the deck is drawn, so browsing through decks without entering leaves
    // the active deck unchanged.
    common->SetActivatedDeckIndex(m_sDeckIndex);
    data.getZQResultData()->Init();

    const int mapId = maps->getCurMapID();
    // m_vecDownload already went through setMembers() in battleStart() and is deliberately not
    // cleared here, so one download serves the members and the stages.
    DungeonEntry::readEntryStages(reply, data, mapId, false, m_vecDownload);
    // The used-map list is read, extended with this map's cool time and written back. The time
    // offset between device and server goes into the calculation.
    common->SetListMapUsed(DungeonEntry::withMapWait(common->GetListMapUsed(), mapId,
                                                     maps->getBattleMapInfobyKey(mapId).enterCoolTime,
                                                     common->GetCurrentDeviceTimeToServerTime()));
    const int stamina = DungeonEntry::applyEntryValues(reply, data);

    const int zone = maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber;
    if (DungeonEntry::isMaterialExchangeZone(zone)) {
        const nsExchangeHouse::_TRADE* trade = chosenExchangeTrade(data);
        if (!trade) engine::Log::assertion("ZQBattleStartMiddleDialog.cpp", "res_dungeon_enter", 9);
        ZQShopExchangeHouseMiddleDialog::expendMaterials(trade, getMainMenuDialog());
        if (nsExchangeHouse::_INFO* exchange = data.getExchangeHouseInfo(nsExchangeHouse::kExchangeZone)) {
            // Records that the materials are spent and asks for the exchange data to be fetched
            // again, as the stored trades date from before the entry.
            exchange->materialsSpent = 1;
            exchange->refetch = true;
        }
    }

    engine::trace::emit("dungeon_entered", {{"map", mapId},
                                            {"stages", static_cast<int>(battle->stages().size())},
                                            {"pictures", static_cast<int>(m_vecDownload.size())},
                                            {"stamina", stamina}});
    // Has to follow readEntryStages(), which completes the picture list. The battle or story
    // begins from the callback and not from here.
    m_download = screenkit::CardPictureDownload::start(this, m_vecDownload, [this] { startBattleOrStory(); });
}

// An unseen story for this map takes precedence and opens as a middle layout with its parameter;
// the method then returns without saving battle data or creating the battle scene.
void ZQBattleStartMiddleDialog::startBattleOrStory() {
    ZQUserGameData& data = game();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    const std::optional<DungeonEntry::StoryStart> story =
        DungeonEntry::unseenStoryBefore(*data.getZQStoryInfoData(), mapId);
    if (story) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(story->layout),
                                            story->parameter.c_str());
        return;
    }
    // Saved before the battle scene is created, so the saved copy holds the data as it stood at
    // entry.
    data.SaveOriginalBattleDataXML();
    GameContext* context = GameContext::getCtx();
    context->CreateScene(kSceneBattle);
    context->RunScene();
}
