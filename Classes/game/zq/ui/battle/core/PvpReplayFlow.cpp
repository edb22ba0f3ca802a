/*
 * Plays a recorded fight back as a chain of state steps: each step shows something through the
 * presenter, sets how long to wait and returns the id of the next state. After the ready effect
 * and the skills, each round goes from PREPARE_STAGE to PVP_CUT_IN and PVP_ACTION until its
 * records run out, and endRound takes the loser's card and returns to PREPARE_STAGE. The steps
 * share a cursor, head_, into the loaded round's records_, and the HP last shown for both sides.
 * Start must run first, as it counts the cards from which slots and fighters are derived.
 */
#include "game/zq/ui/battle/core/PvpReplayFlow.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/ListValues.h"

namespace {

constexpr const char* kFile = BattlePvpPresenter::kPvpEffects;
// How long a gauge takes to follow a cut-in's or special action's HP change.
constexpr float kCutInGaugeSeconds = 0.3f;

// The pieces of text between separators, empty ones kept.
std::vector<std::string> pieces(std::string_view text, char separator) {
    // Empty pieces have to stay because callers read by position: piece 0 names a motion, and what
    // pieces 1 and 2 mean depends on their place.
    std::vector<std::string> out;
    ListValues::forEachItem(text, separator, [&](std::string_view item) {
        out.emplace_back(item);
        return true;
    });
    return out;
}

// The non-empty integers of a ":" list.
std::vector<int> integers(const std::string& text) {
    // Yields one number per item, and skillEffect relies on that count to choose the bond motion.
    std::vector<std::string> items;
    ListValues::items(text, items);
    std::vector<int> out;
    for (const std::string& item : items) {
        int value = 0;
        ListValues::ints(item, &value, 1);
        out.push_back(value);
    }
    return out;
}

const char* side(bool mine, const char* my, const char* enemy) {
    return mine ? my : enemy;
}

// A record that PVP_ACTION leaves to PVP_CUT_IN: a special action anywhere, a cut-in as the last.
bool isStop(int id, bool last) {
    // A cut-in before the last record is no stop, so actionWalk plays it as an ordinary exchange.
    return PvpAction::isSpecial(id) || (last && PvpAction::isCutIn(id));
}

}  // namespace

std::string PvpAction::specialFile(int id) {
    if (id < 21) return kFile;
    // An odd id and the even one after it share a file: 21 and 22 both give 21, 23 and 24 both
    // give 23. specialFileIds rounds the same way, and the two must stay in step.
    const int odd = id % 2 == 0 ? id - 1 : id;
    return "ZQ/effect/ZQ_PVPEFF_" + std::to_string(odd) + ".xml";
}

std::vector<int> PvpAction::specialFileIds(const PvpFightData& fight) {
    // The set merges repeated ids, so a file used in several rounds is listed once, in ascending
    // order.
    std::set<int> ids;
    // GetMaxStage is bounded (an 8-bit count in the game's data); the histories past it are empty.
    const int rounds = fight.GetMaxStage();
    for (int r = 0; r < rounds; ++r) {
        for (const _ST_PVP_BATTLE_HISTORY& record : fight.GetPVPBattleRoundHistories(r)) {
            // Only special actions have files of their own: bond, leader and self records
            // (1001 and up) above 20 name none.
            if (record.actionId > 20 && isSpecial(record.actionId))
                ids.insert(record.actionId % 2 == 0 ? record.actionId - 1 : record.actionId);
        }
    }
    return {ids.begin(), ids.end()};
}

// The fight is held by reference and must outlive the flow. It is also written to: PREPARE_STAGE
// stores the opening HP of both fighters in it.
PvpReplayFlow::PvpReplayFlow(PvpFightData& fight, BattlePresenter& presenter, BattleRandom& cosmetic)
    : fight_(fight), presenter_(presenter), cosmetic_(cosmetic), machine_(*this) {}

void PvpReplayFlow::Start() {
    records_.clear();
    head_ = 0;
    rounds_ = std::max(0, fight_.GetMaxStage());
    myTotal_ = enemyTotal_ = 0;
    // The totals are used as indexes later (fighter reads member left - 1), so this count is right
    // only while the cards are packed from member 0 without gaps.
    for (int i = PvpFightData::kMembers - 1; i >= 0; --i) {
        if (fight_.GetPVPEnemyMember(i).cardId() > 0) ++enemyTotal_;
        if (fight_.GetPVPMember(i).cardId() > 0) ++myTotal_;
    }
    myLeft_ = myTotal_;
    enemyLeft_ = enemyTotal_;
    presenter_.PlayMusic("ZQ/Sound/ZQ_BOSS_01.mp3", 0.5f, true);
    callback_StateMove(E_BATTLE_STATE_PREPARE_PVP);
}

void PvpReplayFlow::FrameMove(float dt) {
    // After Skip no state may run again, or it would go on playing behind the result.
    if (stopped_) return;
    C_State* state = machine_.CurrentState();
    if (state && machine_.NextId() != 0) state->Execute(machine_, dt);
}

// Jumps to the result once; a second call does nothing. The result step is run directly instead of
// through the machine, because stopped_ already keeps FrameMove from executing states.
void PvpReplayFlow::Skip() {
    if (stopped_) return;
    stopped_ = true;
    presenter_.PvpStopSlots();
    // The result is then reported with the same round number as after a full playback.
    round_ = rounds_;
    RunStateStep(E_BATTLE_STATE_RESULT_PVP);
}

// Runs the step of a state and returns the id of the state to follow, 0 for an id without a step.
int PvpReplayFlow::RunStateStep(int id) {
    int next = 0;
    switch (id) {
        case E_BATTLE_STATE_PREPARE_PVP: next = PREPARE_PVP(); break;
        case E_BATTLE_STATE_SKILL_LEADER: next = SKILL_LEADER(); break;
        case E_BATTLE_STATE_PVP_PREPARE_STAGE: next = PREPARE_STAGE(); break;
        case E_BATTLE_STATE_PVP_ACTION: next = PVP_ACTION(); break;
        case E_BATTLE_STATE_WAIT_ACTION: next = WAIT_ACTION(); break;
        case E_BATTLE_STATE_RESULT_PVP: next = RESULT_PVP(); break;
        case E_BATTLE_STATE_PVP_CUT_IN: next = PVP_CUT_IN(); break;
        default: break;  // 34 has no step
    }
    // Reported after the step has run, so a step that ended the round passes the new number:
    // PVP_ACTION finishing round 0 reports 1.
    presenter_.StateEntered(id, round_, round_);
    return next;
}

// The result is not held at zero: 0.01 left and a frame of 0.02 give -0.01, so a caller has to
// test for zero or less.
float PvpReplayFlow::DecreaseWaitSecond(float dt) {
    wait_ -= dt;
    return wait_;
}

void PvpReplayFlow::callback_StateMove(int id) {
    machine_.ChangeState(PvpStateForId(id));
}

// Slots are numbered in thousands in the order the cards fight. With 4 cards, 4 left gives slot
// 1000 and 2 left gives 3000; with none left the answer is 0, which is no slot.
int PvpReplayFlow::fightingSlot(bool mine) const {
    const int total = mine ? myTotal_ : enemyTotal_;
    const int left = mine ? myLeft_ : enemyLeft_;
    return left > 0 ? (total - left + 1) * 1000 : 0;
}

// Cards fight from the highest member down: with 4 cards member 3 is first and member 0 last. With
// none left the index is -1, which the fight data reads as an empty member.
_ST_BATTLE_AVATAR PvpReplayFlow::fighter(bool mine) const {
    const int index = (mine ? myLeft_ : enemyLeft_) - 1;
    return mine ? fight_.GetPVPMember(index) : fight_.GetPVPEnemyMember(index);
}

void PvpReplayFlow::loadRound(int round) {
    records_ = fight_.GetPVPBattleRoundHistories(round);
    head_ = 0;
}

// The pointer goes into records_, so it must not be used after loadRound or endRound, which
// replace or clear the list.
const _ST_PVP_BATTLE_HISTORY* PvpReplayFlow::headRecord() const {
    return head_ < records_.size() ? &records_[head_] : nullptr;
}

// A negative length from the presenter counts as zero here. actionWalk asks the presenter itself,
// since it has to tell a missing motion from one of length zero.
float PvpReplayFlow::motionLength(const std::string& name, int node) {
    return std::max(0.0f, presenter_.PvpMotionLength(kFile, name, node));
}

// Closes the round by its stored result, not by the HP shown, so a round without usable records
// still costs the loser a card.
int PvpReplayFlow::endRound() {
    if (fight_.GetPVPRoundResult(round_)) {
        enemyLeft_ = std::max(0, enemyLeft_ - 1);
    } else {
        myLeft_ = std::max(0, myLeft_ - 1);
    }
    // Must follow the result lookup above; PREPARE_STAGE later reads the same result as round_ -
    // 1.
    ++round_;
    records_.clear();
    head_ = 0;
    return E_BATTLE_STATE_PVP_PREPARE_STAGE;
}

// ---- 29: the ready effect and the opponent's waiting cards.
int PvpReplayFlow::PREPARE_PVP() {
    const float ready = presenter_.PvpRootEffect("PVPBattleReadyEffect", 0.0f);
    float delay = 0.0f;
    // With 4 cards this creates slots 4000, 3000 and 2000 for members 0, 1 and 2; the first
    // fighter's slot 1000 is left out. The growing delay makes each card start when the one before
    // it is done.
    for (int slot = enemyTotal_ * 1000; slot >= 2000; slot -= 1000) {
        const int member = enemyTotal_ - slot / 1000;
        delay += std::max(0.0f, presenter_.PvpCardCreate(slot, fight_.GetPVPEnemyMember(member).cardId(), delay));
    }
    // The two run side by side, so the longer one decides the wait.
    SetWaitState(std::max(ready, delay));
    return E_BATTLE_STATE_SKILL_LEADER;
}

// ---- 30: the bond and leader skills of both sides, from round 0's head.
float PvpReplayFlow::skillEffect(const _ST_PVP_BATTLE_HISTORY& record, bool leader, float delay, bool paired) {
    PvpSkillShow show;
    show.leader = leader;
    show.delay = delay;
    show.skillId = record.skillId;
    show.paired = paired;
    show.cardIds = integers(record.effect);
    // Without card ids nothing is shown and the length is 0, yet skillPair still consumes the
    // record and adds its pause.
    if (show.cardIds.empty()) return 0.0f;
    if (leader) {
        // A leader skill shows one card, the first of the list; the check above guarantees there
        // is one.
        show.cardIds.resize(1);
        show.motion = "ZQ_EFF_Skill_Leader_1";
    } else {
        // The number of cards picks the motion, so three ids play the one ending in _3.
        show.motion = "ZQ_EFF_Skill_Team_" + std::to_string(show.cardIds.size());
    }
    return std::max(0.0f, presenter_.PvpSkillEffect(show));
}

// Shows the skill records of one side at the head, moves the head past them and advances t to
// where the next side may start. If the head is neither of the two ids, both head and t stay as
// they are.
void PvpReplayFlow::skillPair(int bondId, int leaderId, float& t) {
    const _ST_PVP_BATTLE_HISTORY* first = headRecord();
    if (!first) return;
    // Null when the head is the last record, in which case the pair cannot be formed.
    const _ST_PVP_BATTLE_HISTORY* second = head_ + 1 < records_.size() ? &records_[head_ + 1] : nullptr;
    const float delay = t;
    if (first->actionId == bondId && second && second->actionId == leaderId) {
        // Both effects start at the same delay, and t follows the leader's length alone: from 0
        // with a leader effect of 2.0 seconds, the other side starts at 2.5.
        skillEffect(*first, false, delay, true);
        t = delay + skillEffect(*second, true, delay, true) + 0.5f;
        head_ += 2;
    } else if (first->actionId == bondId) {
        t = delay + skillEffect(*first, false, delay, false) + 0.5f;
        ++head_;
    } else if (first->actionId == leaderId) {
        t = delay + skillEffect(*first, true, delay, false) + 0.5f;
        ++head_;
    }
}

int PvpReplayFlow::SKILL_LEADER() {
    // This moves the head only within round 0's skill records; PREPARE_STAGE loads the round again
    // from its start.
    loadRound(0);
    float t = 0.0f;
    // My side has to be tried first, since the records are consumed from the head in this order.
    skillPair(PvpAction::kMyBond, PvpAction::kMyLeader, t);
    skillPair(PvpAction::kEnemyBond, PvpAction::kEnemyLeader, t);
    SetWaitState(t);
    return E_BATTLE_STATE_PVP_PREPARE_STAGE;
}

// ---- 31: the start of a round.
float PvpReplayFlow::rotateCards(bool mine) {
    // Brings on the next card of the side that lost the previous round and returns the time all of
    // it takes. The left counts were already lowered by endRound, so the fallen card's slot is one
    // before the fighting slot.
    const int total = mine ? myTotal_ : enemyTotal_;
    const int left = mine ? myLeft_ : enemyLeft_;
    const int hp = mine ? myHP_ : enemyHP_;
    const int otherHP = mine ? enemyHP_ : myHP_;
    presenter_.PvpFighterName(mine, fighter(mine).cardId());
    const std::string next = side(mine, "ZQ_EFF_PVP_MyNext", "ZQ_EFF_PVP_EnemyNext");
    const float d = motionLength(next, 0);
    float r = 0.0f;
    const int fallen = (total - left) * 1000;
    // The first test also keeps the modulo below from dividing by zero.
    if (total > 0 && fallen >= 1000) {
        // With 4 cards and 3 left, slot 1000 has fallen and is sent to 4000; with 2 left, slot
        // 2000 goes to 1000.
        presenter_.PvpSlotJump(mine, fallen, ((2 * total - left - 2) % total + 1) * 1000);
        r = d + presenter_.PvpSlotMotion(mine, fallen, "PVP_Reset_Enemy", d);
        presenter_.PvpFallenOverlay(mine, fallen, d, mine ? d : 0.5f * d);
        std::vector<std::pair<int, int>> moves;
        // The waiting cards behind the new fighter shift by one: with 4 cards and 3 left, 4000 is
        // paired with 3000 and 3000 with 2000.
        for (int k = total - 1; k >= total - left + 1; --k) moves.emplace_back((k + 1) * 1000, k * 1000);
        // Cards that fell earlier shift too and wrap at the end: with 4 cards and 1 left, 1000 is
        // paired with 4000 and 2000 with 1000.
        for (int k = 0; k <= total - left - 2; ++k) moves.emplace_back((k + 1) * 1000, ((k + total - 1) % total + 1) * 1000);
        presenter_.PvpSlotMoves(mine, moves, d);
    }
    const int slot = fightingSlot(mine);
    presenter_.PvpSlotMotion(mine, slot, next, 0.0f);
    // The winner keeps its card, so its gauge just moves to the HP the new round opens with.
    presenter_.PvpGaugeMove(!mine, otherHP, d, r);
    // The move overlaps nothing of the reset. With d at 1.0 and a reset of 0.5, r is 1.5 and the
    // move starts at 1.7; a move of 0.6 then ends at 2.3, and 2.5 is returned.
    const float moveDelay = r + 0.2f * d;
    r = moveDelay + presenter_.PvpSlotMotion(mine, slot, side(mine, "PVP_Move_My", "PVP_Move_Enemy"), moveDelay);
    presenter_.PvpGaugeRestart(mine, hp, 0, hp, true, 0.2f * d, r);
    return r + 0.2f * d;
}

int PvpReplayFlow::PREPARE_STAGE() {
    // The early returns below show nothing, so the next state should follow without a pause.
    SetWaitState(0.0f);
    // The fight ends when the rounds run out or when a side has no card left, whichever comes
    // first.
    if (round_ >= rounds_ || myLeft_ <= 0 || enemyLeft_ <= 0) return E_BATTLE_STATE_RESULT_PVP;
    loadRound(round_);
    while (head_ < records_.size() && records_[head_].actionId != PvpAction::kOpener) ++head_;
    const _ST_PVP_BATTLE_HISTORY* opener = headRecord();
    if (!opener) {
        // Nothing to show of this round; its stored result still takes the loser's card.
        ++skipped_;
        return endRound();
    }
    _ST_BATTLE_AVATAR mine = fighter(true);
    _ST_BATTLE_AVATAR enemy = fighter(false);
    // The opener gives HP by attacker and defender, not by side. If the enemy attacks with 900
    // against 700, enemyHP_ becomes 900 and myHP_ 700.
    if (opener->attackerUnique == mine.avatar.uniqueNumber) {
        myHP_ = opener->attackerHP;
        enemyHP_ = opener->defenderHP;
    } else {
        enemyHP_ = opener->attackerHP;
        myHP_ = opener->defenderHP;
    }
    // The members are copies, so the HP has to be written back for later fighter calls to return
    // it.
    mine.HP = myHP_;
    enemy.HP = enemyHP_;
    fight_.SetPVPMember(myLeft_ - 1, mine);
    fight_.SetPVPEnemyMember(enemyLeft_ - 1, enemy);
    // Steps past the opener so that PVP_CUT_IN starts at the round's first action.
    ++head_;

    float wait = 0.0f;
    // In round 0 both fighters move in at the same time as the start effect, so the wait is the
    // longest of the three. Later rounds bring in just the loser's next card.
    if (round_ == 0) {
        wait = presenter_.PvpRootEffect("PVPBattleStartEffect", 0.0f);
        wait = std::max(wait, presenter_.PvpSlotMotion(false, fightingSlot(false), "PVP_Move_Enemy", 0.0f));
        wait = std::max(wait, presenter_.PvpSlotMotion(true, fightingSlot(true), "PVP_Move_My", 0.0f));
        presenter_.PvpFighterName(true, mine.cardId());
        presenter_.PvpFighterName(false, enemy.cardId());
        presenter_.PvpGaugeRestart(true, myHP_, 0, myHP_, true, wait, 0.0f);
        presenter_.PvpGaugeRestart(false, enemyHP_, 0, enemyHP_, true, wait, 0.0f);
    } else {
        // rotateCards takes the side that lost, so the result, which is true when my side won, is
        // negated.
        wait = rotateCards(!fight_.GetPVPRoundResult(round_ - 1));
    }
    SetWaitState(wait);
    return E_BATTLE_STATE_PVP_CUT_IN;
}

// ---- 36: a cut-in or special action at the head.
float PvpReplayFlow::cutIn(const _ST_PVP_BATTLE_HISTORY& record) {
    PvpCutInShow show;
    show.actionId = record.actionId;
    show.mine = fighter(true);
    show.enemy = fighter(false);
    show.iAct = record.attackerUnique == show.mine.avatar.uniqueNumber;
    if (PvpAction::isCutIn(record.actionId)) {
        // Indexed by action id; the empty entries keep ids 1 to 5 and 9 in their places.
        // PvpAction::isCutIn must therefore accept no id above 9 unless the table grows.
        static const char* const kMotions[] = {"",
                                               "ZQ_EFF_PVP_FinishingBlow",
                                               "ZQ_EFF_PVP_SpeedAttack",
                                               "ZQ_EFF_PVP_Evasion_FinishingBlow",
                                               "ZQ_EFF_PVP_CompetitionMatch",
                                               "ZQ_EFF_PVP_CounterAttack",
                                               "",
                                               "",
                                               "",
                                               "ZQ_EFF_PVP_Evasion_SpeedAttack"};
        show.file = kFile;
        show.motion = kMotions[record.actionId];
        // A counter attack shows the one struck first on the left.
        const bool normal = record.actionId == 5 ? !show.iAct : show.iAct;
        // For action 5 acted by my side, normal is false and the show is reversed; for the other
        // cut-ins it is reversed when the enemy acts.
        show.reversed = !normal;
        show.mirrorChild3 = record.actionId == 3 || record.actionId == 5 || record.actionId == 9;
    } else {
        const std::vector<std::string> groups = pieces(record.effect, ';');
        show.file = PvpAction::specialFile(record.actionId);
        // A text without ";" is the motion name as a whole. Otherwise the first group is the name,
        // and each further group holds two numbers for a special card.
        show.motion = "ZQ_EFF_PVP_" + (groups.size() < 2 ? record.effect : groups[0]);
        for (std::size_t i = 1; i < groups.size(); ++i) {
            int values[2] = {0, 0};
            ListValues::ints(groups[i], values, 2);
            show.specialCards.emplace_back(values[0], values[1]);
        }
        const int layout = record.skillIndex;
        if (layout == 1 || layout == 3 || layout == 5 || layout == 7) {
            show.pictureLayout = layout;
            // Layouts 1, 3, 5 and 7 are turned when the enemy acts, layout 2 when my side does.
            // Other values leave the show's defaults.
            show.reversed = !show.iAct;
        } else if (layout == 2) {
            show.pictureLayout = layout;
            show.reversed = show.iAct;
        }
    }
    return std::max(0.0f, presenter_.PvpCutIn(show));
}

int PvpReplayFlow::PVP_CUT_IN() {
    // Stays zero when there is no record, or an ordinary one that PVP_ACTION is to play.
    SetWaitState(0.0f);
    const _ST_PVP_BATTLE_HISTORY* head = headRecord();
    if (!head) return endRound();
    if (!PvpAction::isCutIn(head->actionId) && !PvpAction::isSpecial(head->actionId)) return E_BATTLE_STATE_PVP_ACTION;
    const float length = cutIn(*head);
    SetWaitState(length);
    // A cut-in or special action can change the defender's HP (a special action's own damage):
    // its gauge follows once the effect has played, so the gauges end where the records say.
    const bool defenderMine = head->attackerUnique != fighter(true).avatar.uniqueNumber;
    // A reference, so the tracked HP changes together with the gauge and the next comparison
    // starts from the new value.
    int& shown = defenderMine ? myHP_ : enemyHP_;
    if (head->defenderHP != shown) {
        shown = head->defenderHP;
        presenter_.PvpGaugeMove(defenderMine, shown, kCutInGaugeSeconds, length);
    }
    ++head_;
    // Decides the next state by the new head, so consecutive cut-ins of the listed ids and special
    // actions play one after another, each with its own wait. Ids 4 and 5 are not listed and go to
    // PVP_ACTION.
    head = headRecord();
    if (!head) return endRound();
    const int id = head->actionId;
    return id == 1 || id == 2 || id == 3 || id == 9 || PvpAction::isSpecial(id) ? E_BATTLE_STATE_PVP_CUT_IN
                                                                               : E_BATTLE_STATE_PVP_ACTION;
}

// ---- 32: the fighters' actions for the records up to the next stop.
float PvpReplayFlow::actionWalk(bool mine, std::vector<PvpPartSequence>& parts) {
    // Builds for one side the motions and callbacks of every card part and returns the length of
    // the longest part. Each record is read from this side's view: it acts if it is the record's
    // attacker, otherwise it is the target. The method leaves head_ alone, so both sides can be
    // walked over the same records.
    const std::int64_t me = fighter(mine).avatar.uniqueNumber;
    int& hp = mine ? myHP_ : enemyHP_;
    const int count = std::max(0, presenter_.PvpCardParts(mine));
    const std::size_t n = records_.size() - head_;
    float longest = 0.0f;
    for (int c = 0; c < count; ++c) {
        PvpPartSequence sequence;
        sequence.part = c;
        float length = 0.0f;
        for (std::size_t j = 0; j < n; ++j) {
            const _ST_PVP_BATTLE_HISTORY& record = records_[head_ + j];
            const int id = record.actionId;
            const bool last = j + 1 == n;
            // A single remaining record counts as last, not first, so it gets the finishing
            // motions.
            const bool first = j == 0 && !last;
            const bool acts = record.attackerUnique == me;
            // The test does not depend on the side, so both sides leave out the same records.
            if (isStop(id, last)) continue;
            PvpPartStep step;
            // Adds a callback for one part only. The records are walked once per part, so without
            // this check a hit would be reported by all parts.
            auto queue = [&](PvpCallbackKind kind, int part) {
                if (c != part) return;
                PvpCallbackRecord callback;
                callback.kind = kind;
                callback.mine = mine;
                if (kind == PvpCallbackKind::Hit || kind == PvpCallbackKind::Critical) {
                    // Taken before hp is overwritten: hits that bring 1000 to 800 and then to 650
                    // report 200 and 150.
                    callback.damage = hp - record.defenderHP;
                    hp = record.defenderHP;
                } else if (kind == PvpCallbackKind::HitGauge || kind == PvpCallbackKind::Death) {
                    callback.hp = record.defenderHP;
                    hp = record.defenderHP;
                }
                step.callbacks.push_back(callback);
            };
            if (acts && PvpAction::isSelfEffect(id)) {
                // Without an effect text nothing is shown, but the gauge still goes to "AHP".
                const std::vector<std::string> groups = pieces(record.effect, ';');
                if (!record.effect.empty()) {
                    // An empty first group, as in ";X", plays the waiting motion while the second
                    // group still names an effect for the callback.
                    step.motion = groups[0].empty() ? side(mine, "ZQ_EFF_PVP_Wait", "ZQ_EFF_PVP_Wait_Enemy")
                                                    : "ZQ_EFF_PVP_" + groups[0];
                }
                {
                    // Part 3 alone carries the gauge change of a self effect, as it does for
                    // HitGauge and Death.
                    if (c == 3) {
                        PvpCallbackRecord callback;
                        callback.kind = PvpCallbackKind::SelfEffect;
                        callback.mine = mine;
                        callback.hp = record.attackerHP;
                        if (groups.size() >= 2 && !groups[1].empty()) {
                            callback.effect = "ZQ_EFF_PVP_" + groups[1];
                            // The offset stays at 0, 0 when the text has no third group.
                            int offset[2] = {0, 0};
                            if (groups.size() >= 3) ListValues::ints(groups[2], offset, 2);
                            callback.x = offset[0];
                            callback.y = offset[1];
                        }
                        // My side uses a fixed half second unless this is the last record;
                        // otherwise the time is the motion's length on this part, or zero without
                        // a motion.
                        callback.duration = mine && !last ? 0.5f : step.motion.empty() ? 0.0f : motionLength(step.motion, c);
                        hp = record.attackerHP;
                        step.callbacks.push_back(callback);
                    }
                }
            } else if (acts) {
                // Tested before evasion, so the last record shows a finishing attack whatever its
                // id.
                if (last) {
                    step.motion = id == PvpAction::kCritical
                                      ? side(mine, "ZQ_EFF_PVP_CriticalAttack_My", "ZQ_EFF_PVP_CriticalAttack_Enemy")
                                      : side(mine, "ZQ_EFF_PVP_MyDeathAttack", "ZQ_EFF_PVP_EnemyDeathAttack");
                } else if (id == PvpAction::kEvasion) {
                    step.motion = side(mine, "ZQ_EFF_PVP_EvasionAttack_My", "ZQ_EFF_PVP_EvasionAttack_Enemy");
                } else if (first) {
                    step.motion = side(mine, "ZQ_EFF_PVP_MyAttack_First", "ZQ_EFF_PVP_EnemyAttack_First");
                } else {
                    // The random draw picks among variants of the motion and has no effect on HP.
                    step.motion = std::string(side(mine, "ZQ_EFF_PVP_MyAttack", "ZQ_EFF_PVP_EnemyAttack")) +
                                  std::to_string(1 + cosmetic_.below(3));
                }
            } else if (PvpAction::isSelfEffect(id)) {
                // The other side plays an idle motion for this record while the acting side shows
                // its effect.
                step.motion = side(mine, "ZQ_EFF_PVP_Wait_Empty", "ZQ_EFF_PVP_Wait_Enemy_Empty");
            } else if (last) {
                if (id == PvpAction::kCritical) {
                    step.motion = side(mine, "ZQ_EFF_PVP_CriticalAttack_HitMy", "ZQ_EFF_PVP_CriticalAttack_HitEnemy");
                    queue(PvpCallbackKind::Critical, 0);
                } else {
                    step.motion = side(mine, "ZQ_EFF_PVP_MyDeath", "ZQ_EFF_PVP_EnemyDeath");
                }
                // The last record ends in the target's death in both cases; a critical one reports
                // its damage on part 0 as well.
                queue(PvpCallbackKind::Death, 3);
            } else if (id == PvpAction::kEvasion) {
                step.motion = side(mine, "ZQ_EFF_PVP_EvasionTarget_My", "ZQ_EFF_PVP_EvasionTarget_Enemy");
                queue(PvpCallbackKind::Miss, 3);
            } else {
                step.motion = first ? side(mine, "ZQ_EFF_PVP_HitMy_First", "ZQ_EFF_PVP_HitEnemy_First")
                                    : side(mine, "ZQ_EFF_PVP_HitMy", "ZQ_EFF_PVP_HitEnemy");
                // A critical at the head of the walk is reported as a plain hit, in line with the
                // first-hit motion chosen above.
                queue(!first && id == PvpAction::kCritical ? PvpCallbackKind::Critical : PvpCallbackKind::Hit, 0);
                queue(PvpCallbackKind::HitGauge, 3);
            }
            if (step.motion.empty() && step.callbacks.empty()) continue;
            // No motion is treated like one the presenter does not know: both give a negative
            // length.
            const float motion = step.motion.empty() ? -1.0f : presenter_.PvpMotionLength(kFile, step.motion, c);
            if (motion < 0.0f) {
                // The step survives with length zero if it has callbacks, so damage and gauges are
                // still reported when a motion is missing.
                step.motion.clear();
                step.length = 0.0f;
            } else {
                step.length = motion;
            }
            if (step.motion.empty() && step.callbacks.empty()) continue;
            // These two follow the motion, whose length was not known when they were queued. A
            // SelfEffect keeps the duration it was given.
            for (PvpCallbackRecord& callback : step.callbacks) {
                if (callback.kind == PvpCallbackKind::HitGauge || callback.kind == PvpCallbackKind::Death) {
                    callback.duration = step.length;
                }
            }
            length += step.length;
            sequence.steps.push_back(std::move(step));
        }
        longest = std::max(longest, length);
        if (!sequence.steps.empty()) parts.push_back(std::move(sequence));
    }
    return longest;
}

int PvpReplayFlow::PVP_ACTION() {
    SetWaitState(0.0f);
    if (!headRecord()) return endRound();
    std::vector<PvpPartSequence> mine;
    std::vector<PvpPartSequence> enemy;
    // Both walks must come before head_ moves, since each starts reading at the head.
    const float waitMine = actionWalk(true, mine);
    const float waitEnemy = actionWalk(false, enemy);
    // The slots are taken before endRound can lower the left counts; afterwards they would name
    // the next card.
    presenter_.PvpPlayParts(true, fightingSlot(true), mine);
    presenter_.PvpPlayParts(false, fightingSlot(false), enemy);
    SetWaitState(std::max(waitMine, waitEnemy));
    const std::size_t n = records_.size() - head_;
    std::size_t stop = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // With an attack, an attack and a cut-in remaining, stop becomes 2 and the cut-in is the
        // new head.
        if (isStop(records_[head_ + j].actionId, j + 1 == n)) stop = j;
    }
    // No stop, or the stop is the head: the round is over.
    if (stop == 0) return endRound();
    head_ += stop;
    return E_BATTLE_STATE_PVP_CUT_IN;
}

// ---- 35 and 33: the result and the resting state.
int PvpReplayFlow::RESULT_PVP() {
    PvpResultShow show;
    // The last round decides the fight. Without rounds it counts as lost, and the test avoids
    // asking for round -1.
    show.won = rounds_ > 0 && fight_.GetPVPRoundResult(rounds_ - 1);
    // When all my cards have fallen the index is held at 0, the member that fought last.
    const _ST_BATTLE_AVATAR card = fight_.GetPVPMember(std::max(0, myLeft_ - 1));
    // A member without a card leaves the show's default in place.
    if (card.cardId() > 0) show.card = card;
    presenter_.PvpResult(show);
    presenter_.StopMusic();
    presenter_.PlaySound(show.won ? 24 : 25, 0.0f);
    // Keeps the result up for five seconds before the resting state is entered.
    SetWaitState(5.0f);
    return E_BATTLE_STATE_WAIT_ACTION;
}

// Returns its own id, so the flow rests here.
int PvpReplayFlow::WAIT_ACTION() {
    SetWaitState(0.0f);
    return E_BATTLE_STATE_WAIT_ACTION;
}
