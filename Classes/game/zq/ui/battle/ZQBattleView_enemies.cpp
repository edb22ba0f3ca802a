// The presenter's enemy side: the stage's enemies set up on their views as the first of them
// enters, their counters and gauges, the targeting marks and the enemy information popup, their
// strikes on the party, their deaths and drops, and the stage and enemy skill banners.

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CCSequenceSprite.h"
#include "uicontrol/CCTTFSprite.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace {

constexpr const char* kEnemyInfoPopup = "ZQBattleCardInfoPopup.xml";
// The item card popup of a strategy card and its picture box.
constexpr const char* kItemCardPopup = "ZQItemCardInfoPopup.xml";
constexpr int kItemCardBox = 200;
// The member lookups below go down a chain: this part, then the panel with tag 1000, then the
// member's view at (slot + 1) * 1000, so slot 2 is tag 3000. The hint picture (207) and the
// counter (401) are children of that view. Each step can come back null and is tested before the
// next.
constexpr int kBoardPart = 53000;
constexpr int kMemberPanel = 1000;
constexpr int kMemberWeakText = 207;
constexpr int kMemberAttackCounter = 401;
constexpr int kInfoHistoryText = 300;
constexpr int kSkillBannerDepth = 10001;

}  // namespace

// Fetches the tables anew on each call and gives null when the context, the game data or the
// tables are absent, so callers test the result before using it.
ZQcardInfoData* ZQBattleView::cardTables() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr;
    return game ? game->getZQcardInfoData() : nullptr;
}

// Keeps the bare pointer. With a null flow the methods here fall back to neutral values such as
// zero totals, slot -1 or empty text, so the view can be called before a flow is set.
void ZQBattleView::setFlow(BattleFlow* flow) {
    flow_ = flow;
}

// The caller passes the boss flag in instead of having it looked up here, because a delayed death
// has to use the answer taken when the hit was reported.
void ZQBattleView::removeBossGlow(int slot, bool boss) {
    // A map with a premium reward takes the boss's glow away with the boss.
    if (!boss || !flow_ || !flow_->setup().map.premiumReward) return;
    TargetingSprite* s = enemies_.sprite(slot);
    if (!s) return;
    // Two separate nodes can make up the glow. Each is looked up on its own, so one that is absent
    // or already removed is passed over.
    for (int tag : {60000, ZQBattleEnemyView::kBossGlowTag}) {
        if (engine::Node* glow = s->childByTag(tag)) glow->removeFromParent();
    }
}

// An enemy counts as a boss when the stage has its boss field set and the enemy's own mark is also
// nonzero. A marked enemy in a stage whose boss field is 0 is treated as an ordinary one. The slot
// indexes the stage's enemy list, and a slot outside it gives false.
bool ZQBattleView::isBoss(int slot) const {
    const _ST_BATTLE_STAGE* stage = flow_ ? flow_->currentStage() : nullptr;
    if (!stage || stage->boss == 0 || slot < 0 || static_cast<std::size_t>(slot) >= stage->enemies.size()) return false;
    return stage->enemies[static_cast<std::size_t>(slot)].bossMark != 0;
}

// Copies the fighter's current state into a plain record for the enemy view. A slot out of range
// or an enemy with no HP left returns the record as constructed, without the alive flag being set
// here.
EnemyViewSetup ZQBattleView::enemySetup(int slot) const {
    EnemyViewSetup setup;
    if (!flow_ || slot < 0 || slot >= flow_->skill().GetEnemyCount()) return setup;
    const _ST_SKILL_ATTRIBUTE* enemy = flow_->skill().GetEnemyAttribute(slot);
    if (!enemy || enemy->HP <= 0) return setup;
    setup.alive = true;
    setup.element = enemy->element;
    setup.level = enemy->level;
    setup.hp = enemy->HP;
    setup.maxHP = enemy->maxHP;
    setup.attackTurns = enemy->attackTurns;
    // The skill icon needs a third skill id of 1 or more; the turn number needs the icon and a
    // positive turn maximum as well. An enemy with skill3Id 5 and maxSkillTurns 0 therefore shows
    // the icon without a number.
    setup.skillIcon = enemy->skill3Id >= 1;
    setup.skillTurnNumber = setup.skillIcon && enemy->maxSkillTurns > 0;
    setup.skillTurns = enemy->skillTurns;
    setup.attackTurnMark = CheckAttackAndSkillTurn(*enemy, flow_->skill());
    // The fighter's memberId is the key into the enemy table, not a card id, so the card has to be
    // looked up through that table's row.
    if (ZQcardInfoData* cards = cardTables()) setup.cardId = cards->getZQEnemyStatusbyID(enemy->memberId).cardId;
    return setup;
}

// Prepares all the slots at once, including those without a living enemy, so that nothing from an
// earlier stage stays in a slot that is now unused. The order is the views with their tap handler,
// the contents of each slot, then the row's layout.
void ZQBattleView::setUpStageEnemies() {
    engine::Node* dialog = dialog_.get();
    auto tap = TargetingCallback::named(
        "enemy_tap", [this](int event, int slot, float x, float y) { return callback_TargetSprite(event, slot, x, y); },
        dialog);
    enemies_.InitEnemyView(tap);
    for (int slot = 0; slot < ZQBattleEnemyView::kSlots; ++slot) enemies_.SetupEnemy(slot, enemySetup(slot));
    // The leading :: picks the free function that computes the layout; without it the member of
    // the same name would be found first. The row is placed with no delay and with the last flag
    // false, unlike the later repositions, which pass true.
    if (flow_) enemies_.EnemyReposition(::EnemyReposition(flow_->skill()), 0.0f, false);
}

// Shows one enemy, and sets up the whole stage beforehand when this is the first living slot. With
// HP of 0, 50 and 80, slot 1 triggers the setup and slot 2 is then just shown. Bringing the
// enemies in another order would show some of them before their views are filled.
float ZQBattleView::ShowEnemyCreate(int slot, float delay, float& extra, bool isNew, int) {
    // The flow brings a stage's living enemies in slot order: the first one sets the stage up.
    if (flow_) {
        int first = -1;
        // The scan stops at the first living enemy. With none alive, first stays -1, which matches
        // no valid slot, and no setup is run.
        for (int i = 0; i < flow_->skill().GetEnemyCount() && first < 0; ++i) {
            const _ST_SKILL_ATTRIBUTE* enemy = flow_->skill().GetEnemyAttribute(i);
            if (enemy && enemy->HP > 0) first = i;
        }
        if (slot == first) setUpStageEnemies();
    }
    // A stage resumed without its entry shows its enemies at once.
    const bool instant = flow_ && flow_->stageBannerCounter() == 0;
    // The caller gets two timings back: the return value and extra, which the enemy view fills in.
    return enemies_.ShowEnemyCreate(slot, delay, extra, isNew, isBoss(slot), instant);
}

float ZQBattleView::EnemyReposition(const EnemyLayout& layout, float delay) {
    return enemies_.EnemyReposition(layout, delay, true);
}

// Plays the stage's opening and returns how long it takes: the map's slide plus the banner that
// follows it. A slide of 1.0 and a banner of 2.0 give 3.0. An unknown kind or a missing dialog
// returns 0 before anything is played.
float ZQBattleView::StageBanner(int stageIndex, int stageCount, int kind) {
    engine::Node* dialog = dialog_.get();
    const char* name = nullptr;
    int sound = 0;
    bool voice = false;
    // Kinds 0 and 4 share the numbered banner; 1, 2 and 3 are fixed pictures with another sound,
    // and 2 and 3 also add a voice line.
    switch (kind) {
        case 0:
        case 4: name = "ZQ_EFF_Battle_Number"; sound = 24; break;
        case 1: name = "ZQ_EFF_BattleFinal"; sound = 26; break;
        case 2: name = "ZQ_EFF_BattleBoss"; sound = 26; voice = true; break;
        case 3: name = "ZQ_EFF_EnemyBoss"; sound = 26; voice = true; break;
        default: break;
    }
    if (!name || !dialog) return 0.0f;
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    // The map slides on to the next stage, then the banner.
    float move = 0.0f;
    // Without the field part or its map node there is no slide; move stays 0 and the banner starts
    // straight away.
    engine::Node* field = enemies_.part(ZQBattleEnemyView::kFieldPart);
    engine::Node* map = field ? field->childByTag(200) : nullptr;
    if (map) {
        if (engine::Node* slide = motions->startEffect(kPuzzleEffects, "ZQ_MapMove", &move, false, false, 0.0f, false, 1.0f)) {
            slide->setPosition(map->contentSize().width * 0.5f, map->contentSize().height * 0.5f);
            map->addChild(slide);
        } else {
            // The length is cleared when the slide could not be made, since move serves both as
            // the banner's delay and as part of the returned time.
            move = 0.0f;
        }
    }
    float length = 0.0f;
    // The slide's length goes in as the banner's delay, which makes the two play one after the
    // other.
    engine::Node* banner = motions->startEffect(kPuzzleEffects, name, &length, false, false, move, false, 1.0f);
    if (banner) {
        if (kind == 0 || kind == 4) {
            // Children 1 to 3 and 4 to 6 show the stage's number, 7 to 9 the number of stages.
            for (int child = 1; child <= 9; ++child) {
                // stageIndex counts from 0 and is shown from 1. For stageIndex 2 of 5 stages,
                // children 1 to 6 load the picture for 3 and children 7 to 9 the one for 5. A
                // child that is absent is skipped.
                const int number = child <= 6 ? stageIndex + 1 : stageCount;
                if (auto* digit = screenkit::child<engine::Sprite>(banner, child))
                    digit->initWithFile(writablePath("ZQ/Image/ZQ_EFF_Battle_TX_0" + std::to_string(number % 10) + ".png"));
            }
        }
        const engine::Size size = dialog->contentSize();
        banner->setPosition(size.width * 0.5f, size.height * 0.75f);
        dialog->addChild(banner, kBannerDepth);
    } else {
        length = 0.0f;
    }
    // The sound starts with the map's slide, not with the banner, and plays even when the banner
    // could not be made.
    PlaySound(sound, 0.0f);
    if (voice) {
        const std::string locale =
            locale_.empty() ? StringManager::getStringManager()->getStringValue("Locale") : locale_;
        // The locale becomes a folder name in the sound's path, so an empty one or one holding a
        // slash, backslash or dot plays no voice line.
        if (!locale.empty() && locale.find_first_of("/\\.") == std::string::npos)
            playSoundFile("ZQ/" + locale + "/Sound/Boss stage2.mp3", 0.0f);
    }
    engine::trace::emit("battle_effect", {{"file", kPuzzleEffects},
                                          {"motion", name},
                                          {"length", static_cast<double>(move + length)},
                                          {"made", banner != nullptr}});
    return move + length;
}

// Builds one text, such as "[ Name, 2/5 ]" for stage 2 of 5, and writes it to two labels. The
// stage number is expected to count from 1 here, unlike the index given to StageBanner.
void ZQBattleView::StageLabel(int stageNumber, int stageCount) {
    engine::Node* top = enemies_.part(ZQBattleEnemyView::kTopPart);
    // The map's name; a map whose record was not found shows its id.
    const std::string map = !flow_ ? std::string() : flow_->setup().stageLineName();
    const std::string text =
        "[ " + map + ", " + std::to_string(stageNumber) + "/" + std::to_string(stageCount) + " ]";
    for (int tag : {302, 303}) {
        if (auto* label = screenkit::child<UnitTTF>(top, tag)) label->initWithString(text);
    }
    engine::trace::emit("battle_stage_label", {{"text", text}});
}

// Loads the map's picture and places it by one of three rules chosen by positionType. The picture
// must be loaded first, because two of the rules use its height.
void ZQBattleView::InitMap(const BattleMapSetup& map) {
    engine::Node* field = enemies_.part(ZQBattleEnemyView::kFieldPart);
    engine::Node* picture = field ? field->childByTag(kFieldPicture) : nullptr;
    const int mapId = flow_ ? flow_->setup().mapId : 0;
    if (!map.known) {
        // No record: no field picture; the stage line shows the map id.
        if (picture) picture->setVisible(false);
        engine::trace::emit("battle_map_unknown", {{"map", mapId}});
        return;
    }
    // The cast also gives null when there was no picture node, so one test covers both a missing
    // node and one of another type. Past this point the field part is known to exist, since the
    // sprite was found as its child.
    auto* sprite = dynamic_cast<BaseSprite*>(picture);
    if (!sprite) {
        engine::trace::emit("battle_map_picture", {{"map", mapId}, {"image", map.image}, {"shown", false}});
        return;
    }
    // A failed load does not stop the method: the sprite is still placed and made visible, and the
    // trace carries the failure in its loaded field.
    const bool loaded = sprite->initWithFile("ZQ/Image/" + map.image + ".jpg");
    const float h = sprite->contentSize().height;
    engine::Node* top = enemies_.part(ZQBattleEnemyView::kTopPart);
    engine::Node* board = enemies_.part(ZQBattleEnemyView::kBoardPart);
    float y = 0.0f;
    if (map.positionType == 1) {
        // Puts the picture one and a half heights below the top part's position, plus 4. With the
        // top at 900 and a height of 200, y is 900 + 4 - 200 - 100 = 604.
        y = (top ? top->position().y : 0.0f) + 4.0f - h - h * 0.5f;
    } else if (map.positionType == 2) {
        // Takes 9 percent of the distance from the field part up to the top part; with the top at
        // 900 and the field at 500, y is 36. The height plays no part here.
        y = ((top ? top->position().y : 0.0f) - field->position().y) * 0.09f;
    } else {
        // Over the party's HP counter (the board part's node 2000), in the field part's space.
        engine::Node* counter = board ? board->childByTag(2000) : nullptr;
        // The counter and the picture have different parents, so the position goes through world
        // space. Without a counter the base is 0, and a height of 200 gives y = 0 + 16 + 100 =
        // 116.
        const engine::Vec2 at = counter ? field->convertToNodeSpace(board->convertToWorldSpace(counter->position()))
                                        : engine::Vec2(0.0f, 0.0f);
        y = at.y + 16.0f + h * 0.5f;
    }
    sprite->setPosition(320.0f, y);
    sprite->setVisible(true);
    engine::trace::emit("battle_map_picture", {{"map", mapId},
                                               {"image", map.image},
                                               {"position_type", map.positionType},
                                               {"shown", true},
                                               {"loaded", loaded},
                                               {"y", static_cast<double>(y)}});
}

// Schedules the blow instead of playing it now. The action runs on the enemy's gauge panel or, if
// that is missing, on the dialog; with neither, the attack leaves just its trace.
void ZQBattleView::EnemyAttack(const EnemyAttackRecord& record) {
    engine::trace::emit("battle_enemy_attack", {{"slot", record.slot},
                                                {"hp_after", record.hpAfter},
                                                {"delay", static_cast<double>(record.delay)}});
    engine::Node* panel = enemies_.gauges(record.slot);
    if (!panel) panel = dialog_.get();
    if (!panel) return;
    const int sound = ZQBattleEnemyView::hitSound(record.element, record.rankGroup);
    // The callback fires after this method has returned, when the caller's record may be gone, so
    // it captures a copy.
    const EnemyAttackRecord kept = record;
    panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(record.delay), engine::CallFunc::create([this, sound, kept] {
             if (sound) PlaySound(sound, 0.0f);
             // end_EnemyAttack: the strike, then the party's gauge falls as the blow lands.
             const float a = enemies_.end_EnemyAttack(kept.slot, kept.element, kept.rankGroup);
             const int max = flow_ ? static_cast<int>(flow_->combat().TeamMaxHealthTotal()) : 0;
             // The gauge's delay follows from the strike's length: a strike of 1.0 gives 0.3 +
             // 0.19 = 0.49, so the party's HP moves before the strike has ended.
             PartyHealthGauge(kept.hpBefore, kept.hpAfter, max, a * 0.3f + 0.19f);
             // A reloaded counter of 0 or less means there is nothing to write, and the shown turn
             // count is left as it is.
             if (kept.reloadedCounter > 0) enemies_.SetEnemyAttackTurnCount(kept.slot, kept.reloadedCounter, false, 0);
         })}));
}

// Writes the counter at once, for changes that need no timing; SetEnemyAttackTurnCount below is
// the form that takes a delay.
void ZQBattleView::EnemyAttackTurn(int slot, int counter) {
    enemies_.SetEnemyAttackTurnCount(slot, counter, false, 0.0f);
}

// Draws the marks for all five slots, then refreshes the hint on each party member. It has to run
// again whenever the target changes, because the hints depend on the target's element.
void ZQBattleView::ShowTargetting(const std::array<int, 5>& order) {
    enemies_.ShowTargetting(order);
    // The members' element hints against the target's element, none without a target.
    int target = -1;
    for (int slot = 0; slot < 5; ++slot) {
        // The value 1 marks the target: an order of {0, 2, 1, 0, 0} makes it slot 2. If several
        // slots held 1, the last would win.
        if (order[static_cast<std::size_t>(slot)] == 1) target = slot;
    }
    const _ST_SKILL_ATTRIBUTE* enemy = flow_ && target >= 0 ? flow_->skill().GetEnemyAttribute(target) : nullptr;
    engine::Node* board = enemies_.part(kBoardPart);
    engine::Node* panel = board ? board->childByTag(kMemberPanel) : nullptr;
    for (int slot = 0; slot < 5 && flow_; ++slot) {
        const _ST_SKILL_ATTRIBUTE* member = flow_->skill().GetMyTeamAttribute(slot);
        // An empty party place has no member id, and its hint is left untouched.
        if (!member || member->memberId <= 0) continue;
        engine::Node* memberView = panel ? panel->childByTag((slot + 1) * 1000) : nullptr;
        auto* hint = screenkit::child<BaseSprite>(memberView, kMemberWeakText);
        if (!hint) continue;
        const WeakHint shown = enemy ? ::ShowWeakText(member->element, enemy->element) : WeakHint{};
        std::string picture;
        // The candidate pictures come from the srcArray attribute in the layout, and the hint's
        // entry is the index into that list. The order of the list must therefore match the
        // entries ShowWeakText returns.
        const TiXmlElement* element = hint->getElement();
        const char* list = element ? element->Attribute("srcArray") : nullptr;
        if (enemy && list && StringManager::getStringManager()->getStringByIndex(list, picture, shown.entry))
            hint->initWithFile(picture);
        // Visibility is set even when no picture was found, so a hint left from the previous
        // target is brought up to date in either case.
        hint->setVisible(shown.visible);
    }
}

// Starts the gauge and reports 0, so a caller that adds up returned times does not wait for it. An
// enemy that cannot be found gives a maximum of 0.
float ZQBattleView::RunEnemyHPGauge(int slot, int from, int to, float delay) {
    const _ST_SKILL_ATTRIBUTE* enemy = flow_ ? flow_->skill().GetEnemyAttribute(slot) : nullptr;
    enemies_.SetEnemyHealPointGauge(slot, from, to, enemy ? enemy->maxHP : 0, true, 1.0f, delay);
    return 0.0f;
}

void ZQBattleView::SetEnemyAttackTurnCount(int slot, int value, float delay) {
    // The third argument is true just for a positive delay; with 0 the call is the same as
    // EnemyAttackTurn's.
    enemies_.SetEnemyAttackTurnCount(slot, value, delay > 0.0f, delay);
}

float ZQBattleView::SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) {
    // The enemy view takes the delay second, before the turns, while this method takes it last.
    // The values are numeric, so swapped arguments would still compile.
    return enemies_.SetEnemySkillGauge(slot, delay, turn, maxTurn);
}

void ZQBattleView::ShowEnemySkillGauge(int slot, int on) {
    enemies_.ShowEnemySkillGauge(slot, on != 0);
}

void ZQBattleView::ShowEnemyAttackTurn(int slot, bool on) {
    enemies_.ShowEnemyAttackTurn(slot, on);
}

// Shows the skill's name and its scrolling description on a banner tinted by the owner's element.
// The returned length comes from the effect and the delay is not added to it, unlike in
// ShowSkillBuff. When the banner cannot be made, the result is 0.
float ZQBattleView::EnemySkillBanner(int slot, int skillId, float delay) {
    engine::Node* dialog = dialog_.get();
    _ST_SKILL_NAME texts;
    if (ZQcardInfoData* cards = cardTables()) texts = cards->getEnemySkillNamebyID(skillId);
    float length = 0.0f;
    engine::Node* banner =
        dialog ? ZQ::ActionManager::getActionManager()->startEffect(kPuzzleEffects, "ZQ_EFF_SkillInfoSimple", &length,
                                                                     false, false, delay, false, 1.0f)
               : nullptr;
    if (banner) {
        banner->setPosition(320, 740);
        dialog->addChild(banner, kSkillBannerDepth);
        const _ST_SKILL_ATTRIBUTE* owner = flow_ ? flow_->skill().GetEnemyAttribute(slot) : nullptr;
        if (engine::Node* tinted = banner->childByTag(3); tinted && owner) {
            static constexpr engine::Color3B kElementColours[4] = {
                {199, 4, 4}, {74, 255, 69}, {255, 225, 5}, {85, 243, 255}};
            // Elements count from 1 and the table from 0, so element 3 takes the third colour,
            // {255, 225, 5}. An element outside 1 to 4 keeps the banner's own colour and never
            // indexes the table.
            if (owner->element >= 1 && owner->element <= 4) tinted->setColor(kElementColours[owner->element - 1]);
        }
        if (engine::Node* title = banner->childByTag(2)) {
            if (engine::Sprite* text = CCTTFSprite::initSpriteTTFWithString(
                    texts.name, 55, engine::Color3B{255, 234, 162}, engine::Color3B{131, 125, 22}, 2, -2,
                    engine::Color3B{0, 0, 0}, 3, -4))
                title->addChild(text);
        }
        if (engine::Node* line = banner->childByTag(1)) {
            if (engine::Sprite* text = CCTTFSprite::initSpriteTTFWithString(
                    texts.script, 30, engine::Color3B{155, 134, 50}, engine::Color3B{25, 21, 0}, 2, -2,
                    engine::Color3B{0, 0, 0}, 3, -4)) {
                // The description scrolls through the banner from right to left, round and round.
                const float w = text->contentSize().width;
                const float scale = engine::Director::instance().contentScaleFactor();
                // The anchor is the middle of the right edge, so the positions below say where the
                // text's right end is.
                text->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
                text->setPosition(w / 2 + 400, 0);
                // For a text 200 wide at scale 1, the right end travels from 500 to -500 in (100 +
                // 800) * 0.007 = 6.3 seconds. The text is hidden for the jump back, otherwise it
                // would flash across the banner, and is shown again before the next round.
                text->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    {engine::MoveTo::create((w / 2 + 800) * 0.007f * scale, engine::Vec2(-(w / 2 + 400) * scale, 0)),
                     engine::Hide::create(), engine::MoveTo::create(0.001f, engine::Vec2((w / 2 + 400) * scale, 0)),
                     engine::Show::create()})));
                line->addChild(text);
            }
        }
    } else {
        length = 0.0f;
    }
    engine::trace::emit("enemy_skill_banner", {{"slot", slot},
                                               {"skill", skillId},
                                               {"name", texts.name},
                                               {"made", banner != nullptr},
                                               {"length", static_cast<double>(length)}});
    return length;
}

// Applies a party hit on an enemy when the orb lands: the gauge falls first and, for a killing
// hit, the death and the drop follow in the same callback.
void ZQBattleView::EnemyHitLanded(const _ST_ATTACKORB& hit, float impact) {
    engine::Node* dialog = dialog_.get();
    if (!dialog) return;
    // Read now and not in the callback, because isBoss asks the current stage, and the flow may
    // have moved on by the time of the impact.
    const bool boss = isBoss(hit.enemySlot);
    const _ST_ATTACKORB kept = hit;
    dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, impact)), engine::CallFunc::create([this, kept, boss] {
             enemies_.SetEnemyHealPointGauge(kept.enemySlot, kept.hpBefore, kept.hpAfter, kept.maxHP, true, 1.0f, 0.0f);
             // The death needs both the killed flag and an HP below 1. A hit that leaves HP, or
             // one not marked as the kill, ends with the gauge.
             if (!kept.killed || kept.hpAfter >= 1) return;
             // callback_EnemyDeath: the death, then what the enemy leaves.
             removeBossGlow(kept.enemySlot, boss);
             // The value returned by the death becomes the drop's delay, so the reward appears in
             // step with the death animation. The glow is taken off before that, or it would stay
             // on during the death.
             const float e = enemies_.EnemyDeath(kept.enemySlot, kept.attackerElement, kept.enemyElement, kept.rankGroup,
                                                 boss, 0.0f, false);
             drops_.ShowDrop(kept.dropKind, kept.dropAmount, kept.dropCardId, enemies_.landingPoint(kept.enemySlot), e);
         })}));
}

// Returns the time at which the effect ends, so calls can be chained: a delay of 0.5 and a length
// of 1.2 give 1.7. When there is no view, name or effect, the delay comes back unchanged and the
// chain goes on without a gap.
float ZQBattleView::ShowSkillBuff(int enemySlot, float delay, const char* effectName) {
    engine::Node* view = enemies_.view(enemySlot);
    engine::Node* body = enemies_.body(enemySlot);
    float length = 0.0f;
    engine::Node* effect =
        view && effectName ? team_.startEffect(effectName, length, delay, false) : nullptr;
    engine::trace::emit("battle_skill_buff", {{"slot", enemySlot},
                                              {"effect", effectName ? effectName : ""},
                                              {"delay", static_cast<double>(delay)},
                                              {"length", static_cast<double>(effect ? length : 0.0f)}});
    if (!effect) {
        traceMissingOnce(std::string("skill buff ") + (effectName ? effectName : ""));
        return delay;
    }
    if (body) effect->setPosition(body->position());
    // One more than the number of children puts the effect over siblings with lower depths; a view
    // with four children gives 5.
    view->addChild(effect, static_cast<int>(view->childCount()) + 1);
    return delay + length;
}

// Schedules an enemy skill's strike on several party members and returns its end as a fixed time:
// a delay of 1.0 gives 3.7. The result is the same when no panel exists to run it on, so the
// caller's timing does not change.
float ZQBattleView::AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int, float delay) {
    // The strike takes this long in all: the panel's wait, the attack and the party gauge after it.
    constexpr float kStrikeSeconds = 2.7f;
    const _ST_SKILL_ATTRIBUTE* enemy = flow_ ? flow_->skill().GetEnemyAttribute(ownerSlot) : nullptr;
    const int element = enemy ? enemy->element : 0;
    const int rankGroup = enemy && flow_ ? flow_->rankGroup(enemy->memberId) : 0;
    // The party's HP is read when the strike is scheduled; the gauge later falls to this value
    // even if the flow has changed the HP in the meantime.
    const int hpAfter = flow_ ? flow_->partyHP() : 0;
    const std::vector<int> struck = targets.myTeam;
    engine::trace::emit("battle_enemy_skill_strike", {{"slot", ownerSlot},
                                                      {"struck", static_cast<int>(struck.size())},
                                                      {"hp_after", hpAfter},
                                                      {"delay", static_cast<double>(delay)}});
    engine::Node* panel = enemies_.gauges(ownerSlot);
    if (!panel) panel = dialog_.get();
    if (!panel) return delay + kStrikeSeconds;
    // The view may be destroyed while the action is still waiting. The weak pointer lets the
    // callback notice this and leave before it touches any member.
    std::weak_ptr<bool> alive = alive_;
    panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this, alive, ownerSlot, element, rankGroup, hpAfter, struck] {
             if (alive.expired()) return;
             PlaySound(12, 0.0f);
             std::vector<engine::Node*> views;
             // A struck slot without a view is left out, so the list may be shorter than the
             // number of members hit.
             for (int slot : struck)
                 if (engine::Node* view = team_.memberView(slot)) views.push_back(view);
             const float c = enemies_.callback_EnemySkillAttack(ownerSlot, element, rankGroup, views);
             // The gauge waits 0.2 beyond the time the attack reports: for 0.8 the third argument
             // is 1.0.
             SetAvatarHealPointGauge(hpAfter, true, c + 0.2f, 0.4f);
         })}));
    return delay + kStrikeSeconds;
}

float ZQBattleView::AttackEnemyBySkill(int skillId, int, int enemySlot, int, float delay) {
    // The flight and the hit are the party's attack orb (the combat's); only the kings' and the
    // generals' attacks show a cut-in of their own.
    const char* cutIn = SkillHitCutIn(skillId);
    // Having no cut-in is the normal case for most skills, so it returns the delay unchanged and
    // leaves no trace.
    if (!cutIn) return delay;
    engine::Node* dialog = dialog_.get();
    float length = 0.0f;
    engine::Node* effect = dialog ? ZQ::ActionManager::getActionManager()->startEffect(kBattleEffects, cutIn, &length,
                                                                                       false, false, delay, false, 1.0f)
                                  : nullptr;
    engine::trace::emit("battle_skill_hit_cut_in", {{"skill", skillId}, {"enemy", enemySlot}, {"motion", cutIn},
                                                    {"length", static_cast<double>(effect ? length : 0.0f)}});
    if (!effect) {
        traceMissingOnce(cutIn);
        return delay;
    }
    // The point is given in layout units and converted by the scale factor before use, since the
    // effect is added directly to the dialog.
    effect->setPosition(LayoutManager::getLayoutManager()->convertCCPbyScaleFactor(engine::Vec2(320, 660)));
    dialog->addChild(effect, kBannerDepth);
    return delay + length;
}

// Kills an enemy through a skill, without an orb that lands. The drop therefore has to be taken
// from the stage's record here, and the death and the drop are given the same delay. It returns 0,
// so the caller is not made to wait.
float ZQBattleView::EnemySkillDeath(int slot, float delay) {
    const _ST_BATTLE_STAGE* stage = flow_ ? flow_->currentStage() : nullptr;
    // Serves just as a carrier for the drop fields that FillDrop writes. If the slot is not in the
    // stage, it stays as constructed and the element stays 0.
    _ST_ATTACKORB hit;
    int element = 0;
    if (stage && slot >= 0 && static_cast<std::size_t>(slot) < stage->enemies.size()) {
        FillDrop(stage->enemies[static_cast<std::size_t>(slot)], hit);
        element = stage->enemies[static_cast<std::size_t>(slot)].element;
    }
    // The glow goes at once, even when the death itself is delayed.
    removeBossGlow(slot, isBoss(slot));
    enemies_.EnemyDeath(slot, 0, element, 0, isBoss(slot), delay, true);
    drops_.ShowDrop(hit.dropKind, hit.dropAmount, hit.dropCardId, enemies_.landingPoint(slot), delay);
    return 0.0f;
}

// Brings the view in line with an enemy whose state a skill has changed. The fighter's HP decides:
// above 0 it is a return, otherwise a death. The flow must have updated the HP before this call.
float ZQBattleView::EnemyChange(int slot, float delay, int) {
    const _ST_SKILL_ATTRIBUTE* enemy = flow_ ? flow_->skill().GetEnemyAttribute(slot) : nullptr;
    if (!enemy) return 0.0f;
    if (enemy->HP > 0) {
        // Back from the dead: full again, brought in anew, the row closes around it.
        enemies_.SetEnemyHealPointGauge(slot, 0, enemy->HP, enemy->maxHP, false, 0.01f, 0.0f);
        if (engine::Node* v = enemies_.view(slot)) v->setVisible(true);
        if (TargetingSprite* s = enemies_.sprite(slot)) {
            // Touches are enabled again but the sprite starts hidden, leaving it to
            // ShowEnemyCreate to bring it in.
            s->setEnable(true);
            s->setVisible(false);
        }
        float duration = 0.0f;
        // Calls the enemy view directly and not this class's own ShowEnemyCreate, which would set
        // the whole stage up again if this were the first living slot. The duration it fills in
        // then delays the closing of the row.
        enemies_.ShowEnemyCreate(slot, delay, duration, false, isBoss(slot), false);
        return enemies_.EnemyReposition(::EnemyReposition(flow_->skill()), duration, true);
    }
    // Gone by its own hand: no impact, no drop.
    enemies_.EnemyDeath(slot, 0, enemy->element, 0, isBoss(slot), delay, true);
    return 0.0f;
}

// Answers the touch events of the enemy sprites. Event 1 is accepted without conditions, 2 picks
// the target, 3 opens the information popup, and 4 asks whether that popup is allowed. The result
// of 2 is the flow's own answer, so a refused target is reported as false.
bool ZQBattleView::callback_TargetSprite(int event, int slot, float x, float y) {
    switch (event) {
        case 1: return true;
        case 2: return flow_ && flow_->TargetEnemy(slot);
        case 3:
            if (!flow_ || !flow_->EnemyInfoAllowed()) return false;
            ShowEnemyInfoDlg(slot, x, y);
            return true;
        case 4: return flow_ && flow_->EnemyInfoAllowed();
        default: return false;
    }
}

// Shared by the enemy and the party popups. The result says that a popup was there to fill; it is
// true even when the history text could not be set.
bool ZQBattleView::fillCardInfo(ZQPoupupCardInfo* popup, int cardId, int experience, int enemyId,
                                const _ST_SKILL_ATTRIBUTE* fighter) {
    if (!popup) return false;
    // The stats live on this call's stack, so the pointer passed below is valid just until the
    // method returns. Without a fighter, null is passed in place of empty stats.
    const BattleMemberStats stats = fighter ? battleMemberStats(*fighter) : BattleMemberStats();
    popup->initWithCardInfo(cardId, experience, 0, 0, 1.0f, false, false, enemyId, fighter ? &stats : nullptr);
    ZQcardInfoData* cards = cardTables();
    if (auto* history = screenkit::child<UnitTTF>(popup, kInfoHistoryText); history && cards)
        history->initWithString(cards->getwstrCardHistorybyID(cardId));
    return true;
}

// Opens the popup first and fills it afterwards, so a slot without a record still shows an empty
// one. The tap position is not used.
void ZQBattleView::ShowEnemyInfoDlg(int slot, float, float) {
    engine::Node* dialog = dialog_.get();
    if (!dialog) return;
    PlaySound(5037, 0.0f);
    ZQPoupupCardInfo* popup =
        LayoutManager::getLayoutManager()->createZQPoupupCardInfoDialog(dialog, dialog, kEnemyInfoPopup);
    const _ST_BATTLE_STAGE* stage = flow_ ? flow_->currentStage() : nullptr;
    const _ST_BATTLE_ENEMY* record = stage && slot >= 0 && static_cast<std::size_t>(slot) < stage->enemies.size()
                                         ? &stage->enemies[static_cast<std::size_t>(slot)]
                                         : nullptr;
    const int enemyId = record ? record->enemyId : 0;
    // An enemy id of 0 or below leaves the popup empty.
    ZQcardInfoData* cards = cardTables();
    const int cardId = enemyId > 0 && cards ? cards->getZQEnemyStatusbyID(enemyId).cardId : 0;
    // An id above 0 can come just from a found record, and a record from a flow with a current
    // stage. That is why record and flow_ can be used here without tests of their own.
    const bool filled = enemyId > 0 && popup &&
                        fillCardInfo(popup, cardId, record->exp, enemyId, flow_->skill().GetEnemyAttribute(slot));
    engine::trace::emit("enemy_info", {{"slot", slot}, {"enemy", enemyId}, {"shown", popup != nullptr}, {"filled", filled}});
}

// A member's id is itself the card id, so there is no table lookup as there is for enemies. An
// empty place or a slot outside 0 to 4 returns before the sound is played.
void ZQBattleView::ShowMyTeamInfoPopup(int slot) {
    engine::Node* dialog = dialog_.get();
    const _ST_SKILL_ATTRIBUTE* member = flow_ && slot >= 0 && slot < 5 ? flow_->skill().GetMyTeamAttribute(slot) : nullptr;
    if (!member || member->memberId <= 0) return;
    PlaySound(5037, 0.0f);
    ZQPoupupCardInfo* popup =
        dialog ? LayoutManager::getLayoutManager()->createZQPoupupAvatarCardInfoDialog(dialog, dialog) : nullptr;
    // The popup may be null here, when there is no dialog or it could not be made; fillCardInfo
    // then returns false and the trace records it.
    const bool filled = fillCardInfo(popup, member->memberId, 0, 0, member);
    engine::trace::emit("member_info", {{"slot", slot}, {"card", member->memberId}, {"shown", popup != nullptr}, {"filled", filled}});
}

// Does nothing unless a card popup is open, so it can be called at any time. After closing it, the
// five members' attack counters are hidden and set back to 0.
void ZQBattleView::HideEnemyInfoDlg() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (!layouts->getCardInfoPopup()) return;
    layouts->removeZQPoupupCardInfoDialog(dialog_.get());
    engine::Node* board = enemies_.part(kBoardPart);
    engine::Node* panel = board ? board->childByTag(kMemberPanel) : nullptr;
    for (int slot = 0; slot < 5 && panel; ++slot) {
        engine::Node* memberView = panel->childByTag((slot + 1) * 1000);
        if (auto* counter = screenkit::child<BaseCounter>(memberView, kMemberAttackCounter)) {
            counter->setVisible(false);
            counter->setFromValue(0);
        }
    }
}

// Writes the running totals of coins, souls and materials from the combat, or zeros when there is
// no flow.
void ZQBattleView::InitTopDialog() {
    if (!flow_) return drops_.InitTopDialog(0, 0, 0);
    const BattleCombat& combat = flow_->combat();
    drops_.InitTopDialog(combat.gainCoins, combat.gainSouls, combat.gainMaterials);
}

// Builds the frame paths, counted from 1. Number 12 with 2 frames and ".jpg" gives
// "ZQ/Image/battle/skill/12/skill12_1.jpg" and the same with _2. A count of 0 or less gives an
// empty list.
std::vector<std::string> ZQBattleView::sequencePictures(int number, int frames, const char* extension) {
    std::vector<std::string> pictures;
    const std::string folder = "ZQ/Image/battle/skill/" + std::to_string(number) + "/skill" + std::to_string(number) + "_";
    // The count comes from the battle settings: bounded, so a bad row cannot build a huge list.
    for (int frame = 1; frame <= frames && frame <= kMaxSequenceFrames; ++frame)
        pictures.push_back(folder + std::to_string(frame) + extension);
    return pictures;
}

// Plays a skill's picture sequence on the enemy, then a short red flash. An index of 0 means no
// sequence and no skill sound, just the flash.
float ZQBattleView::HitEnemyAni(int slot, float delay, int index) {
    TargetingSprite* sprite = enemies_.sprite(slot);
    engine::Node* body = enemies_.body(slot);
    if (!sprite || !body) return 0.0f;
    // Stops a flash still running from an earlier hit, so that two tints do not work against each
    // other. The new flash ends on 255, 255, 255, which also clears a tint that was cut off
    // halfway.
    sprite->stopAllActions();
    float played = 0.0f;
    if (index != 0) {
        ZQBattleInfo* info = ZQBattleInfo::share();
        const std::vector<std::string> pictures =
            sequencePictures(index, info ? info->getEffectSequenceCount(index) : 0, ".jpg");
        CCSequenceSprite* sequence = CCSequenceSprite::node();
        played = sequence->StartAnimation(delay, pictures, 0.1f, false, false, false);
        // A length of 0 means the sequence did not start, for example with an empty list, and the
        // node is then not attached to the body. The skill's sound is played in both cases.
        if (played > 0.0f) {
            sequence->setPosition(sprite->position().x, sprite->position().y + 100.0f);
            sequence->setScale(1.5f);
            body->addChild(sequence, static_cast<int>(body->childCount()) + 1);
        } else {
            traceMissingOnce("skill sequence " + std::to_string(index));
        }
        PlaySkillSound(delay, index);
    }
    // The flash waits for the delay and the sequence. With a delay of 0.5 and a sequence of 1.2 it
    // starts at 1.7 and ends at 2.0.
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(delay + played),
                                                engine::TintTo::create(0.2f, 255, 100, 100),
                                                engine::TintTo::create(0.1f, 255, 255, 255)}));
    engine::trace::emit("enemy_hit_reaction", {{"slot", slot}, {"index", index}, {"sequence", static_cast<double>(played)}});
    // The 0.3 is the sum of the two tints, 0.2 and 0.1. The delay is left out, so the example
    // above returns 1.5 and the caller has to add the 0.5.
    return played + 0.3f;
}

// Shows the information popup of a strategy card; a kind other than 2 is ignored without sound or
// trace.
void ZQBattleView::ShowSelectCard(int kind, int cardId, engine::Node* returnTo) {
    if (kind != 2) return;
    engine::Node* dialog = dialog_.get();
    if (!dialog) return;
    PlaySound(5037, 0.0f);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQPoupupCardInfo* popup = layouts->createZQPoupupCardInfoDialog(dialog, dialog, kItemCardPopup);
    if (popup) {
        popup->initWithItemCardInfo(cardId, 2, 1.0f);
        // Touches on the popup are reported to the layout manager's callback, not to this view,
        // and returnTo is handed along with the card id.
        popup->setData(cardId, ZQPoupupCardInfo::TouchReport(layouts, &LayoutManager::callBackCardInfoPopup), returnTo);
        if (auto* box = screenkit::child<BaseSprite>(popup, kItemCardBox)) box->initWithFile("ZQ/Image/ZQ_Battle_ItemInfobox1.png");
        GameContext* context = GameContext::getCtx();
        ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr;
        if (auto* text = screenkit::child<UnitTTF>(popup, kInfoHistoryText); text && game) {
            ZQTheOtherCardData& tables = *game->getZQTheOtherCardData();
            // The text takes two lookups: the card id leads to the card's record, whose scriptId
            // leads to the script that holds the history.
            text->initWithString(tables.getZQCardScriptbyID(tables.getZQSecretPlanCardInfobyID(cardId).scriptId).history);
        }
    }
    engine::trace::emit("battle_strategy_card_info", {{"card", cardId}, {"shown", popup != nullptr}});
}
