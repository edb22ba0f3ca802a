/*
 * Ties one battle's rules to the screen: it builds board, view and flow, passes frames, touches
 * and button tags to the flow, and redraws the board from the flow's state. Until InitView has
 * made flow_, the frame and input handlers return at once. InitView either restores a saved battle
 * or starts a fresh one, and both ways run InitTopDialog and InitAvatar, which read stage and
 * party from the flow. The flow gets this layer by reference, and the last methods offer save
 * points and the shared unique counters.
 */
#include "game/zq/ui/battle/ZQBattleLayer.h"

#include <tinyxml.h>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"
#include "manager/BattleDailyMissionCounters.h"
#include "game/zq/GameContext.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleFlowMemory.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/TargetingSprite.h"

namespace {

// The picture of the skill buttons' transparency test (they take touches on their whole box).
constexpr const char* kTouchPicture = "ZQ/Image/zeropoint.png";

// A plain pointer that is not owned here: whoever sets it must keep the object alive while a
// battle may use it, or set null again. It is consulted only when there is no player data, even if
// the player's own tutorial data is null.
ZQTutorialData* standInTutorialData = nullptr;

// The player's game data; null without it.
ZQUserGameData* layerGameData() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getZQUserGameData() : nullptr;
}

// The player's tutorial data, else the stand-in of a battle played without the player's data.
ZQTutorialData* tutorialData() {
    ZQUserGameData* data = layerGameData();
    return data ? data->getZQTutorialData() : standInTutorialData;
}

}  // namespace

void ZQBattleLayer::setStandInTutorialData(ZQTutorialData* data) {
    standInTutorialData = data;
}

// Two-step construction: when init fails, the reference from new is released and null is returned.
// On success the layer is autoreleased, so a caller that wants to keep it must retain it or add it
// to a parent.
ZQBattleLayer* ZQBattleLayer::create(const BattleSetup& setup, long seed) {
    auto* layer = new ZQBattleLayer(setup, seed);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ZQBattleLayer::ZQBattleLayer(const BattleSetup& setup, long seed) : setup_(setup), seed_(seed), random_(seed) {}

// Takes back the two timers that InitView schedules, so neither can call into a destroyed layer.
ZQBattleLayer::~ZQBattleLayer() {
    unschedule(&ZQBattleLayer::FrameMove);
    unschedule(&ZQBattleLayer::schedule_PerFiveMinutesProcess);
}

// Builds everything once; a second call finds flow_ set and returns true without scheduling timers
// or making nodes again. The order matters: the dialog comes before the board and view that stand
// on it, and the view before the flow, which takes a reference to it. A missing dialog is
// tolerated and does not make the call fail.
bool ZQBattleLayer::InitView() {
    if (flow_) return true;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The parsed document is owned here and lent to createDefaultDialog as a bare pointer; it is
    // freed when InitView returns.
    std::unique_ptr<TiXmlDocument> document = layouts->getXmlDocWithFile(kLayout);
    DefaultDialog* dialog = layouts->createDefaultDialog(this, engine::MenuCallback(this, &ZQBattleLayer::menu_Callback),
                                                         DrawListItemCallback(this, &ZQBattleLayer::callback_DrawListItem),
                                                         document.get());
    dialog_ = dialog;
    if (dialog) {
        // With the anchor at the middle of the bottom edge, scaling the field part keeps its foot
        // in place and grows it upwards and evenly to both sides.
        if (engine::Node* field = dialog->childByTag(kFieldPart)) field->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // The two effect holders of the skills and their functions.
        dialog->addChild(engine::Node::create(), ZQBattleTeamView::kEffectDepth, ZQBattleTeamView::kEffectNodeTag);
        dialog->addChild(engine::Node::create(), ZQBattleTeamView::kEffectDepth, ZQBattleTeamView::kSkillEffectNodeTag);
    }
    // Board units are the board part's design points: the blocks stand on its board picture,
    // wherever the part is placed (the bottom bar moves down to the screen's edge on a screen
    // taller than the frame). Without its part (or without a layout) the board stands on the
    // dialog, else on the layer.
    engine::Node* boardPart = dialog ? dialog->childByTag(kBoardPart) : nullptr;
    board_.build(boardPart ? boardPart : dialog ? static_cast<engine::Node*>(dialog) : this);

    view_ = std::make_unique<ZQBattleView>(dialog);
    view_->setBoard(&board_);
    view_->tutorial().setPopupOwner(this, engine::MenuCallback(this, &ZQBattleLayer::callback_TutorialPopup));
    // The speech popups and voices of the game's tutorial data (none without the player's data).
    view_->tutorial().setPopupOpener(
        [](engine::Node* owner, const engine::MenuCallback& next, const std::string& line, bool voice) -> engine::Node* {
            ZQTutorialData* data = tutorialData();
            return data ? data->showTutorialPopupAndNextBtn(owner, next, line, voice) : nullptr;
        });
    view_->tutorial().setVoice(
        [](const std::string& line) {
            if (ZQTutorialData* data = tutorialData()) data->startTutorialEffSound(line);
        },
        [] {
            if (ZQTutorialData* data = tutorialData()) data->stopTutorialEffSound();
        });
    if (setup_.zone == kTutorialZone) view_->tutorial().makeArrow();
    flow_ = std::make_unique<BattleFlow>(setup_, random_, *view_, *this);
    // The boss test below captures this bare pointer, so the view must not call it once the flow
    // is gone.
    BattleFlow* flow = flow_.get();
    // The battle counts on from the daily-mission counters not yet taken by the server.
    flow->setDailyMissions(BattleDailyMissionCounters::Instance());
    view_->setFlow(flow);
    view_->enemies().setRandomSeed(seed_);
    view_->setSkillInfoPopup([this] { ShowSkillInfoPopup(); });
    view_->setQuitPopup([this](int stageNumber, int stageCount) { ShowQuitPopup(stageNumber, stageCount); });
    view_->setBossOfBossStage([flow](int slot) {
        const _ST_BATTLE_STAGE* stage = flow->currentStage();
        // The slot is checked for being negative before the cast to an unsigned type, where -1
        // would turn into a huge index. A stage whose boss field is 0 answers false whatever its
        // enemies' own marks say.
        if (!stage || stage->boss == 0 || slot < 0 || static_cast<std::size_t>(slot) >= stage->enemies.size())
            return false;
        return stage->enemies[static_cast<std::size_t>(slot)].bossMark != 0;
    });

    schedule(&ZQBattleLayer::FrameMove);
    schedule(&ZQBattleLayer::schedule_PerFiveMinutesProcess, kConnectLogSeconds);
    purchase_.askPlatform();
    // The battle was entered: from here on leaving it ends its record.
    if (GameContext* context = GameContext::getCtx()) context->setEnterBattleSucess(true);
    engine::trace::emit("battle_view_ready", {{"stages", setup_.stageCount()},
                                              {"dialog", dialog != nullptr},
                                              {"seed", static_cast<std::int64_t>(seed_)}});
    // A pending resume is tried once: Restore fills the flow in place of its InitView, and resume_
    // is dropped whether or not that worked. On failure, control falls through to the fresh start
    // below, so an unreadable save still gives a playable battle.
    if (resume_) {
        const BattleResume restored = flow_->Restore(*resume_);
        resume_.reset();
        if (restored.ok) {
            // Must be set before InitTopDialog, which reads it to decide whether the coins of
            // beaten enemies are counted again.
            resumed_ = true;
            InitTopDialog();
            InitAvatar();
            view_->InitMap(setup_.map);
            // The icons of the functions in force, their slots written again from the tables.
            view_->RedrawBuffIcons(flow_->RebuildBuffIcons(true), 0.0f);
            view_->PlayHeartSound(0.0f);
            engine::trace::emit("battle_resumed", {{"state", restored.enteredState},
                                                   {"stage", flow_->stageIndex()},
                                                   {"turn", flow_->turn()},
                                                   {"hp", flow_->partyHP()}});
            // Drawn once with the restored blocks before the state is entered, and again
            // afterwards, because entering the state may change what the board has to show.
            board_.draw(*flow_);
            flow_->callback_StateMove(restored.enteredState);
            board_.draw(*flow_);
            return true;
        }
        engine::trace::emit("battle_not_resumed", {{"unreadable", restored.reason}});
    }
    // The flow goes first on a fresh start, since the two calls after it read the flow's stage,
    // members, points and party HP.
    flow_->InitView();
    InitTopDialog();
    InitAvatar();
    view_->InitMap(setup_.map);
    board_.draw(*flow_);
    return true;
}

// Answers true only when this call changed the card from new to seen; no player data, a card
// number of 0 or less, or a card already seen gives false. The change is made in the data alone,
// and saveSeenCards is the separate step that saves it, so several enemies can be noted before one
// save.
bool ZQBattleLayer::noteEnemySeen(int enemyId) {
    ZQUserGameData* data = layerGameData();
    if (!data) return false;
    const int card = data->getZQcardInfoData()->getZQEnemyStatusbyID(enemyId).cardId;
    if (card <= 0 || !data->isZQNewCardData(card)) return false;
    data->setZQNewCardData(card, '1');
    return true;
}

void ZQBattleLayer::saveSeenCards() {
    if (ZQUserGameData* data = layerGameData()) data->SaveZQNewAvatarsData();
}

ZQUserRankingData* ZQBattleLayer::rankingScore() {
    ZQUserGameData* data = layerGameData();
    return data ? data->getZQUserRankingData() : nullptr;
}

// Needs the flow, already initialised or restored. The gained coins are cleared first, so the
// recount of a resumed battle starts from nothing and not on top of an older sum.
void ZQBattleLayer::InitTopDialog() {
    if (!flow_) return;
    BattleCombat& combat = flow_->combat();
    combat.ClearGainCoin();
    if (resumed_) {
        const int current = flow_->stageIndex();
        // Rebuilds the gain from the stage tables. With the current stage at index 2, all enemies
        // of stages 0 and 1 count as beaten, while those of stage 2 count only if their restored
        // HP is below 1. The second bound guards against a restored index beyond the setup's
        // stages.
        for (int index = 0; index <= current && index < setup_.stageCount(); ++index) {
            const _ST_BATTLE_STAGE& stage = setup_.stages[static_cast<std::size_t>(index)].stage;
            for (std::size_t slot = 0; slot < stage.enemies.size(); ++slot) {
                if (index == current) {
                    const _ST_SKILL_ATTRIBUTE* state = flow_->skill().GetEnemyAttribute(static_cast<int>(slot));
                    // A slot without state is not dead. In stage 0 a slot with maxHP of 0 is also
                    // left out, since HP 0 there does not show that an enemy was beaten; in later
                    // stages HP below 1 is enough.
                    const bool dead = state && state->HP < 1 && (index != 0 || state->maxHP > 0);
                    if (!dead) continue;
                }
                combat.UpdateGainCoin(stage.enemies[slot]);
            }
        }
    }
    if (view_) view_->InitTopDialog();
    if (flow_->RankingZone()) {
        // The flag in the player's battle data needs that data, but the ranking display below does
        // not: a ranking battle without player data still shows its total and clock.
        if (ZQUserGameData* data = layerGameData()) data->getZQUserBattleData()->SetShowRank(true);
        if (view_) {
            view_->ShowRankingTop();
            view_->SetRankingData(flow_->RankingTotal(), 0.0f, false);
            view_->SetStageClock(static_cast<int>(flow_->stageTime()));
        }
    }
}

// Dresses the party panel from the flow's member records, slot by slot, then the sixth view and
// the HP counter. Each child is looked up and tested on its own, so a layout lacking one still
// gets the rest.
void ZQBattleLayer::InitAvatar() {
    if (!flow_ || !view_) return;
    ZQBattleTeamView& team = view_->team();
    const std::string locale = StringManager::getStringManager()->getStringValue("Locale");
    for (int slot = 0; slot < BattleFlow::kSlots; ++slot) {
        engine::Node* view = team.memberView(slot);
        if (!view) continue;
        const _ST_SKILL_ATTRIBUTE* member = flow_->skill().GetMyTeamAttribute(slot);
        // A slot counts as filled only with a record and a memberId above 0. An empty one takes
        // element 0, hence "ZQ_UI_battle_element_0.png", with a grey frame and portrait.
        const bool present = member && member->memberId > 0;
        const int element = present ? member->element : 0;
        if (auto* icon = screenkit::child<BaseSprite>(view, ZQBattleTeamView::kElementIcon))
            icon->initWithFile("ZQ/Image/ZQ_UI_battle_element_" + std::to_string(element) + ".png");
        if (engine::Node* frame = view->childByTag(ZQBattleTeamView::kFrame))
            frame->setColor(present ? ZQBattleTeamView::ElementColour(element) : engine::Color3B(199, 199, 199));
        if (engine::Node* portrait = view->childByTag(ZQBattleTeamView::kPortrait)) {
            // An empty slot's portrait shows disabled.
            portrait->setColor(present ? engine::Color3B(255, 255, 255) : engine::Color3B(120, 120, 120));
        }
        if (BaseCounter* counter = team.attackCounter(slot)) {
            // The near-zero duration makes the counter settle on 0 practically at once; 0.2 s is
            // then set for the counts of the battle itself. It stays hidden until there is
            // something to show.
            counter->setDuration(0.001f);
            counter->start(0, 0, 0, 0.0f);
            counter->setDuration(0.2f);
            counter->setVisible(false);
        }
        engine::Node* mark = view->childByTag(ZQBattleTeamView::kSkillMark);
        if (mark) mark->setVisible(false);
        // Empty slots stop here, after their visuals were reset, so they get no touch targets and
        // no skill gauge.
        if (!present) continue;
        // A member's card is seen from now on.
        if (ZQUserGameData* data = layerGameData(); data && data->isZQNewCardData(member->memberId))
            data->setZQNewCardData(member->memberId, '1');
        // The button shows only while the member's skill is ready, and only a shown target takes a
        // touch; the skill's own checks come with the touch.
        if (auto* target = screenkit::child<TargetingSprite>(view, ZQBattleTeamView::kSkillButton))
            target->setData(slot, kTouchPicture, this, &ZQBattleLayer::callback_TargetSkill);
        if (auto* portrait = screenkit::child<TargetingSprite>(view, ZQBattleTeamView::kPortrait))
            portrait->setData(slot, kTouchPicture, this, &ZQBattleLayer::callback_TargetAvatarInfo);
        // A member without this skill keeps the layout's button pictures, and its skill mark stays
        // hidden as set above.
        if (member->skill3Id <= 0) continue;
        for (const auto& [tag, suffix] : {std::pair<int, const char*>{ZQBattleTeamView::kSkillButton, ".png"},
                                          std::pair<int, const char*>{ZQBattleTeamView::kSkillButtonGlow, "_1.png"}}) {
            // The button and its glow differ only in suffix: with locale "en" and element 3 they
            // are "ZQ/en/Image/ZQ_EFF_SkillText_3.png" and the same name ending in "_3_1.png".
            const std::string picture = "ZQ/" + locale + "/Image/ZQ_EFF_SkillText_" + std::to_string(element) + suffix;
            auto* button = screenkit::child<BaseSprite>(view, tag);
            // The locale becomes a folder name, so one holding a slash, backslash or dot is
            // refused, which keeps the path from leaving its folder. When this test or the file is
            // missing, the button keeps the picture it had.
            if (button && locale.find_first_of("/\\.") == std::string::npos &&
                engine::FileSystem::instance().exists(picture))
                button->initWithFile(picture);
        }
        if (mark) mark->setVisible(true);
        view_->SetAvatarSkillGauge(slot, member->skillTurns, 0.0f);
    }
    // The battle's points, raised to the strategy-card tutorial's least, are the battle data's.
    if (ZQUserGameData* data = layerGameData()) data->getZQUserBattleData()->SetTotalSecretPlan(flow_->strategyPoints());
    // The view at index 5 is no party member: its skill-mark child is a text label carrying the
    // strategy points, hence the cast to a label, which gives null for any other node.
    if (auto* points = dynamic_cast<engine::LabelTTF*>(team.memberChild(5, ZQBattleTeamView::kSkillMark)))
        points->setString(std::to_string(flow_->strategyPoints()));
    if (engine::Node* frame = team.memberChild(5, ZQBattleTeamView::kFrame)) frame->setColor(engine::Color3B(224, 24, 239));
    // This portrait registers under the number 6, not its view index 5, whereas members report
    // their own slot. callback_TargetAvatarInfo has to tell it apart by that number.
    if (auto* portrait = screenkit::child<TargetingSprite>(team.memberView(5), ZQBattleTeamView::kPortrait))
        portrait->setData(6, kTouchPicture, this, &ZQBattleLayer::callback_TargetAvatarInfo);
    if (BaseCounter* hp = team.partyHPCounter()) {
        hp->setTextFormat("%d/%d");
        hp->setDuration(0.2f);
        // The gauge fills from 0 to the party's current HP within 0.2 s, so a resumed battle shows
        // its restored HP against the full maximum, which is cut to a whole number. Later changes
        // run over the 1.0 s set next.
        hp->start(0, flow_->partyHP(), TruncToInt(flow_->combat().TeamMaxHealthTotal()), 0.0f);
        hp->setDuration(1.0f);
        if (UnitTTF* extra = hp->ttf2()) extra->setVisible(false);
    }
}

// Nothing advances before the flow exists or once leaving_ is set. The flow steps first, so the
// board is drawn from this frame's state and not the last one's.
void ZQBattleLayer::FrameMove(float dt) {
    if (!flow_ || leaving_) return;
    flow_->FrameMove(dt);
    board_.draw(*flow_);
}

// Registration is paired with the removal in onExit, so the dispatcher holds this layer only while
// it is on stage.
void ZQBattleLayer::onEnter() {
    engine::Layer::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, false);
}

void ZQBattleLayer::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    engine::Layer::onExit();
}

// Any touch closes the enemy info, even one the flow then declines. The flow's answer decides
// whether this layer claims the touch and so receives its moves and its end.
bool ZQBattleLayer::ccTouchBegan(engine::Touch* touch) {
    if (!flow_ || !touch) return false;
    if (view_) view_->HideEnemyInfoDlg();
    return flow_->TouchBegan(board_.toBoardUnits(touch->location()));
}

void ZQBattleLayer::ccTouchMoved(engine::Touch* touch) {
    if (!flow_ || !touch) return;
    // Both points are converted the same way, so the flow can compare them in board units even
    // when the board part has been moved or scaled.
    flow_->TouchMoved(board_.toBoardUnits(touch->location()), board_.toBoardUnits(touch->previousLocation()));
    board_.draw(*flow_);
}

void ZQBattleLayer::ccTouchEnded(engine::Touch* touch) {
    if (!flow_ || !touch) return;
    flow_->TouchEnded(board_.toBoardUnits(touch->location()));
    board_.draw(*flow_);
}

// A cancelled touch is finished like a lifted one, so the flow is not left with a drag that never
// ends; whatever a release does at that point happens here too.
void ZQBattleLayer::ccTouchCancelled(engine::Touch* touch) {
    ccTouchEnded(touch);
}

// The cast gives null for a null sender as well as for one that is not a node, and both are
// ignored. The node's tag is all the flow learns of the button.
void ZQBattleLayer::menu_Callback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !flow_) return;
    flow_->menu_Callback(node->tag());
}

void ZQBattleLayer::callback_TutorialPopup(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !flow_) return;
    engine::trace::emit("battle_tutorial_next", {{"tag", node->tag()}, {"step", flow_->tutorialStep()}});
    flow_->callback_TutorialPopup(node->tag());
    board_.draw(*flow_);
}

// Writes a save point when both the backup store and the player's data exist; otherwise the battle
// goes on unsaved. The trace is emitted either way, with "saved" telling which case it was and the
// digest identifying the flow's state.
void ZQBattleLayer::SaveBattlePoint(BattleFlow& flow) {
    GameContext* context = GameContext::getCtx();
    ZQBackUpGameData* backup = context ? context->getBackupZQUserGameData() : nullptr;
    // A non-null backup implies a non-null context, so the test order also guards the call through
    // context.
    const bool saving = backup && context->getZQUserGameData();
    if (saving) {
        // The memory snapshot first, then the file: a resume never finds a file older than memory.
        BattleFlowMemory memory(flow, *backup);
        // The snapshot object lives on the stack and refers to the running flow, so it serves for
        // this call only and must not be kept.
        context->SaveMemoryScene(&memory);
        context->SaveBattleScene();
    }
    engine::trace::emit("battle_save_point", {{"state", flow.GetCurrentBattleState()},
                                              {"turn", flow.turn()},
                                              {"saved", saving},
                                              {"digest", flow.Digest()}});
}

// Returned by reference, so a caller that raises the number changes the one shared counter, which
// carries on from battle to battle. The same holds for the function counter below.
int& ZQBattleLayer::skillUniqueCounter() {
    return CSkillUnique::Instance();
}

int& ZQBattleLayer::funcUniqueCounter() {
    return CFuncUnique::Instance();
}
