/*
 * Carries a PVP enemy list from the server's reply to the start of the fight replay. readEnemyList
 * fills m_vecEnemy, showRows sets which part of it is on the page, and drawEnemyRow fills the
 * cells and notes which player each row stands for. menuCallback turns a pressed row into
 * m_nSelectedEnemy through that map and opens the team confirmation, whose buttons arrive in
 * menuPopupCallback. Once an entry has been sent, judgeEntry handles the reply; storeFightStart,
 * readFightTeams and downloadAndReplay then prepare the fight and run it.
 */
#include "game/zq/ui/pvp/PvpEnemyListScreen.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/pvp/PvpTeamConfirm.h"
#include "manager/LayoutManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"

namespace {

using screenkit::child;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr int kTopBar = 51000;
constexpr int kTopBarGroup = 1000;
constexpr int kAttackPanel = 47000;
constexpr int kRowPanel = 1000;
constexpr int kPagePanel = 2000;
// Equal to kRowPanel and kTopBarGroup without a clash, because each is looked up under a different
// parent.
constexpr int kCardFrame = 1000;

// Looked up anew on each call and null when there is no root dialog or it has no such child.
engine::Node* topBar() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(kTopBar) : nullptr;
}

// "%s%d" of a text key and a number.
std::string keyAndNumber(const char* key, int number) {
    return SafeFormat::format("%s%d", screenkit::text(key), number);
}

}  // namespace

// Dereferences the context's user data unchecked, so the screen may exist only while that data
// does.
ZQUserGameData& PvpEnemyListScreen::game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

PvpEnemyListScreen::PvpEnemyListScreen(MiddleDialogArgs&& args, screenkit::ListPaging paging)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(std::move(paging)) {
    // List 1 starts with no rows; rebuildList sets the real count once there are enemies to show.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void PvpEnemyListScreen::updateRemoteDlg() {
    // The lowest attack above 0 and the highest of the four PVP members.
    ZQUserGameData& data = game();
    ZQTeamData* team = data.getZQPVPTeamData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    int lowest = 0, highest = 0;
    for (int i = 0; i < 4; ++i) {
        const _ST_AVATAR card = team->GetTeamMember(i);
        // A member carries experience, not a level, so the level is worked out from the card's own
        // level table before the attack can be looked up.
        const int level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
        const int attack = cards.getCardStatusATT(card.cardId, level, card.overLevel, 0);
        if (i == 0) {
            lowest = highest = attack;
            continue;
        }
        if (attack > 0 && attack < lowest) lowest = attack;
        highest = std::max(highest, attack);
    }
    engine::Node* panel = child<engine::Node>(child<engine::Node>(topBar(), kTopBarGroup), kAttackPanel);
    screenkit::setChildText(panel, 300, keyAndNumber("strMinAttack", lowest));
    screenkit::setChildText(panel, 301, keyAndNumber("strMaxAttack", highest));
}

// button is the tag of the button inside the layout, and id is the action it reports to
// menuPopupCallback. The id therefore decides what happens after the press: button 106 with
// kRecover leads on to the stamina recovery popup.
void PvpEnemyListScreen::showPopup(const std::string& layout, const std::string& text, int button, int id,
                                   bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text).withButton(button, id).withHandler(
        engine::MenuCallback(this, &PvpEnemyListScreen::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

void PvpEnemyListScreen::readStaminaCost(const Json::Value& reply) {
    // A reply without the field falls back to the default cost. The value is used twice: for the
    // check before an entry is sent and for the amount counted off in storeFightStart.
    m_nStaminaCost =
        JsonRead::has(reply, "NeedPvpStamina") ? JsonRead::integer(reply, "NeedPvpStamina") : kDefaultStaminaCost;
}

void PvpEnemyListScreen::readEnemyList(const Json::Value& reply, PvpEnemyList kind) {
    // Both go together: a row left over from the old list would otherwise still select a player
    // who is no longer in m_vecEnemy.
    m_mapRowEnemy.clear();
    m_vecEnemy.clear();
    ZQUserCommonData* common = game().getZQUserCommonData();
    for (const Json::Value& item : JsonRead::array(reply, "enemylist")) {
        // Null items are dropped, so positions in m_vecEnemy can differ from those in the reply.
        if (item.isNull()) continue;
        _ST_PVP_ENEMY enemy;
        const bool snsFriend = common->GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0;
        enemy.SetJson(item, kind, snsFriend);
        m_vecEnemy.push_back(enemy);
    }
}

// first is the index in m_vecEnemy of the page's first enemy. The rows, the index and the cleared
// map must be in place before rebuildList, since drawEnemyRow works from them.
void PvpEnemyListScreen::showRows(const screenkit::PageRows& rows, std::size_t first) {
    m_rows = rows;
    m_nFirstShown = first;
    m_mapRowEnemy.clear();
    engine::trace::emit("pvp_enemy_list", {{"page", m_paging.page()},
                                           {"enemies", static_cast<int>(m_vecEnemy.size())},
                                           {"rows", static_cast<int>(m_rows.cells())},
                                           {"next", m_rows.nextRow}});
    rebuildList(1, static_cast<int>(m_rows.cells()));
}

// Puts the enemy held in the PVP result data, where storeFightStart saves it, in the list as its
// single entry. This replaces m_vecEnemy, so the fetched enemies are gone until readEnemyList runs
// again.
void PvpEnemyListScreen::showLastEnemy() {
    m_vecEnemy.assign(1, game().getZQPVPResultData()->GetEnemy());
    m_rows = screenkit::PageRows{};
    m_rows.shown = 1;
    m_nFirstShown = 0;
    rebuildList(1, 1);
}

// which 1 means list 1, and another value means list 2. The row count is stored even if the list
// view does not exist, in which case nothing is redrawn.
void PvpEnemyListScreen::rebuildList(int which, int rows) {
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

void PvpEnemyListScreen::drawEnemyRow(DefaultDialog* cell, int row) {
    const int cells = static_cast<int>(m_rows.cells());
    engine::Node* rowPanel = cell->childByTag(kRowPanel);
    engine::Node* pagePanel = cell->childByTag(kPagePanel);
    // Both panels are hidden first, so a row that returns early without an enemy shows neither of
    // them.
    if (rowPanel) rowPanel->setVisible(false);
    if (pagePanel) pagePanel->setVisible(false);
    const auto pageRow = [&](bool next) {
        if (pagePanel) pagePanel->setVisible(true);
        screenkit::showChild(pagePanel, 200, !next);
        screenkit::showChild(pagePanel, 201, next);
        screenkit::showChild(pagePanel, 105, !next);
        screenkit::showChild(pagePanel, 106, next);
        // These tags are what menuCallback compares with: 0 for the previous page, and the last
        // row's number for the next page.
        if (auto* button = child<BaseButton>(pagePanel, next ? 106 : 105)) button->setTagCCMenuItem(next ? row : 0);
    };
    if (row == 0 && m_rows.previousRow) return pageRow(false);
    if (m_rows.nextRow && row + 1 == cells) return pageRow(true);
    // A previous-page row takes row 0 and pushes the enemies down by one. With such a row,
    // m_nFirstShown at 20 and row 3, k is 2 and enemy 22 is drawn.
    const int k = row - (m_rows.previousRow ? 1 : 0);
    if (k < 0 || k >= static_cast<int>(m_rows.shown)) return;
    const std::size_t index = m_nFirstShown + static_cast<std::size_t>(k);
    if (index >= m_vecEnemy.size()) return;
    const _ST_PVP_ENEMY& enemy = m_vecEnemy[index];
    // The player's number is kept rather than the index, and the selected enemy is later searched
    // for by that number.
    m_mapRowEnemy[row] = enemy.playerUniqueNumber;
    if (rowPanel) rowPanel->setVisible(true);
    if (auto* button = child<BaseButton>(rowPanel, 105)) button->setTagCCMenuItem(row);
    if (!rowPanel) return;

    screenkit::setChildText(rowPanel, 300, enemy.nickName);
    screenkit::showChild(rowPanel, 200, false);
    screenkit::showChild(rowPanel, 201, false);
    screenkit::setChildText(rowPanel, 309, keyAndNumber("strMinAttack", enemy.minAttack));
    screenkit::setChildText(rowPanel, 310, keyAndNumber("strMaxAttack", enemy.maxAttack));
    showRowFigures(rowPanel, enemy);
    const ZQcardInfoData& cards = *game().getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(enemy.leaderCardId);
    engine::Node* frame = rowPanel->childByTag(kCardFrame);
    if (auto* face = child<BaseSprite>(frame, 200))
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
    // Elements count from 1 and the pictures from 0, so element 1 uses picture 0.
    screenkit::showArrayPicture(frame, 201, info.element - 1);
    if (auto* rank = child<BaseSprite>(frame, 203))
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
    // The word "NULL" in the address counts as no picture, just like an empty one.
    if (!enemy.pictureURL.empty() && enemy.pictureURL != "NULL")
        if (auto* picture = child<BaseSprite>(rowPanel, 202))
            picture->initWithDownloadedFileOrURL(enemy.pictureURL.c_str(), nullptr);
}

void PvpEnemyListScreen::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    // Page rows are tested before the enemy map because they have no entry in it. With 12 cells
    // and a next-page row, id 11 turns the page; without a previous-page row, id 0 is an ordinary
    // enemy.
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
    // Cleared before the lookup, so a press on an unknown row leaves no earlier enemy selected;
    // kFight refuses a selection below 1.
    m_nSelectedEnemy = 0;
    const auto found = m_mapRowEnemy.find(id);
    if (found == m_mapRowEnemy.end()) return;
    m_nSelectedEnemy = found->second;
    showBattleTeamConfirm();
}

_ST_PVP_ENEMY PvpEnemyListScreen::selectedEnemyRecord() const {
    const auto enemy = std::find_if(m_vecEnemy.begin(), m_vecEnemy.end(), [this](const _ST_PVP_ENEMY& e) {
        return e.playerUniqueNumber == m_nSelectedEnemy;
    });
    // An enemy no longer in the list gives a default record instead of an error.
    return enemy != m_vecEnemy.end() ? *enemy : _ST_PVP_ENEMY{};
}

// Does nothing here; it is called after the confirmation popup has opened and the selected enemy
// was found in the list.
void PvpEnemyListScreen::showExpectedMoney(PopupDialog*, const _ST_PVP_ENEMY&) {}

// With false for every code, showEnterError gives a refusal's button kClose, and the player stays
// on the list.
bool PvpEnemyListScreen::refusalLeaves(std::int64_t) const {
    return false;
}

void PvpEnemyListScreen::showBattleTeamConfirm() {
    // Kept in a member because the kActivatedDeck button needs the same object later, in
    // menuPopupCallback.
    m_confirm = PvpTeamConfirm::create();
    PopupDialog* popup = m_confirm->open(this, engine::MenuCallback(this, &PvpEnemyListScreen::menuPopupCallback));
    if (!popup) return;
    const auto enemy = std::find_if(m_vecEnemy.begin(), m_vecEnemy.end(), [this](const _ST_PVP_ENEMY& e) {
        return e.playerUniqueNumber == m_nSelectedEnemy;
    });
    if (enemy != m_vecEnemy.end()) showExpectedMoney(popup, *enemy);
}

void PvpEnemyListScreen::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference until the callback returns, since removing the popup or changing the
    // middle dialog may let go of this screen while its code is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Read before the popup is removed, because the sender is one of that popup's buttons.
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserCommonData* common = game().getZQUserCommonData();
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
            // Takes the result of sendEntry, so an entry that was not sent leaves the button
            // usable; otherwise the flag stays set until judgeEntry clears it.
            m_bEntering = sendEntry();
            return;
        case kRecover:
            MainMenuEnv::current().showRecoverPVPEnergyPopup();
            return;
        case kActivatedDeck:
            if (m_confirm) m_confirm->restoreActivatedDeck();
            return;
        // kClose ends up here: the popup is already gone and nothing more is needed.
        default:
            return;
    }
}

screenkit::ReplyResult PvpEnemyListScreen::judgeEntry(const char* command, CCHttpData* reply) {
    // Cleared before the reply is judged, so the player can try again whatever the outcome.
    m_bEntering = false;
    screenkit::ReplyLadder ladder(command);
    ladder.withPopupForCodeZero()
        .withHandler(engine::MenuCallback(this, &PvpEnemyListScreen::menuPopupCallback))
        .showingErrorsWith(
            [this](const screenkit::ReplyResult& judged, const std::string& text) { showEnterError(judged, text); });
    ladder.withCodeText({PvpEnterReply::kNoStamina, PvpEnterReply::refusalKey(PvpEnterReply::kNoStamina), {}, {}});
    // The range includes kLastRefusal, and each code gets its own text from refusalKey.
    for (std::int64_t code = PvpEnterReply::kFirstRefusal; code <= PvpEnterReply::kLastRefusal; ++code)
        ladder.withCodeText({code, PvpEnterReply::refusalKey(code), {}, {}});
    return ladder.run(this, reply);
}

void PvpEnemyListScreen::showEnterError(const screenkit::ReplyResult& result, const std::string& text) {
    // Transport failures leave for the back target; a refusal only closes its popup unless the
    // member says it leaves too.
    if (result.outcome != replycheck::Outcome::Usable) return showPopup(kPopupLayout, text, 105, kBack, true);
    // The stamina refusal's reply is passed on before the popup appears; the popup then follows as
    // for other refusals.
    if (result.code == PvpEnterReply::kNoStamina) PvpTeamConfirm::answerStaminaRefusal(result.value);
    showPopup(kPopupLayout, text, 105, refusalLeaves(result.code) ? kBack : kClose, true);
}

void PvpEnemyListScreen::storeFightStart(const Json::Value& reply, E_PVP_BATTLE_TYPE type) {
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    common->SetActivatedPVPDeckIndex(shownDeck());
    // Read before readStamina takes the reply's figures into the same data. With 5 stamina and a
    // cost of 2, countStamina is told of a step from 5 to 3.
    const int before = common->GetPVPStaminaNow();
    PvpTeamConfirm::countStamina(before, before - m_nStaminaCost, common->GetPVPStaminaMax());
    PvpEnterReply::readStamina(reply, *common);
    ZQPVPResultData* result = data.getZQPVPResultData();
    PvpEnterReply::readRewards(reply, type, *data.getZQcardInfoData(), *result);
    // Copies the record out of m_vecEnemy, so the result keeps its enemy after the list is
    // replaced.
    result->SetEnemy(selectedEnemyRecord());
}

void PvpEnemyListScreen::readFightTeams(const Json::Value& reply) {
    ZQUserGameData& data = game();
    const std::vector<int> pictures = PvpEnterReply::readFight(reply, *data.getZQcardInfoData(), *data.getZQUserPVPData());
    // Emptied first, so only this fight's card pictures are fetched.
    m_vecDownload.clear();
    for (int card : pictures) m_vecDownload.push_back(DungeonEntry::pictureName(card));
}

// Needs readFightTeams to have run, as that fills m_vecDownload. The replay starts from the
// callback, once the download reports that it is done.
void PvpEnemyListScreen::downloadAndReplay() {
    // Nothing to fetch starts the replay at once.
    m_download = screenkit::CardPictureDownload::start(this, m_vecDownload, [this] { startReplay(); });
}

void PvpEnemyListScreen::startReplay() {
    GameContext* context = GameContext::getCtx();
    // The scene has to be created before RunScene can start it.
    context->CreateScene(kScenePVPReplay);
    context->RunScene();
}
