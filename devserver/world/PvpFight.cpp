#include "devserver/world/PvpFight.h"

#include <algorithm>
#include <map>
#include <string>

#include "devserver/GameServer.h"
#include "devserver/world/WorldJson.h"

namespace devserver::pvpfight {

using worldjson::integerOf;

namespace {

constexpr int kMembers = 4;
constexpr int kOpenerAction = 0;
// An ordinary hit: the replay shows ids 1 to 5 and 9 as cut-ins, 6 as a miss and 7 as a critical.
constexpr int kAttackAction = 10;
constexpr int kBondSkillAction = 1001;
// A fight that never ends is not a fight: a round stops after this many blows.
constexpr int kMaxBlows = 60;

// A fighter as the server reckons it: its identity and what the blows use.
struct Fighter {
    std::int64_t unique = 0;
    std::int64_t hp = 0;
    std::int64_t attack = 0;
    std::int64_t agility = 0;
};

Fighter fighterOf(const Json::Value& member) {
    Fighter f;
    f.unique = integerOf(member["sl64AvatarUniqueNumber"]);
    const std::int64_t exp = std::clamp<std::int64_t>(integerOf(member["slAvatarExp"]), 0, 200000);
    const std::int64_t card = integerOf(member["slAvatarXmlUnique"]);
    f.hp = 600 + exp / 20 + integerOf(member["slHistoryLibraryAvatarHP"]);
    f.attack = 140 + exp / 50 + (card % 7) * 10 + integerOf(member["slHistoryLibraryAvatarAttack"]);
    f.agility = 20 + card % 11 + integerOf(member["slHistoryLibraryAvatarAgility"]);
    return f;
}

Json::Value action(int id, const Fighter& attacker, const Fighter& defender, std::int64_t defenderHP, int amount) {
    Json::Value a(Json::objectValue);
    a["ID"] = id;
    a["AN"] = static_cast<Json::Int64>(attacker.unique);
    a["AHP"] = static_cast<Json::Int64>(attacker.hp);
    a["DN"] = static_cast<Json::Int64>(defender.unique);
    a["DHP"] = static_cast<Json::Int64>(std::max<std::int64_t>(defenderHP, 0));
    a["SID"] = 0;
    a["SF"] = 0;
    a["SA"] = amount;
    a["SE"] = "";
    a["SI"] = 0;
    return a;
}

// One round between mine and theirs; the actions go onto history. True when mine stands.
bool fightRound(Fighter mine, Fighter theirs, bool bondSkill, Json::Value& history) {
    // The first round opens with the bond skill, before the round's opener.
    if (bondSkill) history.append(action(kBondSkillAction, mine, theirs, theirs.hp, 0));
    history.append(action(kOpenerAction, mine, theirs, theirs.hp, 0));
    bool mineFirst = mine.agility >= theirs.agility;
    for (int blow = 0; blow < kMaxBlows; ++blow) {
        const bool mineHits = (blow % 2 == 0) == mineFirst;
        Fighter& attacker = mineHits ? mine : theirs;
        Fighter& defender = mineHits ? theirs : mine;
        // Every third blow of a card lands harder.
        const std::int64_t damage = attacker.attack + ((blow / 2) % 3 == 2 ? attacker.attack / 2 : 0);
        defender.hp -= damage;
        history.append(action(kAttackAction, attacker, defender, defender.hp, static_cast<int>(damage)));
        if (defender.hp <= 0) return mineHits;
    }
    // The blows ran out: the round goes to the one with more HP left, and its end is marked.
    const bool mineStands = mine.hp >= theirs.hp;
    history.append(action(kAttackAction, mineStands ? mine : theirs, mineStands ? theirs : mine, 0, 0));
    return mineStands;
}

}  // namespace

// The members of the player's PVP deck (1 to 3) in slot order, as member objects.
Json::Value deckOf(const GameWorld& world, int player, std::int64_t deck) {
    Json::Value members(Json::arrayValue);
    if (deck < 1 || deck > 3) return members;
    const std::string place = deck == 1 ? "ucPVPAvatarParty" : "ucPVPAvatarParty" + std::to_string(deck);
    std::map<std::int64_t, Json::Value> bySlot;
    const Json::Value cards = world.syncGameData(player)["avatar"];
    for (Json::ArrayIndex i = 0; cards.isArray() && i < cards.size(); ++i) {
        const std::int64_t slot = integerOf(cards[i][place]);
        if (slot < 1 || slot > kMembers) continue;
        Json::Value m(Json::objectValue);
        m["sl64AvatarUniqueNumber"] = std::to_string(integerOf(cards[i]["sl64AvatarUniqueNumber"]));
        for (const char* key : {"slAvatarXmlUnique", "ucOverLevelAvatar", "ucOverLevelSkill", "slAvatarExp"})
            m[key] = static_cast<Json::Int64>(integerOf(cards[i][key]));
        bySlot[slot] = m;
    }
    for (const auto& [slot, m] : bySlot) members.append(m);
    return members;
}

// The whole fight between party and theirs into reply ("enemylist", "mypartylist",
// "battlehistory"); true when the player won more rounds than lost.
bool fight(const Json::Value& party, const Json::Value& theirs, Json::Value& reply) {
    reply["enemylist"] = theirs.isArray() ? theirs : Json::Value(Json::arrayValue);
    reply["mypartylist"] = party;
    Json::Value history(Json::arrayValue);
    int won = 0, lost = 0;
    const int rounds = std::min<int>(kMembers, std::min(party.size(), reply["enemylist"].size()));
    for (int r = 0; r < rounds; ++r) {
        const Fighter mine = fighterOf(party[r]);
        const Fighter other = fighterOf(reply["enemylist"][r]);
        (fightRound(mine, other, r == 0, history) ? won : lost) += 1;
    }
    reply["battlehistory"] = history;
    return won > lost;
}

// The refusal for too little PVP stamina, with the pool as it stands.
Json::Value noStamina(GameWorld& world, int player) {
    Json::Value refusal = GameServer::error(kNoStamina);
    refusal["ssPVPStaminaNow"] = static_cast<Json::Int64>(world.amountOf(player, "ssPVPStaminaNow"));
    refusal["ssPVPStaminaMax"] = static_cast<Json::Int64>(world.amountOf(player, "ssPVPStaminaMax"));
    const Json::Value info = world.answer("loadplayerinfo", player);
    if (info["userinfo"]["slPVPExp"].isIntegral()) refusal["slPVPExp"] = info["userinfo"]["slPVPExp"];
    return refusal;
}

}  // namespace devserver::pvpfight
