// The card table's loading and its lookups by id. The stat and level arithmetic is in
// ZQcardInfoDataStats.cpp, the gacha list in ZQcardInfoDataGamble.cpp.

#include "game/zq/data/ZQcardInfoData.h"

#include <memory>

#include "engine/Trace.h"
#include "game/zq/data/CardRowReader.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/SkillTables.h"
#include "manager/StringManager.h"

namespace {

using X = MasterTableXml;

// Maps a rank index to its label and answers an empty string outside the table. The strings are
// static, so the returned reference stays valid. The position is the meaning and the order is not
// alphabetical or grouped by letter: 0 is "D", 12 is "S", 20 is "DE" and 26 is "DS", so new labels
// must not be inserted in between.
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
    loadSkillNames(DataTableFiles::kAvatarSkillName, m_mapAvatarSkillName);
    loadSkillNames(DataTableFiles::kEnemySkillName, m_mapEnemySkillName);
    loadLevelTables();
    loadGambleList();

    // Counted after all loads, so rows a table kept from an earlier load are included. History and
    // levels are arrays of maps and are summed over their parts.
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
    // The index goes first because its entries point into the two maps cleared next. References
    // handed out earlier by getZQcardInfobyID and getZQcardStatusbyID also end here, so callers
    // must not hold them across a reload.
    m_cardIndex.clear();
    m_mapCardInfo.clear();
    m_mapCardStatus.clear();
    auto document = X::open(DataTableFiles::kAvatarInfo);
    X::forEachRow(X::element(document.get(), "AvatarInfo", "Info"), [this](pugi::xml_node row) {
        CardRow card = readCardRow(row);
        // The first row of a card id wins. Skipping the whole row keeps the info and status maps
        // on the same set of ids, which the at() below relies on.
        if (m_mapCardInfo.count(card.info.cardId)) return;
        // The status is stored while card.info is still whole; the next statement moves it away.
        m_mapCardStatus.emplace(card.info.cardId, card.status);
        m_mapCardInfo.emplace(card.info.cardId, std::move(card.info));
    });
    // The index is built only when all rows are in, so its pointers refer to the finished maps.
    m_cardIndex.reserve(m_mapCardInfo.size());
    for (const auto& [id, info] : m_mapCardInfo)
        m_cardIndex.emplace(id, CardIndexEntry{&info, &m_mapCardStatus.at(id)});
}

void ZQcardInfoData::loadHistoryLibrary() {
    // The entries go together with their states, so states given through setHistoryCardType have
    // to be set again after a reload.
    for (auto& country : m_mapHistoryCard) country.clear();
    auto document = X::open(DataTableFiles::kHistoryLibraryInfo);
    X::forEachRow(X::element(document.get(), "HistoryLibraryInfo", "Info"), [this](pugi::xml_node row) {
        const int country = X::integer(row, "ZQCountry");
        // The file numbers countries from 1 and the array starts at 0; a number outside the range
        // is dropped before it can be used as an index.
        if (country < 1 || country > kCountryCount) return;
        _ST_ZQ_HISTORYCARD_STATUS entry;
        entry.country = static_cast<std::uint8_t>(country);
        entry.entryId = X::integer(row, "id");
        // The fallback of -1 keeps a row without a card id from matching a search for card 0.
        entry.cardId = X::integer(row, "slAvatarXmlUnique", -1);
        entry.price = X::integer(row, "slNeedGameMoney");
        entry.bonusAttack = X::integer(row, "slAvatarAttack");
        entry.bonusHP = X::integer(row, "slAvatarHP");
        entry.bonusAgility = X::integer(row, "slAvatarAgility");
        entry.bonusRecovery = X::integer(row, "slAvatarRecovery");
        // Keyed by entry id within its country, not by card id; a repeated entry id keeps the
        // first row.
        m_mapHistoryCard[country - 1].emplace(entry.entryId, entry);
    });
    // The bonus is derived from the entries, so it is summed again whenever they or their states
    // change.
    sumLibraryBonus();
}

void ZQcardInfoData::loadSystemFriends() {
    m_vecSystemFriend.clear();
    auto document = X::open(DataTableFiles::kSystemFriendList);
    X::forEachRow(X::element(document.get(), "ZQ_SystemFriendList"), [this](pugi::xml_node row) {
        const int cardId = X::integer(row, "slAvatarXmlID");
        // Keeps file order and repeated ids; only ids of 0 or less are left out.
        if (cardId > 0) m_vecSystemFriend.push_back(cardId);
    });
}

void ZQcardInfoData::loadEnemies() {
    m_mapEnemy.clear();
    auto document = X::open(DataTableFiles::kEnemyInfo);
    X::forEachRow(X::element(document.get(), "ZQ_EnemyInfo", "Info"), [this](pugi::xml_node row) {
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
        // Keyed by enemy id rather than card id, so several enemies can share one card. A repeated
        // enemy id keeps the first row.
        m_mapEnemy.emplace(enemy.enemyId, enemy);
    });
}

void ZQcardInfoData::loadEvolutions() {
    auto document = X::open(DataTableFiles::kAvatarEvolution);
    if (!document) return;
    m_mapEvolution.clear();
    X::forEachRow(X::element(document.get(), "AvatarEvolution", "Evolution"), [this](pugi::xml_node row) {
        _ST_ZQ_AVATAR_EVOLUTION rule;
        rule.cardId = X::integer(row, "slAvatarXmlUnique");
        // The key is the card being evolved, so getEnchantInfobyID takes that card's id and not
        // the result's. A card has one rule; a second row for it is ignored.
        rule.key = rule.cardId;
        rule.resultCardId = X::integer(row, "slEvolXmlUnique");
        for (int i = 0; i < 4; ++i) {
            // Material columns count from 1: i = 0 reads "slVictim1" and i = 3 reads "slVictim4".
            const std::string name = "slVictim" + std::to_string(i + 1);
            rule.materials[i] = X::integer(row, name.c_str());
        }
        m_mapEvolution.emplace(rule.key, rule);
    });
}

void ZQcardInfoData::loadCardTexts() {
    auto document = X::open(DataTableFiles::kCardInfoText);
    if (!document) return;
    m_mapCardName.clear();
    X::forEachRow(X::element(document.get(), "CardInfoText"), [this](pugi::xml_node row) {
        _ST_ZQ_CARD_NAME text;
        text.cardId = X::integer(row, "ID");
        text.name = X::text(row, "wstrCardName");
        text.title = X::text(row, "wstrCardTitle");
        text.history = X::text(row, "wstrCardHistory");
        m_mapCardName.emplace(text.cardId, std::move(text));
    });
}

// Both skill-name files have the root element "AvatarSkillName".
void ZQcardInfoData::loadSkillNames(const DataTableFile& file, std::map<int, _ST_SKILL_NAME>& names) {
    auto document = X::open(file);
    if (!document) return;
    names.clear();
    X::forEachRow(X::element(document.get(), "AvatarSkillName"), [&names](pugi::xml_node row) {
        // A repeated skill id keeps its first name and script.
        names.emplace(X::integer(row, "ID"),
                      _ST_SKILL_NAME{X::text(row, "slSkillName"), X::text(row, "slSkillScript")});
    });
}

void ZQcardInfoData::loadLevelTables() {
    for (int n = 1; n <= kLevelTableCount; ++n) {
        auto document = X::open(DataTableFiles::kAvatarLevel, n);
        // Goes on with the next file, so one unreadable level file leaves only its own table as it
        // was. File n fills table n - 1.
        if (!document) continue;
        std::map<int, _ST_ZQ_CARD_LEVEL>& table = m_mapCardLevel[n - 1];
        table.clear();
        X::forEachRow(X::element(document.get(), "AvatarLevel", "Lv"), [&table](pugi::xml_node row) {
            _ST_ZQ_CARD_LEVEL level;
            level.level = X::integer(row, "ID");
            level.accruedExp = X::integer(row, "slAccrueExp");
            level.neededExp = X::integer(row, "slNeedExp");
            table.emplace(level.level, level);
        });
    }
}

// Looks the id up in the index and answers the shared empty record when it is unknown, so the
// result can always be read. The reference points into the table and holds only until the cards
// are loaded again; copy the record to keep it longer.
const _ST_ZQ_CARD_INFO& ZQcardInfoData::getZQcardInfobyID(int id) const {
    auto it = m_cardIndex.find(id);
    return it == m_cardIndex.end() ? m_emptyCardInfo : *it->second.info;
}

const _ST_ZQ_CARD_STATUS& ZQcardInfoData::getZQcardStatusbyID(int id) const {
    auto it = m_cardIndex.find(id);
    return it == m_cardIndex.end() ? m_emptyCardStatus : *it->second.status;
}

const _ST_ZQ_ENEMY_STATUS& ZQcardInfoData::getZQEnemyStatusbyID(int enemyId) const {
    auto it = m_mapEnemy.find(enemyId);
    return it == m_mapEnemy.end() ? m_emptyEnemy : it->second;
}

// Answers a copy, and a default rule when the card has no evolution, so the result stays usable
// after a reload.
_ST_ZQ_AVATAR_EVOLUTION ZQcardInfoData::getEnchantInfobyID(int id) const {
    auto it = m_mapEvolution.find(id);
    return it == m_mapEvolution.end() ? _ST_ZQ_AVATAR_EVOLUTION() : it->second;
}

// The three text getters below go through this one, so for an unknown id they all refer to strings
// of the same empty record.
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
    // An unknown skill gets the localised "NoSkill" text as both name and script, so screens have
    // something to show and the caller cannot tell the case from an empty string.
    const std::string& none = StringManager::getStringManager()->getStringValue("NoSkill");
    return _ST_SKILL_NAME{none, none};
}

_ST_SKILL_NAME ZQcardInfoData::getAvatarSkillNamebyID(int skillId) const {
    return skillName(m_mapAvatarSkillName, skillId);
}
_ST_SKILL_NAME ZQcardInfoData::getEnemySkillNamebyID(int skillId) const {
    return skillName(m_mapEnemySkillName, skillId);
}

// Answers the first normal skill of the card; the second argument has no effect.
int ZQcardInfoData::getAvatarSkillIDbyID(int id, int) const {
    return getZQcardInfobyID(id).normalSkills[0];
}

int ZQcardInfoData::getCardCost(int id, int) const {
    return getZQcardInfobyID(id).cost;
}

// Derives the kind from the id range alone, without asking whether the card exists. Upper bounds
// are inclusive and tested in rising order: 2000 is a character, 2001 a strategy card, 10000 a
// material and 10001 a shop item. Zero and negative ids come out as characters, so check for an
// empty id first.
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

// The index counts from 0, so the file's country 1 is index 0. The map is a copy: changing a state
// in it does not reach the table, which is what setHistoryCardType is for.
std::map<int, _ST_ZQ_HISTORYCARD_STATUS> ZQcardInfoData::getHistoryCardbyCountry(int index) const {
    if (index < 0 || index >= kCountryCount) return {};
    return m_mapHistoryCard[index];
}

// The maps are keyed by entry id, so finding a card means walking the entries of every country.
bool ZQcardInfoData::hasHistoryCardbyXmlunique(int cardId) const {
    for (const auto& country : m_mapHistoryCard) {
        for (const auto& entry : country) {
            if (entry.second.cardId == cardId) return true;
        }
    }
    return false;
}

// Answers the state of the first entry with this card. A result of 0 can also mean that no entry
// has it; hasHistoryCardbyXmlunique tells the two apart.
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
            // There is no early exit, so every entry with this card, in any country, gets the
            // state. It is kept in 8 bits, so only 0 to 255 survive unchanged.
            if (entry.second.cardId == cardId) entry.second.state = static_cast<std::uint8_t>(state);
        }
    }
    sumLibraryBonus();
}

// Answers a list by value, empty while no player is set, so the searches below need no check of
// their own.
std::vector<_ST_AVATAR> ZQcardInfoData::ownedCards() const {
    return m_pPlayer ? m_pPlayer->ownedCards() : std::vector<_ST_AVATAR>();
}

_ST_AVATAR ZQcardInfoData::getCardbyUniqueID(std::int64_t unique) const {
    // The list returned by ownedCards lives until the loop ends, and the match is copied out of
    // it. Changing the result therefore does not change the player's card.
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
    // Not found is reported as the list size, not as -1: with three cards a missing one gives 3,
    // and without a player the answer is 0. Compare with the size before using it as an index.
    return static_cast<int>(cards.size());
}

// Avatar and enemy skills come from separate tables, so one id can stand for different skills here
// and in getEnemySkillByID.
_ST_SKILL ZQcardInfoData::getAvatarSkillbyID(int skillId) const {
    return SkillTables::shared().avatarSkills().get(skillId);
}

_ST_SKILL ZQcardInfoData::getEnemySkillByID(int skillId) const {
    return SkillTables::shared().enemySkills().get(skillId);
}
