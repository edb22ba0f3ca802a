/*
 * Shows the base card, the materials its evolution needs and the resulting card, and carries the
 * evolution out through the server. updateData reads the base from enchant slot 0, fills the slots
 * and records which are complete or have alternatives; touches and the evolve button depend on
 * that state. Touching a picture opens card info or the picker, while the button runs the checks
 * and sends the request. A successful reply is applied to a copy of the owned cards, then stored
 * in the profile and written to both parties' decks before the effect popup opens.
 */
#include "game/zq/ui/team/ZQTeamEvolutionMiddleDialog.h"

#include <algorithm>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "game/zq/ui/team/ZQTeamEvolutionCardSelectMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"

using screenkit::gameData;

namespace {

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr int kEvolve = 105;
// Same number as kEvolve without a clash: kEvolve arrives in menuCallback from the screen, this
// one in menuPopupCallback from a popup.
constexpr int kClose = 105;
constexpr int kBoast = 106;
// Not a button of its own but a number put on a popup's button, so that closing the popup also
// leads to the picker.
constexpr int kToPicker = 107;
constexpr int kSlots = 2000;
constexpr float kTouchDuration = 0.4f;
constexpr float kCardScale = 0.507f;

_ST_AVATAR ownedCard(ZQUserGameData& game, long long unique) {
    return ZQTeamCombineRules::ownedCard(game.getZQUserCommonData()->GetMapCard(), unique);
}

// The level is passed in because the result card is not owned yet and has no experience to derive
// it from. The caller attaches the touch callback, since each picture needs its own index.
void showBakedCard(engine::Node* parent, int tag, const _ST_AVATAR& card, int level) {
    auto* image = screenkit::child<TargetingSprite>(parent, tag);
    if (!image) return;
    image->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(card, level, kCardScale));
    image->SetTouchDuration(kTouchDuration);
}

}  // namespace

ZQTeamEvolutionMiddleDialog::ZQTeamEvolutionMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQTeamData();
    // A copy of the base as it is when the screen is built. The other methods look the base up
    // again in the owned list, so they work on its current state.
    m_base = ownedCard(*game, team->getSoulEnchantUnique(0));
    // Back to base mode by default. A touch on a material slot turns the flag on just before it
    // opens the picker.
    team->setIsMaterial(false);
}

DefaultDialog* ZQTeamEvolutionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamEvolutionMiddleDialog(std::move(args)));
}

void ZQTeamEvolutionMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiEvolution", false);
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    const _ST_AVATAR base = ownedCard(*game, team->getSoulEnchantUnique(0));
    // An empty slot 0, or a number no longer owned, gives card id 0; nothing is drawn then.
    if (base.cardId < 1) return;
    const ZQTeamCombineRules levels(*cards);
    showBakedCard(this, 201, base, levels.levelOf(base));
    // The first argument is the index targerSpriteCallback gets back: 0 for the base, 1 for the
    // result and 2 to 5 for material slots 1 to 4.
    if (auto* image = screenkit::child<TargetingSprite>(this, 201))
        image->setData(0, "ZQ/Image/zeropoint.png", this, &ZQTeamEvolutionMiddleDialog::targerSpriteCallback);

    const ZQTeamEvolutionRules rules(*cards);
    const std::vector<_ST_AVATAR> owned = game->getZQUserCommonData()->GetMapCard();
    // The returned slots drive all the drawing below, and the chosen cards are looked up in this
    // same copy of the owned list, so both agree.
    const std::vector<ZQTeamEvolutionRules::Slot> used = rules.fillSlots(owned, *team);
    engine::Node* slots = childByTag(kSlots);
    m_nUsedSlots = 0;
    m_alternatives.fill(false);
    // All slot nodes are hidden first and only the returned ones shown again, because an evolution
    // may need fewer materials than there are slots.
    for (int n = 1; n <= ZQTeamEvolutionRules::kMaterialSlots; ++n) screenkit::showChild(slots, n * 1000, false);
    std::string shown;
    for (const ZQTeamEvolutionRules::Slot& slot : used) {
        ++m_nUsedSlots;
        // Each slot's node tag is its number times 1000, so slot 3 is child 3000 of the slots
        // node.
        engine::Node* node = slots ? slots->childByTag(slot.slot * 1000) : nullptr;
        screenkit::showChild(slots, slot.slot * 1000, true);
        // The picture comes from the card kind the slot needs, not from the chosen card, so an
        // empty slot still shows what is missing.
        const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(slot.victim);
        auto* face = screenkit::child<BaseSprite>(node, 200);
        if (face) face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
        auto* element = screenkit::child<BaseSprite>(node, 201);
        std::string picture;
        // Elements count from 1 and the layout's picture list from 0, so element 3 takes entry 2.
        // If there is no such entry the picture is left as it is.
        if (element && StringManager::getStringManager()->getStringByIndex(layout::text(element->getElement(), "srcArray"),
                                                                          picture, info.element - 1))
            element->initWithFile(picture);
        if (auto* rank = screenkit::child<BaseSprite>(node, 204))
            rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
        const _ST_AVATAR card = ZQTeamCombineRules::ownedCard(owned, slot.unique);
        auto* counter = screenkit::child<BaseCounter>(node, 400);
        auto* extra = screenkit::child<BaseCounter>(node, 401);
        // A slot without a card is dimmed and loses its level, count and over-level. Clearing
        // m_bReady holds back the result card and makes the evolve button refuse.
        if (slot.unique == 0) {
            for (BaseSprite* tinted : {face, element})
                if (tinted) tinted->setColor(engine::Color3B(100, 100, 100));
            if (counter) counter->setVisible(false);
            if (extra) extra->setVisible(false);
            screenkit::setChildText(node, 330, std::string());
            m_bReady = false;
        } else {
            if (counter) {
                counter->setVisible(true);
                counter->setTextFormat(screenkit::text("strLevelString") + "%d");
                const int level = levels.levelOf(card);
                counter->start(level, level, 0, 0);
            }
            if (extra) {
                extra->setVisible(slot.alternatives);
                if (slot.alternatives) {
                    extra->setTextFormat("x%d");
                    extra->setScale(0.7f);
                    // The count shown is one more than extra, so an extra of 2 reads x3.
                    extra->start(slot.extra + 1, slot.extra + 1, 0, 0);
                }
            }
            // Stored from index 0, so slot 1 is entry 0. Empty slots keep the false set above,
            // which stops a tap on them from opening the picker.
            m_alternatives[static_cast<std::size_t>(slot.slot - 1)] = slot.alternatives;
            screenkit::setChildText(node, 330, card.overLevel != 0 ? SafeFormat::format("+%d", int(card.overLevel)) : std::string());
        }
        if (auto* touch = screenkit::child<TargetingSprite>(node, 202)) {
            touch->SetTouchDuration(kTouchDuration);
            // Indexes 0 and 1 are taken by the base and the result, so slot 1 reports as 2 and
            // slot 4 as 5.
            touch->setData(slot.slot + 1, layout::text(touch->getElement(), "src"), this,
                           &ZQTeamEvolutionMiddleDialog::targerSpriteCallback);
        }
        // Traced as slot:needed card:count, with count 0 when there is no alternative. Slot 2
        // needing card 310 with an extra of 1 gives "2:310:2".
        shown += (shown.empty() ? "" : ";") + SafeFormat::format("%d:%d:%d", slot.slot, slot.victim, slot.alternatives ? slot.extra + 1 : 0);
    }
    const _ST_ZQ_AVATAR_EVOLUTION record = cards->getEnchantInfobyID(base.cardId);
    engine::trace::emit("evolution_slots", {{"base", static_cast<std::int64_t>(base.uniqueNumber)},
                                            {"ready", m_bReady}, {"used", m_nUsedSlots}, {"slots", shown}});
    // The result is drawn and made touchable only once every needed slot has a card and the record
    // names a result.
    if (m_bReady && record.resultCardId >= 1) {
        _ST_AVATAR result;
        result.cardId = record.resultCardId;
        // A preview card made from the result's id and the base's over-level. Its level is the one
        // its level table gives for 0 experience.
        result.overLevel = base.overLevel;
        showBakedCard(this, 202, result,
                      cards->getCardLevelbyEXP(0, cards->getZQcardInfobyID(result.cardId).levelTable));
        if (auto* image = screenkit::child<TargetingSprite>(this, 202))
            image->setData(1, "ZQ/Image/zeropoint.png", this, &ZQTeamEvolutionMiddleDialog::targerSpriteCallback);
    }
    ZQGuideData* guide = game->getZQGuideData();
    if (!guide->isComplete(kGuide))
        guide->showGuidePopup(this, engine::MenuCallback(this, &ZQTeamEvolutionMiddleDialog::menuCallback), this, kGuide, 0);
}

// Event 3 opens the card info and event 2 the picker; 1 and 4 are accepted but do nothing. False
// is returned only for events outside 1 to 4.
bool ZQTeamEvolutionMiddleDialog::targerSpriteCallback(int event, int index, float, float) {
    if (event < 1 || event > 4) return false;
    DefaultDialog* root = getMainMenuDialog();
    engine::Node* middle = root ? root->childByTag(DEFAULTDLG_MIDDLE) : nullptr;
    // Touches do nothing while the middle layer is hidden. If that layer cannot be found it counts
    // as shown.
    const bool shown = !middle || middle->isVisible();
    ZQUserGameData* game = gameData();
    if (!game || !shown) return true;
    if (event == 3) {
        ShowCardInfo(index);
        return true;
    }
    // Index 1 is the result card, which offers no choice and so has no picker.
    if (event != 2 || index == 1) return true;
    ZQTeamData* team = game->getZQTeamData();
    if (index >= 2) {
        // The upper bound is tested first because it protects the array access: index 2 reads
        // entry 0 and index 5 reads entry 3.
        if (index > 5 || !m_alternatives[static_cast<std::size_t>(index - 2)]) return true;
        team->setIsMaterial(true);
        // Touch index 4 means slot 3. The flag and the slot must be set before the layout changes,
        // because the picker's constructor reads both.
        team->setSoulEnchantSelectIndex(static_cast<std::uint8_t>(index - 1));
    } else {
        team->setIsMaterial(false);
        team->setSoulEnchantSelectIndex(0);
    }
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(
        root, layouts->getMainMiddleXmlDocWithFile(ZQTeamEvolutionCardSelectMiddleDialog::kLayout), nullptr);
    return true;
}

// Builds the card to show for a touch index from 0 to 5. The base is the default; the result and
// the materials are put together from the evolution record.
void ZQTeamEvolutionMiddleDialog::ShowCardInfo(int index) {
    ZQUserGameData* game = gameData();
    if (!game || index < 0 || index > 5) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    const _ST_AVATAR base = ownedCard(*game, team->getSoulEnchantUnique(0));
    if (base.cardId <= 0) return;
    const _ST_ZQ_AVATAR_EVOLUTION record = cards->getEnchantInfobyID(base.cardId);
    _ST_AVATAR shown = base;
    engine::Node* source = childByTag(201);
    if (index == 1) {
        const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(record.resultCardId);
        shown = _ST_AVATAR();
        shown.cardId = record.resultCardId;
        // The base's over-level and over-skill are capped at what the result card allows: an
        // over-level of 5 against a maximum of 4 shows 4.
        shown.overLevel = static_cast<std::uint8_t>(std::min<int>(info.overLevelMax, base.overLevel));
        shown.overSkill = static_cast<std::uint8_t>(std::min<int>(info.overSkillMax, base.overSkill));
        source = childByTag(202);
    } else if (index >= 2) {
        const int slot = index - 1;
        const _ST_AVATAR chosen = ownedCard(*game, team->getSoulEnchantUnique(slot));
        shown = _ST_AVATAR();
        // The id comes from the record, so an empty slot still shows the needed card, without
        // experience or over-level. A chosen card adds its own values.
        shown.cardId = record.materials[slot - 1];
        if (chosen.cardId > 0) {
            shown.exp = chosen.exp;
            shown.overLevel = chosen.overLevel;
            shown.overSkill = chosen.overSkill;
        }
        engine::Node* slots = childByTag(kSlots);
        engine::Node* node = slots ? slots->childByTag(slot * 1000) : nullptr;
        source = node ? node->childByTag(202) : nullptr;
    }
    // Reached with id 0 when the record has no result, or no material for that slot; no info is
    // opened then.
    if (shown.cardId <= 0) return;
    screenkit::CardPicker::showCardInfo(popupParent(), shown, source);
}

// Despite its name this is a cost check: it takes the cost limit of the player's level, which
// follows from the PVE experience, and asks the rules whether the base fits it in the PVE and PVP
// teams. Without game data it answers false, which blocks the evolution.
bool ZQTeamEvolutionMiddleDialog::getIsEvolutionCardInTeam() const {
    ZQUserGameData* game = gameData();
    if (!game) return false;
    ZQPlayerData* player = game->getZQPlayerData();
    const int limit =
        player->getPlayerLevelInfobyLevel(player->getPlayerLevelbyEXP(game->getZQUserCommonData()->GetPVEExp())).costLimit;
    const _ST_AVATAR base = ownedCard(*game, game->getZQTeamData()->getSoulEnchantUnique(0));
    return ZQTeamEvolutionRules(*game->getZQcardInfoData())
        .fitsTeamCost(base, limit, *game->getZQTeamData(), *game->getZQPVPTeamData());
}

void ZQTeamEvolutionMiddleDialog::showPopup(const std::string& text, int retagTo, bool errorSound) {
    screenkit::PopupDescription popup(kPopup);
    popup.withText(text).withHandler(engine::MenuCallback(this, &ZQTeamEvolutionMiddleDialog::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    // A retagTo other than 0 replaces the action of the popup's button 105, so 107 would make it
    // open the picker. With 0 the button just closes the popup.
    if (retagTo != 0) popup.withButton(105, retagTo);
    screenkit::openPopup(popupParent(), popup);
}

// Runs the checks in a fixed order and reports only the first that fails: materials, then the
// base's level, then team cost. Nothing is sent unless all three pass.
void ZQTeamEvolutionMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kEvolve) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQTeamData();
    const _ST_AVATAR base = ownedCard(*game, team->getSoulEnchantUnique(0));
    const ZQTeamEvolutionRules rules(*game->getZQcardInfoData());
    const char* refusal = nullptr;
    if (!m_bReady)
        refusal = "EnchantError2";
    else if (!rules.atMaximumLevel(base))
        refusal = "EnchantError5";
    else if (!getIsEvolutionCardInTeam())
        refusal = "EnchantError4";
    engine::trace::emit("evolution_checked", {{"check", refusal ? refusal : "sent"}});
    if (refusal) {
        showPopup(screenkit::text(refusal), 0, true);
        return;
    }
    // Taken from the enchant slots at the moment of sending, so the request carries exactly the
    // cards then chosen.
    m_materials = ZQTeamEvolutionRules::materialsOf(*team);
    ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_avatar_enchant(
        this, httpreply_selector(ZQTeamEvolutionMiddleDialog::res_avatar_enchant), profile->GetPlayerUniqueNumber(),
        base.uniqueNumber, m_materials, 0, profile->GetSecurityKey());
}

void ZQTeamEvolutionMiddleDialog::openPicker() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The slots may name cards the evolution used up, so they are emptied first. With the material
    // flag off as well, the picker opens to choose a new base.
    game->getZQTeamData()->initEnchantData();
    game->getZQTeamData()->setIsMaterial(false);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(
        getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(ZQTeamEvolutionCardSelectMiddleDialog::kLayout), nullptr);
}

// Each action removes the popup before its follow-up runs, because boasting opens a waiting popup
// on the same parent and kToPicker replaces the screen.
void ZQTeamEvolutionMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(popupParent());
            return;
        case kBoast:
            layouts->removePriorityPopupDialog(popupParent());
            boastEvolvedCard();
            return;
        case kToPicker:
            layouts->removePriorityPopupDialog(popupParent());
            openPicker();
            return;
        default:
            return;
    }
}

void ZQTeamEvolutionMiddleDialog::boastEvolvedCard() {
    ZQUserGameData* game = gameData();
    // The card id is set only after a reply that really evolved the card, so there is nothing to
    // boast about before that.
    if (!game || m_nEvolvedCardId <= 0) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_showoff_success_enchant(
        this, httpreply_selector(ZQTeamEvolutionMiddleDialog::res_showoff_success_enchant),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), m_nEvolvedCardId,
        game->getZQUserCommonData()->GetSecurityKey());
}

// Applies the server's answer in a fixed order: the ladder judges the reply, the rules change a
// copy of the owned cards, and only an applied outcome reaches the sorted list, the profile and
// the decks.
void ZQTeamEvolutionMiddleDialog::res_avatar_enchant(CCHttpData* reply) {
    // The sync handler holds the screen weakly and checks it before use, so it does nothing if the
    // screen has gone by then.
    engine::WeakRef<ZQTeamEvolutionMiddleDialog> self(this);
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("avatar_enchant")
            .withHandler(engine::MenuCallback(this, &ZQTeamEvolutionMiddleDialog::menuPopupCallback))
            .onCardsSynced([self] {
                ZQUserGameData* game = gameData();
                ZQTeamEvolutionMiddleDialog* screen = self.get();
                if (!game || !screen) return;
                game->getZQcardInfoData()->initSortCardList(true, false);
                screen->openPicker();
            })
            .run(popupParent(), reply);
    // For any other result the method stops here, before the owned cards or the slots are touched.
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    // Works on a copy. If the reply cannot be applied, the early return below leaves the profile's
    // card list as it was.
    std::vector<_ST_AVATAR> owned = profile->GetMapCard();
    const ZQTeamEvolutionRules::Outcome outcome = ZQTeamEvolutionRules(*cards).applySuccess(owned, *team, result.value);
    engine::trace::emit("evolution_applied", {{"applied", outcome.applied}, {"evolved", outcome.evolved},
                                              {"card", outcome.card.cardId},
                                              {"unique", static_cast<std::int64_t>(outcome.card.uniqueNumber)},
                                              {"removed", static_cast<std::int64_t>(outcome.removed.size())}});
    if (!outcome.applied) {
        showPopup(outcome.problem, 0, true);
        return;
    }
    // The shared sorted list is separate from the owned cards, so the removed cards have to be
    // taken out of it as well.
    for (long long unique : outcome.removed) cards->eraseSortCardList(unique);
    if (outcome.evolved) {
        m_nEvolvedCardId = outcome.card.cardId;
        m_nEvolvedExp = outcome.card.exp;
        // Evolving can give the card a new unique number. The sorted list still has it under the
        // old one, so that entry is found by oldUnique and replaced.
        cards->renumberSortCard(outcome.oldUnique, outcome.card);
        profile->UpdatemapCollection(outcome.card.cardId, 3);
    }
    m_consumed = outcome.consumed;
    profile->SetMapCard(owned);
    // The decks hold their own copies of the cards, so both parties are rewritten from the new
    // list; false picks the PVE decks and true the PVP decks.
    ZQTeamCombineRules::writeDecks(*team, false, owned);
    ZQTeamCombineRules::writeDecks(*game->getZQPVPTeamData(), true, owned);
    ZQUserGameData::updateMainMenuBottmLayer();
    showEvolutionEffectPopup();
}

// Ends the boast. With the retag, the button of the ladder's popup leads to the picker, and a
// successful reply goes there directly.
void ZQTeamEvolutionMiddleDialog::res_showoff_success_enchant(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("showoff")
            .withRetag(kToPicker)
            .withHandler(engine::MenuCallback(this, &ZQTeamEvolutionMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Only a positive total is stored, so a reply with 0 friend points does not overwrite the
    // player's current number.
    if (JsonRead::integer(result.value, "slFriendPoint") > 0)
        game->getZQUserCommonData()->SetFriendPoint(JsonRead::integer(result.value, "slFriendPoint"));
    openPicker();
}
