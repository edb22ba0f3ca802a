// Builders of the shop script (shop items, store purchases, card draws, game money, slots, stamina,
// the exchange house, daily-mission quests and goals) and of the video-ad reward script.

#include "engine/Log.h"
#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// Used by each builder below except the video reward, which goes to its own script.
constexpr const char* kShop = "qap_shop.php";
constexpr const char* kVungle = "vungle.php";
// Label for Log::assertion, used by the exchange list's range check. Its number there is a literal
// as well.
constexpr const char* kAssertFile = "jni/../../Classes/manager/NetworkManager";
// Tag for the warning that req_buy_soulstar logs when a proof text is missing.
constexpr const char* kLogTag = "NetworkManager";
// The daily-mission quest types that battles advance, reported as pairs 0 to 5.
constexpr int kFirstPerformQuestType = 15;

// Tests the pointer before reading the first character, so null is a valid argument. Null and the
// empty string both count as not given, while a single blank counts as given.
bool given(const char* text) {
    return text && *text;
}

// The commands whose body is player, key and one 8-bit draw kind.
RequestBody playerKeyGacha(const char* command, int slPlayerUniqueNumber, short ssSecurityKey,
                           unsigned char ucGachaType) {
    // Most of the draws and the package purchase use this body, so a field added here changes all
    // of their requests at once.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssSecurityKey", ssSecurityKey)
        .uc("ucGachaType", ucGachaType);
    return body;
}

// The draws of a chosen count.
RequestBody playerCountKeyGacha(const char* command, int slPlayerUniqueNumber, unsigned char ucCount,
                                short ssSecurityKey, unsigned char ucGachaType) {
    // ucCount and ucGachaType are both unsigned char with the key between them. Exchanging the two
    // in a call compiles and would ask for a count equal to the draw kind.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .uc("ucCount", ucCount)
        .ss("ssSecurityKey", ssSecurityKey)
        .uc("ucGachaType", ucGachaType);
    return body;
}

// Shared by the ordinary and the PVP energy charge. ssRecoverEnergy and ucFullEnergy are both sent
// every time; this code does not decide between them or check that they agree.
RequestBody chargeEnergy(const char* command, int slPlayerUniqueNumber, short ssSecurityKey,
                         short ssRecoverEnergy, unsigned char ucFullEnergy) {
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssSecurityKey", ssSecurityKey)
        .ss("ssRecoverEnergy", ssRecoverEnergy)
        .uc("ucFullEnergy", ucFullEnergy);
    return body;
}

// For the read requests that need nothing but the player number.
RequestBody playerOnly(const char* command, int slPlayerUniqueNumber) {
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber);
    return body;
}

}  // namespace

// eventUrl may be null or empty, and the request is still sent without it.
void NetworkManager::req_get_shop_iteminfos(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, unsigned char ucMarket,
                                            const char* eventUrl) {
    RequestBody body("get_shop_iteminfos");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber).uc("ucMarket", ucMarket);
    // The field is left out altogether when there is no address, so the server sees a missing
    // field and not an empty one.
    if (given(eventUrl)) body.text("eventUrl", eventUrl);
    post(kShop, body, target, selector);
}

// Takes the type as an int in spite of its prefix, because the range check must see the full
// value. Accepted are 1 to 4; anything else is logged and nothing is sent, so the selector gets no
// reply.
void NetworkManager::req_exchangehouse_list(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, int ucExchangeType) {
    // Checked before narrowing, so that 257 is refused rather than sent as type 1.
    if (ucExchangeType < 1 || ucExchangeType > 4) {
        engine::Log::assertion(kAssertFile, "req_exchangehouse_list", 2288);
        return;
    }
    // The cast cannot lose anything now that the value lies between 1 and 4. The command name
    // differs from the method's name.
    post(kShop,
         RequestBody("get_exchange_list")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucExchangeType", static_cast<unsigned char>(ucExchangeType)),
         target, selector);
}

// sl64GoalParam uses the 64-bit setter, so a goal value above the range of an int is sent whole.
void NetworkManager::req_Goal_Reward_Receive(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, short ssGoalType,
                                             long long sl64GoalParam, short ssSecurityKey) {
    post(kShop,
         RequestBody("Goal_Reward_Receive")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssGoalType", ssGoalType)
             .sl64("sl64GoalParam", sl64GoalParam)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Asks for the goals of one type. req_Quest_Goal_StatusGet takes no type and puts quests and goals
// in one request.
void NetworkManager::req_GoalStatusGet(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       short ssGoalType) {
    post(kShop,
         RequestBody("GoalStatusGet")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssGoalType", ssGoalType),
         target, selector);
}

// Claims by quest kind, not by a single quest type, and needs the key, whereas the status request
// below does without it.
void NetworkManager::req_QuestComplete_Reward_Receive(engine::Ref* target, SEL_HttpReply selector,
                                                      int slPlayerUniqueNumber, unsigned char ucQuestKind,
                                                      short ssSecurityKey) {
    post(kShop,
         RequestBody("QuestComplete_Reward_Receive")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucQuestKind", ucQuestKind)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Reports six counts in one request. The position in performCounts decides the quest type, so the
// caller must fill the array in type order: element 0 belongs to type 15 and element 5 to type 20.
void NetworkManager::req_QuestPerform(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      const std::array<int, 6>& performCounts, short ssSecurityKey) {
    RequestBody body("QuestPerform");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber);
    // Writes one numbered pair per element. With i = 2 it adds ucQuestType2 = 17 and
    // slPerformCount2 = performCounts[2]. Counts of zero are sent as well, so the request has six
    // pairs each time.
    for (std::size_t i = 0; i < performCounts.size(); ++i) {
        const std::string index = std::to_string(i);
        // The sum is computed in std::size_t and then narrowed. Its highest value is 15 + 5 = 20,
        // which fits in 8 bits; a larger array or first type would have to stay within 255.
        body.uc("ucQuestType" + index, static_cast<unsigned char>(kFirstPerformQuestType + i))
            .sl("slPerformCount" + index, performCounts[i]);
    }
    body.ss("ssSecurityKey", ssSecurityKey);
    post(kShop, body, target, selector);
}

// A read request for one quest kind, without a key.
void NetworkManager::req_QuestStatusGet(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        unsigned char ucQuestKind) {
    post(kShop,
         RequestBody("QuestStatusGet")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucQuestKind", ucQuestKind),
         target, selector);
}

void NetworkManager::req_Quest_Goal_StatusGet(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber) {
    post(kShop, playerOnly("Quest_Goal_StatusGet", slPlayerUniqueNumber), target, selector);
}

// Sends the fixed fields first and leaves the materials to appendMaterialParams, which writes into
// the same body. The array has four rows of five 64-bit values, and its meaning is set by that
// helper, so a change in layout concerns both.
void NetworkManager::req_exchangehouse_exchange(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, short ssSecurityKey,
                                                int slUniqueNumber, unsigned char ucExchangeType,
                                                int slExchangeUniqueNumber,
                                                const std::array<std::array<long long, 5>, 4>& materials) {
    RequestBody body("exchange_items");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .ss("ssSecurityKey", ssSecurityKey)
        .sl("slUniqueNumber", slUniqueNumber)
        .uc("ucExchangeType", ucExchangeType)
        .sl("slExchangeUniqueNumber", slExchangeUniqueNumber);
    // Has to run before the post, which sends the body as it stands at that moment.
    appendMaterialParams(body, materials);
    post(kShop, body, target, selector);
}

void NetworkManager::req_participate_bonus_raziderade_event(engine::Ref* target, SEL_HttpReply selector,
                                                            int slPlayerUniqueNumber, short ssBonusType,
                                                            short ssSecurityKey) {
    post(kShop,
         RequestBody("participate_bonus_raziderade_event")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssBonusType", ssBonusType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Limited to one draw group, while req_get_gacha_probability asks with the player number alone.
void NetworkManager::req_get_soul_gacha_rank_probability(engine::Ref* target, SEL_HttpReply selector,
                                                         int slPlayerUniqueNumber,
                                                         unsigned char ucGachaGroup) {
    post(kShop,
         RequestBody("get_soul_gacha_rank_probability")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucGachaGroup", ucGachaGroup),
         target, selector);
}

void NetworkManager::req_get_user_point_detail_info(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber) {
    post(kShop, playerOnly("get_user_point_detail_info", slPlayerUniqueNumber), target, selector);
}

// The product is named by its id alone; no price or amount is sent from here.
void NetworkManager::req_buy_gamemoney_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, short ssSecurityKey,
                                                short ssProductID) {
    post(kShop,
         RequestBody("buy_gamemoney_soulstar")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .ss("ssProductID", ssProductID),
         target, selector);
}

// Not an avatar draw by its command name, yet it has the same three fields, so it shares
// playerKeyGacha with the draws.
void NetworkManager::req_buy_package_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, short ssSecurityKey,
                                              unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_package_soulstar", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

void NetworkManager::req_get_gacha_probability(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber) {
    post(kShop, playerOnly("get_gacha_probability", slPlayerUniqueNumber), target, selector);
}

// The 11 is part of the command name. No count field is sent, so the server has to know the number
// of draws from the command.
void NetworkManager::req_buy_avatar11_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssSecurityKey,
                                               unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar11_soulstar", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// The coupon draws share the body of the paid ones, and the command name alone tells the server
// what is being spent.
void NetworkManager::req_buy_avatar_premiumcoupon(engine::Ref* target, SEL_HttpReply selector,
                                                  int slPlayerUniqueNumber, short ssSecurityKey,
                                                  unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_premiumcoupon", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// Differs from the premium coupon draw by one word in the command, so a wrong name here would
// spend the other kind of coupon.
void NetworkManager::req_buy_avatar_freecoupon(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssSecurityKey,
                                               unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_freecoupon", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// The counterpart of req_buy_avatar11_soulstar with a command that names no number.
void NetworkManager::req_buy_avatar_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, short ssSecurityKey,
                                             unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_soulstar", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// Friend points have three forms: this one with 10 in the command, the next with a count in the
// body, and the plain one after it.
void NetworkManager::req_buy_avatar10_friendpoint(engine::Ref* target, SEL_HttpReply selector,
                                                  int slPlayerUniqueNumber, short ssSecurityKey,
                                                  unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar10_friendpoint", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// ucCount comes before the key here, while the draws without a count go straight from the player
// number to the key. The count is 8 bits wide, so 255 is the largest that can be asked for, and
// zero is not stopped here.
void NetworkManager::req_buy_avatarN_friendpoint(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, unsigned char ucCount,
                                                 short ssSecurityKey, unsigned char ucGachaType) {
    post(kShop,
         playerCountKeyGacha("buy_avatarN_friendpoint", slPlayerUniqueNumber, ucCount, ssSecurityKey,
                             ucGachaType),
         target, selector);
}

void NetworkManager::req_buy_avatar_friendpoint(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, short ssSecurityKey,
                                                unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_friendpoint", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// Game money follows the same three forms as friend points: a fixed 10, a chosen count and the
// plain draw.
void NetworkManager::req_buy_avatar10_gamemoney(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, short ssSecurityKey,
                                                unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar10_gamemoney", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// Uses the body with a count. Its range is not checked here, so the caller limits it to what the
// player may draw.
void NetworkManager::req_buy_avatarN_gamemoney(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, unsigned char ucCount,
                                               short ssSecurityKey, unsigned char ucGachaType) {
    post(kShop,
         playerCountKeyGacha("buy_avatarN_gamemoney", slPlayerUniqueNumber, ucCount, ssSecurityKey,
                             ucGachaType),
         target, selector);
}

void NetworkManager::req_buy_avatar_gamemoney(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, short ssSecurityKey,
                                              unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_gamemoney", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// The PVP point draws also belong to this script and not to the PVP script, although they spend
// what the contests give.
void NetworkManager::req_buy_avatar10_pvppoint(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssSecurityKey,
                                               unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar10_pvppoint", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// The three N commands share playerCountKeyGacha, so their field order stays the same.
void NetworkManager::req_buy_avatarN_pvppoint(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, unsigned char ucCount,
                                              short ssSecurityKey, unsigned char ucGachaType) {
    post(kShop,
         playerCountKeyGacha("buy_avatarN_pvppoint", slPlayerUniqueNumber, ucCount, ssSecurityKey,
                             ucGachaType),
         target, selector);
}

void NetworkManager::req_buy_avatar_pvppoint(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, short ssSecurityKey,
                                             unsigned char ucGachaType) {
    post(kShop, playerKeyGacha("buy_avatar_pvppoint", slPlayerUniqueNumber, ssSecurityKey, ucGachaType),
         target, selector);
}

// The caller has no draw kind to choose; the field is still sent, fixed at 0, so that the body has
// the same shape as the other draws.
void NetworkManager::req_buy_avatar_present(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kShop, playerKeyGacha("buy_avatar_present", slPlayerUniqueNumber, ssSecurityKey, 0), target,
         selector);
}

// The product id alone says which slots are expanded and by how much.
void NetworkManager::req_set_expand_slot(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, short ssSecurityKey, short ssProductID) {
    post(kShop,
         RequestBody("set_expand_slot")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .ss("ssProductID", ssProductID),
         target, selector);
}

// Goes to the shop script despite its pvp prefix. It differs from req_set_charge_energy in the
// command name alone.
void NetworkManager::req_pvp_set_charge_energy(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssSecurityKey,
                                               short ssRecoverEnergy, unsigned char ucFullEnergy) {
    post(kShop,
         chargeEnergy("pvp_set_charge_energy", slPlayerUniqueNumber, ssSecurityKey, ssRecoverEnergy,
                      ucFullEnergy),
         target, selector);
}

// The parameters are in the same order as in the PVP variant, so the method name is the one thing
// that keeps the two kinds of energy apart at a call.
void NetworkManager::req_set_charge_energy(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, short ssSecurityKey,
                                           short ssRecoverEnergy, unsigned char ucFullEnergy) {
    post(
        kShop,
        chargeEnergy("set_charge_energy", slPlayerUniqueNumber, ssSecurityKey, ssRecoverEnergy, ucFullEnergy),
        target, selector);
}

// Returns false when a needed proof text is missing and nothing was sent, so the purchase must be
// kept as pending. True means that the request was handed to post, not that the server accepted
// it; that is learnt through the selector. The purchase should therefore not be closed on true
// alone.
bool NetworkManager::req_buy_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      int slFriendUniqueNumber, short ssSecurityKey, int ucPlatform,
                                      const char* firstProof, const char* secondProof,
                                      int slRazideradeChangeCount, unsigned char ucAuthAge) {
    // Platform 1 and 3 need the first text; every other form needs both.
    const bool firstOnly = ucPlatform == 1 || ucPlatform == 3;
    // With platform 1 and a null second text this passes; with platform 2 and the same texts it
    // refuses. An empty text is treated like null. The check runs before any string is built from
    // the pointers.
    if (!given(firstProof) || (!firstOnly && !given(secondProof))) {
        // The proof stays with the store bridge's pending purchase; only the fact is logged.
        engine::Log::print(engine::LogLevel::Warn, kLogTag,
                           "buy_soulstar: platform %d purchase without its proof text; nothing sent",
                           ucPlatform);
        return false;
    }
    // firstProof is known to be neither null nor empty after the check above, so it can be copied
    // directly.
    const std::string first = firstProof;
    // Platforms 1 and 3 may come without a second text, and a std::string must not be made from a
    // null pointer, so an empty one takes its place.
    const std::string second = given(secondProof) ? secondProof : "";
    // In form-encoded data a bare plus sign is read as a space. Receipts and signatures may
    // contain that sign and have to arrive unchanged, so the proof texts are added with this
    // escape.
    constexpr auto kPlus = FormEncoding::Escape::Plus;

    RequestBody body("buy_soulstar");
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slFriendUniqueNumber", slFriendUniqueNumber)
        .ss("ssSecurityKey", ssSecurityKey);
    // Each store has its own field names for the proof. Platform 1 sends the first text alone, 3
    // sends both even if the second is empty, and the rest share the last form. A ucPlatform of 7
    // is thus sent as 2, not as 7.
    if (ucPlatform == 1) {
        body.uc("ucPlatform", 1).text("strReceipt", first, kPlus);
    } else if (ucPlatform == 3) {
        body.uc("ucPlatform", 3).text("signdata", first, kPlus).text("txid", second, kPlus);
    } else {
        // The Android store's form, which the server also takes for a platform it does not know.
        body.uc("ucPlatform", 2).text("responseData", first, kPlus).text("signature", second, kPlus);
    }
    // These two fields end the body in all three forms, so they are added once after the branch.
    body.sl("slRazideradeChangeCount", slRazideradeChangeCount).uc("ucAuthAge", ucAuthAge);
    post(kShop, body, target, selector);
    return true;
}

// Belongs to a script of its own, so it does not follow changes to kShop. The body names no video
// or amount; the player and the key are all that it sends.
void NetworkManager::req_vungle_reward_receive(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kVungle,
         RequestBody("vungle_reward_receive")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}
