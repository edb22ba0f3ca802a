// Builders of the dungeon script: entering, retrying and clearing a map, its rewards and
// cool-down, with the dungeon-clear proof.

#include <utility>

#include "manager/Base64Decoder.h"
#include "manager/LSecurity.h"
#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"
#include "manager/RequestDataSource.h"

namespace {

constexpr const char* kDungeon = "qap_dungeon.php";
// Where the dungeon_enter answer leaves the server's key for this battle.
constexpr const char* kEnterKeyName = "Dungeon_Enter_Key";

// The commands whose body is player, map and security key.
RequestBody playerMapKey(const char* command, int slPlayerUniqueNumber, int slMapInfoID,
                         short ssSecurityKey) {
    // The field order is the same for each command built here. A field that only one command needs
    // belongs in its own builder, the way req_dungeon_clear adds wstrSoulKey to the body it gets
    // back.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slMapInfoID", slMapInfoID)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Shared by both req_dungeon_enter overloads, so their common fields can't drift apart. It stops
// after ssActiveSlotID, and the material fields are added behind that by the overload that has
// them.
RequestBody dungeonEnterHead(int slPlayerUniqueNumber, int slFriendUniqueNumber, int slMapInfoID,
                             short ssSecurityKey, int sacrificed1, int sacrificed2, int sacrificed3,
                             int sacrificed4, short ssActiveSlotID) {
    RequestBody body("dungeon_enter");
    // The field names are what goes into the request, and they are spelled differently from the
    // parameters. Renaming a parameter is harmless, but changing a string here changes the
    // request.
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slFriendUniqueNumber", slFriendUniqueNumber)
        .sl("slMapInfoID", slMapInfoID)
        .ss("ssSecurityKey", ssSecurityKey)
        .sl("slSacrifiedUnique1", sacrificed1)
        .sl("slSacrifiedUnique2", sacrificed2)
        .sl("slSacrifiedUnique3", sacrificed3)
        .sl("slSacrifiedUnique4", sacrificed4)
        .ss("ssActiveSlotID", ssActiveSlotID);
    return body;
}

}  // namespace

// Decodes the stored enter key, scrambles the bytes in place and swaps the first with the last.
// Each step that fails gives an empty string, which req_dungeon_clear reads as having no proof.
std::string NetworkManager::makeDungeonClearProof(const std::string& storedEnterKey) {
    if (storedEnterKey.empty()) return std::string();
    std::string bytes;
    // A result below 1 ends the work here, because front() and back() further down are undefined
    // on an empty string.
    if (base64Decoder(storedEnterKey.data(), storedEnterKey.size(), &bytes) < 1) return std::string();
    // Without a key nothing is scrambled: the enter key's bytes sent in the clear are no proof.
    if (LPraline::LSecurity::LSecuirty_EncryptDecrypt(reinterpret_cast<unsigned char*>(bytes.data()),
                                                      bytes.size()) != 1)
        return std::string();
    // The swap acts on bytes the XOR has already changed, so the two steps must keep this order.
    // Scrambled bytes 11 22 33 become 33 22 11, and a single byte swaps with itself and stays as
    // it is.
    std::swap(bytes.front(), bytes.back());
    // The proof is sent whole: a byte that the XOR made NUL stays part of it.
    return bytes;
}

// The avatar number has to stay a long long up to sl64(): a value such as 3000000000 is above the
// int limit of 2147483647.
void NetworkManager::req_dungeon_usehiddencard(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, long long sl64AvatarUniqueNumber,
                                               short ssSecurityKey) {
    post(kDungeon,
         RequestBody("dungeon_usehiddencard")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl64("sl64AvatarUniqueNumber", sl64AvatarUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_dungeon_perfectreward(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, int slMapInfoID,
                                               short ssSecurityKey) {
    post(kDungeon, playerMapKey("dungeon_perfectreward", slPlayerUniqueNumber, slMapInfoID, ssSecurityKey),
         target, selector);
}

void NetworkManager::req_dungeon_cooltime_reset(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, int slMapInfoID,
                                                short ssSecurityKey) {
    post(kDungeon, playerMapKey("dungeon_cooltime_reset", slPlayerUniqueNumber, slMapInfoID, ssSecurityKey),
         target, selector);
}

// Has the same body as the perfect reward and the cool-down reset. Only the command string
// differs, so a wrong one still compiles.
void NetworkManager::req_dungeon_retry(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slMapInfoID, short ssSecurityKey) {
    post(kDungeon, playerMapKey("dungeon_retry", slPlayerUniqueNumber, slMapInfoID, ssSecurityKey), target,
         selector);
}

void NetworkManager::req_dungeon_clear(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slMapInfoID, short ssSecurityKey) {
    RequestBody body = playerMapKey("dungeon_clear", slPlayerUniqueNumber, slMapInfoID, ssSecurityKey);
    // The key is read at the moment of the call, so the dungeon_enter answer for this battle must
    // have been stored before.
    const std::string proof = makeDungeonClearProof(dataSource().getCharValue(kEnterKeyName));
    // Without a proof the field is left out instead of being sent empty, and the clear request
    // still goes out with player, map and key.
    if (!proof.empty()) body.text("wstrSoulKey", proof);
    post(kDungeon, body, target, selector);
}

void NetworkManager::req_material_dungeon_getlist(engine::Ref* target, SEL_HttpReply selector,
                                                  int slPlayerUniqueNumber,
                                                  unsigned char ucMaterialDungeonType) {
    post(kDungeon,
         RequestBody("material_dungeon_getlist")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucMaterialDungeonType", ucMaterialDungeonType),
         target, selector);
}

// The compiler tells the two overloads apart by the argument after slSacrifiedUnique4: the
// material table here, the short slot number in the other.
void NetworkManager::req_dungeon_enter(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slFriendUniqueNumber, int slMapInfoID, short ssSecurityKey,
                                       int slSacrifiedUnique1, int slSacrifiedUnique2, int slSacrifiedUnique3,
                                       int slSacrifiedUnique4,
                                       const std::array<std::array<long long, 5>, 4>& materials,
                                       short ssActiveSlotID) {
    RequestBody body = dungeonEnterHead(slPlayerUniqueNumber, slFriendUniqueNumber, slMapInfoID,
                                        ssSecurityKey, slSacrifiedUnique1, slSacrifiedUnique2,
                                        slSacrifiedUnique3, slSacrifiedUnique4, ssActiveSlotID);
    // Has to come after the head is built and before post, since it extends the same body: the
    // material fields follow ssActiveSlotID.
    appendMaterialParams(body, materials);
    post(kDungeon, body, target, selector);
}

// Sends the head alone. The material fields are absent from this request, not filled with zeros.
void NetworkManager::req_dungeon_enter(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slFriendUniqueNumber, int slMapInfoID, short ssSecurityKey,
                                       int slSacrifiedUnique1, int slSacrifiedUnique2, int slSacrifiedUnique3,
                                       int slSacrifiedUnique4, short ssActiveSlotID) {
    post(kDungeon,
         dungeonEnterHead(slPlayerUniqueNumber, slFriendUniqueNumber, slMapInfoID, ssSecurityKey,
                          slSacrifiedUnique1, slSacrifiedUnique2, slSacrifiedUnique3, slSacrifiedUnique4,
                          ssActiveSlotID),
         target, selector);
}
