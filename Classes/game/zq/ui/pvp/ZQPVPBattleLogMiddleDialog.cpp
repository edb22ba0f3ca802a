/*
 * Turns the fight held in the PVP data into coloured text lines and shows them in the shared list
 * view. The constructor builds the lines once through buildLog, which walks the rounds record by
 * record, works out which team acts and lets actionText pick the arguments for the record's
 * string. updateData then writes the header and has showLogData refresh the list, whose rows come
 * back through drawListItemCallback by index into m_vecLog. The row count lives in the layout
 * manager and must match m_vecLog, so it is set after the lines exist.
 */
#include "game/zq/ui/pvp/ZQPVPBattleLogMiddleDialog.h"

#include <map>
#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;
using Line = ZQPVPBattleLogMiddleDialog::_ST_PVP_BATTLELOG;

constexpr int kOpener = 0;
constexpr int kFirstSkillAction = 1000;
// This id and the next lie above kFirstSkillAction but take other arguments than the general skill
// text, so actionText must test them first.
constexpr int kGatherAction = 1011;
constexpr int kSkillOnCardAction = 1021;
// Same number as kLineText without a clash: this one is looked up among the dialog's children, the
// other among a list cell's.
constexpr int kHeader = 300;
constexpr int kBackButton = 105;
constexpr int kLineText = 300;
// Compared with the stored battle action type; with a value other than these two the header keeps
// its layout text.
constexpr int kWon = 1;
constexpr int kLost = 2;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// The cards of a team with a card, by their 64-bit unique numbers.
using Team = std::map<std::int64_t, _ST_BATTLE_AVATAR>;

// Empty slots are left out, so a count() on the map means that a real card is there. Should two
// slots carry the same unique number, the later one replaces the earlier.
Team teamOf(const ZQUserPVPData& pvp, bool mine) {
    Team team;
    for (int i = 0; i < ZQUserPVPData::kMembers; ++i) {
        const _ST_BATTLE_AVATAR member = mine ? pvp.GetPVPMember(i) : pvp.GetPVPEnemyMember(i);
        if (member.cardId() > 0) team[member.avatar.uniqueNumber] = member;
    }
    return team;
}

// The member of team with unique number, or an empty member (found false).
_ST_BATTLE_AVATAR memberOf(const Team& team, std::int64_t unique, bool* found) {
    const auto it = team.find(unique);
    *found = it != team.end();
    return *found ? it->second : _ST_BATTLE_AVATAR{};
}

// Goes from card id to card info to script id to name. buildLog also calls it for empty members,
// so the lookups have to accept a default card id.
std::string cardName(const ZQcardInfoData& cards, const _ST_BATTLE_AVATAR& member) {
    return cards.getwstrCardNamebyID(cards.getZQcardInfobyID(member.cardId()).scriptId);
}

std::string skillName(const ZQcardInfoData& cards, int skillId) {
    return cards.getAvatarSkillNamebyID(skillId).name;
}

// An evasion effect ("SE" whose text from the ninth character on is "Evasion_") names only the
// card that evaded.
bool evasion(const std::string& effect) {
    // The size test comes first because compare throws when its start lies beyond the end of the
    // string. The rest must match exactly: "SE123456Evasion_" is an evasion, "SE123456Evasion_2"
    // is not.
    return effect.size() > 8 && effect.compare(8, std::string::npos, "Evasion_") == 0;
}

struct Side {
    std::string label;
    std::string name;
};

// Chooses the arguments by action id; their number and order have to fit the placeholders of the
// string for that id. The tests run from special to general, so moving one changes which ids it
// catches.
std::string actionText(const _ST_PVP_BATTLE_HISTORY& record, const std::string& format, const Side& acting,
                       const Side& other, const ZQcardInfoData& cards) {
    const int id = record.actionId;
    const auto four = [&] { return SafeFormat::format(format, acting.label, acting.name, other.label, other.name); };
    // Ids 3 and 9 name only the side acted upon, and must be caught before the 1 to 10 range,
    // which names both sides.
    if (id == 3 || id == 9) return SafeFormat::format(format, other.label, other.name);
    if (id >= 1 && id <= 10) return four();
    if (id >= 11 && id <= 999) {
        if (evasion(record.effect)) return SafeFormat::format(format, other.label, other.name);
        return four();
    }
    if (id == kGatherAction) return SafeFormat::format(format, acting.label, acting.name);
    if (id == kSkillOnCardAction)
        return SafeFormat::format(format, acting.label, acting.name, skillName(cards, record.skillId));
    // Names the skill but not the card: id 1005 gives the acting side's label and the skill name,
    // while 1021 above also gives the card name.
    if (id >= kFirstSkillAction) return SafeFormat::format(format, acting.label, skillName(cards, record.skillId));
    // Reached only by ids below 1. buildLog handles 0 itself, so from there only a negative id
    // gets this far.
    return four();
}

}  // namespace

DefaultDialog* ZQPVPBattleLogMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPBattleLogMiddleDialog(std::move(args)));
}

// Both bases read args, and only the second moves the document out of it. The log is built before
// the row count is set, since the count would otherwise be 0.
ZQPVPBattleLogMiddleDialog::ZQPVPBattleLogMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    initLogData();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vecLog.size()));
}

void ZQPVPBattleLogMiddleDialog::initLogData() {
    ZQUserGameData& data = game();
    m_vecLog = buildLog(*data.getZQUserPVPData(), *data.getZQcardInfoData());
}

// Needs no dialog, only the fight, the card data and the string table. An opener gives three lines
// the first time and four later; an action gives one, plus a win line when it ends a card. Two
// rounds of one opener and one killing action 1 thus give 5 + 6 = 11 lines.
std::vector<ZQPVPBattleLogMiddleDialog::_ST_PVP_BATTLELOG> ZQPVPBattleLogMiddleDialog::buildLog(
    const ZQUserPVPData& pvp, const ZQcardInfoData& cards) {
    std::vector<Line> lines;
    const Team mine = teamOf(pvp, true);
    const Team theirs = teamOf(pvp, false);
    const std::string& myLabel = screenkit::text("strAttackPlayerText");
    const std::string& theirLabel = screenkit::text("strDefencePlayerText");
    const auto add = [&lines](const char* key, std::string text, bool kind) {
        lines.push_back(Line{std::move(text), kind, key});
    };

    // A local copy that has to outlive the loops, because round and record refer into it.
    const std::vector<ZQUserPVPData::RoundHistory> rounds = pvp.GetPVPBattleHistories();
    // The empty start value is never compared: it is read only once openerSeen is true, and by
    // then an opener has been stored here.
    _ST_PVP_BATTLE_HISTORY previous;
    bool openerSeen = false;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const ZQUserPVPData::RoundHistory& round = rounds[r];
        for (std::size_t i = 0; i < round.size(); ++i) {
            const _ST_PVP_BATTLE_HISTORY& record = round[i];
            bool actingFound = false;
            bool otherFound = false;
            _ST_BATTLE_AVATAR myMember;
            _ST_BATTLE_AVATAR theirMember;
            // Mine when the acting card is mine, and when it is no one's (both cards then empty).
            bool iAct = true;
            // My team is searched first, so a number found in both teams counts as mine. The
            // defender is then looked up only in the opposite team.
            if (mine.count(record.attackerUnique)) {
                myMember = memberOf(mine, record.attackerUnique, &actingFound);
                theirMember = memberOf(theirs, record.defenderUnique, &otherFound);
            } else if (theirs.count(record.attackerUnique)) {
                iAct = false;
                theirMember = memberOf(theirs, record.attackerUnique, &actingFound);
                myMember = memberOf(mine, record.defenderUnique, &otherFound);
            }
            if (actingFound && !otherFound)
                engine::Log::print(engine::LogLevel::Warn, "ZQPVPBattleLogMiddleDialog", "%s function:%s line:%d",
                                   __FILE__, "initLogData", __LINE__);
            const Side me{myLabel, cardName(cards, myMember)};
            const Side them{theirLabel, cardName(cards, theirMember)};

            if (record.actionId == kOpener) {
                // The flag spans all rounds, so only the very first opener skips the next-card
                // line; there both cards are new.
                if (openerSeen) {
                    // The side whose card is new: the opponent's when the acting side stayed.
                    bool k = iAct;
                    // Example: if my card 7 acts in this opener and in the record just before it,
                    // k stays true and the opponent's card is announced as the new one.
                    if (record.attackerUnique != previous.attackerUnique) k = !k;
                    const Side& fresh = k ? them : me;
                    // k also sets the colour, so an opponent's replacement appears in my colour
                    // and my own replacement in the opponent's.
                    add("strPVPActionID0_NextCard",
                        SafeFormat::format(screenkit::text("strPVPActionID0_NextCard"), fresh.label, fresh.name), k);
                }
                openerSeen = true;
                // The record stores health by role, not by team. With the opponent acting,
                // attackerHP 300 and defenderHP 500 become theirHP 300 and myHP 500.
                const int myHP = iAct ? record.attackerHP : record.defenderHP;
                const int theirHP = iAct ? record.defenderHP : record.attackerHP;
                const auto info = [&](const Side& side, const _ST_BATTLE_AVATAR& member, int hp, bool kind) {
                    const std::string& rank = ZQcardInfoData::getCardRank(cards.getZQcardInfobyID(member.cardId()).rank);
                    add("strPVPActionID0_CardInfo",
                        SafeFormat::format(screenkit::text("strPVPActionID0_CardInfo"), side.label, side.name, rank,
                                           member.level, hp, member.attack, member.agility),
                        kind);
                };
                info(me, myMember, myHP, true);
                info(them, theirMember, theirHP, false);
                // My card is named first whoever acts, matching the order of the two figure lines
                // above.
                add("strPVPActionID0_Start", SafeFormat::format(screenkit::text("strPVPActionID0_Start"), me.name, them.name),
                    true);
                // Needed here as well as at the end of the loop body, because continue skips that
                // one and the next record would be compared with a stale one.
                previous = record;
                continue;
            }
            const Side& acting = iAct ? me : them;
            const Side& other = iAct ? them : me;
            // The key follows the id directly: action 1011 reads "strPVPActionID1011", so a new
            // action id needs a string of that name.
            const std::string key = "strPVPActionID" + std::to_string(record.actionId);
            lines.push_back(Line{actionText(record, screenkit::text(key), acting, other, cards), iAct, key});
            // The acting side wins when the defender's health is 0, but ids from 1000 up add no
            // win line even then.
            if (record.actionId < kFirstSkillAction && record.defenderHP == 0) {
                // True only for the final record of the final round: with 3 rounds, r must be 2
                // and i the last index. A win followed by further records takes the ordinary win
                // text.
                const bool last = r + 1 == rounds.size() && i + 1 == round.size();
                const char* winKey = last ? "strPVPActionIDLastWin" : "strPVPActionIDWin";
                add(winKey, SafeFormat::format(screenkit::text(winKey), acting.label, acting.name), iAct);
            }
            previous = record;
        }
    }
    return lines;
}

void ZQPVPBattleLogMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiPVPBattleLog", false);
    showLogData();
    for (int tag : {200, 201}) screenkit::scaleByLayoutSize(childByTag(tag));
    ZQUserGameData& data = game();
    const ZQPVPResultData& result = *data.getZQPVPResultData();
    const std::string& me = data.getZQUserCommonData()->GetNickName();
    const std::string& them = result.GetEnemy().nickName;
    const int action = static_cast<int>(result.GetPVPBattleActionType());
    // The format stays the same and only the names swap, so the winner always stands after "WIN:".
    if (action == kWon) screenkit::setChildText(this, kHeader, SafeFormat::format("WIN:%s  LOSE:%s", me, them));
    if (action == kLost) screenkit::setChildText(this, kHeader, SafeFormat::format("WIN:%s  LOSE:%s", them, me));
    // Counts the lines in my colour, which includes figure, meeting and win lines and not just my
    // actions.
    int mine = 0;
    for (const _ST_PVP_BATTLELOG& line : m_vecLog) mine += line.kind ? 1 : 0;
    // The last key is guarded because back() on an empty vector is undefined.
    engine::trace::emit("pvp_battle_log", {{"lines", static_cast<int>(m_vecLog.size())},
                                           {"mine", mine},
                                           {"rounds", static_cast<int>(data.getZQUserPVPData()->GetPVPBattleHistories().size())},
                                           {"last", m_vecLog.empty() ? std::string() : m_vecLog.back().key}});
}

// Sets the count again before the reset and redraw, as the list's row count is shared state in the
// layout manager. Without a list view the method ends and no rows are drawn.
void ZQPVPBattleLogMiddleDialog::showLogData() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecLog.size()));
    BaseListView* list = layouts->getListView1();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
    list->setClickEnable(false);
}

void ZQPVPBattleLogMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The range check comes before the cast, which would turn a negative row into a huge index.
    if (row < 0 || row >= static_cast<int>(m_vecLog.size())) return;
    auto* label = child<UnitTTF>(cell, kLineText);
    if (!label) return;
    const _ST_PVP_BATTLELOG& line = m_vecLog[static_cast<std::size_t>(row)];
    label->setString(line.text);
    label->setColor(line.kind ? engine::Color3B{239, 122, 19} : engine::Color3B{134, 131, 128});
}

// The sound plays for every sender, even one whose id is then ignored. The return screen is read
// from the layout element, so the layout decides where back leads.
void ZQPVPBattleLogMiddleDialog::menuCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) != kBackButton) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(),
                                        layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")),
                                        nullptr);
}
