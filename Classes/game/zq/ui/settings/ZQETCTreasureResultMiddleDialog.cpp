/*
 * Takes a collect answer from text to screen in one pass and leaves the rest to a delayed call.
 * updateData lets updateInfoData book the answer and fill the panels and the card list, then
 * starts the effect; callfunc_EffectEnd runs once the effect's length has passed, or at once when
 * the effect can't be shown. Members carry the results between these steps: the cards for the list
 * rows, the treasure id for the effect's pictures, the old and new experience for the level
 * comparison, and the debug-report flag for the popup's floor. The booking therefore has to come
 * before the effect.
 */
#include "game/zq/ui/settings/ZQETCTreasureResultMiddleDialog.h"

#include <optional>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/TreasureResult.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/pvp/PvpLevelUp.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kNamePanel = 1000;
constexpr int kPrizePanel = 2000;
constexpr int kRowPicture = 200;
// Serves as loop bound and as tag range: materials[0] to materials[4] go into the effect's
// children 1 to 5. A change here has to fit the record's array and the effect file, and must stay
// clear of child 6, which holds the card.
constexpr int kMaterialCount = 5;
constexpr int kCardChild = 6;

}  // namespace

DefaultDialog* ZQETCTreasureResultMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCTreasureResultMiddleDialog(std::move(args)));
}

// DefaultDialog is the first base and is built first; the document is then moved out of args for
// ZQAbsMiddleDialog, so nothing may read args.document afterwards. List view 1 starts with 0 rows
// because no cards are known until updateInfoData has booked the answer.
ZQETCTreasureResultMiddleDialog::ZQETCTreasureResultMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

ZQETCTreasureResultMiddleDialog::~ZQETCTreasureResultMiddleDialog() = default;

void ZQETCTreasureResultMiddleDialog::updateData(const std::string& parameter) {
    screenkit::showNotice(screenkit::text("strNotiTreasureResult"));
    if (!parameter.empty()) updateInfoData(parameter);
    // The flag makes this a one-time step: while it is already true, the element keeps whatever
    // back target it has. Setting the flag and the attribute belongs together, so clearing one
    // elsewhere without the other changes where "back" leads.
    if (ZQUserGameData* game = gameData(); game && !game->getZQTheOtherCardData()->getBackIsETCTreasureList()) {
        game->getZQTheOtherCardData()->setBackIsETCTreasureList(true);
        if (TiXmlElement* element = getElement()) element->SetAttribute("backtarget", kBackTarget);
    }
    showTreasuerCompleteEffect();
}

// Leaves the members at their initial values when there is no game data or the text can't be read:
// no cards, treasure id 0, both experience values 0. The effect and its end still run on those
// values, so they have to remain valid input there.
void ZQETCTreasureResultMiddleDialog::updateInfoData(const std::string& text) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const std::optional<Json::Value> reply = JsonRead::parseObject(text);
    if (!reply) {
        engine::trace::emit("treasure_result_booked", {{"readable", false}});
        ZQUserGameData::sendDebugData();
        m_bDebugReportOffered = true;
        return;
    }
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Booking works on the live profile and reports the amounts before and after it, which the
    // counters below need as their start and end. The profile getters in the trace further down
    // run after this call, so they give the state with the prizes included.
    const treasureresult::Booking booking = treasureresult::book(*profile, *reply);
    m_vecCards = booking.cards;
    m_nTreasureId = booking.treasureId;

    ZQTheOtherCardData* tables = game->getZQTheOtherCardData();
    const _ST_TREASURECARD_INFO& treasure = tables->getZQTreasureCardInfobyID(m_nTreasureId);
    engine::Node* names = childByTag(kNamePanel);
    screenkit::setChildText(names, 300, SafeFormat::format(screenkit::text("TreasurePrizeText1"),
                                                           tables->getZQCardScriptbyID(treasure.scriptId).name));
    screenkit::setChildText(names, 301, screenkit::text("TreasurePrizeText2"));

    engine::Node* prizes = childByTag(kPrizePanel);
    screenkit::setChildText(prizes, 301, screenkit::codeTextOf("BattleResultPrizeText4", {std::int64_t{booking.pvpPoints}}));
    screenkit::setChildText(prizes, 302, screenkit::codeTextOf("BattleResultPrizeText2", {std::int64_t{booking.money}}));
    screenkit::countTopBarMoney(booking.moneyBefore, booking.moneyAfter);
    screenkit::setChildText(prizes, 303, screenkit::codeTextOf("BattleResultPrizeText5", {std::int64_t{booking.premium}}));
    screenkit::countTopBarPremium(booking.premiumBefore, booking.premiumAfter);
    ZQUserGameData::updateMainMenuBottmLayer();
    screenkit::setChildText(prizes, 304, screenkit::text("BootyString"));
    // Without PVP data in the answer both experience values stay 0. callfunc_EffectEnd then looks
    // up the same level twice, finds no change and takes the branch that counts the treasure card.
    if (booking.pvpInfo) {
        screenkit::setChildText(prizes, 300,
                                screenkit::codeTextOf("BattleResultPrizeText6", {std::int64_t{booking.pvpExpWon}}));
        m_nOldExp = booking.pvpExpBefore;
        m_nNewExp = booking.pvpExpAfter;
    }
    engine::trace::emit("treasure_result_booked", {{"readable", true},
                                                   {"treasure", m_nTreasureId},
                                                   {"cards", static_cast<int>(m_vecCards.size())},
                                                   {"characters", static_cast<int>(profile->GetMapCard().size())},
                                                   {"strategies", static_cast<int>(profile->GetListSecretPlan().size())},
                                                   {"materials", static_cast<int>(profile->GetListTreasureMaterialCard().size())},
                                                   {"money", booking.moneyAfter},
                                                   {"premium", booking.premiumAfter},
                                                   {"pvp_points", profile->GetPVPPoint()},
                                                   {"pvp_exp", m_nNewExp}});

    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The row count is set before the list is reset and visited, so that the rebuild works with
    // the new number. With 3 cards the list gets 3 rows, and drawListItemCallback accepts rows 0
    // to 2.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecCards.size()));
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
}

void ZQETCTreasureResultMiddleDialog::showTreasuerCompleteEffect() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, kCompleteEffect, &length, false, false, 0, 1.0f);
    DefaultDialog* root = layouts->getRootDialog();
    // The popup is asked for only when the effect and the root dialog exist. A popup without an
    // effect would cover the menu with nothing playing in it.
    PopupDialog* popup =
        effect && root ? layouts->createPriorityPopupDialog(
                             root, engine::MenuCallback(this, &ZQETCTreasureResultMiddleDialog::menuPopupCallback),
                             kEffectPopup, effectFloor())
                       : nullptr;
    ZQUserGameData* game = gameData();
    // The conditional yields a temporary record, which the const reference keeps alive to the end
    // of the method. Without game data it is a default record; the test for id 0 below relies on
    // that, since game is used unchecked inside that block.
    const _ST_TREASURECARD_INFO& treasure =
        game ? game->getZQTheOtherCardData()->getZQTreasureCardInfobyID(m_nTreasureId) : _ST_TREASURECARD_INFO{};
    int materials = 0;
    bool card = false;
    if (effect && popup) {
        // Nothing closes the popup but the effect's end.
        ZQBattleDailyMissionReward::coverWindow(popup);
        popup->addChild(effect, 100, 1);
        if (treasure.id != 0) {
            for (int i = 1; i <= kMaterialCount; ++i) {
                const int material = treasure.materials[i - 1];
                engine::Node* holder = effect->childByTag(i);
                // A material number of 0 means an empty place, and the effect may lack a child for
                // a tag. Either case, like a picture that fails to load, skips this one material
                // and the loop goes on, so the traced count can be below 5.
                if (material == 0 || !holder) continue;
                const _ST_MATERIALCARD_INFO& info = game->getZQTheOtherCardData()->getZQMaterialCardInfobyID(material);
                UnitSprite* picture = UnitSprite::create(nullptr, nullptr);
                if (!picture || !picture->initWithFile(SafeFormat::format("ZQ/Image/%s", info.image))) continue;
                holder->addChild(picture);
                ++materials;
            }
            GameContext* context = GameContext::getCtx();
            ZQCardData* composer = context ? context->getZQCardManager() : nullptr;
            if (engine::Node* holder = effect->childByTag(kCardChild); holder && composer) {
                _ST_BAKE_ITEMCARD bake;
                bake.cardId = treasure.id;
                bake.kind = _ST_BAKE_ITEMCARD::kTreasure;
                bake.scale = 1.0f;
                UnitSprite* picture = UnitSprite::create(nullptr, nullptr);
                // card becomes true only when a picture was created and took the baked image; only
                // then is it attached, and the trace reports the same value.
                card = picture && picture->showComposed(composer->bakeItemCardbyID(bake));
                if (card) holder->addChild(picture);
            }
        }
    }
    engine::trace::emit("treasure_result_effect", {{"name", kCompleteEffect},
                                                   {"found", effect != nullptr && popup != nullptr},
                                                   {"treasure", treasure.id},
                                                   {"materials", materials},
                                                   {"card", card},
                                                   {"seconds", length}});
    if (!effect || !popup) {
        // Without the effect the player is not left without the bars.
        callfunc_EffectEnd();
        return;
    }
    SoundManager::getSoundManager()->playEffect(kCompleteSound, 1.0f, false);
    // The wait is the length that startEffectStop wrote through its pointer argument. The action
    // runs on this dialog, not on the effect or its popup, because the callback is the one that
    // removes them.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(length),
         engine::CallFunc::create(this, &ZQETCTreasureResultMiddleDialog::callfunc_EffectEnd)}));
}

int ZQETCTreasureResultMiddleDialog::effectFloor() const {
    // The debug report's offer stands on the first floor: the effect plays above it instead of
    // closing it, and the offer is there when the effect ends.
    return m_bDebugReportOffered ? PRIORITY_2NDFLOOR : PRIORITY_1STFLOOR;
}

void ZQETCTreasureResultMiddleDialog::callfunc_EffectEnd() {
    // Holds a reference to this dialog until the method returns, so that closing the popup or
    // opening the next one can't destroy it while its members are still being read.
    engine::RefPtr<engine::Ref> keep(this);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    DefaultDialog* root = layouts->getRootDialog();
    // effectFloor must give the same floor here as when the popup was created. It does because the
    // flag behind it is set while the answer is read, before the effect starts. The lookup comes
    // first since this method also runs when no popup was made.
    if (root && layouts->getPriorityPopupDialog(effectFloor())) layouts->removePriorityPopupDialog(root, effectFloor());
    screenkit::showBars(true);
    if (engine::Node* middle = root ? root->childByTag(DEFAULTDLG_MIDDLE) : nullptr) middle->setVisible(true);
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQPlayerData& levels = *game->getZQPlayerData();
    // Levels are compared, not experience: a gain that stays within one level gives equal numbers
    // and goes to the else branch, just as an answer without PVP data does.
    const int oldLevel = levels.getPlayerBttleLevelInfobyEXP(m_nOldExp).level;
    const int newLevel = levels.getPlayerBttleLevelInfobyEXP(m_nNewExp).level;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    bool guide = false;
    bool levelUp = false;
    if (oldLevel != newLevel) {
        // A level change shows the PVP level-up instead: it neither counts nor guides.
        levelUp = PvpLevelUp::showLevelUpEffectPopup(
            this, m_nOldExp, m_nNewExp,
            engine::MenuCallback(this, &ZQETCTreasureResultMiddleDialog::menuLevelUpPopupCallback));
    } else {
        ZQGuideData* guides = game->getZQGuideData();
        // The guide is tested before the count below is raised, so if the test looks at the count
        // it sees the value without this treasure card. The count grows whether or not the guide
        // was shown.
        if (guides->enableTreasureGuide() && root) {
            guides->showGuidePopup(root, engine::MenuCallback(this, &ZQETCTreasureResultMiddleDialog::menuCallback), this,
                                   kTreasureGuide, 0);
            guide = true;
        }
        profile->SetTreasureCompleteCount(profile->GetTreasureCompleteCount() + 1);
    }
    engine::trace::emit("treasure_result_effect_end", {{"level", oldLevel},
                                                       {"new_level", newLevel},
                                                       {"guide", guide},
                                                       {"level_up", levelUp},
                                                       {"completed", profile->GetTreasureCompleteCount()}});
}

void ZQETCTreasureResultMiddleDialog::menuLevelUpPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Presses other than the window button make the sound but leave the popup open. The first
    // floor is the level-up's here: after an unreadable answer both experience values are 0, so
    // the level-up never meets the debug report that stands on that floor.
    if (screenkit::actionOf(sender) != PvpLevelUp::kWindowButton) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* root = layouts->getRootDialog()) layouts->removePriorityPopupDialog(root, PRIORITY_1STFLOOR);
    engine::trace::emit("treasure_result_level_up_closed");
}

void ZQETCTreasureResultMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Rows outside the card vector are ignored, which covers a draw request that arrives while the
    // list and m_vecCards disagree.
    if (row < 0 || static_cast<std::size_t>(row) >= m_vecCards.size()) return;
    screenkit::showGainedCard(child<BaseSprite>(cell, kRowPicture), m_vecCards[static_cast<std::size_t>(row)]);
}

void ZQETCTreasureResultMiddleDialog::menuCallback(engine::Ref* sender) {
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    // A short tap does nothing here; the row index comes from the pressed control and is checked
    // in ShowCardInfo.
    if (press.touch == screenkit::CardPicker::Touch::LongTouch) ShowCardInfo(press.index);
}

void ZQETCTreasureResultMiddleDialog::menuPopupCallback(engine::Ref*) {}

void ZQETCTreasureResultMiddleDialog::ShowCardInfo(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_vecCards.size()) return;
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    // A row may have no cell at the moment. source is then looked up from a null parent, and the
    // popup is still requested, because its content comes from m_vecCards and not from the cell.
    CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    engine::Node* source = child<engine::Node>(cell ? cell->childByTag(LISTITEMDLG) : nullptr, kRowPicture);
    screenkit::CardPicker::showCardInfoByKind(this, m_vecCards[static_cast<std::size_t>(row)], source);
}
