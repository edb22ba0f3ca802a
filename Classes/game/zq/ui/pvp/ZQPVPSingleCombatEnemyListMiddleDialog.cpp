#include "game/zq/ui/pvp/ZQPVPSingleCombatEnemyListMiddleDialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr const char* kConfirmLayout = "ZQPVPBattleStartPopup.xml";
constexpr const char* kQuestNotification = "nc_res_quest_status_get_1on1";
constexpr const char* kQuestScreen = "ZQBattle_DailyMission1On1MiddleDialog.xml";
constexpr const char* kQuestCellName = "dailyMission";
constexpr const char* kLastPlayKey = "dtLastPlayPVP";
constexpr int kOneOnOneQuest = 4;
constexpr int kGuide = 10013;
constexpr int kTopBar = 51000;
constexpr int kTopBarGroup = 1000;
constexpr int kAttackPanel = 47000;
constexpr int kStaminaCounter = 404;
constexpr int kRowPanel = 1000;
constexpr int kPagePanel = 2000;
constexpr int kCardFrame = 1000;
constexpr int kQuestButton = 105;
constexpr int kQuestItem = 45105;
constexpr int kQuestDone = 203;
constexpr int kDeckPanel = 2000;
constexpr int kSlotPanel = 1000;
constexpr int kSwipeArea = 200;
constexpr float kTouchSeconds = 0.4f;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

engine::Node* topBarPanel() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return child<engine::Node>(child<engine::Node>(root ? root->childByTag(kTopBar) : nullptr, kTopBarGroup),
                               kAttackPanel);
}

// "%s%d" of a text key and a number.
std::string keyAndNumber(const char* key, int number) {
    return SafeFormat::format("%s%d", screenkit::text(key), number);
}

}  // namespace

int ZQPVPSingleCombatEnemyListMiddleDialog::deckAfterSwipe(int deck, int dx) {
    if (dx > kSwipeDistance && deck > 1) return deck - 1;
    if (dx < -kSwipeDistance && deck < kDecks) return deck + 1;
    return deck;
}

DefaultDialog* ZQPVPSingleCombatEnemyListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    auto* screen = new ZQPVPSingleCombatEnemyListMiddleDialog(std::move(args));
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    return screen;
}

ZQPVPSingleCombatEnemyListMiddleDialog::ZQPVPSingleCombatEnemyListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      // The list's start field is the 1-based page.
      m_paging(screenkit::ListPaging::ofFifty([](int page, int) { return page + 1LL; })) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    // The quest's cell shows once its status came.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview2(0);
}

ZQPVPSingleCombatEnemyListMiddleDialog::~ZQPVPSingleCombatEnemyListMiddleDialog() {
    engine::NotificationCenter::instance().removeObserver(this, kQuestNotification);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSingleCombat", false);
    updateRemoteDlg();
    if (parameter.empty()) {
        updateEnemyList();
        return;
    }
    // A rematch: the opponent of the last fight alone (the parameter's text is not needed).
    m_vecEnemy.assign(1, game().getZQPVPResultData()->GetEnemy());
    m_rows = screenkit::PageRows{};
    m_rows.shown = 1;
    rebuildList(1, 1);
    askQuestStatus();
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateRemoteDlg() {
    // The lowest attack above 0 and the highest of the four PVP members.
    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQPVPTeamData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    int lowest = 0, highest = 0;
    for (int i = 0; i < 4; ++i) {
        const _ST_AVATAR card = team->GetTeamMember(i);
        const int level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
        const int attack = cards.getCardStatusATT(card.cardId, level, card.overLevel, 0);
        if (i == 0) {
            lowest = highest = attack;
            continue;
        }
        if (attack > 0 && attack < lowest) lowest = attack;
        highest = std::max(highest, attack);
    }
    engine::Node* panel = topBarPanel();
    screenkit::setChildText(panel, 300, keyAndNumber("strMinAttack", lowest));
    screenkit::setChildText(panel, 301, keyAndNumber("strMaxAttack", highest));
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateEnemyList() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_singlecombatenemylist(
        this, httpreply_selector(ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_singlecombatenemylist),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()),
        m_paging.askCount());
}

void ZQPVPSingleCombatEnemyListMiddleDialog::showPopup(const std::string& layout, const std::string& text, int button,
                                                       int id, bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text)
        .withButton(button, id)
        .withHandler(engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_singlecombatenemylist(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_singlecombatenemylist")
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    m_nStaminaCost = JsonRead::has(v, "NeedPvpStamina") ? JsonRead::integer(v, "NeedPvpStamina") : kDefaultStaminaCost;
    const Json::Value& list = JsonRead::member(v, "enemylist");
    const std::size_t count = list.isArray() ? list.size() : 0;
    if (list.isArray() && count == 0 && m_paging.page() > 0) {
        // Back to the last page that had opponents.
        if (m_paging.stepBackWhenEmpty(count)) updateEnemyList();
        return;
    }
    if (count == 0) {
        showPopup(kPopupLayout, screenkit::text("SingleCombatNotFoundPlayer"), 105, kBack, false);
        return;
    }
    m_mapRowEnemy.clear();
    m_vecEnemy.clear();
    ZQUserCommonData* common = game().getZQUserCommonData();
    for (const Json::Value& item : list) {
        if (item.isNull()) continue;
        _ST_PVP_ENEMY enemy;
        const bool snsFriend = common->GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0;
        enemy.SetJson(item, PvpEnemyList::SingleCombat, snsFriend);
        m_vecEnemy.push_back(enemy);
    }
    m_rows = m_paging.rowsFor(m_vecEnemy.size());
    engine::trace::emit("pvp_enemy_list", {{"page", m_paging.page()},
                                           {"enemies", static_cast<int>(m_vecEnemy.size())},
                                           {"rows", static_cast<int>(m_rows.cells())},
                                           {"next", m_rows.nextRow}});
    rebuildList(1, static_cast<int>(m_rows.cells()));
    askQuestStatus();
}

void ZQPVPSingleCombatEnemyListMiddleDialog::rebuildList(int which, int rows) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (which == 1) {
        layouts->setListItemRowNumofListview1(rows);
    } else {
        layouts->setListItemRowNumofListview2(rows);
    }
    BaseListView* list = which == 1 ? layouts->getListView1() : layouts->getListView2();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
    list->setClickEnable(false);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::askQuestStatus() {
    if (!m_bObserving) {
        engine::NotificationCenter::instance().addObserver(
            this, &ZQPVPSingleCombatEnemyListMiddleDialog::questStatusNotified, kQuestNotification);
        m_bObserving = true;
    }
    m_questWaiting.reset(LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(this, this));
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(
        this, engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback), this);
    NetworkManager::getNetworkManager()->req_QuestStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_QuestStatusGet_1ON1),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), kOneOnOneQuest);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::questStatusNotified(engine::Ref*) {
    // A failed status whose error popup replaced the waiting popup leaves that popup up.
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* waiting = m_questWaiting.get();
    if (waiting && layouts->getCurrentPopupDialog() == waiting) layouts->removePriorityPopupDialog(this);
    m_questWaiting.reset();
    rebuildList(2, 1);
    game().getZQGuideData()->showGuidePopup(
        this, engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuCallback), this, kGuide, 0);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    const TiXmlElement* element = cell->getElement();
    if (element && layout::text(element, "name") == kQuestCellName) {
        drawQuestCell(cell);
        return;
    }
    drawEnemyRow(cell, row);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::drawQuestCell(DefaultDialog* cell) {
    const DailyMissionState::OneOnOne& quest = DailyMissionState::oneOnOne();
    if (auto* progress = child<UnitBMFont>(cell, 330))
        progress->setString(SafeFormat::format("%d/%d", quest.mission.count, quest.mission.maximum));
    auto* button = child<BaseButton>(cell, kQuestButton);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!quest.mission.complete()) {
        if (button) button->setVisible(true);
        if (item) {
            item->setEnabled(false);
            item->setColor({100, 100, 100});
        }
        screenkit::showChild(cell, kQuestDone, false);
        return;
    }
    const bool rewarded = quest.rewarded != 0;
    screenkit::showChild(cell, kQuestDone, rewarded);
    if (button) button->setVisible(!rewarded);
    if (item) {
        item->setEnabled(true);
        item->setColor({255, 255, 255});
    }
}

void ZQPVPSingleCombatEnemyListMiddleDialog::drawEnemyRow(DefaultDialog* cell, int row) {
    const int cells = static_cast<int>(m_rows.cells());
    engine::Node* rowPanel = cell->childByTag(kRowPanel);
    engine::Node* pagePanel = cell->childByTag(kPagePanel);
    if (rowPanel) rowPanel->setVisible(false);
    if (pagePanel) pagePanel->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pagePanel, false, row);
    if (m_rows.nextRow && row + 1 == cells) return screenkit::showPageRow(pagePanel, true, row);
    const int k = row - (m_rows.previousRow ? 1 : 0);
    if (k < 0 || k >= static_cast<int>(m_rows.shown) || k >= static_cast<int>(m_vecEnemy.size())) return;
    const _ST_PVP_ENEMY& enemy = m_vecEnemy[static_cast<std::size_t>(k)];
    m_mapRowEnemy[row] = enemy.playerUniqueNumber;
    if (rowPanel) rowPanel->setVisible(true);
    if (auto* button = child<BaseButton>(rowPanel, 105)) button->setTagCCMenuItem(row);
    updateCellData(rowPanel, enemy);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateCellData(engine::Node* panel, const _ST_PVP_ENEMY& enemy) {
    if (!panel) return;
    screenkit::setChildText(panel, 300, enemy.nickName);
    screenkit::showChild(panel, 200, false);
    screenkit::showChild(panel, 201, false);
    screenkit::setChildText(panel, 309, keyAndNumber("strMinAttack", enemy.minAttack));
    screenkit::setChildText(panel, 310, keyAndNumber("strMaxAttack", enemy.maxAttack));
    screenkit::setChildText(panel, 306, SafeFormat::format("%d", enemy.gameMoney));
    screenkit::setChildText(panel, 307, SafeFormat::format("x%d", m_nStaminaCost));
    const ZQcardInfoData& cards = *game().getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(enemy.leaderCardId);
    engine::Node* frame = panel->childByTag(kCardFrame);
    if (auto* face = child<BaseSprite>(frame, 200))
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
    screenkit::showArrayPicture(frame, 201, info.element - 1);
    if (auto* rank = child<BaseSprite>(frame, 203))
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
    if (!enemy.pictureURL.empty() && enemy.pictureURL != "NULL")
        if (auto* picture = child<BaseSprite>(panel, 202)) picture->initWithDownloadedFileOrURL(enemy.pictureURL.c_str(), nullptr);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kQuestItem) {
        changeMiddle(kQuestScreen);
        return;
    }
    const int id = screenkit::actionOf(sender);
    if (m_rows.previousRow && id == 0) {
        m_paging.previousPage();
        updateEnemyList();
        return;
    }
    if (m_rows.nextRow && id + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        updateEnemyList();
        return;
    }
    m_nSelectedEnemy = 0;
    const auto found = m_mapRowEnemy.find(id);
    if (found == m_mapRowEnemy.end()) return;
    m_nSelectedEnemy = found->second;
    showBattleTeamConfirm();
}

void ZQPVPSingleCombatEnemyListMiddleDialog::showBattleTeamConfirm() {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kConfirmLayout)
                  .withText(screenkit::text("PVPTeamCheck"))
                  .withHandler(engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback)));
    m_confirm.reset(popup);
    m_sShownDeck = game().getZQUserCommonData()->GetActivatedPVPDeckIndex();
    if (m_sShownDeck < 1 || m_sShownDeck > kDecks) m_sShownDeck = 1;
    if (!popup) return;
    engine::Node* deckPanel = popup->childByTag(kDeckPanel);
    if (deckPanel) deckPanel->setVisible(true);
    screenkit::blink(child<engine::Node>(deckPanel, 203));
    screenkit::blink(child<engine::Node>(deckPanel, 204));
    m_nSwipe = 0;
    m_nPanelWidth = 0;
    if (auto* area = child<TargetingSprite>(deckPanel, kSwipeArea)) {
        area->SetTouchDuration(kTouchSeconds);
        area->setData(0, layout::text(area->getElement(), "src"), this,
                      &ZQPVPSingleCombatEnemyListMiddleDialog::targerTeamBGCallback);
        m_nPanelWidth = static_cast<int>(area->contentSize().width);
    }
    updateMultiDeckInfo();
    const auto enemy = std::find_if(m_vecEnemy.begin(), m_vecEnemy.end(), [this](const _ST_PVP_ENEMY& e) {
        return e.playerUniqueNumber == m_nSelectedEnemy;
    });
    if (enemy != m_vecEnemy.end())
        screenkit::setChildText(
            popup, 301,
            SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("SinglecombatExpectWinMoney"), enemy->winGameMoney),
                               SafeFormat::format(screenkit::text("SinglecombatExpectLoseMoney"), enemy->loseGameMoney)));
}

void ZQPVPSingleCombatEnemyListMiddleDialog::setCurTeamMamber() {
    ZQTeamData* team = game().getZQPVPTeamData();
    for (int i = 0; i < 4; ++i) team->SetTeamMember(i, team->GetUnitCards(m_sShownDeck - 1, i), -1);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateMultiDeckInfo() {
    PopupDialog* popup = m_confirm.get();
    if (!popup) return;
    engine::Node* deckPanel = popup->childByTag(kDeckPanel);
    screenkit::setChildText(deckPanel, 300,
                            SafeFormat::format("%s %d/%d", screenkit::text("strTextTeam"), int(m_sShownDeck), kDecks));
    screenkit::showChild(deckPanel, 203, m_sShownDeck != 1);
    screenkit::showChild(deckPanel, 204, m_sShownDeck != kDecks);
    setCurTeamMamber();
    engine::trace::emit("pvp_deck_shown", {{"deck", int(m_sShownDeck)}});

    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQPVPTeamData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    engine::Node* slots = popup->childByTag(kSlotPanel);
    for (int i = 0; i < 4; ++i) {
        engine::Node* slot = child<engine::Node>(slots, kSlotPanel + 1000 * i);
        if (!slot) continue;
        const _ST_AVATAR card = team->GetTeamMember(i);
        if (card.cardId <= 0) {
            for (int tag : {200, 201, 203}) screenkit::resetChildPicture(slot, tag);
            for (int tag : {300, 301, 302}) screenkit::resetChildText(slot, tag);
            screenkit::setChildText(slot, 330, std::string());
            continue;
        }
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        const int level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
        if (auto* face = child<BaseSprite>(slot, 200))
            face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
        if (auto* touch = child<TargetingSprite>(slot, 202)) {
            touch->SetTouchDuration(kTouchSeconds);
            touch->setData(i, layout::text(touch->getElement(), "src"), this,
                           &ZQPVPSingleCombatEnemyListMiddleDialog::targerSpriteCallback);
        }
        if (auto* label = child<UnitTTF>(slot, 301)) {
            label->setString(screenkit::codeTextOf("LevelString", {std::int64_t{level}}));
            label->setColor(level == info.levelMax ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
        }
        screenkit::setChildText(slot, 302, screenkit::codeTextOf("CostString", {std::int64_t{info.cost}}));
        screenkit::setChildText(slot, 300, cards.getwstrCardNamebyID(card.cardId));
        screenkit::showArrayPicture(slot, 201, info.element - 1);
        if (auto* rank = child<BaseSprite>(slot, 203))
            rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
        screenkit::setChildText(slot, 330, card.overLevel != 0 ? SafeFormat::format("+%d", int(card.overLevel)) : "");
    }
}

bool ZQPVPSingleCombatEnemyListMiddleDialog::targerTeamBGCallback(int event, int, float x, float) {
    if (event == 1) {
        m_nSwipe = static_cast<int>(x);
        return true;
    }
    if (event != 2 || m_nPanelWidth <= 1) return false;
    const int dx = static_cast<int>(x) - m_nSwipe;
    m_nSwipe = 0;
    const int deck = deckAfterSwipe(m_sShownDeck, dx);
    if (deck == m_sShownDeck) return false;
    const int direction = deck < m_sShownDeck ? 1 : -1;
    m_sShownDeck = static_cast<short>(deck);
    updateMultiDeckInfo();
    // The members slide in from the side the swipe came from.
    if (PopupDialog* popup = m_confirm.get()) {
        if (engine::Node* slots = popup->childByTag(kSlotPanel)) {
            const engine::Vec2 home = slots->position();
            slots->stopAllActions();
            slots->setPosition({home.x - direction * m_nPanelWidth / 2.0f, home.y});
            slots->runAction(engine::MoveTo::create(0.2f, home));
        }
    }
    return false;
}

bool ZQPVPSingleCombatEnemyListMiddleDialog::targerSpriteCallback(int event, int member, float, float) {
    if (event == 3) {
        ShowCardInfo(member);
        return false;
    }
    return event == 1 || event == 2 || event == 4;
}

void ZQPVPSingleCombatEnemyListMiddleDialog::ShowCardInfo(int member) {
    screenkit::showMemberCardInfo(this, game().getZQPVPTeamData()->GetTeamMember(member), member);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::changeMiddle(const std::string& layout) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(layout), nullptr);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    switch (id) {
        case kBack:
            changeMiddle(layout::text(getElement(), "backtarget"));
            return;
        case kFight:
            if (!enoughStamina(common->GetPVPStaminaNow(), m_nStaminaCost)) {
                showPopup(kQuestionLayout, screenkit::text("NoPvpEnergyGotoShop"), 106, kRecover, true);
                return;
            }
            // One entry at a time: the stamina is spent once.
            if (m_nSelectedEnemy < 1 || m_bEntering) return;
            m_bEntering = true;
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_pvp_entersinglecombat(
                this, httpreply_selector(ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_entersinglecombat),
                common->GetPlayerUniqueNumber(), m_nSelectedEnemy, m_sShownDeck, common->GetSecurityKey());
            return;
        case kRecover:
            MainMenuEnv::current().showRecoverPVPEnergyPopup();
            return;
        case kActivatedDeck:
            m_sShownDeck = common->GetActivatedPVPDeckIndex();
            setCurTeamMamber();
            return;
        default:
            return;
    }
}

void ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_entersinglecombat(CCHttpData* reply) {
    m_bEntering = false;
    screenkit::ReplyLadder ladder("pvp_entersinglecombat");
    ladder.withPopupForCodeZero()
        .withHandler(engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback))
        .showingErrorsWith(
            [this](const screenkit::ReplyResult& judged, const std::string& text) { showEnterError(judged, text); });
    ladder.withCodeText({PvpEnterReply::kNoStamina, PvpEnterReply::refusalKey(PvpEnterReply::kNoStamina), {}, {}});
    for (std::int64_t code = PvpEnterReply::kFirstRefusal; code <= PvpEnterReply::kLastRefusal; ++code)
        ladder.withCodeText({code, PvpEnterReply::refusalKey(code), {}, {}});
    const screenkit::ReplyResult result = ladder.run(this, reply);
    if (!result.ok()) return;
    applyFight(result.value);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::showEnterError(const screenkit::ReplyResult& result,
                                                            const std::string& text) {
    // Transport failures leave for the back target; a refusal only closes its popup.
    if (result.outcome != replycheck::Outcome::Usable) return showPopup(kPopupLayout, text, 105, kBack, true);
    if (result.code == PvpEnterReply::kNoStamina) {
        ZQUserCommonData* common = game().getZQUserCommonData();
        PvpEnterReply::readStaminaRefusal(result.value, *common);
        DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
        engine::Node* countdown = child<engine::Node>(root ? root->childByTag(kTopBar) : nullptr, 332);
        if (countdown && !countdown->isVisible()) MainMenuEnv::current().updateMainMenuPVPStamina();
    }
    showPopup(kPopupLayout, text, 105, kClose, true);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::applyFight(const Json::Value& reply) {
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    ZQUserPVPData* pvp = data.getZQUserPVPData();
    ZQPVPResultData* result = data.getZQPVPResultData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    common->SetActivatedPVPDeckIndex(m_sShownDeck);
    data.setDoubleValue(kLastPlayKey, static_cast<double>(common->GetCurrentDeviceTimeToServerTime()));

    const int before = common->GetPVPStaminaNow();
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    if (auto* counter = child<BaseCounter>(root ? root->childByTag(kTopBar) : nullptr, kStaminaCounter)) {
        counter->setTextFormat("%d/%d");
        counter->setDuration(0.3f);
        counter->start(before, before - m_nStaminaCost, common->GetPVPStaminaMax(), 0);
    }
    PvpEnterReply::readStamina(reply, *common);

    PvpEnterReply::readRewards(reply, E_PVP_BATTLE_TYPE_SINGLECOMBAT, cards, *result);
    const auto enemy = std::find_if(m_vecEnemy.begin(), m_vecEnemy.end(), [this](const _ST_PVP_ENEMY& e) {
        return e.playerUniqueNumber == m_nSelectedEnemy;
    });
    result->SetEnemy(enemy != m_vecEnemy.end() ? *enemy : _ST_PVP_ENEMY{});

    const std::vector<int> pictures = PvpEnterReply::readFight(reply, cards, *pvp);
    m_vecDownload.clear();
    for (int card : pictures) m_vecDownload.push_back(DungeonEntry::pictureName(card));
    const bool won = PvpEnterReply::won(reply);
    pvp->SetClearPVPMoney(JsonRead::integer(reply, "RewardMoney"));
    result->SetPVPExp(JsonRead::integer(reply, "RewardPVPExp"), true);
    pvp->SetPVPResult(won);
    pvp->SetShowResult(true);

    engine::trace::emit("pvp_entered", {{"enemy", m_nSelectedEnemy},
                                        {"deck", int(m_sShownDeck)},
                                        {"rounds", static_cast<int>(pvp->GetPVPBattleHistories().size())},
                                        {"won", won},
                                        {"pictures", static_cast<int>(m_vecDownload.size())},
                                        {"lastPlayStored", data.getDoubleValue(kLastPlayKey) > 0}});
    // Nothing to fetch starts the replay at once.
    m_download = screenkit::CardPictureDownload::start(this, m_vecDownload, [this] { startReplay(); });
}

void ZQPVPSingleCombatEnemyListMiddleDialog::startReplay() {
    GameContext* context = GameContext::getCtx();
    context->CreateScene(kScenePVPReplay);
    context->RunScene();
}
