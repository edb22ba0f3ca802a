// The card table's loading and its lookups by id. The stat and level arithmetic is in
// ZQcardInfoDataStats.cpp, the gacha list in ZQcardInfoDataGamble.cpp.

#include "game/zq/data/ZQcardInfoData.h"

#include <memory>

#include "engine/Trace.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/SkillTables.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"

namespace {

using X = MasterTableXml;

// Stat attribute names, each group in ZQCardStat order.
constexpr const char* kMinimum[kStatCount] = {"slAvatarMinHP", "slAvatarMinAttack", "slAvatarMinRecovery",
                                              "slAvatarMinAgility", "slAvatarMinDefence"};
constexpr const char* kMaximum[kStatCount] = {"slAvatarMaxHP", "slAvatarMaxAttack", "slAvatarMaxRecovery",
                                              "slAvatarMaxAgility", "slAvatarMaxDefence"};
constexpr const char* kCurve[kStatCount] = {"slAvatarGradientHP", "slAvatarGradientAttack",
                                            "slAvatarGradientRecovery", "slAvatarGradientAgility",
                                            "slAvatarGradientDefence"};
constexpr const char* kOverMinimum[kStatCount] = {"slAvatarMinOverHP", "slAvatarMinOverAttack",
                                                  "slAvatarMinOverRecovery", "slAvatarMinOverAgility",
                                                  "slAvatarMinOverDefence"};
constexpr const char* kOverMaximum[kStatCount] = {"slAvatarMaxOverHP", "slAvatarMaxOverAttack",
                                                  "slAvatarMaxOverRecovery", "slAvatarMaxOverAgility",
                                                  "slAvatarMaxOverDefence"};
constexpr const char* kOverCurve[kStatCount] = {"slAvatarGradientOverHP", "slAvatarGradientOverAttack",
                                                "slAvatarGradientOverRecovery", "slAvatarGradientOverAgility",
                                                "slAvatarGradientOverDefence"};

_ST_ZQ_CARD_INFO readCardInfo(const TiXmlElement& row) {
    _ST_ZQ_CARD_INFO card;
    card.cardId = X::integer(row, "slAvatarXmlUnique", -1);
    card.normalImage = X::text(row, "slAvatarNormalImg");
    card.smallIcon = X::text(row, "slAvatarSmallIcon");
    card.nameImage = X::text(row, "ZQNameImg");
    card.levelMin = X::integer16(row, "ssAvatarLevelMin", 1);
    card.levelMax = X::integer16(row, "ssAvatarLevelMax", 1);
    card.overLevelMax = X::integer16(row, "OverLevel", 1);
    card.overSkillMax = X::integer16(row, "OverSkill", 1);
    card.levelTable = X::integer16(row, "slAvatarLevelTable", 1);
    card.rank = X::integer16(row, "ssAvatarRank");
    card.rankGroup = X::integer16(row, "ZQRankGroup");
    card.element = X::integer16(row, "ssAvatarElement");
    card.country = X::integer16(row, "ZQCountry");
    card.cost = X::integer16(row, "ssAvatarCost");
    card.relation = X::integer16(row, "ZQRelation");
    card.group = X::integer(row, "slAvatarGroup");
    X::integers(row, "slSkillLeaderAvatar", card.leaderPartners, 5);
    X::integers(row, "slLeaderSkillArray", card.leaderSkills, 5);
    for (int skill : card.leaderSkills) {
        if (skill >= 1) card.leaderSkill = skill;
    }
    X::integers(row, "slSkillLeader", card.partnerSkills, 5);
    X::integers(row, "slSkillNormal", card.normalSkills, 5);
    X::integers(row, "slSkillActNum", card.skillActivation, 5);
    card.skillGroup = X::integer(row, "slSkillGroup");
    card.scriptId = X::integer(row, "slAvatarScript");
    card.gender = X::integer(row, "ssAvatarGender");
    card.skillEffectType = X::integer(row, "slAvatarSkillEffectType");
    return card;
}

_ST_ZQ_CARD_STATUS readCardStatus(const TiXmlElement& row, const _ST_ZQ_CARD_INFO& card) {
    _ST_ZQ_CARD_STATUS status;
    status.cardId = card.cardId;
    status.levelTable = card.levelTable;
    status.cardType = X::integer16(row, "ssAvatarType");
    for (int s = 0; s < kStatCount; ++s) {
        status.minimum[s] = X::integer(row, kMinimum[s]);
        status.maximum[s] = X::integer(row, kMaximum[s]);
        status.curve[s] = X::integer(row, kCurve[s]);
        status.overMinimum[s] = X::integer(row, kOverMinimum[s]);
        status.overMaximum[s] = X::integer(row, kOverMaximum[s]);
        status.overCurve[s] = X::integer(row, kOverCurve[s]);
    }
    status.sellBase = X::integer(row, "slAvatarGameMoney");
    status.combineExp = X::integer(row, "slConsolidateExp");
    return status;
}

const std::string& rankLabel(int index) {
    static const std::string kLabels[ZQcardInfoData::kRankCount] = {
        "D",  "DR", "DU", "C",  "CR", "CU", "B",  "BR", "BU", "A",  "AR", "AU", "S",  "SR", "SU",
        "SS", "U",  "UR", "UU", "US", "DE", "CE", "BE", "AE", "SE", "UE", "DS", "CS", "BS", "AS"};
    static const std::string kNone;
    return index >= 0 && index < ZQcardInfoData::kRankCount ? kLabels[index] : kNone;
}

}  // namespace

ZQcardInfoData::ZQcardInfoData() = default;
ZQcardInfoData::~ZQcardInfoData() = default;

void ZQcardInfoData::initXmData() {
    // The skill tables are read again at their next use, from the pack as it is now.
    SkillTables::shared().reset();
    loadCards();
    loadHistoryLibrary();
    loadSystemFriends();
    loadEnemies();
    loadEvolutions();
    loadCardTexts();
    loadSkillNames("ZQ/%s/data/AvatarSkillName.xml", m_mapAvatarSkillName);
    loadSkillNames("ZQ/%s/data/ZQEnemySkillName.xml", m_mapEnemySkillName);
    loadLevelTables();
    loadGambleList();

    std::size_t history = 0, levels = 0;
    for (const auto& country : m_mapHistoryCard) history += country.size();
    for (const auto& table : m_mapCardLevel) levels += table.size();
    engine::trace::emit("card_tables_loaded", {{"cards", m_mapCardInfo.size()},
                                               {"enemies", m_mapEnemy.size()},
                                               {"evolutions", m_mapEvolution.size()},
                                               {"history", history},
                                               {"systemFriends", m_vecSystemFriend.size()},
                                               {"cardTexts", m_mapCardName.size()},
                                               {"levelRows", levels},
                                               {"gacha", m_vecGambleInfo.size()}});
}

// The card, enemy, history and system-friend tables are emptied before their files are opened,
// so an unreadable file leaves them empty. The evolution, text, skill-name and level tables are
// replaced only by a file that can be read, so they keep their earlier rows otherwise.
void ZQcardInfoData::loadCards() {
    m_mapCardInfo.clear();
    m_mapCardStatus.clear();
    auto document = X::openPack("ZQ/data/AvatarInfo.xml");
    X::forEachRow(X::element(document.get(), "AvatarInfo", "Info"), [this](const TiXmlElement& row) {
        _ST_ZQ_CARD_INFO card = readCardInfo(row);
        if (m_mapCardInfo.count(card.cardId)) return;
        m_mapCardStatus.emplace(card.cardId, readCardStatus(row, card));
        m_mapCardInfo.emplace(card.cardId, std::move(card));
    });
}

void ZQcardInfoData::loadHistoryLibrary() {
    for (auto& country : m_mapHistoryCard) country.clear();
    auto document = X::openPack("ZQ/data/ZQ_HistoryLibraryInfo.xml");
    X::forEachRow(X::element(document.get(), "HistoryLibraryInfo", "Info"), [this](const TiXmlElement& row) {
        const int country = X::integer(row, "ZQCountry");
        if (country < 1 || country > kCountryCount) return;
        _ST_ZQ_HISTORYCARD_STATUS entry;
        entry.country = static_cast<std::uint8_t>(country);
        entry.entryId = X::integer(row, "id");
        entry.cardId = X::integer(row, "slAvatarXmlUnique", -1);
        entry.price = X::integer(row, "slNeedGameMoney");
        entry.bonusAttack = X::integer(row, "slAvatarAttack");
        entry.bonusHP = X::integer(row, "slAvatarHP");
        entry.bonusAgility = X::integer(row, "slAvatarAgility");
        entry.bonusRecovery = X::integer(row, "slAvatarRecovery");
        m_mapHistoryCard[country - 1].emplace(entry.entryId, entry);
    });
}

void ZQcardInfoData::loadSystemFriends() {
    m_vecSystemFriend.clear();
    auto document = X::openPack("ZQ/data/ZQ_SystemFriendList.xml");
    X::forEachRow(X::element(document.get(), "ZQ_SystemFriendList"), [this](const TiXmlElement& row) {
        const int cardId = X::integer(row, "slAvatarXmlID");
        if (cardId > 0) m_vecSystemFriend.push_back(cardId);
    });
}

void ZQcardInfoData::loadEnemies() {
    m_mapEnemy.clear();
    auto document = X::openPack("ZQ/data/ZQ_EnemyInfo.xml");
    X::forEachRow(X::element(document.get(), "ZQ_EnemyInfo", "Info"), [this](const TiXmlElement& row) {
        _ST_ZQ_ENEMY_STATUS enemy;
        enemy.cardId = X::integer(row, "slAvatarXmlUnique");
        enemy.enemyId = X::integer(row, "EnemyID");
        enemy.kind = 1;
        enemy.level = X::integer16(row, "ZQEnemyLv");
        enemy.hp = X::integer(row, "slEnemyHp");
        enemy.attack = X::integer(row, "slEnemyAttack");
        enemy.agility = X::integer(row, "ZQEnemyAgility");
        enemy.defence = X::integer(row, "slEnemyDefence");
        enemy.minTurn = X::integer(row, "slAvatarBattleMinTurn");
        enemy.maxTurn = X::integer(row, "slAvatarBattleMaxTurn");
        enemy.skillId = X::integer(row, "slEnemySkill");
        m_mapEnemy.emplace(enemy.enemyId, enemy);
    });
}

void ZQcardInfoData::loadEvolutions() {
    auto document = X::openPack("ZQ/data/Avatar_Evolution.xml");
    if (!document) return;
    m_mapEvolution.clear();
    X::forEachRow(X::element(document.get(), "AvatarEvolution", "Evolution"),
                  [this](const TiXmlElement& row) {
                      _ST_ZQ_AVATAR_EVOLUTION rule;
                      rule.cardId = X::integer(row, "slAvatarXmlUnique");
                      rule.key = rule.cardId;
                      rule.resultCardId = X::integer(row, "slEvolXmlUnique");
                      for (int i = 0; i < 4; ++i) {
                          const std::string name = "slVictim" + std::to_string(i + 1);
                          rule.materials[i] = X::integer(row, name.c_str());
                      }
                      m_mapEvolution.emplace(rule.key, rule);
                  });
}

void ZQcardInfoData::loadCardTexts() {
    auto document = X::openLocalised("ZQ/%s/data/CardInfoText.xml");
    if (!document) return;
    m_mapCardName.clear();
    X::forEachRow(X::element(document.get(), "CardInfoText"), [this](const TiXmlElement& row) {
        _ST_ZQ_CARD_NAME text;
        text.cardId = X::integer(row, "ID");
        text.name = X::text(row, "wstrCardName");
        text.title = X::text(row, "wstrCardTitle");
        text.history = X::text(row, "wstrCardHistory");
        m_mapCardName.emplace(text.cardId, std::move(text));
    });
}

// Both skill-name files have the root element "AvatarSkillName".
void ZQcardInfoData::loadSkillNames(const char* pathFormat, std::map<int, _ST_SKILL_NAME>& names) {
    auto document = X::openLocalised(pathFormat);
    if (!document) return;
    names.clear();
    X::forEachRow(X::element(document.get(), "AvatarSkillName"), [&names](const TiXmlElement& row) {
        names.emplace(X::integer(row, "ID"),
                      _ST_SKILL_NAME{X::text(row, "slSkillName"), X::text(row, "slSkillScript")});
    });
}

void ZQcardInfoData::loadLevelTables() {
    for (int n = 1; n <= kLevelTableCount; ++n) {
        auto document = X::openPack(SafeFormat::format("ZQ/data/AvatarLevel_%d.xml", n));
        if (!document) continue;
        std::map<int, _ST_ZQ_CARD_LEVEL>& table = m_mapCardLevel[n - 1];
        table.clear();
        X::forEachRow(X::element(document.get(), "AvatarLevel", "Lv"), [&table](const TiXmlElement& row) {
            _ST_ZQ_CARD_LEVEL level;
            level.level = X::integer(row, "ID");
            level.accruedExp = X::integer(row, "slAccrueExp");
            level.neededExp = X::integer(row, "slNeedExp");
            table.emplace(level.level, level);
        });
    }
}

const _ST_ZQ_CARD_INFO& ZQcardInfoData::getZQcardInfobyID(int id) const {
    auto it = m_mapCardInfo.find(id);
    return it == m_mapCardInfo.end() ? m_emptyCardInfo : it->second;
}

const _ST_ZQ_CARD_STATUS& ZQcardInfoData::getZQcardStatusbyID(int id) const {
    auto it = m_mapCardStatus.find(id);
    return it == m_mapCardStatus.end() ? m_emptyCardStatus : it->second;
}

const _ST_ZQ_ENEMY_STATUS& ZQcardInfoData::getZQEnemyStatusbyID(int enemyId) const {
    auto it = m_mapEnemy.find(enemyId);
    return it == m_mapEnemy.end() ? m_emptyEnemy : it->second;
}

_ST_ZQ_AVATAR_EVOLUTION ZQcardInfoData::getEnchantInfobyID(int id) const {
    auto it = m_mapEvolution.find(id);
    return it == m_mapEvolution.end() ? _ST_ZQ_AVATAR_EVOLUTION() : it->second;
}

const _ST_ZQ_CARD_NAME& ZQcardInfoData::cardName(int id) const {
    auto it = m_mapCardName.find(id);
    return it == m_mapCardName.end() ? m_emptyCardName : it->second;
}

const std::string& ZQcardInfoData::getwstrCardNamebyID(int id) const {
    return cardName(id).name;
}
const std::string& ZQcardInfoData::getwstrCardTitlebyID(int id) const {
    return cardName(id).title;
}
const std::string& ZQcardInfoData::getwstrCardHistorybyID(int id) const {
    return cardName(id).history;
}

_ST_SKILL_NAME ZQcardInfoData::skillName(const std::map<int, _ST_SKILL_NAME>& names, int skillId) const {
    auto it = names.find(skillId);
    if (it != names.end()) return it->second;
    const std::string& none = StringManager::getStringManager()->getStringValue("NoSkill");
    return _ST_SKILL_NAME{none, none};
}

_ST_SKILL_NAME ZQcardInfoData::getAvatarSkillNamebyID(int skillId) const {
    return skillName(m_mapAvatarSkillName, skillId);
}
_ST_SKILL_NAME ZQcardInfoData::getEnemySkillNamebyID(int skillId) const {
    return skillName(m_mapEnemySkillName, skillId);
}

int ZQcardInfoData::getAvatarSkillIDbyID(int id, int) const {
    return getZQcardInfobyID(id).normalSkills[0];
}

int ZQcardInfoData::getCardCost(int id, int) const {
    return getZQcardInfobyID(id).cost;
}

int ZQcardInfoData::getCardTypebyID(int id) {
    if (id <= 2000) return kCardKindCharacter;
    if (id <= 4000) return kCardKindStrategy;
    if (id <= 6000) return kCardKindTreasure;
    if (id <= 10000) return kCardKindMaterial;
    return kCardKindShopItem;
}

const std::string& ZQcardInfoData::getCardRank(int index) {
    return rankLabel(index);
}

std::map<int, _ST_ZQ_HISTORYCARD_STATUS> ZQcardInfoData::getHistoryCardbyCountry(int index) const {
    if (index < 0 || index >= kCountryCount) return {};
    return m_mapHistoryCard[index];
}

bool ZQcardInfoData::hasHistoryCardbyXmlunique(int cardId) const {
    for (const auto& country : m_mapHistoryCard) {
        for (const auto& entry : country) {
            if (entry.second.cardId == cardId) return true;
        }
    }
    return false;
}

int ZQcardInfoData::getHistoryCardType(int cardId) const {
    for (const auto& country : m_mapHistoryCard) {
        for (const auto& entry : country) {
            if (entry.second.cardId == cardId) return entry.second.state;
        }
    }
    return 0;
}

void ZQcardInfoData::setHistoryCardType(int cardId, int state) {
    for (auto& country : m_mapHistoryCard) {
        for (auto& entry : country) {
            if (entry.second.cardId == cardId) entry.second.state = static_cast<std::uint8_t>(state);
        }
    }
}

std::vector<_ST_AVATAR> ZQcardInfoData::ownedCards() const {
    return m_pPlayer ? m_pPlayer->ownedCards() : std::vector<_ST_AVATAR>();
}

_ST_AVATAR ZQcardInfoData::getCardbyUniqueID(std::int64_t unique) const {
    for (const _ST_AVATAR& card : ownedCards()) {
        if (card.uniqueNumber == unique) return card;
    }
    return _ST_AVATAR();
}

int ZQcardInfoData::getCardIndexbyCardUniqueID(std::int64_t unique) const {
    const std::vector<_ST_AVATAR> cards = ownedCards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].uniqueNumber == unique) return static_cast<int>(i);
    }
    return static_cast<int>(cards.size());
}

_ST_SKILL ZQcardInfoData::getAvatarSkillbyID(int skillId) const {
    return SkillTables::shared().avatarSkills().get(skillId);
}

_ST_SKILL ZQcardInfoData::getEnemySkillByID(int skillId) const {
    return SkillTables::shared().enemySkills().get(skillId);
}
