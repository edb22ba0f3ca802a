/*
 * Lets the player tap cards in the sorted list of owned cards and passes the choice on through the
 * team data's combine slots: slot 0 for the base, slots 1 to 4 for the materials. The constructor
 * reads mode, base and materials from there. Taps change just the screen's own members and the
 * card data's selection flags; confirm writes the slots, so leaving by back drops unconfirmed
 * taps. An accepted tap redraws its cell and runs the preview again with the materials chosen so
 * far.
 */
#include "game/zq/ui/team/ZQTeamCombineCardSelectMiddleDialog.h"

#include <algorithm>
#include <cinttypes>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::CardPicker;
using screenkit::gameData;

namespace {

constexpr const char* kCombineScreen = "ZQTeam_CombineMiddleDialog.xml";
constexpr const char* kTeamMenu = "ZQTeam_MiddleDialog.xml";
constexpr const char* kErrorPopup = "ZQDefualtPopup.xml";
constexpr int kConfirm = 105;
constexpr int kBack = 106;
constexpr int kOverLevelMark = 211;
constexpr int kSkillMark = 212;
constexpr int kMaxedMark = 213;
constexpr int kPreview = 2000;
constexpr int kCost = 1000;



_ST_AVATAR ownedCard(ZQUserGameData& game, long long unique) {
    return ZQTeamCombineRules::ownedCard(game.getZQUserCommonData()->GetMapCard(), unique);
}

}  // namespace

ZQTeamCombineCardSelectMiddleDialog::ZQTeamCombineCardSelectMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQTeamData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // Any way in but from the combine screen starts the selection afresh, with the card list
    // built for it.
    const bool fresh = team->getIsBack();
    if (fresh) team->initCombineData();
    // The flag is raised again at once, so the next opening counts as fresh unless the combine
    // screen lowers it first, which it does when one of its cards is tapped.
    team->setIsBack(true);
    m_bMaterial = team->getIsMaterial();
    // Material mode needs the base's record for the marks and to bar the base from being its own
    // material. The list is rebuilt here for the combine guide alone; otherwise it stands as the
    // player left it.
    if (m_bMaterial) {
        m_stBase = ownedCard(*game, team->getCardCombineUnique(0));
        if (game->getZQGuideData()->getCurGuideInfo().id == kCombineGuide) cards->initSortCardList(false, true);
    } else if (fresh || cards->isCardFilterSkillAll()) {
        // The skill filter is worked out against one particular base, so base mode rebuilds the
        // list when that filter is on, even on the way back from the combine screen.
        cards->initSortCardList(false, false);
    }
    cards->clearSelectCardUniqueList();
    for (int slot = 1; slot <= ZQTeamCombineRules::kMaterialSlots; ++slot) {
        const long long unique = team->getCardCombineUnique(slot);
        // The materials lie without gaps from slot 1 on, as confirm writes them, so the first zero
        // ends them: slots 7, 9, 0, 0 give two materials.
        if (unique == 0) break;
        m_vecMaterials.push_back(unique);
    }
    // Base mode holds the materials too, since the preview counts them and none of them may become
    // the base, but it doesn't flag them in the card data.
    if (m_bMaterial)
        for (long long unique : m_vecMaterials) cards->setSelectCardUnique(unique, true);
    // The row count follows the size of the list, so it is set after any rebuild above, and before
    // create calls init.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(
        CardPicker::rowsFor(cards->getSortCardList().size()));
}

DefaultDialog* ZQTeamCombineCardSelectMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    auto* screen = new ZQTeamCombineCardSelectMiddleDialog(std::move(args));
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    ZQUserGameData* game = gameData();
    const std::size_t cards = game ? game->getZQcardInfoData()->getSortCardList().size() : 0;
    engine::trace::emit("combine_picker_opened", {{"material", screen->m_bMaterial},
                                                  {"cards", static_cast<std::int64_t>(cards)},
                                                  {"materials", static_cast<std::int64_t>(screen->m_vecMaterials.size())}});
    return screen;
}

void ZQTeamCombineCardSelectMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiCombine", false);
    ZQUserGameData* game = gameData();
    if (game && game->getZQTeamData()->getCardCombineUnique(0) > 0)
        if (TiXmlElement* element = getElement()) element->SetAttribute("backtarget", kCombineScreen);
    updateInfoUI(std::string());
    if (game)
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ZQTeamCombineCardSelectMiddleDialog::menuCallback), this, kCombineGuide);
}

void ZQTeamCombineCardSelectMiddleDialog::updateRemoteDlg() {
    CardPicker::showCardCount(getMainMenuDialog());
    if (auto* counter = screenkit::child<BaseCounter>(childByTag(kPreview), 400)) counter->setTextFormat("%d/%d");
}

void ZQTeamCombineCardSelectMiddleDialog::updateInfoUI(const std::string& text) {
    updateRemoteDlg();
    ZQUserGameData* game = gameData();
    if (!game) return;
    long long unique = game->getZQTeamData()->getCardCombineUnique(0);
    if (!text.empty()) {
        // A given number stands in for slot 0: base mode previews the tapped card this way before
        // confirm stores it. Text that doesn't parse gives 0, which ends the call with the old
        // preview still standing.
        unique = 0;
        if (std::sscanf(text.c_str(), "%lld", &unique) != 1) unique = 0;
    }
    if (unique == 0) return;
    const _ST_AVATAR card = ownedCard(*game, unique);
    ZQcardInfoData* cards = game->getZQcardInfoData();
    const ZQTeamCombineRules rules(*cards);
    std::vector<_ST_AVATAR> fed;
    for (long long material : m_vecMaterials) fed.push_back(ownedCard(*game, material));
    const int gain = rules.gainOf(fed);
    const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(card.cardId);
    const int e = rules.levelOf(card);
    _ST_AVATAR grown = card;
    // The sum is made in 64 bits and capped, because it is stored in 32: 2147483600 plus a gain of
    // 100 would overflow and becomes 2147483647.
    grown.exp = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(card.exp) + gain, INT32_MAX));
    const int f = rules.levelOf(grown);
    const _ST_ZQ_CARD_LEVEL level = cards->getCardLevelInfobyLevel(e, info.levelTable);
    engine::Node* preview = childByTag(kPreview);
    const std::string levelText = SafeFormat::format(screenkit::text("LevelString"), e);
    auto* counter = screenkit::child<BaseCounter>(preview, 400);
    // With no level gained the counter shows experience within the present level: accruedExp 1000,
    // neededExp 500, exp 1200 and a gain of 100 read 300/500. Start and end are equal, so the
    // number has no distance to run.
    if (f <= e) {
        screenkit::setChildText(preview, 300, levelText);
        if (counter) counter->start(grown.exp - level.accruedExp, grown.exp - level.accruedExp, level.neededExp, 0);
    } else {
        // With levels gained the counter stands full, at 500/500, and the text tells the gain:
        // level 10 growing to 12 under a levelMax of 40 adds (+2)/40.
        screenkit::setChildText(preview, 300, levelText + SafeFormat::format("(+%d)/%d", f - e, int(info.levelMax)));
        if (counter) counter->start(level.neededExp, level.neededExp, level.neededExp, 0);
    }
    const int cost = rules.costOf(card, m_vecMaterials.size());
    screenkit::setChildText(childByTag(kCost), 300, SafeFormat::format("%d", cost));
    engine::trace::emit("combine_preview", {{"screen", "picker"}, {"card", static_cast<std::int64_t>(unique)},
                                            {"gain", gain}, {"level", e}, {"next_level", f}, {"cost", cost}});
}

const _ST_AVATAR* ZQTeamCombineCardSelectMiddleDialog::cardAt(int index) const {
    return CardPicker::cardAt(index);
}

bool ZQTeamCombineCardSelectMiddleDialog::isMaterial(long long unique) const {
    return std::find(m_vecMaterials.begin(), m_vecMaterials.end(), unique) != m_vecMaterials.end();
}

void ZQTeamCombineCardSelectMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    CardPicker::drawRow(cell, row, [this](DefaultDialog* slot, int index) { updateCellData(slot, index); });
}

void ZQTeamCombineCardSelectMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    const _ST_AVATAR* found = cardAt(index);
    ZQUserGameData* game = gameData();
    if (!cell || !found || !game) return;
    const _ST_AVATAR card = *found;
    const ZQTeamCombineRules rules(*game->getZQcardInfoData());
    const bool inDeck = card.checkAllDeck();
    bool selectable = true;
    bool overLevel = false, skill = false, maxed = false, chosen = false;
    if (m_bMaterial) {
        const bool isBase = card.uniqueNumber == m_stBase.uniqueNumber;
        // A card in a deck can't be fed away, nor the base to itself. Base mode has no deck test,
        // as the base is kept.
        selectable = !inDeck && !isBase;
        overLevel = !isBase && rules.raisesOverLevel(m_stBase, card);
        skill = !isBase && rules.raisesSkill(m_stBase, card);
        chosen = isMaterial(card.uniqueNumber);
    } else {
        maxed = rules.isMaxed(card);
        // A maxed card can't be the base, and a card already waiting as material can't be both.
        selectable = !maxed && !isMaterial(card.uniqueNumber);
        chosen = card.uniqueNumber == m_llTappedBase && m_llTappedBase != 0;
    }
    LayoutManager::getLayoutManager()->setCardMini(cell, card, selectable);
    CardPicker::markCell(cell, inDeck, chosen);
    screenkit::showChild(cell, kOverLevelMark, overLevel);
    screenkit::showChild(cell, kSkillMark, skill);
    screenkit::showChild(cell, kMaxedMark, maxed);
    // A cell is drawn again when its row comes back into view: its tint follows the card.
    const engine::Color3B tint = selectable ? engine::Color3B(255, 255, 255) : engine::Color3B(110, 110, 110);
    for (int tag : {kOverLevelMark, kSkillMark})
        if (engine::Node* mark = cell->childByTag(tag)) mark->setColor(tint);
}

void ZQTeamCombineCardSelectMiddleDialog::redrawCard(int index) {
    // A card scrolled out of view has no cell and needs none: updateCellData runs when its row is
    // drawn next.
    if (DefaultDialog* slot = CardPicker::cellOf(index)) updateCellData(slot, index);
}

void ZQTeamCombineCardSelectMiddleDialog::showError(const char* key) {
    engine::trace::emit("combine_picker_refused", {{"text", key}});
    screenkit::openPopup(popupParent(), screenkit::PopupDescription(kErrorPopup)
                                   .withText(screenkit::text(key))
                                   .withHandler(engine::MenuCallback(this, &ZQTeamCombineCardSelectMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

void ZQTeamCombineCardSelectMiddleDialog::updateRightDataView(int index) {
    const _ST_AVATAR* found = cardAt(index);
    ZQUserGameData* game = gameData();
    if (!found || !game) return;
    const _ST_AVATAR card = *found;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    if (m_bMaterial) {
        const char* outcome = "added";
        // The chosen test comes first so that a second tap takes a material back even when all
        // four places are full.
        if (isMaterial(card.uniqueNumber)) {
            m_vecMaterials.erase(std::find(m_vecMaterials.begin(), m_vecMaterials.end(), card.uniqueNumber));
            cards->setSelectCardUnique(card.uniqueNumber, false);
            outcome = "removed";
        } else if (card.checkAllDeck() || card.uniqueNumber == m_stBase.uniqueNumber) {
            screenkit::sound(screenkit::kErrorSound);
            outcome = "refused";
        } else if (m_vecMaterials.size() >= ZQTeamCombineRules::kMaterialSlots) {
            showError("CombineError5");
            outcome = "full";
        } else {
            m_vecMaterials.push_back(card.uniqueNumber);
            cards->setSelectCardUnique(card.uniqueNumber, true);
        }
        engine::trace::emit("combine_material_tapped", {{"card", static_cast<std::int64_t>(card.uniqueNumber)},
                                                        {"outcome", outcome},
                                                        {"materials", static_cast<std::int64_t>(m_vecMaterials.size())}});
        redrawCard(index);
        // outcome is a char pointer, so std::string is used to compare the text and not the
        // address. A refused tap leaves gain and cost unchanged.
        if (outcome == std::string("added") || outcome == std::string("removed")) updateInfoUI(std::string());
        return;
    }
    // Base mode holds one choice: a good tap replaces it, tapping it again keeps it, and a refused
    // tap leaves the earlier choice standing.
    const long long previous = m_llTappedBase;
    const char* outcome = "chosen";
    if (isMaterial(card.uniqueNumber)) {
        outcome = "material";
    } else if (ZQTeamCombineRules(*cards).isMaxed(card)) {
        screenkit::sound(screenkit::kErrorSound);
        outcome = "maxed";
    } else {
        m_llTappedBase = card.uniqueNumber;
    }
    engine::trace::emit("combine_base_tapped", {{"card", static_cast<std::int64_t>(card.uniqueNumber)}, {"outcome", outcome}});
    // The earlier choice is looked up by unique number because the sort popup may have moved it
    // since it was tapped. Its cell is redrawn to drop the chosen mark if the choice has changed.
    if (previous != 0) redrawCard(cards->getSortCardListIndexbyCardUniqueID(previous));
    redrawCard(index);
    // After a refused tap the tapped card isn't the choice, so the preview stays. The number
    // travels as text because updateInfoUI reads it back with the same format.
    if (m_llTappedBase == card.uniqueNumber) updateInfoUI(SafeFormat::format("%lld", m_llTappedBase));
}

void ZQTeamCombineCardSelectMiddleDialog::ShowCardInfo(int index) {
    const _ST_AVATAR* card = cardAt(index);
    if (!card) return;
    DefaultDialog* slot = CardPicker::cellOf(index);
    CardPicker::showCardInfo(popupParent(), *card, slot ? slot->childByTag(200) : nullptr);
}

void ZQTeamCombineCardSelectMiddleDialog::menuCallback(engine::Ref* sender) {
    // Presses inside list cells are settled first, a tap or a long touch on a card; what follows
    // handles the screen's own buttons.
    if (CardPicker::routeCellPress(sender, [this](int index) { updateRightDataView(index); },
                                   [this](int index) { ShowCardInfo(index); }))
        return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (CardPicker::isSortButton(sender)) {
        if (!m_bMaterial) {
            // Base mode sets no flags while tapping, so the selection is made here, before the
            // popup opens: the tapped base alone, or nothing.
            cards->clearSelectCardUniqueList();
            if (m_llTappedBase != 0) cards->setSelectCardUnique(m_llTappedBase, true);
        }
        PopupDialog* popup = CardPicker::openSortPopup(
            popupParent(), engine::MenuCallback(this, &ZQTeamCombineCardSelectMiddleDialog::menuSortPopupCallback));
        if (popup) screenkit::showChild(popup, 6000, m_bMaterial);
        cards->updateSortPopupDlg();
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kConfirm:
            if (m_bMaterial) {
                if (m_vecMaterials.empty()) {
                    showError("CombineError2");
                    return;
                }
                // All four slots are written, the unused ones with 0: two materials give a, b, 0,
                // 0. This clears materials dropped since the last visit and gives the constructor
                // its end mark.
                for (int slot = 1; slot <= ZQTeamCombineRules::kMaterialSlots; ++slot)
                    team->setCardCombineUnique(
                        static_cast<std::size_t>(slot - 1) < m_vecMaterials.size() ? m_vecMaterials[slot - 1] : 0, slot);
            } else {
                if (m_llTappedBase == 0) {
                    showError("CombineError1");
                    return;
                }
                // Slots 1 to 4 are left alone, so materials picked earlier go on to the new base.
                team->setCardCombineUnique(m_llTappedBase, 0);
            }
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kCombineScreen),
                                                nullptr);
            return;
        case kBack:
            layouts->changeMainMenuMiddleLayout(
                getMainMenuDialog(),
                layouts->getMainMiddleXmlDocWithFile(team->getCardCombineUnique(0) <= 0 ? kTeamMenu : kCombineScreen),
                nullptr);
            return;
        default:
            return;
    }
}

void ZQTeamCombineCardSelectMiddleDialog::menuSortPopupCallback(engine::Ref* sender) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    const int tag = screenkit::tagOf(sender);
    // The tag is split into a thousands group and an id within it: 7012 gives group 7000 and id
    // 12.
    const int group = tag / 1000 * 1000;
    const int id = tag - group;
    // The close, the sort kinds and the plain filters are the card data's own.
    cards->menuSortPopupCallback(sender);
    if (!m_bMaterial || id == 104 || group == 7000) return;
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        list && !list->getIsListViewStateWatting())
        return;
    // In material mode the skill filter shows the cards that can raise the base's skill, and the
    // chosen materials stay chosen whatever the filter.
    const ZQTeamCombineRules rules(*cards);
    // The whole card map is gone through, not the visible list, so cards that a filter has taken
    // out are reached as well. With the skill filter on, cards that raise the skill are flagged;
    // with it off, their flags are taken away.
    for (const _ST_AVATAR& card : game->getZQUserCommonData()->GetMapCard())
        if (card.uniqueNumber != m_stBase.uniqueNumber && rules.raisesSkill(m_stBase, card))
            cards->setSelectCardUnique(card.uniqueNumber, cards->isCardFilterSkillAll());
    // This has to follow the loop above, which, with the filter off, has just unflagged those
    // chosen materials that can raise the skill.
    for (long long unique : m_vecMaterials) cards->setSelectCardUnique(unique, true);
    cards->updateSortCardList();
    cards->updateSortPopupDlg();
}

void ZQTeamCombineCardSelectMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != 105) return;
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}
