// Builders of the team script (party changes, combine, evolution, sale, treasure-card enchanting)
// and of the history-library script.

#include <string>

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// Both script names are string literals, so these pointers stay valid for as long as the program
// runs.
constexpr const char* kTeam = "qap_team.php";
constexpr const char* kHistoryLibrary = "ZQ_HistoryLibrary.php";

// Appends every entry of a card list as name1, name2, ...: the server reads the list whole, so
// empty slots go too, with whatever the caller put there.
template <std::size_t N>
void appendCardList(RequestBody& body, const char* name, const std::array<long long, N>& cards) {
    // Field numbers start at 1 while the array starts at 0: cards[0] goes out as name1, and with N
    // = 5 the last is cards[4] as name5. N comes from the array type, so the number of fields is
    // fixed at compile time and follows the builder's parameter. The joined name is a temporary,
    // which is enough because sl64 copies it into the body before the statement ends.
    for (std::size_t i = 0; i < N; ++i) body.sl64(name + std::to_string(i + 1), cards[i]);
}

// Starts a body with the command, the player number and the security key, in that order. Fields go
// out in the order they are added, so builders that need another field between these two, such as
// req_avatar_enchant, write their own head. The body is returned by value and the caller goes on
// appending to it.
RequestBody playerKey(const char* command, int slPlayerUniqueNumber, short ssSecurityKey) {
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber).ss("ssSecurityKey", ssSecurityKey);
    return body;
}

}  // namespace

// For player 7, key 3 and a first victim of 100 the body starts
// cmd=treasurecard_enchant&slPlayerUniqueNumber=7&ssSecurityKey=3&sl64VictimUnique1=100 and goes
// on to sl64VictimUnique5.
void NetworkManager::req_treasurecard_enchant(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber,
                                              const std::array<long long, 5>& victims, short ssSecurityKey) {
    RequestBody body = playerKey("treasurecard_enchant", slPlayerUniqueNumber, ssSecurityKey);
    appendCardList(body, "sl64VictimUnique", victims);
    post(kTeam, body, target, selector);
}

// Sends the same fields in the same order as req_treasurecard_enchant; the command text alone
// tells the two requests apart.
void NetworkManager::req_treasurecard_enchant_begin(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber,
                                                    const std::array<long long, 5>& victims,
                                                    short ssSecurityKey) {
    RequestBody body = playerKey("treasurecard_enchant_begin", slPlayerUniqueNumber, ssSecurityKey);
    appendCardList(body, "sl64VictimUnique", victims);
    post(kTeam, body, target, selector);
}

// The list is always ten fields long, sl64CardUniqueID1 to sl64CardUniqueID10, so a caller with
// fewer cards still has to fill the whole array.
void NetworkManager::req_hiddencard_sell(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, const std::array<long long, 10>& cards,
                                         short ssSecurityKey) {
    RequestBody body = playerKey("hiddencard_sell", slPlayerUniqueNumber, ssSecurityKey);
    appendCardList(body, "sl64CardUniqueID", cards);
    post(kTeam, body, target, selector);
}

// Same shape as req_hiddencard_sell, but the cards travel under sl64AvatarUniqueNumber: the list
// name belongs to the command.
void NetworkManager::req_avatar_sell(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     const std::array<long long, 10>& cards, short ssSecurityKey) {
    RequestBody body = playerKey("avatar_sell", slPlayerUniqueNumber, ssSecurityKey);
    appendCardList(body, "sl64AvatarUniqueNumber", cards);
    post(kTeam, body, target, selector);
}

void NetworkManager::req_avatar_enchant(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        long long sl64TargetUnique, const std::array<long long, 4>& victims,
                                        unsigned char ucUseSoulStar, short ssSecurityKey) {
    // The head is written here and not by playerKey because the target stands between the player
    // number and the security key. ucUseSoulStar follows the key as a decimal number, so 1 is sent
    // as ucUseSoulStar=1.
    RequestBody body("avatar_enchant");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl64("sl64TargetUnique", sl64TargetUnique)
        .ss("ssSecurityKey", ssSecurityKey)
        .uc("ucUseSoulStar", ucUseSoulStar);
    appendCardList(body, "sl64VictimUnique", victims);
    post(kTeam, body, target, selector);
}

void NetworkManager::req_avatar_consolidate(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, long long sl64TargetUnique,
                                            const std::array<long long, 4>& victims, short ssSecurityKey) {
    // Keeps the field order of req_avatar_enchant without ucUseSoulStar: player, target, key, then
    // the four victims.
    RequestBody body("avatar_consolidate");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl64("sl64TargetUnique", sl64TargetUnique)
        .ss("ssSecurityKey", ssSecurityKey);
    appendCardList(body, "sl64VictimUnique", victims);
    post(kTeam, body, target, selector);
}

// The slot ID and the security key are neighbouring shorts, so swapping them in a call still
// compiles and sends each under the other's name. The slot ID is written ahead of the key, which
// rules out playerKey here.
void NetworkManager::req_pvp_party_change(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, const std::array<long long, 12>& cards,
                                          short ssActivePVPPartySlotID, short ssSecurityKey) {
    RequestBody body("pvp_party_change");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssActivePVPPartySlotID", ssActivePVPPartySlotID)
        .ss("ssSecurityKey", ssSecurityKey);
    appendCardList(body, "sl64AvatarUniqueNumber", cards);
    post(kTeam, body, target, selector);
}

// Twin of req_pvp_party_change with its own command and slot field. A card's place in the array
// decides its field number, so cards[11] is sent as sl64AvatarUniqueNumber12 and reordering the
// array changes the request.
void NetworkManager::req_party_change(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      const std::array<long long, 12>& cards, short ssActivePartySlotID,
                                      short ssSecurityKey) {
    RequestBody body("party_change");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssActivePartySlotID", ssActivePartySlotID)
        .ss("ssSecurityKey", ssSecurityKey);
    appendCardList(body, "sl64AvatarUniqueNumber", cards);
    post(kTeam, body, target, selector);
}

void NetworkManager::req_HistoryLibrary_Add(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, long long sl64AvatarUniqueNumber,
                                            short ssSecurityKey) {
    // One card is sent, so its field name carries no number. The chained writers return a
    // reference to the temporary body, which lives until the whole statement ends and so stays
    // valid throughout the call to post.
    post(kHistoryLibrary,
         RequestBody("HistoryLibrary_Add")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl64("sl64AvatarUniqueNumber", sl64AvatarUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}
