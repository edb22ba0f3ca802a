/*
 * Stateless helpers for guide popups, in two groups. The sound helpers go through the shared
 * SoundManager, and the handle playVoice returns is what stopVoice takes. The layout helpers
 * measure nodes as they are at the call, so coverScreen has to run again if the parent's transform
 * or the picture changes.
 */
#include "game/zq/data/TutorialPopupSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Node.h"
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
    // The window measured in the node's parent's space, whatever scales stand between them.
    const engine::Size window = engine::Director::instance().winSize();
    const engine::Node* parent = node->parent();
    engine::Vec2 low(0, 0);
    engine::Vec2 high(window.width, window.height);
    // Both corners are converted, because the parent's own offset cancels out only in their
    // difference.
    if (parent) {
        low = parent->convertToNodeSpace(low);
        high = parent->convertToNodeSpace(high);
    }
    engine::Size shown = node->contentSize();
    if (engine::Node* item = buttonItem(node)) shown = item->contentSize();
    // At least 1 point, so an empty picture cannot cause a division by zero.
    const float w = std::max(1.0f, shown.width);
    const float h = std::max(1.0f, shown.height);
    // For example, a 1280-point window under a parent scaled by 2 measures 640, so a picture 64
    // wide gets scale 10.
    node->setScale(std::fabs(high.x - low.x) / w, std::fabs(high.y - low.y) / h);
}

float shownHeight(const engine::Node* node) {
    return node ? node->contentSize().height * node->scaleY() : 0.0f;
}

}  // namespace TutorialPopupSupport
