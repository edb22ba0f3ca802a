/*
 * Wraps node lookups by tag, layout reads and animations so that screens can call them without
 * checking for null first. A child is fetched by tag and cast to the kind the helper needs, and
 * the change is skipped when the cast fails. Values that must match the layout are read back from
 * the XML element the control holds, or from the row template of the screen's list. The animation
 * helpers stop a node's running actions before they start their own, so two of them on one node
 * replace each other.
 */
#include "game/zq/ui/kit/ScreenKit.h"

#include <algorithm>
#include <vector>

#include <tinyxml.h>

#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"

namespace screenkit {

// The context is looked up on each call and nothing is cached, so callers must test for null each
// time.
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

// The remainder drops the thousands: 45003 % 1000 gives 3. Ids of 1000 and above can't be told
// apart from lower ones, since 46000 reads as 0, the same as 45000.
int actionOf(engine::Ref* sender) {
    return tagOf(sender) % 1000;
}

void showChild(const engine::Node* node, int tag, bool visible) {
    if (engine::Node* shown = node ? node->childByTag(tag) : nullptr) shown->setVisible(visible);
}

void setChildText(const engine::Node* node, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(text);
}

namespace {

// The screen's list: a list of its own first, else the first list of a panel inside it (layouts
// may put the list in a panel).
const TiXmlElement* firstList(const TiXmlElement* node) {
    // A direct child list wins over a nested one, even when a panel stands before it. Otherwise
    // the panels are searched depth first in document order, so a list deep inside the first panel
    // is found before one in the second.
    if (!node) return nullptr;
    if (const TiXmlElement* list = node->FirstChildElement("BaseListView")) return list;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const TiXmlElement* list = firstList(child)) return list;
    return nullptr;
}

const TiXmlElement* listRowTemplate(const TiXmlElement* screen) {
    const TiXmlElement* list = firstList(screen);
    return list ? list->FirstChildElement("DefaultDialog") : nullptr;
}

}  // namespace

std::string listRowAttribute(const TiXmlElement* screen, const char* name) {
    const TiXmlElement* row = listRowTemplate(screen);
    return row ? layout::text(row, name) : std::string();
}

std::string listTarget(const TiXmlElement* screen, int index) {
    const TiXmlElement* row = listRowTemplate(screen);
    std::string target;
    // The target is cleared on failure so that nothing the lookup may have left in it reaches the
    // caller as a layout name.
    if (!row || !StringManager::getStringManager()->getStringByIndex(layout::text(row, "targetArray"), target, index))
        target.clear();
    return target;
}

// Both pairs are switched on each call, so a panel used before for the other direction keeps no
// leftover arrow or button. With next true and row 12, 201 and 106 show, 200 and 105 hide, and the
// item of 106 gets tag 12. With next false, row is ignored.
void showPageRow(engine::Node* panel, bool next, int row) {
    if (!panel) return;
    panel->setVisible(true);
    showChild(panel, 200, !next);
    showChild(panel, 201, next);
    showChild(panel, 105, !next);
    showChild(panel, 106, next);
    if (auto* button = child<BaseButton>(panel, next ? 106 : 105)) button->setTagCCMenuItem(next ? row : 0);
}

void resetChildText(const engine::Node* node, int tag) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(layout::text(label->getElement(), "src"));
}

void resetChildPicture(const engine::Node* node, int tag) {
    if (auto* picture = child<BaseSprite>(node, tag)) picture->initWithFile(layout::text(picture->getElement(), "src"));
}

void showArrayPicture(const engine::Node* node, int tag, int index) {
    auto* picture = child<BaseSprite>(node, tag);
    std::string file;
    // The picture is tested first because its element is read in the same condition. When the
    // entry is missing, the picture keeps the image it has.
    if (picture && StringManager::getStringManager()->getStringByIndex(layout::text(picture->getElement(), "srcArray"),
                                                                       file, index))
        picture->initWithFile(file);
}

void showLater(engine::Node* node, float wait, float fade) {
    if (!node) return;
    // Stopping the old actions keeps an earlier delayed show from revealing the node before the
    // new wait is over.
    node->stopAllActions();
    node->setVisible(false);
    // The fade is added only when it has a length, after the node is made visible, as a hidden
    // node would fade unseen. A wait of -1 with a fade of 0.5 gives a 0 s delay, the show, then
    // half a second of fading in.
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(std::max(0.0f, wait)),
                                                    engine::Show::create()};
    if (fade > 0) steps.push_back(engine::FadeIn::create(fade));
    node->runAction(engine::Sequence::create(steps));
}

void blink(engine::Node* node) {
    if (!node) return;
    // A second call restarts the blink; without the stop, two endless loops would change the same
    // opacity. One round lasts 0.2 + 0.5 + 0.5 = 1.2 s.
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
}

void scaleAcrossByLayoutWidth(engine::Node* node) {
    auto* picture = dynamic_cast<BaseSprite*>(node);
    if (!picture) return;
    const double width = layout::real(picture->getElement(), "w", 1.0);
    // Only the horizontal scale changes. A "w" of 3 with a content scale factor of 0.5 gives 1.5.
    picture->setScaleX(static_cast<float>(width) * engine::Director::instance().contentScaleFactor());
}

void scaleByLayoutSize(engine::Node* node) {
    auto* picture = dynamic_cast<BaseSprite*>(node);
    if (!picture) return;
    const float factor = engine::Director::instance().contentScaleFactor();
    picture->setScale(static_cast<float>(layout::real(picture->getElement(), "w", 1.0)) * factor,
                      static_cast<float>(layout::real(picture->getElement(), "h", 1.0)) * factor);
}

void showMemberCardInfo(engine::Node* owner, const _ST_AVATAR& card, int member) {
    ZQUserGameData* data = gameData();
    // Tested before the sound, so an empty slot stays silent. The sound itself comes before the
    // popup is created and is heard even if that creation fails.
    if (card.cardId < 1 || !data) return;
    sound(kCardPopupSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQPoupupCardInfo* popup = layouts->createZQPoupupAvatarCardInfoDialog(owner, layouts);
    if (!popup) return;
    // The slot number and the report callback are handed over before the card's figures are filled
    // in. The history text is written into label 300 last, after the popup has been initialised.
    popup->setData(member, ZQPoupupCardInfo::TouchReport(layouts, &LayoutManager::callBackCardInfoPopup), nullptr);
    popup->initWithCardInfo(card.cardId, card.exp, card.overLevel, card.overSkill, 1, false, false, 0, nullptr);
    setChildText(popup, 300, data->getZQcardInfoData()->getwstrCardHistorybyID(card.cardId));
}

// The level comes from the caller and not from the card, so a picture can be composed for a level
// other than the card's own.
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

void enableButton(const engine::Node* node, int tag, bool enabled) {
    auto* button = child<BaseButton>(node, tag);
    // A button without a menu item is treated like a missing button. The tint goes on the item,
    // together with its enabled state, so the look and the response to presses change together.
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!item) return;
    item->setEnabled(enabled);
    item->setColor(enabled ? engine::Color3B(255, 255, 255) : engine::Color3B(100, 100, 100));
}

}  // namespace screenkit
