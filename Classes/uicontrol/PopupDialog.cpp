/*
 * Builds the popup's touch blocker from a layout element made in code, and handles the popup's
 * close button. The blocker is a tiny picture stretched over the window, whose callback claims
 * what it gets, so touches that the popup's own controls leave stop there.
 */
#include "uicontrol/PopupDialog.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"

PopupDialog* PopupDialog::create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu) {
    return engine::makeNode<PopupDialog>(parent, element, std::move(menu));
}

bool PopupDialog::initWithFile(const std::string& path, bool blocker) {
    // A picture that fails to load also gives true, just without a blocker, so the result does not
    // tell callers about the failure.
    if (!DefaultDialog::initWithFile(path) || !blocker) return true;

    LayoutManager* manager = LayoutManager::getLayoutManager();
    engine::Director& director = engine::Director::instance();
    engine::Size cover = director.winSizeInPixels();
    // A root dialog wider than the window sets the area to cover, height included.
    if (DefaultDialog* root = manager->getRootDialog(); root && root->contentSize().width > cover.width)
        cover = root->contentSize();

    TiXmlElement element("PopupTargetingSprite");
    element.SetAttribute("name", "BGButton");
    element.SetAttribute("priority", layout::priority(getElement(), -128));
    element.SetAttribute("x", "0");
    element.SetAttribute("y", "0");
    element.SetAttribute("w", "32");
    element.SetAttribute("h", "32");
    element.SetAttribute("tag", "SPRITE_1");
    element.SetAttribute("src", "ZQ/Image/zeropoint.png");
    element.SetAttribute("pattern", "2");
    element.SetAttribute("type", "normal");

    TargetingSprite* sprite = TargetingSprite::create(this, &element);
    if (!sprite) return true;
    sprite->initWithFile("ZQ/Image/zeropoint.png");
    sprite->setData(0, "ZQ/Image/zeropoint.png", TargetingCallback(this, &PopupDialog::targerSpriteSkipCallback));
    // The window in the popup's own points, twice over: the blocker is centred on the popup's
    // origin, wherever on the window the popup stands.
    const float perPoint = manager->getLayoutScale() * director.contentScaleFactor();
    // At least 1, so an empty picture cannot cause a division by zero. With a cover of 1920, 2
    // pixels a point and a picture 32 wide, the scale is 1920 / 2 / 32 * 2 = 60.
    const float pictureW = std::max(1.0f, sprite->contentSize().width);
    const float pictureH = std::max(1.0f, sprite->contentSize().height);
    sprite->setScaleX(perPoint > 0 ? cover.width / perPoint / pictureW * 2 : 0);
    sprite->setScaleY(perPoint > 0 ? cover.height / perPoint / pictureH * 2 : 0);
    sprite->setPosition(0, 0);
    addChild(sprite, -1, kBlockerTag);
    return true;
}

void PopupDialog::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // For a popup tagged 21000 the close button is 21104 and the companion 20999. The popup itself
    // is not removed here.
    if (!item || item->tag() != tag() + 104) return;
    if (engine::Node* holder = parent()) {
        if (engine::Node* companion = holder->childByTag(tag() - 1)) holder->removeChild(companion, true);
    }
}

void PopupDialog::skipCallback(engine::Ref*) {}

bool PopupDialog::targerSpriteSkipCallback(int, int, float, float) {
    return true;
}
