/*
 * Shows the replay of a PVP fight that is already decided, from the two teams on display to the
 * result popup and the return to the main menu. initView builds the dialog, fills it from the game
 * data and wires the fight data, the view and the flow together; after that FrameMove drives the
 * flow. The view reports the outcome to showResult, which opens a popup whose button stays locked
 * for a moment. Pressing it sets leaving_, which stops the frames and further presses, and changes
 * the scene.
 */
#include "game/zq/ui/pvp/ZQPVPBattleLayer.h"

#include <tinyxml.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/battle/UserPvpFightData.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/PvpReplayFlow.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"

namespace {

constexpr int kTop = 1000;
constexpr int kBottom = 2000;
constexpr int kCover = 3000;
constexpr int kMiddle = 52000;
constexpr int kSlots = 1000;
constexpr int kFace = 1000;
constexpr int kMainMenuScene = 3;
constexpr float kResultButtonDelay = 1.0f;

ZQUserGameData* gameData() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getZQUserGameData() : nullptr;
}

// Accepts null and passes it on, so nested lookups need no check at each level when a layout lacks
// a group.
engine::Node* childOf(const engine::Node* node, int tag) {
    return node ? node->childByTag(tag) : nullptr;
}

// The first button under node (depth first) whose id within its group is action; null when
// there is none.
BaseButton* buttonUnder(engine::Node* node, int action) {
    if (!node) return nullptr;
    if (auto* button = dynamic_cast<BaseButton*>(node)) {
        engine::MenuItem* item = button->getMenuItem();
        // Tags carry their group in the thousands, so 1105 and 2105 both match action 105. The
        // button's own tag or its menu item's may match.
        if (node->tag() % 1000 == action || (item && item->tag() % 1000 == action)) return button;
    }
    for (engine::Node* child : node->children()) {
        if (BaseButton* found = buttonUnder(child, action)) return found;
    }
    return nullptr;
}

// Gives the level's name alone, without the grade number.
std::string gradeOf(ZQUserGameData& data, int pvpExp) {
    return data.getZQPlayerData()->getPlayerBttleLevelInfobyEXP(pvpExp).name;
}

}  // namespace

// A layer whose init fails is released at once; a good one is autoreleased, so the caller must
// attach or retain it to keep it.
ZQPVPBattleLayer* ZQPVPBattleLayer::create(const std::string& layout) {
    auto* layer = new ZQPVPBattleLayer(layout);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ZQPVPBattleLayer::ZQPVPBattleLayer(std::string layout) : layout_(std::move(layout)) {}

ZQPVPBattleLayer::~ZQPVPBattleLayer() {
    // Takes the frame callback off the schedule, so that it cannot run on a destroyed layer.
    unschedule(&ZQPVPBattleLayer::FrameMove);
}

DefaultDialog* ZQPVPBattleLayer::dialog() const {
    return dialog_.get();
}

void ZQPVPBattleLayer::fillTeam(bool mine, ZQUserPVPData& pvp) {
    engine::Node* slots = childOf(childOf(dialog_.get(), mine ? kBottom : kTop), kSlots);
    int found = 0;
    // Walks from the last member to the first and gives out slots by found, not by i, so empty
    // places leave no gap. With only members 0 and 2 present, member 2 takes slot 1000 and member
    // 0 slot 2000.
    for (int i = ZQUserPVPData::kMembers - 1; i >= 0; --i) {
        const _ST_BATTLE_AVATAR member = mine ? pvp.GetPVPMember(i) : pvp.GetPVPEnemyMember(i);
        if (member.cardId() <= 0) continue;
        ++found;
        engine::Node* slot = childOf(slots, found * 1000);
        engine::Node* face = childOf(slot, kFace);
        if (auto* sprite = dynamic_cast<BaseSprite*>(face)) {
            sprite->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(member.avatar, member.level, 0.33f));
        }
        // For the opponent only the first filled slot is made visible here. The later ones get
        // their pictures but keep the visibility the layout gave them.
        if (found == 1 || mine) {
            if (slot) slot->setVisible(true);
            if (face) face->setVisible(true);
        }
        // The first filled slot keeps its full size; the others are drawn at three quarters.
        if (found > 1 && face) face->setScale(0.75f);
    }
}

// Must succeed before the replay can run. A repeated call after success returns true at once and
// neither builds a second dialog nor restarts the flow.
bool ZQPVPBattleLayer::initView() {
    if (flow_) return true;
    ZQUserGameData* data = gameData();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    std::unique_ptr<TiXmlDocument> document = layouts->getXmlDocWithFile(layout_);
    DefaultDialog* dialog = layouts->createDefaultDialog(this, engine::MenuCallback(this, &ZQPVPBattleLayer::menuCallback),
                                                         DrawListItemCallback(), document.get());
    // Stored before the teams are filled, because fillTeam finds its slots through dialog_.
    dialog_ = dialog;
    // Without game data there are no names, teams or rounds to show: the flow is not made, and the
    // methods that forward to it do nothing.
    if (!data) return false;
    if (engine::Node* cover = childOf(dialog, kCover)) cover->setOpacity(0);
    engine::Node* panel = childOf(childOf(dialog, kMiddle), 1000);
    if (auto* mirrored = dynamic_cast<engine::Sprite*>(childOf(panel, 201))) mirrored->setFlipX(true);
    // Both counters get their format now but stay hidden at the start.
    for (int tag : {401, 400}) {
        if (auto* gauge = screenkit::child<BaseCounter>(panel, tag)) {
            gauge->setTextFormat("%d/%d");
            gauge->setVisible(false);
        }
    }
    ZQUserCommonData& me = *data->getZQUserCommonData();
    const _ST_PVP_ENEMY& enemy = data->getZQPVPResultData()->GetEnemy();
    screenkit::setChildText(childOf(dialog, kBottom), 300, me.GetNickName());
    screenkit::setChildText(childOf(dialog, kBottom), 301, gradeOf(*data, me.GetPVPExp()));
    screenkit::setChildText(childOf(dialog, kTop), 300, enemy.nickName);
    screenkit::setChildText(childOf(dialog, kTop), 301, gradeOf(*data, enemy.pvpExp));
    ZQUserPVPData& pvp = *data->getZQUserPVPData();
    fillTeam(false, pvp);
    fillTeam(true, pvp);

    // The order matters: the flow is built from the fight data and the view, so both must exist
    // first. The result callback is set before Start, so a result has its receiver from the
    // beginning.
    view_ = std::make_unique<ZQBattleView>(dialog);
    view_->setPvpResult([this](const PvpResultShow& show) { showResult(show); });
    fight_ = std::make_unique<UserPvpFightData>(pvp);
    flow_ = std::make_unique<PvpReplayFlow>(*fight_, *view_, cosmetic_);
    schedule(&ZQPVPBattleLayer::FrameMove);
    engine::trace::emit("pvp_replay_ready", {{"layout", layout_}, {"rounds", static_cast<int>(pvp.GetMaxStage())},
                                             {"dialog", dialog != nullptr}});
    // Comes last, when the dialog, both teams and the frame schedule are in place.
    flow_->Start();
    return true;
}

// Once the player is leaving, frames are ignored, so the flow does not move on during the scene
// change.
void ZQPVPBattleLayer::FrameMove(float dt) {
    if (flow_ && !leaving_) flow_->FrameMove(dt);
}

void ZQPVPBattleLayer::callBackEndStateMove(int id) {
    if (flow_) flow_->callBackEndStateMove(id);
}

void ZQPVPBattleLayer::SetWaitState(float seconds) {
    if (flow_) flow_->SetWaitState(seconds);
}

// Answers 0 when there is no flow, as if no waiting time were left.
float ZQPVPBattleLayer::DecreaseWaitSecond(float dt) {
    return flow_ ? flow_->DecreaseWaitSecond(dt) : 0.0f;
}

void ZQPVPBattleLayer::onEnter() {
    engine::Layer::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, false);
}

void ZQPVPBattleLayer::onExit() {
    // Undoes the registration of onEnter, in reverse order, so a layer off the stage receives no
    // touches.
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    engine::Layer::onExit();
}

void ZQPVPBattleLayer::menuCallback(engine::Ref* sender) {
    // The sound comes before the sender is checked, so other buttons of the dialog play it too.
    if (view_) view_->PlaySound(19, 0.0f);
    // A flow that has already stopped ignores the button, so a second press cannot skip twice.
    if (screenkit::tagOf(sender) != kSkipButton || !flow_ || flow_->stopped()) return;
    // The frames end before Skip, so no tick advances the rounds afterwards. The round is traced
    // in between, while it is still the one the player left.
    unschedule(&ZQPVPBattleLayer::FrameMove);
    engine::trace::emit("pvp_replay_skipped", {{"round", flow_->roundIndex()}});
    flow_->Skip();
}

// Opens the result popup for either outcome. A missing effect costs only the decoration: the
// button is still unlocked at the end, so the player can leave.
void ZQPVPBattleLayer::showResult(const PvpResultShow& show) {
    DefaultDialog* dialog = dialog_.get();
    screenkit::showChild(childOf(dialog, kBottom), 105, false);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* popup = layouts->createPriorityPopupDialog(
        this, engine::MenuCallback(this, &ZQPVPBattleLayer::menuResultPopupCallback), kResultPopup, PRIORITY_1STFLOOR);
    // Set before setResultButton, which searches this popup for the button.
    popup_ = popup;
    resultEnabled_ = false;
    setResultButton(false);
    float length = 0.0f;
    engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffect(BattlePvpPresenter::kPvpEffects,
                                                                               "PVPResultEffect", &length, false,
                                                                               false, 0.0f, false, 1.0f);
    engine::trace::emit("battle_effect", {{"file", BattlePvpPresenter::kPvpEffects}, {"motion", "PVPResultEffect"},
                                          {"length", static_cast<double>(effect ? length : 0.0f)}, {"made", effect != nullptr}});
    if (effect && popup) {
        // The popup's children stand on its centre.
        effect->setPosition(0.0f, 120.0f);
        // One more than the current number of children as draw order, meant to put the effect over
        // what the popup already holds.
        popup->addChild(effect, static_cast<int>(popup->childCount()) + 1);
        const std::string locale = StringManager::getStringManager()->getStringValue("Locale");
        // The win or lose text is a picture of its own for each locale; a won fight under locale
        // "xx" gives "ZQ/xx/Image/UI_EFF_PVP_Win_Text.png".
        const std::string text = "ZQ/" + locale + "/Image/UI_EFF_PVP_" + (show.won ? "Win" : "Lose") + "_Text.png";
        if (auto* picture = dynamic_cast<engine::Sprite*>(effect->childByTag(2))) {
            // If the picture cannot be loaded, the effect keeps the texture it came with.
            if (engine::Texture* texture = engine::TextureCache::instance().addImage(text)) picture->setTexture(texture);
        }
        // A result without a card has an id of 0 or less and leaves child 1 as the motion made it.
        if (view_ && show.card.cardId() > 0) view_->showPvpCard(effect->childByTag(1), show.card, 0.75f, false, false);
        engine::trace::emit("pvp_result_shown", {{"won", show.won}, {"text", text}, {"card", show.card.cardId()}});
    } else {
        engine::trace::emit("pvp_result_shown", {{"won", show.won}, {"text", ""}, {"card", show.card.cardId()}});
    }
    // The wait is a fixed second and does not follow the effect's length, so the button can open
    // while a longer effect still plays.
    runAction(engine::Sequence::create({engine::DelayTime::create(kResultButtonDelay),
                                        engine::CallFunc::create(this, &ZQPVPBattleLayer::callfunc_EffectEnd)}));
}

// Looks the button up on each call and does nothing when the popup or the button is missing. The
// opacity of 100 shows the locked state.
void ZQPVPBattleLayer::setResultButton(bool enabled) {
    BaseButton* button = buttonUnder(popup_.get(), kResultButton);
    if (!button) return;
    if (engine::MenuItem* item = button->getMenuItem()) item->setEnabled(enabled);
    button->setOpacity(enabled ? 255 : 100);
}

void ZQPVPBattleLayer::callfunc_EffectEnd() {
    resultEnabled_ = true;
    setResultButton(true);
}

void ZQPVPBattleLayer::menuResultPopupCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kResultButton) return;
    engine::trace::emit("pvp_result_pressed", {{"enabled", resultEnabled_}});
    // The flag is checked besides the disabled item, so a press that still arrives during the
    // wait, or a second one while leaving, has no effect.
    if (!resultEnabled_ || leaving_) return;
    // Set before the popup goes and the scene changes, so neither FrameMove nor another press acts
    // in between.
    leaving_ = true;
    resultEnabled_ = false;
    setResultButton(false);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this, PRIORITY_1STFLOOR);
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    // The main menu's scene is created first and then run.
    context->CreateScene(kMainMenuScene);
    context->RunScene();
}
