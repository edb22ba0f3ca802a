/*
 * Covers a barter from the row's parameter to the player's stored cards. The parameter becomes a
 * kind number, the reply goes through the gamble draw reader, and a card found there can be given
 * to putIntoInventory. That step chooses the list by id range alone and writes the result to the
 * profile.
 */
#include "game/zq/ui/guild/GuildBarter.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "game/zq/data/CollectionRecord.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/ui/shop/GambleDraw.h"

namespace guildbarter {

CardList cardListOf(int cardId) {
    if (cardId < 1) return CardList::None;
    if (cardId <= 2000) return CardList::Normal;
    if (cardId <= 4000) return CardList::SecretPlan;
    if (cardId <= 6000) return CardList::None;
    return CardList::TreasureMaterial;
}

const char* nameOf(CardList list) {
    switch (list) {
        case CardList::Normal: return "normal";
        case CardList::SecretPlan: return "secret_plan";
        case CardList::TreasureMaterial: return "treasure_material";
        case CardList::None: break;
    }
    return "none";
}

int barterKindOf(const std::string& parameter) {
    // The digit test comes first because strtol would also take leading spaces, a sign or a number
    // with trailing text: "12a" would read as 12.
    if (parameter.empty() || parameter.find_first_not_of("0123456789") != std::string::npos) return 0;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would turn
    // a good number into 0.
    errno = 0;
    const long kind = std::strtol(parameter.c_str(), nullptr, 10);
    return errno == 0 && kind >= 0 && kind <= 255 ? static_cast<int>(kind) : 0;
}

std::optional<_ST_AVATAR> wonCard(const Json::Value& reply, const ZQcardInfoData& cards) {
    const GambleDraw::Drawn drawn = GambleDraw::readSingle(reply, cards);
    // Without a card the draw reader gives an item record: a barter wins cards only.
    if (drawn.records.empty() || drawn.records.front().cardId == GambleDraw::kItemCardId) return std::nullopt;
    return drawn.records.front();
}

CardList putIntoInventory(ZQUserCommonData& profile, const _ST_AVATAR& card) {
    const CardList list = cardListOf(card.cardId);
    // These are copies, so the profile does not hold the new card until the setters below run.
    // There is no duplicate test: a card with an id already in the list is appended as a further
    // entry.
    std::vector<_ST_AVATAR> normal = profile.GetMapCard();
    std::vector<_ST_AVATAR> secret = profile.GetListSecretPlan();
    std::vector<_ST_AVATAR> treasure = profile.GetListTreasureMaterialCard();
    switch (list) {
        case CardList::Normal: normal.push_back(card); break;
        case CardList::SecretPlan: secret.push_back(card); break;
        case CardList::TreasureMaterial: treasure.push_back(card); break;
        case CardList::None: break;
    }
    // The test is on the id, not on the list: an id such as 5000 joins no list but is still marked
    // as obtained.
    if (card.cardId > 0) profile.UpdatemapCollection(card.cardId, _ST_COLLECTION::kObtained);
    profile.SetMapCard(normal);
    profile.SetListSecretPlan(secret);
    profile.SetListTreasureMaterialCard(treasure);
    return list;
}

}  // namespace guildbarter
