// Builders of the social script: friends, messages and gifts, boasts, profiles, card ratings,
// push messages, the push device, the publisher's friend links and coupon codes.

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// Builds the request bodies for one server script and posts them. Each method takes a reply target
// and selector, puts its arguments into a RequestBody that starts from a command name, and hands
// body, target and selector to post with the same script name. Bodies with a shared shape come
// from the helpers in the unnamed namespace, while the rest are chained in place. The methods keep
// no state here and pass values on without checking them, so valid numbers, list texts and keys
// are up to the caller.
constexpr const char* kSocial = "qap_social.php";
// Passed to text for the two fields wstrMessage and wstrFriendNickName. In a form body a bare
// ampersand starts the next field, so a value such as A&B would otherwise be read as A followed by
// a new field named B.
constexpr auto kAmpersand = FormEncoding::Escape::Ampersand;

// The boast kinds of "showoff".
enum ShowoffType : unsigned char {
    // The numbers are written out because they are sent as ucType. Renumbering or reordering them
    // changes the request: a first map clear goes out as 4, for example. A new kind should take an
    // unused number that the script also knows.
    kShowoffGetAvatar = 0,
    kShowoffSuccessEnchant = 1,
    kShowoffMaxConsolidate = 2,
    kShowoffPlayerLevelUp = 3,
    kShowoffMapFirstClear = 4,
    // Sent only by req_showoff_newscore, which builds its own body because this kind carries a
    // second parameter.
    kShowoffNewScore = 5,
};

// Gives the five boasts with a single parameter one common body, so their methods differ only in
// the type they pass. Taking ShowoffType instead of a plain number makes the compiler reject a raw
// integer here. What slParam means depends on the type, and it is sent as given.
RequestBody showoff(int slPlayerUniqueNumber, ShowoffType type, int slParam, short ssSecurityKey) {
    RequestBody body("showoff");
    // The result of the chain is dropped and body itself is returned, so this relies on the
    // setters changing the object they are called on. The other helpers below rely on the same
    // thing.
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .uc("ucType", type)
        .sl("slParam", slParam)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// The commands whose body is player, one 32-bit number and the key.
RequestBody playerNumberKey(const char* command, int slPlayerUniqueNumber, const char* numberField,
                            int number, short ssSecurityKey) {
    // The command selects the action and numberField names the value, so both must fit together:
    // message commands pass slMessageUniqueNumber, gift commands slGiftUniqueNumber and friend
    // commands slFriendUniqueNumber. A misspelt field name still compiles, since both are plain
    // strings.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl(numberField, number)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// The commands whose body is player, one list text and the key.
RequestBody playerListKey(const char* command, int slPlayerUniqueNumber, const char* listField,
                          const std::string& list, short ssSecurityKey) {
    // The list arrives as one finished text, and its separator is chosen by the caller. An empty
    // list is not filtered out here and still produces a request.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .text(listField, list)
        .ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// The paged lists.
RequestBody playerPage(const char* command, int slPlayerUniqueNumber, int slStartCount, int slCount) {
    // These bodies carry no security key. The three numbers have the same type, so swapped
    // arguments compile silently: 20 and 10 as the last two must give slStartCount 20 and slCount
    // 10.
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
        .sl("slStartCount", slStartCount)
        .sl("slCount", slCount);
    return body;
}

}  // namespace

// Uses the list helper for a single code, because the body has the same shape: player, one text,
// key.
void NetworkManager::req_redeem_receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        const std::string& strRedeemCode, short ssSecurityKey) {
    post(kSocial,
         playerListKey("redeem_receive", slPlayerUniqueNumber, "strRedeemCode", strRedeemCode, ssSecurityKey),
         target, selector);
}

// Chained in place because the reward type is a short sent with ss, while playerNumberKey sends
// its number with sl.
void NetworkManager::req_snsreward(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSNSRewardType, short ssSecurityKey) {
    post(kSocial,
         RequestBody("snsreward")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSNSRewardType", ssSNSRewardType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// The login type sits between the list and the key, so playerListKey does not fit. The list field
// here is strFriendUniqueNumberList, not the str64UIDList that the connect request sends, so one
// call's list must not be reused for the other without checking which ids it holds.
void NetworkManager::req_snsfriend_relation_disconnect(engine::Ref* target, SEL_HttpReply selector,
                                                       int slPlayerUniqueNumber,
                                                       const std::string& strFriendUniqueNumberList,
                                                       short ssLoginType, short ssSecurityKey) {
    post(kSocial,
         RequestBody("snsfriend_relation_disconnect")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .text("strFriendUniqueNumberList", strFriendUniqueNumberList)
             .ss("ssLoginType", ssLoginType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Identifies the friends through str64UIDList rather than by friend unique numbers. Apart from the
// command and that field, the body matches the disconnect request.
void NetworkManager::req_snsfriend_relation_connect(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber, const std::string& str64UIDList,
                                                    short ssLoginType, short ssSecurityKey) {
    post(kSocial,
         RequestBody("snsfriend_relation_connect")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .text("str64UIDList", str64UIDList)
             .ss("ssLoginType", ssLoginType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Covers several messages in one request. The body is the same as for message_multi_remove, so the
// command string alone decides whether the listed messages are accepted or removed.
void NetworkManager::req_message_multi_accept(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber,
                                              const std::string& strMessageUniqueNumberList,
                                              short ssSecurityKey) {
    post(kSocial,
         playerListKey("message_multi_accept", slPlayerUniqueNumber, "strMessageUniqueNumberList",
                       strMessageUniqueNumberList, ssSecurityKey),
         target, selector);
}

// The list counterpart of req_message_remove, which sends one number in slMessageUniqueNumber
// instead of a text in strMessageUniqueNumberList.
void NetworkManager::req_message_multi_remove(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber,
                                              const std::string& strMessageUniqueNumberList,
                                              short ssSecurityKey) {
    post(kSocial,
         playerListKey("message_multi_remove", slPlayerUniqueNumber, "strMessageUniqueNumberList",
                       strMessageUniqueNumberList, ssSecurityKey),
         target, selector);
}

// Refers to the boast by its message number, so the caller needs that number from a message it
// already knows about.
void NetworkManager::req_receive_showoff(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, int slMessageUniqueNumber,
                                         short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("receive_showoff", slPlayerUniqueNumber, "slMessageUniqueNumber",
                         slMessageUniqueNumber, ssSecurityKey),
         target, selector);
}

// Here ucType comes straight from the caller as an unsigned char and is not tied to ShowoffType by
// the compiler, unlike the type in the showoff helper.
void NetworkManager::req_reply_showoff(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slMessageUniqueNumber, unsigned char ucType, short ssSecurityKey) {
    post(kSocial,
         RequestBody("reply_showoff")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slMessageUniqueNumber", slMessageUniqueNumber)
             .uc("ucType", ucType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Sends the same showoff command as the other boasts, with slExtraParam added between slParam and
// the key. The helper has already added the key when it returns, so appending to its result would
// put the extra field after the key. A call with 5000 and 3 sends ucType 5, slParam 5000 and
// slExtraParam 3.
void NetworkManager::req_showoff_newscore(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, int slParam, int slExtraParam,
                                          short ssSecurityKey) {
    post(kSocial,
         RequestBody("showoff")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucType", kShowoffNewScore)
             .sl("slParam", slParam)
             .sl("slExtraParam", slExtraParam)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Goes out as showoff with ucType 4; the command itself does not tell the boasts apart.
void NetworkManager::req_showoff_map_firstclear(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, int slParam, short ssSecurityKey) {
    post(kSocial, showoff(slPlayerUniqueNumber, kShowoffMapFirstClear, slParam, ssSecurityKey), target,
         selector);
}

void NetworkManager::req_showoff_player_levelup(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, int slParam, short ssSecurityKey) {
    post(kSocial, showoff(slPlayerUniqueNumber, kShowoffPlayerLevelUp, slParam, ssSecurityKey), target,
         selector);
}

void NetworkManager::req_showoff_max_consolidate(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, int slParam, short ssSecurityKey) {
    post(kSocial, showoff(slPlayerUniqueNumber, kShowoffMaxConsolidate, slParam, ssSecurityKey), target,
         selector);
}

void NetworkManager::req_showoff_success_enchant(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, int slParam, short ssSecurityKey) {
    post(kSocial, showoff(slPlayerUniqueNumber, kShowoffSuccessEnchant, slParam, ssSecurityKey), target,
         selector);
}

// Sends ucType 0, so zero is a real boast kind here and cannot be used to mean that no type was
// set.
void NetworkManager::req_showoff_get_avatar(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, int slParam, short ssSecurityKey) {
    post(kSocial, showoff(slPlayerUniqueNumber, kShowoffGetAvatar, slParam, ssSecurityKey), target, selector);
}

// Sends only the number of the player being looked up, with neither the asking player nor a key.
// Use req_get_user_detail when the request must also say who is asking.
void NetworkManager::req_get_user_detail_playerinfo(engine::Ref* target, SEL_HttpReply selector,
                                                    int slFriendUniqueNumber) {
    post(kSocial, RequestBody("get_user_detail_playerinfo").sl("slFriendUniqueNumber", slFriendUniqueNumber),
         target, selector);
}

// Both numbers are plain ints, so swapping them compiles and asks for the wrong player's details.
// The asking player comes first.
void NetworkManager::req_get_user_detail(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, int slFriendUniqueNumber) {
    post(kSocial,
         RequestBody("get_user_detail")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slFriendUniqueNumber", slFriendUniqueNumber),
         target, selector);
}

// The rater and the rated player have their own field names here instead of the usual
// slPlayerUniqueNumber. The rating is passed through without a range check, so limits have to be
// applied before the call.
void NetworkManager::req_set_avatar_rate(engine::Ref* target, SEL_HttpReply selector,
                                         int slFromPlayerUniqueNumber, int slToPlayerUniqueNumber,
                                         short ssRatePoint, short ssSecurityKey) {
    post(kSocial,
         RequestBody("set_avatar_rate")
             .sl("slFromPlayerUniqueNumber", slFromPlayerUniqueNumber)
             .sl("slToPlayerUniqueNumber", slToPlayerUniqueNumber)
             .ss("ssRatePoint", ssRatePoint)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Fetches one page; to walk a longer list the caller makes further calls and keeps track of the
// position itself.
void NetworkManager::req_invite_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slStartCount, int slCount) {
    post(kSocial, playerPage("invite_get", slPlayerUniqueNumber, slStartCount, slCount), target, selector);
}

// Has the same fields as receive_showoff, so only the command separates removing a message from
// receiving a boast.
void NetworkManager::req_message_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slMessageUniqueNumber, short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("message_remove", slPlayerUniqueNumber, "slMessageUniqueNumber",
                         slMessageUniqueNumber, ssSecurityKey),
         target, selector);
}

// Ties a device token to a player. The device type travels with the token, so the two must
// describe the same device. No key is sent.
void NetworkManager::req_push_device_add(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, short ssDeviceType,
                                         const std::string& strDeviceToken) {
    post(kSocial,
         RequestBody("push_device_add")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssDeviceType", ssDeviceType)
             .text("strDeviceToken", strDeviceToken),
         target, selector);
}

// The command sent is request_connect, which does not match the method name, so search for that
// string when tracing this request. Both platform texts are always included, and no choice between
// them is made here. The key comes before the texts instead of last, and the three adjacent string
// parameters can be swapped without a compile error.
void NetworkManager::req_help_push_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slTargetPlayerUniqueNumber, short ssSecurityKey,
                                        const std::string& title, const std::string& message_iOS,
                                        const std::string& message_Android, unsigned char needPushSend) {
    post(kSocial,
         RequestBody("request_connect")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slTargetPlayerUniqueNumber", slTargetPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .text("title", title)
             .text("message_iOS", message_iOS)
             .text("message_Android", message_Android)
             .integer("needPushSend", needPushSend),
         target, selector);
}

// Sent as request_boast, a different command from the showoff used by the boast methods above.
// Despite their sl prefix, slTitle, slMessage and slParam are strings and go through text, so a
// numeric parameter must be turned into text first.
void NetworkManager::req_boast_push_send(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, int slTargetPlayerUniqueNumber,
                                         short ssSecurityKey, const std::string& slTitle,
                                         const std::string& slMessage, const std::string& slParam,
                                         unsigned char ucType) {
    post(kSocial,
         RequestBody("request_boast")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slTargetPlayerUniqueNumber", slTargetPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .text("slTitle", slTitle)
             .text("slMessage", slMessage)
             .text("slParam", slParam)
             .uc("ucType", ucType),
         target, selector);
}

// Names one player and no separate target, unlike the two push requests above, and carries no key.
void NetworkManager::req_push_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   const std::string& title, const std::string& message, short messageType) {
    post(kSocial,
         RequestBody("push_send")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .text("title", title)
             .text("message", message)
             .integer("messageType", messageType),
         target, selector);
}

void NetworkManager::req_message_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slStartCount, int slCount, unsigned char ucMessageType) {
    // The page body has no key at its end, so the message type can simply be added after the
    // helper returns. Start 20, count 10 and type 2 give slStartCount 20, slCount 10,
    // ucMessageType 2.
    RequestBody body = playerPage("message_get", slPlayerUniqueNumber, slStartCount, slCount);
    body.uc("ucMessageType", ucMessageType);
    post(kSocial, body, target, selector);
}

// The message is free text, so it is added with the ampersand escape to stay within its own field
// and leave the key that follows it intact.
void NetworkManager::req_message_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      int slFriendUniqueNumber, short ssMessageType,
                                      const std::string& wstrMessage, short ssSecurityKey) {
    post(kSocial,
         RequestBody("message_send")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slFriendUniqueNumber", slFriendUniqueNumber)
             .ss("ssMessageType", ssMessageType)
             .text("wstrMessage", wstrMessage, kAmpersand)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Acts on one gift by its number. The body equals that of gift_receive, so a wrong command string
// would remove a gift instead of collecting it.
void NetworkManager::req_gift_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slGiftUniqueNumber, short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("gift_remove", slPlayerUniqueNumber, "slGiftUniqueNumber", slGiftUniqueNumber,
                         ssSecurityKey),
         target, selector);
}

// Sends no gift number, so the choice of gifts is left to the script.
void NetworkManager::req_gift_receive_all(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kSocial,
         RequestBody("gift_receive_all")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_gift_receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      int slGiftUniqueNumber, short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("gift_receive", slPlayerUniqueNumber, "slGiftUniqueNumber", slGiftUniqueNumber,
                         ssSecurityKey),
         target, selector);
}

// The gift type is an unsigned char between the friend number and the key, which is why
// playerNumberKey is not used.
void NetworkManager::req_daily_free_gift_send(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, int slFriendUniqueNumber,
                                              unsigned char ucDailyFreeGiftType, short ssSecurityKey) {
    post(kSocial,
         RequestBody("daily_free_gift_send")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slFriendUniqueNumber", slFriendUniqueNumber)
             .uc("ucDailyFreeGiftType", ucDailyFreeGiftType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_gift_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  int slStartCount, int slCount) {
    post(kSocial, playerPage("gift_get", slPlayerUniqueNumber, slStartCount, slCount), target, selector);
}

// The invite is identified by the friend's number, not by a message number, so a value taken from
// slMessageUniqueNumber does not belong here.
void NetworkManager::req_set_message_invite_remove(engine::Ref* target, SEL_HttpReply selector,
                                                   int slPlayerUniqueNumber, int slFriendUniqueNumber,
                                                   short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("set_message_invite_remove", slPlayerUniqueNumber, "slFriendUniqueNumber",
                         slFriendUniqueNumber, ssSecurityKey),
         target, selector);
}

void NetworkManager::req_set_friend_request(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, int slFriendUniqueNumber,
                                            short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("set_friend_request", slPlayerUniqueNumber, "slFriendUniqueNumber",
                         slFriendUniqueNumber, ssSecurityKey),
         target, selector);
}

// Unlike set_friend_request, this also carries a title and a message, placed before the key. Both
// are strings, so swapping them goes unnoticed by the compiler.
void NetworkManager::req_set_friend_invite(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, int slFriendUniqueNumber,
                                           const std::string& title, const std::string& message,
                                           short ssSecurityKey) {
    post(kSocial,
         RequestBody("set_friend_invite")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slFriendUniqueNumber", slFriendUniqueNumber)
             .text("title", title)
             .text("message", message)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// The nickname is typed text rather than a number, so it gets the ampersand escape as well. An
// empty name is not stopped here and is sent as a search.
void NetworkManager::req_search_friend(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       const std::string& wstrFriendNickName) {
    post(kSocial,
         RequestBody("search_friend")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .text("wstrFriendNickName", wstrFriendNickName, kAmpersand),
         target, selector);
}

// The player comes first and the friend to remove second. Reversed arguments still compile and
// would name the friend as the requesting player.
void NetworkManager::req_set_friend_remove(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, int slFriendUniqueNumber,
                                           short ssSecurityKey) {
    post(kSocial,
         playerNumberKey("set_friend_remove", slPlayerUniqueNumber, "slFriendUniqueNumber",
                         slFriendUniqueNumber, ssSecurityKey),
         target, selector);
}
