#include "game/zq/ui/kit/ScreenKit.h"

#include "uicontrol/BaseButton.h"
#include "uicontrol/UnitTTF.h"

#include "engine/Ref.h"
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

void enableButton(const engine::Node* node, int tag, bool enabled) {
    auto* button = child<BaseButton>(node, tag);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!item) return;
    item->setEnabled(enabled);
    item->setColor(enabled ? engine::Color3B(255, 255, 255) : engine::Color3B(100, 100, 100));
}

}  // namespace screenkit
