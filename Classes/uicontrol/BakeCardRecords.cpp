/*
 * Copies battle stats into a card record and turns each record into a text key from its own
 * fields.
 */
#include "uicontrol/BakeCardRecords.h"

#include "platform/SafeFormat.h"

void _ST_BAKE_CARD::setBattleMember(const BattleMemberStats* member) {
    hasBattleMember = member != nullptr;
    memberHP = member ? member->hp : 0;
    memberAttack = member ? member->attack : 0;
    memberRecovery = member ? member->recovery : 0;
    memberAgility = member ? member->agility : 0;
}

std::string _ST_BAKE_CARD::key() const {
    // The presence flag keeps a member with all-zero stats distinct from no member. Card 7 with
    // defaults gives "7:0:0:0:0:1.0000:100:0:0:0:0:0:0"; scales equal to four decimals share a
    // key.
    return SafeFormat::format("%d:%d:%d:%d:%d:%.4f:%d%d%d:%d:%d:%d:%d:%d:%d", cardId, level, experience, int(overLevel),
                              int(overSkillLevel), double(scale), int(front), int(plain), int(showBonuses), enemyId,
                              int(hasBattleMember), memberHP, memberAttack, memberRecovery, memberAgility);
}

std::string _ST_BAKE_ITEMCARD::key() const {
    return SafeFormat::format("%d:%d:%.4f", cardId, kind, double(scale));
}

std::string _ST_BAKE_SHOP_ITEMCARD::key() const {
    return SafeFormat::format("%d:%d:%.4f", giftType, count, double(scale));
}
