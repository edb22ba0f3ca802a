/*
 * Fills a CardRow through a table that pairs each attribute name with a small function storing its
 * value. The first call builds a lookup by name from that table, and later calls share it.
 * readCardRow sets the defaults, walks the attributes once and lets each known name overwrite its
 * field, then fills the fields derived from others. That last step has to follow the walk, because
 * attributes may come in any order.
 */
#include "game/zq/data/CardRowReader.h"

#include <bitset>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "game/zq/data/MasterTableXml.h"

namespace {

using X = MasterTableXml;
using Setter = void (*)(CardRow&, const char*);

// What the lookup yields for a name. The index is the entry's position in kSetters and also its
// bit in the seen set.
struct Field {
    std::size_t index;  // for telling a repeated attribute
    Setter set;
};

// The stat is a template argument, so each instance is a plain function of the Setter type with
// its array index fixed at compile time. The five templates after it do the same for the other
// stat arrays.
template <int S>
void setMinimum(CardRow& r, const char* v) {
    r.status.minimum[S] = X::integerOf(v);
}
template <int S>
void setMaximum(CardRow& r, const char* v) {
    r.status.maximum[S] = X::integerOf(v);
}
template <int S>
void setCurve(CardRow& r, const char* v) {
    r.status.curve[S] = X::integerOf(v);
}
template <int S>
void setOverMinimum(CardRow& r, const char* v) {
    r.status.overMinimum[S] = X::integerOf(v);
}
template <int S>
void setOverMaximum(CardRow& r, const char* v) {
    r.status.overMaximum[S] = X::integerOf(v);
}
template <int S>
void setOverCurve(CardRow& r, const char* v) {
    r.status.overCurve[S] = X::integerOf(v);
}

// Names are matched exactly, case included, and an attribute not listed here is skipped. A new
// attribute needs only a new entry, since the count, the index and the seen set follow from the
// array. Names must stay distinct, because the lookup keeps only the first of two equal ones. The
// lambdas must capture nothing, or they would not convert to Setter.
const std::pair<const char*, Setter> kSetters[] = {
    {"slAvatarXmlUnique", [](CardRow& r, const char* v) { r.info.cardId = X::integerOf(v); }},
    {"slAvatarNormalImg", [](CardRow& r, const char* v) { r.info.normalImage = v; }},
    {"slAvatarSmallIcon", [](CardRow& r, const char* v) { r.info.smallIcon = v; }},
    {"ZQNameImg", [](CardRow& r, const char* v) { r.info.nameImage = v; }},
    {"ssAvatarLevelMin", [](CardRow& r, const char* v) { r.info.levelMin = X::integer16Of(v); }},
    {"ssAvatarLevelMax", [](CardRow& r, const char* v) { r.info.levelMax = X::integer16Of(v); }},
    {"OverLevel", [](CardRow& r, const char* v) { r.info.overLevelMax = X::integer16Of(v); }},
    {"OverSkill", [](CardRow& r, const char* v) { r.info.overSkillMax = X::integer16Of(v); }},
    {"slAvatarLevelTable", [](CardRow& r, const char* v) { r.info.levelTable = X::integer16Of(v); }},
    {"ssAvatarRank", [](CardRow& r, const char* v) { r.info.rank = X::integer16Of(v); }},
    {"ZQRankGroup", [](CardRow& r, const char* v) { r.info.rankGroup = X::integer16Of(v); }},
    {"ssAvatarElement", [](CardRow& r, const char* v) { r.info.element = X::integer16Of(v); }},
    {"ZQCountry", [](CardRow& r, const char* v) { r.info.country = X::integer16Of(v); }},
    {"ssAvatarCost", [](CardRow& r, const char* v) { r.info.cost = X::integer16Of(v); }},
    {"ZQRelation", [](CardRow& r, const char* v) { r.info.relation = X::integer16Of(v); }},
    {"slAvatarGroup", [](CardRow& r, const char* v) { r.info.group = X::integerOf(v); }},
    {"slSkillLeaderAvatar", [](CardRow& r, const char* v) { X::integersOf(v, r.info.leaderPartners, 5); }},
    {"slLeaderSkillArray", [](CardRow& r, const char* v) { X::integersOf(v, r.info.leaderSkills, 5); }},
    {"slSkillLeader", [](CardRow& r, const char* v) { X::integersOf(v, r.info.partnerSkills, 5); }},
    {"slSkillNormal", [](CardRow& r, const char* v) { X::integersOf(v, r.info.normalSkills, 5); }},
    {"slSkillActNum", [](CardRow& r, const char* v) { X::integersOf(v, r.info.skillActivation, 5); }},
    {"slSkillGroup", [](CardRow& r, const char* v) { r.info.skillGroup = X::integerOf(v); }},
    {"slAvatarScript", [](CardRow& r, const char* v) { r.info.scriptId = X::integerOf(v); }},
    {"ssAvatarGender", [](CardRow& r, const char* v) { r.info.gender = X::integerOf(v); }},
    {"slAvatarSkillEffectType", [](CardRow& r, const char* v) { r.info.skillEffectType = X::integerOf(v); }},
    {"ssAvatarType", [](CardRow& r, const char* v) { r.status.cardType = X::integer16Of(v); }},
    {"slAvatarGameMoney", [](CardRow& r, const char* v) { r.status.sellBase = X::integerOf(v); }},
    {"slConsolidateExp", [](CardRow& r, const char* v) { r.status.combineExp = X::integerOf(v); }},
    {"slAvatarMinHP", setMinimum<kStatHP>},
    {"slAvatarMinAttack", setMinimum<kStatAttack>},
    {"slAvatarMinRecovery", setMinimum<kStatRecovery>},
    {"slAvatarMinAgility", setMinimum<kStatAgility>},
    {"slAvatarMinDefence", setMinimum<kStatDefence>},
    {"slAvatarMaxHP", setMaximum<kStatHP>},
    {"slAvatarMaxAttack", setMaximum<kStatAttack>},
    {"slAvatarMaxRecovery", setMaximum<kStatRecovery>},
    {"slAvatarMaxAgility", setMaximum<kStatAgility>},
    {"slAvatarMaxDefence", setMaximum<kStatDefence>},
    {"slAvatarGradientHP", setCurve<kStatHP>},
    {"slAvatarGradientAttack", setCurve<kStatAttack>},
    {"slAvatarGradientRecovery", setCurve<kStatRecovery>},
    {"slAvatarGradientAgility", setCurve<kStatAgility>},
    {"slAvatarGradientDefence", setCurve<kStatDefence>},
    {"slAvatarMinOverHP", setOverMinimum<kStatHP>},
    {"slAvatarMinOverAttack", setOverMinimum<kStatAttack>},
    {"slAvatarMinOverRecovery", setOverMinimum<kStatRecovery>},
    {"slAvatarMinOverAgility", setOverMinimum<kStatAgility>},
    {"slAvatarMinOverDefence", setOverMinimum<kStatDefence>},
    {"slAvatarMaxOverHP", setOverMaximum<kStatHP>},
    {"slAvatarMaxOverAttack", setOverMaximum<kStatAttack>},
    {"slAvatarMaxOverRecovery", setOverMaximum<kStatRecovery>},
    {"slAvatarMaxOverAgility", setOverMaximum<kStatAgility>},
    {"slAvatarMaxOverDefence", setOverMaximum<kStatDefence>},
    {"slAvatarGradientOverHP", setOverCurve<kStatHP>},
    {"slAvatarGradientOverAttack", setOverCurve<kStatAttack>},
    {"slAvatarGradientOverRecovery", setOverCurve<kStatRecovery>},
    {"slAvatarGradientOverAgility", setOverCurve<kStatAgility>},
    {"slAvatarGradientOverDefence", setOverCurve<kStatDefence>},
};
constexpr std::size_t kFieldCount = sizeof(kSetters) / sizeof(kSetters[0]);

// Built on first use and kept for the rest of the run. The string_view keys point at the string
// literals of kSetters, which live as long as the program, so the map owns no text.
const std::unordered_map<std::string_view, Field>& fields() {
    static const std::unordered_map<std::string_view, Field> byName = [] {
        std::unordered_map<std::string_view, Field> map;
        for (std::size_t i = 0; i < kFieldCount; ++i)
            map.emplace(kSetters[i].first, Field{i, kSetters[i].second});
        return map;
    }();
    return byName;
}

}  // namespace

CardRow readCardRow(pugi::xml_node row) {
    CardRow card;
    // These survive only where the attribute is absent. One that is present but empty still runs
    // its setter, which replaces the default with whatever the conversion gives.
    card.info.cardId = -1;
    card.info.levelMin = 1;
    card.info.levelMax = 1;
    card.info.overLevelMax = 1;
    card.info.overSkillMax = 1;
    card.info.levelTable = 1;

    const auto& byName = fields();
    // Fresh for each row; every index is below kFieldCount, so test and set stay in range.
    std::bitset<kFieldCount> seen;
    for (pugi::xml_attribute attribute = row.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        auto it = byName.find(attribute.name());
        // With ssAvatarCost 5 followed by ssAvatarCost 9 in one row, the first sets its bit and
        // stores 5, and the second stops here.
        if (it == byName.end() || seen.test(it->second.index)) continue;
        seen.set(it->second.index);
        it->second.set(card, attribute.value());
    }

    // A later entry of 1 or more replaces an earlier one: 12, 0, 7, 0, 0 gives 12 and then 7. If
    // no entry reaches 1, leaderSkill stays as it was.
    for (int skill : card.info.leaderSkills) {
        if (skill >= 1) card.info.leaderSkill = skill;
    }
    // Copied after the walk, so the stat block gets the row's values, or the defaults -1 and 1
    // where the attributes were absent.
    card.status.cardId = card.info.cardId;
    card.status.levelTable = card.info.levelTable;
    return card;
}
