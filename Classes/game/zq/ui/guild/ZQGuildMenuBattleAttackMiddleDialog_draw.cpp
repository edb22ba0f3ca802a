// The battlefield's drawing: the gates, the information group, the castle fires, the field's
// endless animations, the occupation and result effects.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/GuildWarRules.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleAttackMiddleDialog.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::text;

namespace {

constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
constexpr const char* kEffectPopup = "ZQDummyPopup.xml";
constexpr const char* kSuccessSound = "ZQ/Sound/ZQ_EFF_GUILDBATTLE_MSGSUCCESS.mp3";
constexpr const char* kFailSound = "ZQ/Sound/ZQ_EFF_GUILDBATTLE_MSGFAIL.mp3";
constexpr const char* kImage = "ZQ/Image/ZQ_GuildBattle_";
// Child of each gate node that holds its pictures and effect holders (200 to 208). The nickname
// label hangs on the gate node itself, so it is looked up there and not on the panel.
constexpr int kGatePanel = 1000;
constexpr int kNickname = 300;
constexpr float kLongTouch = 0.4f;
// Applies only while a gate has no occupant. drawGate puts the same sprite back to 255 once
// someone holds it, because the node is reused from one draw to the next.
constexpr std::uint8_t kFreeGateOpacity = 140;

// Frames "ZQ/Image/ZQ_GuildBattle_<name><frame>.png" joined for a frame animation.
std::string frames(const std::string& name, std::initializer_list<const char*> suffixes) {
    std::string list;
    for (const char* suffix : suffixes) {
        // The separator goes between names only, so Flag with 1 and 2 becomes
        // "ZQ/Image/ZQ_GuildBattle_Flag1.png:ZQ/Image/ZQ_GuildBattle_Flag2.png". A suffix may be
        // listed more than once to hold that picture for several slots.
        if (!list.empty()) list += ':';
        list += kImage + name + suffix + ".png";
    }
    return list;
}

// Plays list on node's child picture tag (shown), each loop of the element's "dur" seconds.
void playFrames(const engine::Node* node, int tag, const std::string& list, int count, int type, float pause = 0) {
    auto* sprite = child<UnitSprite>(node, tag);
    // A picture the layout does not have just leaves its animation out.
    if (!sprite) return;
    // Gates and fires are redrawn on the same sprites, so the previous animation has to stop
    // before the new frame list is set.
    sprite->stopAllActions();
    sprite->setVisible(true);
    // count is passed by hand and must equal the number of names in list. The loop time comes from
    // the layout element, 1 second when it has no "dur".
    sprite->initWithFile(list, count, static_cast<float>(layout::real(sprite->getElement(), "dur", 1.0)), type, 1, pause);
}

// Counterpart of playFrames for pictures that depend on state. It accepts a null node or a missing
// child, so callers can clear a whole tag range without checking first.
void stopAndHide(const engine::Node* node, int tag) {
    if (engine::Node* sprite = node ? node->childByTag(tag) : nullptr) {
        sprite->stopAllActions();
        sprite->setVisible(false);
    }
}

}  // namespace

// Starts only the decorations that do not depend on the war's state. The fires (202 to 207) follow
// the gates in showBattleBGAnimation, and the moves (211 to 215) are drawn at random in
// schedule_StartMoveAnimation.
void ZQGuildMenuBattleAttackMiddleDialog::startFieldAnimations() {
    const engine::Node* field = childByTag(kFieldGroup);
    playFrames(field, 200, frames("Flag", {"1", "2", "3", "4"}), 4, kAnimationLoop);
    playFrames(field, 201, frames("River", {"1", "2", "3"}), 3, kAnimationLoop);
    playFrames(field, 216, frames("Fight", {"1", "2", "3", "4", "5"}), 5, kAnimationLoop);
    playFrames(field, 217, frames("Soldier1_", {"1", "2", "3"}), 3, kAnimationLoop);
    playFrames(field, 218, frames("Soldier2_", {"1", "2", "3"}), 3, kAnimationLoop);
    // Archer n sits on tag 218 + n, so the four take 219 to 222, right after the second soldier
    // and before the catapults at 223.
    for (int archer = 1; archer <= 4; ++archer)
        playFrames(field, 218 + archer, frames("Archer" + std::to_string(archer) + "_", {"1", "2", "3", "4"}), 4,
                   kAnimationLoop);
    // Both catapults have nine slots and the same pause, but this one holds its first picture for
    // three slots while the other holds its last for three, which keeps them out of step.
    playFrames(field, 223, frames("Catapult1_", {"1", "1", "1", "2", "3", "4", "5", "6", "7"}), 9, kAnimationLoop, 2.0f);
    playFrames(field, 224, frames("Catapult2_", {"1", "2", "3", "4", "5", "6", "7", "7", "7"}), 9, kAnimationLoop, 2.0f);
    playFrames(field, 225, frames("InSoldier1_", {"1", "2", "3"}), 3, kAnimationLoop);
}

// Hides all five move pictures and then plays one picked at random, so two are not visible
// together. A draw of 2, for example, plays Move3_1 to Move3_7 on tag 213.
void ZQGuildMenuBattleAttackMiddleDialog::schedule_StartMoveAnimation(float) {
    const engine::Node* field = childByTag(kFieldGroup);
    for (int tag = 211; tag <= 215; ++tag) stopAndHide(field, tag);
    const int r = static_cast<int>(m_moveRandom.below(5));
    std::string list;
    for (int frame = 1; frame <= 7; ++frame)
        list += SafeFormat::format("ZQ/Image/ZQ_BattleGuild_Move%d_%d.png:", r + 1, frame);
    // Each of the seven names above ends with its separator, so this one is added bare. It is the
    // eighth entry, matching the count of 8 below.
    list += "ZQ/Image/zeropoint.png";
    playFrames(field, 211 + r, list, 8, kAnimationStayVisible);
}

// Redraws everything that depends on the battle info. The gates come first because drawGate fills
// the counts that decide the full occupation and the fires; the effects come after, since they use
// the pending values set here.
void ZQGuildMenuBattleAttackMiddleDialog::updateBattleUI() {
    // Result mode shows a final, still state, so the countdown timer is not started for it.
    if (!m_bResultMode) schedule(&ZQGuildMenuBattleAttackMiddleDialog::schedule_CoolTimeTimer, 1.0f);
    GateCounts counts;
    for (int gate = 1; gate <= m_stInfo.gateCount; ++gate) drawGate(gate, counts);
    m_nPendingFullOccupy = 0;
    // With no gates both counts would equal gateCount at 0 and each side would seem to hold the
    // whole castle.
    if (m_stInfo.gateCount > 0) {
        const bool attacker = guildscreen::guildData() && guildscreen::guildData()->getBattleStatus() == guildwar::kAttacking;
        // 1 means the player's own guild holds every gate, 2 the enemy. With 5 of 5 gates held by
        // the attackers, an attacking player gets 1 and a defending one gets 2.
        if (counts.attackerHeld == m_stInfo.gateCount) m_nPendingFullOccupy = attacker ? 1 : 2;
        if (counts.defenderHeld == m_stInfo.gateCount) m_nPendingFullOccupy = attacker ? 2 : 1;
    }
    drawInformation();
    // Free gates count as not taken for the fires, whereas a full occupation by the defenders
    // needs their own occupant on every gate.
    showBattleBGAnimation(guildwar::notHeldFraction(counts.notAttackerHeld, m_stInfo.gateCount));
    // Under a priority popup the effects are held back: m_nPendingOccupy keeps its value for a
    // later draw, and the full occupation is worked out afresh each time.
    if (!m_bResultMode && !priorityPopupOpen() && m_stInfo.endDate > guildwarscreen::now()) showGuildBattleEffect();
    // The timer is not started in this mode, so the countdown texts are written here once, from
    // the final dates.
    if (m_bResultMode) {
        engine::Node* info = childByTag(kInfoGroup);
        screenkit::setChildText(info, 303, guildwar::countdownText(m_stInfo.endDate - guildwarscreen::now()));
        if (m_tFullOccupation > 0) {
            screenkit::showChild(info, 211, true);
            screenkit::setChildText(info, 304, guildwar::countdownText(m_tFullOccupation - guildwarscreen::now()));
        }
        screenkit::setChildText(info, 302, std::to_string(m_stInfo.bonusGoods));
    }
    engine::trace::emit("guild_war_board", {{"gates", m_stInfo.gateCount},
                                            {"occupied", static_cast<std::int64_t>(m_mapGates.size())},
                                            {"attack_points", m_nAttackPoints},
                                            {"defense_points", m_nDefensePoints},
                                            {"my_points", m_nMyBattlePoints},
                                            {"holds_gate", m_bHoldsGate},
                                            {"result", m_bResultMode}});
}

// Draws one gate from scratch on a reused node, so whatever an earlier occupant left must be reset
// or overwritten on each path. It also adds the gate to the counts.
void ZQGuildMenuBattleAttackMiddleDialog::drawGate(int gate, GateCounts& counts) {
    engine::Node* holder = childByTag(kFieldGroup);
    engine::Node* node = holder ? holder->childByTag(gate * 1000) : nullptr;
    // A gate without a node in the layout is not counted either, so neither side can then reach
    // gateCount.
    if (!node) return;
    node->setVisible(true);
    engine::Node* panel = node->childByTag(kGatePanel);
    // Cleared for every gate and started again at the end only for the player's own, so the frame
    // goes away once the gate changes hands.
    stopAndHide(panel, 206);
    auto* target = child<TargetingSprite>(panel, 202);
    // Set up before the occupant is looked up, so that free gates report touches too. The gate
    // number is passed as the id.
    if (target) {
        target->SetTouchDuration(kLongTouch);
        target->setData(gate, layout::text(target->getElement(), "src"), this,
                        &ZQGuildMenuBattleAttackMiddleDialog::targerSpriteCallback);
    }
    // find and not operator[], which would insert an empty occupant and make a free gate look held
    // on the next draw.
    auto it = m_mapGates.find(gate);
    if (it == m_mapGates.end()) {
        if (target) target->setOpacity(kFreeGateOpacity);
        for (int tag : {200, 201, 203}) screenkit::resetChildPicture(panel, tag);
        screenkit::showChild(panel, 204, false);
        screenkit::showChild(panel, 205, false);
        screenkit::setChildText(node, kNickname, "");
        ++counts.notAttackerHeld;
        return;
    }
    const _ST_GUILDALLIANCE& occupant = it->second;
    if (target) target->setOpacity(255);
    ZQUserGameData* game = screenkit::gameData();
    const _ST_ZQ_CARD_INFO* card = game ? &game->getZQcardInfoData()->getZQcardInfobyID(occupant.leader.cardId) : nullptr;
    // Without a valid leader card the three face pictures are reset, or the previous occupant's
    // face would stay on the gate.
    if (card && card->cardId > 0) {
        screenkit::showCardFace(panel, *card, {200, 201, 203});
    } else {
        for (int tag : {200, 201, 203}) screenkit::resetChildPicture(panel, tag);
    }
    const bool attacker = heldByAttacker(occupant);
    screenkit::showChild(panel, 204, attacker);
    screenkit::showChild(panel, 205, !attacker);
    if (attacker) {
        ++counts.attackerHeld;
    } else {
        // A defender's gate goes into both counts, a free one only into the first. With 6 gates, 2
        // held by attackers, 3 by defenders and 1 free, the counts are 2, 4 and 3.
        ++counts.notAttackerHeld;
        ++counts.defenderHeld;
    }
    engine::Node* pointHolder = panel ? panel->childByTag(207) : nullptr;
    engine::Node* occupyHolder = panel ? panel->childByTag(208) : nullptr;
    const std::int64_t age = guildwarscreen::now() - occupant.occupyDate;
    if (occupant.reachedStep > 0 && pointHolder) {
        // Empties the holder first so that a new effect does not pile up on the one from an
        // earlier step.
        pointHolder->stopAllActions();
        pointHolder->removeAllChildren();
        ZQ::ActionManager* actions = ZQ::ActionManager::getActionManager();
        float length = 0;
        engine::Node* effect = actions->startEffectStop(
            kMotionFile, attacker ? "ZQ_EFF_GuildAttack_GetPoint" : "ZQ_EFF_GuildDefence_GetPoint", &length, false, false, 0, 1.0f);
        if (effect) {
            const char* first = attacker ? "ZQ/%s/Image/ZQ_EFF_guild_text3_4_%d.png" : "ZQ/%s/Image/ZQ_EFF_guild_text3_5_%d.png";
            const char* second = attacker ? "ZQ/%s/Image/ZQ_EFF_guild_text3_4_%d_1.png" : "ZQ/%s/Image/ZQ_EFF_guild_text3_5_%d_1.png";
            // The effect's two pictures are swapped for the ones of this step and language: an
            // attacker at step 2 gets names ending in text3_4_2.png and text3_4_2_1.png.
            if (auto* sprite = child<BaseSprite>(effect, 1))
                sprite->initWithFile(SafeFormat::format(first, text("Locale"), occupant.reachedStep));
            if (auto* sprite = child<BaseSprite>(effect, 2))
                sprite->initWithFile(SafeFormat::format(second, text("Locale"), occupant.reachedStep));
            pointHolder->addChild(effect);
        }
        if (occupyHolder) {
            // The occupy effect carries tag 1 so that the next step, or a new occupant, can
            // replace it.
            occupyHolder->removeChildByTag(1);
            if (engine::Node* occupy = actions->startEffect(kMotionFile, SafeFormat::format("ZQ_EFF_Guild_Occupy%d", occupant.reachedStep),
                                                            &length, false, false, 0, true, 1.0f))
                occupyHolder->addChild(occupy, 0, 1);
        }
        engine::trace::emit("guild_war_get_point", {{"gate", gate}, {"step", occupant.reachedStep}, {"attacker", attacker}});
    } else if (occupant.reachedStep == 0 && age < guildwar::kTickSeconds && occupyHolder) {
        occupyHolder->removeChildByTag(1);
    }
    screenkit::setChildText(node, kNickname, occupant.nickName);
    if (occupant.playerUnique == guildwarscreen::myPlayer()) {
        const char* type = attacker ? "MyFrame_AttackType" : "MyFrame_DefenceType";
        playFrames(panel, 206, frames(type, {"1", "2", "3"}), 3, kAnimationLoop);
    }
}

void ZQGuildMenuBattleAttackMiddleDialog::drawInformation() {
    engine::Node* info = childByTag(kInfoGroup);
    ZQUserGameData* game = screenkit::gameData();
    if (!info || !game) return;
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::setChildText(info, 300, SafeFormat::format("%d/%d", profile->GetPVPStaminaNow(), profile->GetPVPStaminaMax()));
    screenkit::setChildText(info, 301, std::to_string(m_nMyBattlePoints));
    // 201 and 202 share one condition, so exactly one of them is shown.
    screenkit::showChild(info, 201, !m_bHoldsGate);
    screenkit::showChild(info, 202, m_bHoldsGate);
    const bool attacker = game->getZQGuildData()->getBattleStatus() == guildwar::kAttacking;
    const std::string mine = game->getZQGuildData()->getGuildName();
    screenkit::setChildText(info, 305, std::to_string(m_nAttackPoints));
    // Points are kept by side and names by guild. 305 and 307 are the attackers' pair, 306 and 308
    // the defenders', so the two names swap places with the player's role.
    screenkit::setChildText(info, 307, attacker ? mine : m_stInfo.enemyGuildName);
    screenkit::setChildText(info, 306, std::to_string(m_nDefensePoints));
    screenkit::setChildText(info, 308, attacker ? m_stInfo.enemyGuildName : mine);
    auto icon = [info](int tag, const char* picture) {
        if (auto* sprite = child<UnitSprite>(info, tag)) {
            sprite->initWithFile(picture);
            sprite->setVisible(true);
        }
    };
    if (m_stInfo.attackBuff) icon(208, "ZQ/Image/ZQ_Icon_GuildBattle_AttackBuff.png");
    // The material icon moves up to 208 when there is no attack buff, so the attackers' icons
    // leave no gap.
    if (m_stInfo.attackGoodsBuff) icon(m_stInfo.attackBuff ? 209 : 208, "ZQ/Image/ZQ_Icon_GuildBattle_MaterialBuff.png");
    if (m_stInfo.defenceBuff) icon(210, "ZQ/Image/ZQ_Icon_GuildBattle_DefenceBuff.png");
}

// Clears all fires and then builds them up by level, so a lower level than before also puts fires
// out. Levels add up: level 2 shows fires 202 to 204 with pictures 208 and 209, and level 4 shows
// all of them.
void ZQGuildMenuBattleAttackMiddleDialog::showBattleBGAnimation(double fraction) {
    const engine::Node* field = childByTag(kFieldGroup);
    for (int tag = 202; tag <= 207; ++tag) stopAndHide(field, tag);
    for (int tag : {208, 209, 210}) screenkit::showChild(field, tag, false);
    const int level = guildwar::castleFireLevel(fraction);
    engine::trace::emit("guild_war_fires", {{"level", level}});
    if (level >= 1) {
        screenkit::showChild(field, 208, true);
        playFrames(field, 202, frames("Fire1_", {"3", "2", "1"}), 3, kAnimationLoop);
    }
    if (level >= 2) {
        screenkit::showChild(field, 209, true);
        playFrames(field, 203, frames("Fire2_", {"2", "1", "3"}), 3, kAnimationLoop);
        playFrames(field, 204, frames("Fire3_", {"3", "2", "1"}), 3, kAnimationLoop);
    }
    if (level >= 3) {
        playFrames(field, 205, frames("Fire4_", {"1", "2", "3"}), 3, kAnimationLoop);
        playFrames(field, 207, frames("Fire6_", {"1", "2", "3"}), 3, kAnimationLoop);
    }
    if (level >= 4) {
        screenkit::showChild(field, 210, true);
        playFrames(field, 206, frames("Fire5_", {"1", "3", "2"}), 3, kAnimationLoop);
    }
}

// x and y are shares of the root dialog's size, not pixels: 0.5 and 2/3 on 600 by 900 give 300 and
// 600. An effect still present under the same tag is replaced, and the sound plays even if the
// effect cannot be created.
void ZQGuildMenuBattleAttackMiddleDialog::playOccupyEffect(const char* effect, bool success, int tag, float x, float y) {
    SoundManager::getSoundManager()->playEffect(success ? kSuccessSound : kFailSound, 1.0f, false);
    removeChildByTag(tag);
    float length = 0;
    engine::Node* node = ZQ::ActionManager::getActionManager()->startEffect(kMotionFile, effect, &length, false, false, 0, false, 1.0f);
    engine::trace::emit("guild_war_effect", {{"effect", effect}, {"played", node != nullptr}});
    if (!node) return;
    engine::Node* root = LayoutManager::getLayoutManager()->getRootDialog();
    const engine::Size size = root ? root->contentSize() : contentSize();
    node->setPosition(engine::Vec2(size.width * x, size.height * y));
    addChild(node, 999, tag);
}

void ZQGuildMenuBattleAttackMiddleDialog::showGuildBattleEffect() {
    static const char* const kOccupy[] = {"GuildBattleMyGuildAllianceOccupy", "GuildBattleMyOccupy",
                                          "GuildBattleEnemyGuildOccupy"};
    // The pending value is 1 to 3 and the table starts at 0, hence the minus one. Only 3, the
    // enemy's occupation, uses the fail sound.
    if (m_nPendingOccupy >= 1 && m_nPendingOccupy <= 3)
        playOccupyEffect(kOccupy[m_nPendingOccupy - 1], m_nPendingOccupy != 3, 1, 0.5f, 0.5f);
    // Cleared once handled, so the next redraw does not play the same occupation again.
    m_nPendingOccupy = 0;
    // Uses its own tag and height, so it can run beside the single gate effect instead of
    // replacing it.
    if (m_nPendingFullOccupy != 0 && m_bFullOccupationSeen)
        playOccupyEffect(m_nPendingFullOccupy == 1 ? "GuildBattleMyGuildOccupyAll" : "GuildBattleEnemyGuildOccupyAll",
                         m_nPendingFullOccupy == 1, 2, 0.5f, 2.0f / 3.0f);
    m_nPendingFullOccupy = 0;
}

void ZQGuildMenuBattleAttackMiddleDialog::showGuildBattleResultEffect(bool won) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePopupDialog(this);
    // Kept in a member because the callback at the end of the effect takes no argument and needs
    // it to choose the log.
    m_bResultWon = won;
    SoundManager* sounds = SoundManager::getSoundManager();
    sounds->stopBGM();
    sounds->playBGM(won ? "ZQ/Sound/ZQ_BGM_GUILDBATTLE_RESULTWIN.mp3" : "ZQ/Sound/ZQ_BGM_GUILDBATTLE_RESULTLOSE.mp3", 1.0f, false);
    PopupDialog* popup = screenkit::openPopup(this, screenkit::PopupDescription(kEffectPopup).withHandler(popups()));
    float length = 0;
    engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffect(
        kMotionFile, won ? "GuildBattleResultWin" : "GuildBattleResultLose", &length, false, false, 0, false, 1.0f);
    engine::trace::emit("guild_war_result", {{"won", won}, {"effect", effect != nullptr}});
    if (effect && popup) {
        const engine::Size size = popup->contentSize();
        effect->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        popup->addChild(effect);
    }
    // Runs on the dialog and not on the effect, so the war log still opens when the effect or
    // popup could not be created. length starts at 0 for that case.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(length),
         engine::CallFunc::create(engine::CallFuncCallback(this, &ZQGuildMenuBattleAttackMiddleDialog::callfunc_ResultEffectEnd))}));
}

void ZQGuildMenuBattleAttackMiddleDialog::callfunc_ResultEffectEnd() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // Both roles can win, but only a won attack opens the first log; a won defence goes to the
    // other one, like any defeat.
    const bool wonAsAttacker = m_bResultWon && guild->getBattleStatus() == guildwar::kAttacking;
    // This screen runs with the bars hidden, so they are brought back before leaving it.
    screenkit::showBars(true);
    changeMiddle(wonAsAttacker ? guildwarscreen::kWarLogWon : guildwarscreen::kWarLogOther,
                 guild->getGuildBattleLogUniqueNumber());
}
