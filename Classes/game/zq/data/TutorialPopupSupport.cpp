#include "game/zq/data/TutorialPopupSupport.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"

namespace TutorialPopupSupport {

std::string voicePath(int number) {
    return SafeFormat::format("ZQ/Sound/%d.mp3", number);
}

unsigned playVoice(int number) {
    if (number <= 0) return 0;
    return SoundManager::getSoundManager()->playEffect(voicePath(number), 1.0f, false);
}

void stopVoice(unsigned handle) {
    if (handle != 0) SoundManager::getSoundManager()->stopEffect(handle);
}

void playClick() {
    SoundManager::getSoundManager()->playEffect("ZQ/Sound/19.mp3", 1.0f, false);
}

engine::Node* buttonItem(engine::Node* node) {
    auto* button = dynamic_cast<BaseButton*>(node);
    return button ? button->getMenuItem() : nullptr;
}

void coverScreen(engine::Node* node) {
    if (!node) return;
    engine::Director& director = engine::Director::instance();
    const float perPoint = LayoutManager::getLayoutManager()->getLayoutScale() * director.contentScaleFactor();
    if (perPoint <= 0) return;
    const engine::Size window = director.winSizeInPixels();
    engine::Size shown = node->contentSize();
    if (engine::Node* item = buttonItem(node)) shown = item->contentSize();
    const float w = std::max(1.0f, shown.width);
    const float h = std::max(1.0f, shown.height);
    node->setScale(window.width / perPoint / w, window.height / perPoint / h);
}

float shownHeight(const engine::Node* node) {
    return node ? node->contentSize().height * node->scaleY() : 0.0f;
}

}  // namespace TutorialPopupSupport
