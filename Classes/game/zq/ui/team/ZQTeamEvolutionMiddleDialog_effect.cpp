// The evolution screen's result: the popup "ZQEvolutionEffectPopup.xml" with the evolution motion
// (the base as it was, the evolved card, the consumed materials), its button 105 usable once the
// motion has ended and leading back to the picker; its button 106 boasts of the evolved card.

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "game/zq/ui/team/ZQTeamEvolutionMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr int kResultButton = 105;
constexpr int kBoastButton = 106;
constexpr int kEffectNode = 200;
constexpr int kEffectSound = 5075;

engine::MenuItem* itemOf(engine::Node* popup, int button) {
    auto* found = screenkit::child<BaseButton>(popup, button);
    return found ? found->getMenuItem() : nullptr;
}

}  // namespace

void ZQTeamEvolutionMiddleDialog::showEvolutionEffectPopup() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    float duration = 0;
    engine::Node* effect =
        TeamCardEffect::start(SafeFormat::format("CombineEvolutionEffect%d", m_nUsedSlots), &duration);
    engine::trace::emit("evolution_effect", {{"materials", m_nUsedSlots}, {"found", effect != nullptr}});
    // Without the motion the screen is drawn again at once: it would otherwise go on showing the
    // consumed materials.
    if (!effect) {
        updateData(std::string());
        return;
    }
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kEffectPopup)
                           .withHandler(engine::MenuCallback(this, &ZQTeamEvolutionMiddleDialog::menuEffPopupCallback)));
    m_effectPopup.reset(popup);
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), false);
    if (!popup) return;
    // Button 105 is laid out as large as the window: a tap anywhere closes the result.
    if (engine::MenuItem* item = itemOf(popup, kResultButton)) item->setEnabled(false);
    screenkit::showChild(popup, kBoastButton, false);

    ZQcardInfoData* cards = game->getZQcardInfoData();
    const ZQTeamCombineRules levels(*cards);
    _ST_AVATAR before = m_base;
    before.overSkill = 0;
    TeamCardEffect::showCard(effect, 1, before, levels.levelOf(before), 0.33f);
    if (engine::Node* node = effect->childByTag(1))
        if (auto* picture = dynamic_cast<engine::Sprite*>(node->childByTag(1))) picture->setFlipY(true);
    const _ST_ZQ_AVATAR_EVOLUTION record = cards->getEnchantInfobyID(m_base.cardId);
    if (record.resultCardId < 1) return;
    // A reply whose result was not "true" took the base with the materials: no evolved card to show.
    if (m_nEvolvedCardId > 0) {
        _ST_AVATAR result;
        result.cardId = record.resultCardId;
        result.exp = m_nEvolvedExp;
        result.overLevel = m_base.overLevel;
        TeamCardEffect::showCard(effect, 2, result,
                                 cards->getCardLevelbyEXP(0, cards->getZQcardInfobyID(result.cardId).levelTable), 0.75f);
    }
    for (int i = 0; i < m_nUsedSlots && i < ZQTeamEvolutionRules::kMaterialSlots; ++i) {
        const _ST_AVATAR& material = m_consumed[static_cast<std::size_t>(i)];
        if (material.cardId > 0) TeamCardEffect::showCard(effect, 3 + i, material, levels.levelOf(material), 0.33f);
    }
    // Node 200 sits at the popup's centre, the centre of the window.
    if (engine::Node* holder = popup->childByTag(kEffectNode)) holder->addChild(effect, 0, 1);
    callfunc_EffectSound();
    schedule("evolution_effect_end", [this](float) { callfunc_EffectEnd(); }, 0, 0, std::max(0.0f, duration - 0.1f));
    for (int tag : {201, 202}) {
        engine::Node* node = popup->childByTag(tag);
        if (!node) continue;
        node->runAction(engine::Sequence::create({engine::FadeOut::create(0), engine::DelayTime::create(std::max(0.0f, duration - 0.4f)),
                                                  engine::FadeIn::create(0.4f)}));
    }
}

void ZQTeamEvolutionMiddleDialog::callfunc_EffectSound() {
    screenkit::sound(kEffectSound);
}

void ZQTeamEvolutionMiddleDialog::callfunc_EffectEnd() {
    engine::Node* popup = m_effectPopup.get();
    if (engine::MenuItem* item = itemOf(popup, kResultButton)) item->setEnabled(true);
    // Only an evolved card is boasted of.
    screenkit::showChild(popup, kBoastButton, m_nEvolvedCardId > 0);
    engine::trace::emit("evolution_effect_end", {{"card", m_nEvolvedCardId}});
}

void ZQTeamEvolutionMiddleDialog::closeEffectPopup() {
    if (m_effectPopup.get()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    m_effectPopup.reset();
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), true);
}

void ZQTeamEvolutionMiddleDialog::menuEffPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    engine::trace::emit("evolution_effect_button", {{"id", id}});
    if (id == kResultButton) {
        closeEffectPopup();
        if (ZQUserGameData* game = gameData()) game->getZQcardInfoData()->initSortCardList(true, false);
        openPicker();
    } else if (id == kBoastButton) {
        // The popup's own boast: closed like the result, then the boast, whose answer opens the
        // picker.
        closeEffectPopup();
        boastEvolvedCard();
    }
}
