/*
 * Shows the chosen base with its materials, predicts what combining them gives, and has the server
 * carry it out. updateInfoUI reads the team data's combine slots and fills the members that later
 * steps use: the materials, their number and the cost. The combine button refreshes and checks
 * these, then sends the request. A good reply changes the stored cards, money and decks and ends
 * in the effect popup. A tap on a card picture opens the picker instead, and popup buttons come
 * back through menuPopupCallback.
 */
#include "game/zq/ui/team/ZQTeamCombineMiddleDialog.h"

#include <algorithm>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTeamCombineCardSelectMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestion = "ZQDefualtPopup2.xml";
constexpr const char* kTeamMenu = "ZQTeam_MiddleDialog.xml";
constexpr const char* kMoneyShop = "ZQShop_BuyGameCoinMiddleDialog.xml";
constexpr int kCombine = 106;
constexpr int kClose = 105;
// This and kCombine are both 106 without a clash: menuCallback takes the screen's button,
// menuPopupCallback those of the popups. A popup button with another task is given its own id,
// such as kToShop or kSend.
constexpr int kToTeamMenu = 106;
constexpr int kToShop = 107;
constexpr int kBoast = 108;
constexpr int kSend = 109;
constexpr int kMoneyCounter = 402;
constexpr int kSlots = 2000;
constexpr int kInfo = 1000;
constexpr float kTouchDuration = 0.4f;



_ST_AVATAR ownedCard(ZQUserGameData& game, long long unique) {
    return ZQTeamCombineRules::ownedCard(game.getZQUserCommonData()->GetMapCard(), unique);
}

// Back to its layout's own picture ("src").
void resetPicture(engine::Node* parent, int tag) {
    auto* picture = screenkit::child<BaseSprite>(parent, tag);
    if (picture) picture->initWithFile(layout::text(picture->getElement(), "src"));
}

}  // namespace

ZQTeamCombineMiddleDialog::ZQTeamCombineMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

ZQTeamCombineMiddleDialog::~ZQTeamCombineMiddleDialog() = default;

DefaultDialog* ZQTeamCombineMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamCombineMiddleDialog(std::move(args)));
}

void ZQTeamCombineMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiCombine", false);
    updateInfoUI();
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, ZQGuideData::TouchCallback(this, &ZQTeamCombineMiddleDialog::targerSpriteCallback), this,
            ZQTeamCombineCardSelectMiddleDialog::kCombineGuide);
}

// Copies just the filled front of m_materials; the entries from m_nMaterials on are blank records
// that the rules must not count.
std::vector<_ST_AVATAR> ZQTeamCombineMiddleDialog::materialCards() const {
    std::vector<_ST_AVATAR> cards;
    for (int i = 0; i < m_nMaterials; ++i) cards.push_back(m_materials[static_cast<std::size_t>(i)]);
    return cards;
}

// Reads the slots anew on each call, so it serves both the first drawing and the check before
// sending. The base is fetched first, because marks and predictions compare the materials with it.
void ZQTeamCombineMiddleDialog::updateInfoUI() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    const ZQTeamCombineRules rules(*cards);
    const _ST_AVATAR base = ownedCard(*game, team->getCardCombineUnique(0));
    // A base that isn't owned comes back with a cardId below 1; the call then ends with pictures,
    // material count and cost as they were.
    if (base.cardId < 1) return;
    const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(base.cardId);

    if (auto* image = screenkit::child<TargetingSprite>(this, 201)) {
        image->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(base, rules.levelOf(base), 0.507f));
        image->SetTouchDuration(kTouchDuration);
        // The first argument comes back as the index in targerSpriteCallback: 0 for the base here,
        // 1 to 4 for the material slots below.
        image->setData(0, "ZQ/Image/zeropoint.png", this, &ZQTeamCombineMiddleDialog::targerSpriteCallback);
    }

    engine::Node* slots = childByTag(kSlots);
    m_nMaterials = 0;
    m_materials.fill(_ST_AVATAR());
    for (int i = 1; i <= ZQTeamCombineRules::kMaterialSlots; ++i) {
        engine::Node* slot = slots ? slots->childByTag(i * 1000) : nullptr;
        // The touch is set up for empty slots too, since tapping one is how a material is first
        // chosen.
        if (auto* touch = screenkit::child<TargetingSprite>(slot, 202)) {
            touch->SetTouchDuration(kTouchDuration);
            touch->setData(i, layout::text(touch->getElement(), "src"), this,
                           &ZQTeamCombineMiddleDialog::targerSpriteCallback);
        }
        const _ST_AVATAR card = ownedCard(*game, team->getCardCombineUnique(i));
        if (card.cardId > 0) {
            const _ST_ZQ_CARD_INFO& cardInfo = cards->getZQcardInfobyID(card.cardId);
            screenkit::showCardFace(slot, cardInfo, {200, 201, 204});
            screenkit::showChild(slot, 205, rules.raisesOverLevel(base, card));
            screenkit::showChild(slot, 206, rules.raisesSkill(base, card));
            screenkit::setChildText(slot, 330, card.overLevel != 0 ? SafeFormat::format("+%d", int(card.overLevel)) : std::string());
            // Filled slots are packed to the front, which materialCards relies on: cards in slots
            // 1 and 3 land in entries 0 and 1, and m_nMaterials becomes 2.
            m_materials[static_cast<std::size_t>(m_nMaterials++)] = card;
        } else {
            // An emptied slot must lose the face, marks and over-level text of an earlier call,
            // which drew on the same nodes.
            for (int tag : {200, 201, 204}) resetPicture(slot, tag);
            screenkit::showChild(slot, 205, false);
            screenkit::showChild(slot, 206, false);
            screenkit::setChildText(slot, 330, std::string());
        }
    }

    const std::vector<_ST_AVATAR> fed = materialCards();
    const int gain = rules.gainOf(fed);
    const int level = rules.levelOf(base);
    const int over = rules.predictedOverLevel(base, fed);
    const int next = rules.predictedLevel(base, gain);
    m_nCost = rules.costOf(base, fed.size());

    engine::Node* infoNode = childByTag(kInfo);
    engine::Node* numbers = infoNode ? infoNode->childByTag(kInfo) : nullptr;
    auto number = [&](int tag, int value) { screenkit::setChildText(numbers, tag, SafeFormat::format("%d", value)); };
    number(300, level);
    number(301, next);
    if (auto* label = screenkit::child<UnitTTF>(numbers, 301))
        label->setColor(next == info.levelMax ? engine::Color3B(255, 0, 0) : engine::Color3B(255, 255, 255));
    // From tag 300 on, even tags show the present value and odd ones the prediction. If level 10
    // with +1 grows to level 12 with +2, 302 shows the HP for 10 and +1, and 303 the HP for 12 and
    // +2.
    number(302, cards->getCardStatusHP(base.cardId, level, base.overLevel, 0));
    number(303, cards->getCardStatusHP(base.cardId, next, over, 0));
    number(304, cards->getCardStatusATT(base.cardId, level, base.overLevel, 0));
    number(305, cards->getCardStatusATT(base.cardId, next, over, 0));
    number(306, cards->getCardStatusREC(base.cardId, level, base.overLevel, 0));
    number(307, cards->getCardStatusREC(base.cardId, next, over, 0));
    number(308, cards->getCardStatusAGI(base.cardId, level, base.overLevel, 0));
    number(309, cards->getCardStatusAGI(base.cardId, next, over, 0));
    screenkit::setChildText(infoNode, 300, SafeFormat::format("%d", gain));
    screenkit::setChildText(slots, 300, SafeFormat::format("%d", m_nCost));
    engine::trace::emit("combine_preview", {{"screen", "combine"}, {"card", static_cast<std::int64_t>(base.uniqueNumber)},
                                            {"gain", gain}, {"level", level}, {"next_level", next},
                                            {"over_level", over}, {"cost", m_nCost},
                                            {"materials", m_nMaterials}});
}

bool ZQTeamCombineMiddleDialog::targerSpriteCallback(int event, int index, float, float) {
    if (event < 1 || event > 4) return false;
    DefaultDialog* root = getMainMenuDialog();
    engine::Node* middle = root ? root->childByTag(DEFAULTDLG_MIDDLE) : nullptr;
    // Without a middle layer to ask, the screen counts as shown. A hidden one blocks events 2 and
    // 3, though the touch is still claimed by returning true.
    const bool shown = !middle || middle->isVisible();
    ZQUserGameData* game = gameData();
    if (event == 2 && shown && game) {
        callBackPlaySound(screenkit::kButtonSound);
        ZQTeamData* team = game->getZQTeamData();
        // The lowered back flag tells the picker to keep the slots; left raised, it would make the
        // picker start afresh and lose base and materials. The picker reads both flags in its
        // constructor, so they are set before the layout changes.
        team->setIsBack(false);
        // Index 0 opens the picker for the base, 1 to 4 for materials. Which material slot was
        // tapped isn't passed on, as the picker edits all four together.
        team->setIsMaterial(index != 0);
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->changeMainMenuMiddleLayout(
            root, layouts->getMainMiddleXmlDocWithFile(ZQTeamCombineCardSelectMiddleDialog::kLayout), nullptr);
    } else if (event == 3 && shown) {
        ShowCardInfo(index);
    }
    return true;
}

void ZQTeamCombineMiddleDialog::ShowCardInfo(int slot) {
    ZQUserGameData* game = gameData();
    if (!game || slot < 0 || slot > ZQTeamCombineRules::kMaterialSlots) return;
    const _ST_AVATAR card = ownedCard(*game, game->getZQTeamData()->getCardCombineUnique(slot));
    if (card.cardId <= 0) return;
    engine::Node* slots = childByTag(kSlots);
    // The base has its own picture, 201. A material's is found through its slot: for slot 3, child
    // 3000 of node 2000 and in it 202. A missing node gives null.
    engine::Node* source = slot == 0 ? childByTag(201)
                                     : (slots && slots->childByTag(slot * 1000) ? slots->childByTag(slot * 1000)->childByTag(202)
                                                                               : nullptr);
    screenkit::CardPicker::showCardInfo(popupParent(), card, source);
}

// A retagFrom of 0 leaves the layout's button ids alone. Otherwise that button gets retagTo, so
// that one handler can tell the answers of different popups apart.
void ZQTeamCombineMiddleDialog::showPopup(const char* layout, const std::string& text, int retagFrom, int retagTo,
                                          void (ZQTeamCombineMiddleDialog::*handler)(engine::Ref*)) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text).withHandler(engine::MenuCallback(this, handler)).withErrorSound();
    if (retagFrom != 0) popup.withButton(retagFrom, retagTo);
    screenkit::openPopup(popupParent(), popup);
}

void ZQTeamCombineMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kCombine) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The preview runs again so that the materials and the cost match the slots at the moment of
    // the press.
    updateInfoUI();
    const ZQTeamCombineRules rules(*game->getZQcardInfoData());
    const std::vector<_ST_AVATAR> fed = materialCards();
    const char* check = "sent";
    // The first check that fails opens its popup and ends the chain: no materials, too little
    // money, then the warning. Money equal to the cost passes, so 500 is enough for a cost of 500.
    if (fed.empty()) {
        check = "no_material";
        showPopup(kPopup, screenkit::text("CombineError3"), 0, 0, &ZQTeamCombineMiddleDialog::menuPopupCallback);
    } else if (game->getZQUserCommonData()->GetGameMoney() < m_nCost) {
        check = "money";
        showPopup(kQuestion, screenkit::text("strUseGameCoinError"), 106, kToShop,
                  &ZQTeamCombineMiddleDialog::menuPopupCallback);
    } else if (rules.needsWarning(fed)) {
        check = "warning";
        // The confirming button is retagged to kSend, which goes straight to sendCombine, as
        // materials and money have been checked by then.
        showPopup(kQuestion, screenkit::text("Combinewarning"), 106, kSend, &ZQTeamCombineMiddleDialog::menuPopupCallback);
    }
    engine::trace::emit("combine_checked", {{"check", check}, {"cost", m_nCost},
                                            {"money", game->getZQUserCommonData()->GetGameMoney()}});
    if (check == std::string("sent")) sendCombine();
}

// Reached from menuCallback when no check objects, or from the warning's kSend. Nothing is checked
// again here, so a new caller has to do it first. The materials sent are packed from the team
// data's slots, not from m_materials.
void ZQTeamCombineMiddleDialog::sendCombine() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQTeamData();
    ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_avatar_consolidate(
        this, httpreply_selector(ZQTeamCombineMiddleDialog::res_avatar_consolidate), profile->GetPlayerUniqueNumber(),
        team->getCardCombineUnique(0), ZQTeamCombineRules::packMaterials(*team), profile->GetSecurityKey());
}

void ZQTeamCombineMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int id = screenkit::actionOf(sender);
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(popupParent());
            return;
        case kToTeamMenu:
        case kToShop:
            layouts->removePriorityPopupDialog(popupParent());
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(),
                                                layouts->getMainMiddleXmlDocWithFile(id == kToShop ? kMoneyShop : kTeamMenu),
                                                nullptr);
            return;
        case kBoast:
            boastBase();
            return;
        case kSend:
            // The question is removed before sendCombine puts its waiting popup on the same
            // parent; the other way round, the removal could take the waiting popup.
            layouts->removePriorityPopupDialog(popupParent());
            sendCombine();
            return;
        default:
            return;
    }
}

// The base is read from slot 0 again, so the slot must still hold it after the combining. Without
// an owned base nothing is sent and the popup stays.
void ZQTeamCombineMiddleDialog::boastBase() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const _ST_AVATAR base = ownedCard(*game, game->getZQTeamData()->getCardCombineUnique(0));
    if (base.cardId <= 0) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_showoff_max_consolidate(
        this, httpreply_selector(ZQTeamCombineMiddleDialog::res_showoff_max_consolidate),
        profile->GetPlayerUniqueNumber(), base.cardId, profile->GetSecurityKey());
}

void ZQTeamCombineMiddleDialog::showMoney(int from, int to) {
    DefaultDialog* root = getMainMenuDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    if (auto* money = screenkit::child<BaseCounter>(top, kMoneyCounter)) money->start(from, to, 0, 0);
}

void ZQTeamCombineMiddleDialog::res_avatar_consolidate(CCHttpData* reply) {
    // The two callbacks below hold the screen weakly, since it may be gone when they run, and test
    // the reference before using it.
    engine::WeakRef<ZQTeamCombineMiddleDialog> self(this);
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("avatar_consolidate")
            .withCodeText({15010, "strErrorGameMoney", screenkit::noTextArguments, {}})
            .withHandler(engine::MenuCallback(this, &ZQTeamCombineMiddleDialog::menuPopupCallback))
            .onCardsSynced([self] {
                ZQUserGameData* game = gameData();
                ZQTeamCombineMiddleDialog* screen = self.get();
                if (!game || !screen) return;
                game->getZQcardInfoData()->initSortCardList(false, false);
                game->getZQTeamData()->initCombineData();
                LayoutManager* layouts = LayoutManager::getLayoutManager();
                layouts->changeMainMenuMiddleLayout(
                    screen->getMainMenuDialog(),
                    layouts->getMainMiddleXmlDocWithFile(ZQTeamCombineCardSelectMiddleDialog::kLayout), nullptr);
            })
            .onJudged([self](const screenkit::ReplyResult& judged) {
                ZQUserGameData* game = gameData();
                if (!game || judged.code != 15010 || !JsonRead::has(judged.value, "slGameMoney")) return;
                ZQUserCommonData* profile = game->getZQUserCommonData();
                // With code 15010 the reply's amount of money replaces the local one. It is stored
                // even when the screen is gone; just the counter needs the screen.
                const int before = profile->GetGameMoney();
                profile->SetGameMoney(JsonRead::integer(judged.value, "slGameMoney"));
                if (ZQTeamCombineMiddleDialog* screen = self.get())
                    screen->showMoney(before, profile->GetGameMoney());
            })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    const ZQTeamCombineRules rules(*cards);

    // applySuccess works on a copy of the card map, and the profile gets the result with
    // SetMapCard further down. The previewed cost goes in, and the outcome's cost replaces it
    // below.
    std::vector<_ST_AVATAR> owned = profile->GetMapCard();
    m_outcome = rules.applySuccess(owned, *team, result.value, m_nCost);
    for (long long unique : m_outcome.removed) cards->eraseSortCardList(unique);
    const int moneyBefore = profile->GetGameMoney();
    // Money is taken when the base was found: with 10000 and a cost of 1500 the profile gets 8500,
    // and the counter is started from 10000 to 8500.
    if (m_outcome.baseFound) {
        m_nCost = m_outcome.cost;
        profile->SetGameMoney(moneyBefore - m_nCost);
        const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(m_outcome.base.cardId);
        m_vecAccrued.clear();
        m_vecNeeded.clear();
        // One row is stored for each level from old to new, both ends included: 10 to 12 gives
        // three entries, entry i belonging to level 10 + i. Without a level gained there is a
        // single entry.
        for (int level = m_outcome.oldLevel; level <= m_outcome.newLevel; ++level) {
            const _ST_ZQ_CARD_LEVEL row = cards->getCardLevelInfobyLevel(level, info.levelTable);
            m_vecAccrued.push_back(row.accruedExp);
            m_vecNeeded.push_back(row.neededExp);
        }
        m_nStep = 0;
        showMoney(moneyBefore, profile->GetGameMoney());
        cards->updateSortCardList(m_outcome.base);
    }
    profile->SetMapCard(owned);
    ZQUserGameData::updateMainMenuBottmLayer();
    // The decks are written from the same changed cards that were just stored, so both parties
    // follow the new card map; the flag is true for the PVP party.
    ZQTeamCombineRules::writeDecks(*team, false, owned);
    ZQTeamCombineRules::writeDecks(*game->getZQPVPTeamData(), true, owned);
    engine::trace::emit("combine_applied", {{"base_found", m_outcome.baseFound},
                                            {"removed", static_cast<std::int64_t>(m_outcome.removed.size())},
                                            {"cost", m_outcome.cost}, {"money", profile->GetGameMoney()},
                                            {"old_level", m_outcome.oldLevel}, {"new_level", m_outcome.newLevel},
                                            {"over_level_gain", m_outcome.overLevelGain},
                                            {"over_skill_gain", m_outcome.overSkillGain}});
    // The popup comes last, when the outcome, the level rows and the step counter are in place.
    showCombineEffectPopup();
}

void ZQTeamCombineMiddleDialog::res_showoff_max_consolidate(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("showoff")
            .withRetag(kToTeamMenu)
            .withHandler(engine::MenuCallback(this, &ZQTeamCombineMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    // An amount of zero or less leaves the stored friend points as they are.
    if (game && JsonRead::integer(result.value, "slFriendPoint") > 0)
        game->getZQUserCommonData()->SetFriendPoint(JsonRead::integer(result.value, "slFriendPoint"));
}
