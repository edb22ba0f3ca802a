// Builders of the PVP script: single-combat and tournament enemy lists and entries, rankings,
// rivals, enemy history, shield items, the material check, the PVP card list and the guild war's
// gate attack.

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"
#include "manager/RequestDataSource.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"

namespace {

// Each builder in this file posts to this one script, and the command name in the body tells the
// requests apart.
constexpr const char* kPvp = "qap_pvp.php";
// The rival lists of the two contests.
constexpr short kPvpTypeSingleCombat = 1;
// The rival builders below fill in 1 or 3 themselves as ssPVPType, so their callers choose a
// contest by choosing a method and do not handle the number. The values are part of the request
// and must stay in step with the server.
constexpr short kPvpTypeTournament = 3;

// Body shared by the four requests that set or remove a single rival. The two player numbers are
// both ints, so swapping them compiles; the player's own comes first, the enemy's second.
RequestBody oldEnemyOf(const char* command, int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                       short ssPVPType, short ssSecurityKey) {
    // A named local is filled and returned because the chained setters hand back a reference to
    // the body; returning the local gives the caller the object itself.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slEnemyPlayerUniqueNumber", slEnemyPlayerUniqueNumber)
        .ss("ssPVPType", ssPVPType)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Asks for the whole list of one contest, so it has no enemy number, and its command name is fixed
// since reading is its one use.
RequestBody oldEnemies(int slPlayerUniqueNumber, short ssPVPType, short ssSecurityKey) {
    RequestBody body("pvp_getoldenemy");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssPVPType", ssPVPType)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Body shared by the single-combat ranking and the single-combat enemy list, which differ in the
// command name alone. It carries no key. Start and count are sent as given, negative or zero
// included.
RequestBody playerPage(const char* command, int slPlayerUniqueNumber, int slStartCount, int slCount) {
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slStartCount", slStartCount)
        .sl("slCount", slCount);
    return body;
}

}  // namespace

// ssActiveSlotID is sent as in the tournament and single-combat entries, but the opponent is a
// gate number instead of a player number.
void NetworkManager::req_pvp_enterguildbattle_attackgate(engine::Ref* target, SEL_HttpReply selector,
                                                         int slPlayerUniqueNumber, unsigned char ucGateNumber,
                                                         short ssActiveSlotID, short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_enterguildbattle_attackgate")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucGateNumber", ucGateNumber)
             .ss("ssActiveSlotID", ssActiveSlotID)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_pvp_avatar_get(engine::Ref* target, SEL_HttpReply selector,
                                        int slPlayerUniqueNumber) {
    post(kPvp, RequestBody("pvp_avatar_get").sl("slPlayerUniqueNumber", slPlayerUniqueNumber), target,
         selector);
}

// The player number sent here is the enemy's. The body does not say who is asking, so a caller
// must not pass its own number by habit.
void NetworkManager::req_pvp_material_check(engine::Ref* target, SEL_HttpReply selector,
                                            int slEnemyPlayerUniqueNumber, int slMaterialXmlUnique) {
    post(kPvp,
         RequestBody("pvp_material_check")
             .sl("slEnemyPlayerUniqueNumber", slEnemyPlayerUniqueNumber)
             .sl("slMaterialXmlUnique", slMaterialXmlUnique),
         target, selector);
}

// Uses the same page body as req_pvp_singlecombatenemylist, so a field added to playerPage reaches
// both commands.
void NetworkManager::req_pvp_singlecombat_rank_get(engine::Ref* target, SEL_HttpReply selector,
                                                   int slPlayerUniqueNumber, int slStartCount, int slCount) {
    post(kPvp, playerPage("pvp_singlecombat_rank_get", slPlayerUniqueNumber, slStartCount, slCount), target,
         selector);
}

// Has the same fields as the shorter req_pvp_addshielditem; only the command name separates giving
// back from adding.
void NetworkManager::req_pvp_cancelshielditem(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, int slTreasureXmlUnique, int slCount,
                                              short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_cancelshielditem")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slTreasureXmlUnique", slTreasureXmlUnique)
             .sl("slCount", slCount)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Overload with seven arguments, sent as pvp_addshielditem_new. slClientViewCount stands before
// slCount, and both are ints, so a swap is not caught by the compiler.
void NetworkManager::req_pvp_addshielditem(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, int slTreasureXmlUnique,
                                           int slClientViewCount, int slCount, short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_addshielditem_new")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slTreasureXmlUnique", slTreasureXmlUnique)
             .sl("slClientViewCount", slClientViewCount)
             .sl("slCount", slCount)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Overload with six arguments, sent as pvp_addshielditem and without slClientViewCount. The
// argument count alone picks the command: a call ending in 7, 2, key goes to the longer form with
// a view count of 7, and dropping the 7 silently turns it into this one.
void NetworkManager::req_pvp_addshielditem(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, int slTreasureXmlUnique, int slCount,
                                           short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_addshielditem")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slTreasureXmlUnique", slTreasureXmlUnique)
             .sl("slCount", slCount)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Takes a count but no slTreasureXmlUnique, so the caller does not choose which item is bought.
void NetworkManager::req_pvp_buy_shielditem_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                                     int slPlayerUniqueNumber, int slCount,
                                                     short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_buy_shielditem_soulstar")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slCount", slCount)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Same body as req_pvp_remove_singlecombatoldenemy except that ssPVPType is 3 instead of 1.
// Calling the wrong one of the pair addresses the other contest's list.
void NetworkManager::req_pvp_remove_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                       int slPlayerUniqueNumber,
                                                       int slEnemyPlayerUniqueNumber, short ssSecurityKey) {
    post(kPvp,
         oldEnemyOf("pvp_removeoldenemy", slPlayerUniqueNumber, slEnemyPlayerUniqueNumber, kPvpTypeTournament,
                    ssSecurityKey),
         target, selector);
}

// Reads the list that req_pvp_set_tournamentoldenemy and req_pvp_remove_tournamentoldenemy change;
// all three send type 3.
void NetworkManager::req_pvp_get_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kPvp, oldEnemies(slPlayerUniqueNumber, kPvpTypeTournament, ssSecurityKey), target, selector);
}

// Differs from the removal above in the command name alone, since both bodies come from
// oldEnemyOf.
void NetworkManager::req_pvp_set_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                                    short ssSecurityKey) {
    post(kPvp,
         oldEnemyOf("pvp_setoldenemy", slPlayerUniqueNumber, slEnemyPlayerUniqueNumber, kPvpTypeTournament,
                    ssSecurityKey),
         target, selector);
}

// Sends type 1, so the tournament rivals are not addressed even when the enemy number is the same
// in both contests.
void NetworkManager::req_pvp_remove_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                         int slPlayerUniqueNumber,
                                                         int slEnemyPlayerUniqueNumber, short ssSecurityKey) {
    post(kPvp,
         oldEnemyOf("pvp_removeoldenemy", slPlayerUniqueNumber, slEnemyPlayerUniqueNumber,
                    kPvpTypeSingleCombat, ssSecurityKey),
         target, selector);
}

// The single-combat counterpart of the tournament list: the same command, with type 1.
void NetworkManager::req_pvp_get_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                      int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kPvp, oldEnemies(slPlayerUniqueNumber, kPvpTypeSingleCombat, ssSecurityKey), target, selector);
}

// Together with the two methods above this completes the single-combat set. A change to the fields
// belongs in oldEnemyOf or oldEnemies, where it covers both contests.
void NetworkManager::req_pvp_set_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                                      int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                                      short ssSecurityKey) {
    post(kPvp,
         oldEnemyOf("pvp_setoldenemy", slPlayerUniqueNumber, slEnemyPlayerUniqueNumber, kPvpTypeSingleCombat,
                    ssSecurityKey),
         target, selector);
}

// Has no ssPVPType, unlike the rival lists, so the request does not narrow the history to one
// contest.
void NetworkManager::req_pvp_getenemyhistory(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_getenemyhistory")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Prepares the push title and message for req_pvp_entertournament from the string table, the name
// of the card fought for and this player's nickname. It changes nothing in the manager and returns
// the title first, the message second.
std::pair<std::string, std::string> NetworkManager::tournamentPushTexts(int slMaterialXmlUnique) const {
    StringManager* strings = StringManager::getStringManager();
    // The title is used as it stands in the table, without formatting. It is not const, so that it
    // can be moved into the result below.
    std::string title = strings->getStringValue("strPushTournamentTitle");
    // The values go into the message in this order, card name first and nickname second, so a text
    // in the table has to expect them that way. With a text of "%s / %s", card Fox and nickname
    // Bo, the message is "Fox / Bo".
    const std::string cardName = dataSource().getMaterialCardName(slMaterialXmlUnique);
    const std::string nickName = dataSource().GetNickName();
    // The table's text is a format; the nickname is a value, so a "%s" in it is shown as typed.
    std::string message =
        SafeFormat::format(strings->getStringValue("strPushTournament"), cardName, nickName);
    // title and message are locals that end here, so they are moved into the pair instead of
    // copied.
    return {std::move(title), std::move(message)};
}

// Of the two contest entries this is the one that also sends a push title and message. They are
// made on this client, so their wording comes from the sender's string table and not from the
// opponent's.
void NetworkManager::req_pvp_entertournament(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                             int slMaterialXmlUnique, short ssActiveSlotID,
                                             short ssSecurityKey) {
    // Built before the body, and bound in the order in which tournamentPushTexts returns them.
    // Swapping the two names would send the message as the title without any compiler complaint.
    const auto [pushTitle, pushMessage] = tournamentPushTexts(slMaterialXmlUnique);
    post(kPvp,
         RequestBody("pvp_entertournament")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slEnemyPlayerUniqueNumber", slEnemyPlayerUniqueNumber)
             .sl("slMaterialXmlUnique", slMaterialXmlUnique)
             .text("wstrPushTitle", pushTitle)
             .text("wstrPushMsg", pushMessage)
             .ss("ssActiveSlotID", ssActiveSlotID)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Adds the material to the start and count, which is why it builds its own body instead of using
// playerPage. The list depends on the card being fought for.
void NetworkManager::req_pvp_tournamentenemylist(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, int slMaterialXmlUnique,
                                                 int slStartCount, int slCount) {
    post(kPvp,
         RequestBody("pvp_tournamentenemylist")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slMaterialXmlUnique", slMaterialXmlUnique)
             .sl("slStartCount", slStartCount)
             .sl("slCount", slCount),
         target, selector);
}

// Like the tournament entry but without a material or push texts, as no card is named in this
// request.
void NetworkManager::req_pvp_entersinglecombat(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                               short ssActiveSlotID, short ssSecurityKey) {
    post(kPvp,
         RequestBody("pvp_entersinglecombat")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slEnemyPlayerUniqueNumber", slEnemyPlayerUniqueNumber)
             .ss("ssActiveSlotID", ssActiveSlotID)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// No key is sent; the two list requests and the ranking in this file all identify the player by
// number alone.
void NetworkManager::req_pvp_singlecombatenemylist(engine::Ref* target, SEL_HttpReply selector,
                                                   int slPlayerUniqueNumber, int slStartCount, int slCount) {
    post(kPvp, playerPage("pvp_singlecombatenemylist", slPlayerUniqueNumber, slStartCount, slCount), target,
         selector);
}
