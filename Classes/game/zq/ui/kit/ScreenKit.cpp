#include "game/zq/ui/kit/ScreenKit.h"

#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/UnitTTF.h"

#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/GameContext.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"

namespace screenkit {

ZQUserGameData* gameData() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getZQUserGameData() : nullptr;
}

const std::string& text(std::string_view key) {
    return StringManager::getStringManager()->getStringValue(key);
}

void sound(int number) {
    SoundManager::getSoundManager()->playEffect("ZQ/Sound/" + std::to_string(number) + ".mp3", 1, false);
}

int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->tag() : 0;
}

int actionOf(engine::Ref* sender) {
    return tagOf(sender) % 1000;
}

void showChild(const engine::Node* node, int tag, bool visible) {
    if (engine::Node* shown = node ? node->childByTag(tag) : nullptr) shown->setVisible(visible);
}

void setChildText(const engine::Node* node, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(text);
}

_ST_BAKE_CARD bakeCardOf(const _ST_AVATAR& card, int level, float scale) {
    _ST_BAKE_CARD bake;
    bake.cardId = card.cardId;
    bake.level = level;
    bake.experience = card.exp;
    bake.overLevel = card.overLevel;
    bake.overSkillLevel = card.overSkill;
    bake.scale = scale;
    return bake;
}

}  // namespace screenkit
