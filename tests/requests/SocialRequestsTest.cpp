// The social script: one row per body shape.

#include "requests/BodyShape.h"

namespace {

// Pairs calls to request methods with the exact body text each should build, all for a single
// server script. A row holds a label, a captureless lambda that calls one NetworkManager method
// with fixed arguments, the script name and the expected body. The table feeds the parameterised
// BodyShapeTest suite, and socialShapes() hands out the same rows. Two treatments of an ampersand
// appear: message_send and search_friend first turn it into [[and]], so "A&B" ends as
// A%5B%5Band%5D%5DB, while push and invite texts encode it straight to %26. The six boast methods
// share one command and differ in the ucType they send.
constexpr int P = 10001;
// The expected strings spell this value out as -1234 and P as 10001, so a change to either
// constant must be repeated in the rows that send it. Being negative, it also pins that the sign
// reaches the body as a plain minus. Text values are percent-encoded around it: the space in
// "CODE-12 34" becomes %20 while its hyphen stays, and "5,6" becomes 5%2C6. Rows such as
// invite_get, gift_get and message_get carry no key, and get_user_detail_playerinfo sends neither
// K nor P, just the friend's number.
constexpr short K = -1234;

// clang-format off
const Shape kSocialShapes[] = {
    {"redeem_receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_redeem_receive(t, s, P, "CODE-12 34", K); },
     "qap_social.php", "cmd=redeem_receive&slPlayerUniqueNumber=10001&strRedeemCode=CODE-12%2034&ssSecurityKey=-1234"},
    {"snsreward", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsreward(t, s, P, 2, K); },
     "qap_social.php", "cmd=snsreward&slPlayerUniqueNumber=10001&ssSNSRewardType=2&ssSecurityKey=-1234"},
    {"snsfriend_relation_disconnect", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsfriend_relation_disconnect(t, s, P, "11,12,13", 3, K); },
     "qap_social.php", "cmd=snsfriend_relation_disconnect&slPlayerUniqueNumber=10001&strFriendUniqueNumberList=11%2C12%2C13&ssLoginType=3&ssSecurityKey=-1234"},
    {"snsfriend_relation_connect", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsfriend_relation_connect(t, s, P, "QUI=,QkM=", 3, K); },
     "qap_social.php", "cmd=snsfriend_relation_connect&slPlayerUniqueNumber=10001&str64UIDList=QUI%3D%2CQkM%3D&ssLoginType=3&ssSecurityKey=-1234"},
    {"message_multi_accept", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_message_multi_accept(t, s, P, "5,6", K); },
     "qap_social.php", "cmd=message_multi_accept&slPlayerUniqueNumber=10001&strMessageUniqueNumberList=5%2C6&ssSecurityKey=-1234"},
    {"message_multi_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_message_multi_remove(t, s, P, "7", K); },
     "qap_social.php", "cmd=message_multi_remove&slPlayerUniqueNumber=10001&strMessageUniqueNumberList=7&ssSecurityKey=-1234"},
    {"receive_showoff", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_receive_showoff(t, s, P, 88, K); },
     "qap_social.php", "cmd=receive_showoff&slPlayerUniqueNumber=10001&slMessageUniqueNumber=88&ssSecurityKey=-1234"},
    {"reply_showoff", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_reply_showoff(t, s, P, 88, 1, K); },
     "qap_social.php", "cmd=reply_showoff&slPlayerUniqueNumber=10001&slMessageUniqueNumber=88&ucType=1&ssSecurityKey=-1234"},
    // The six boasts: one command, a fixed kind each.
    {"showoff_newscore is kind 5 with an extra value", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_newscore(t, s, P, 3001, 987654, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=5&slParam=3001&slExtraParam=987654&ssSecurityKey=-1234"},
    {"showoff_map_firstclear is kind 4", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_map_firstclear(t, s, P, 12, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=4&slParam=12&ssSecurityKey=-1234"},
    {"showoff_player_levelup is kind 3", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_player_levelup(t, s, P, 40, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=3&slParam=40&ssSecurityKey=-1234"},
    {"showoff_max_consolidate is kind 2", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_max_consolidate(t, s, P, 105, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=2&slParam=105&ssSecurityKey=-1234"},
    {"showoff_success_enchant is kind 1", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_success_enchant(t, s, P, 106, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=1&slParam=106&ssSecurityKey=-1234"},
    {"showoff_get_avatar is kind 0", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_get_avatar(t, s, P, 107, K); },
     "qap_social.php", "cmd=showoff&slPlayerUniqueNumber=10001&ucType=0&slParam=107&ssSecurityKey=-1234"},
    {"get_user_detail_playerinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_user_detail_playerinfo(t, s, 20002); },
     "qap_social.php", "cmd=get_user_detail_playerinfo&slFriendUniqueNumber=20002"},
    {"get_user_detail", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_user_detail(t, s, P, 20002); },
     "qap_social.php", "cmd=get_user_detail&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002"},
    {"set_avatar_rate", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_avatar_rate(t, s, P, 20002, 5, K); },
     "qap_social.php", "cmd=set_avatar_rate&slFromPlayerUniqueNumber=10001&slToPlayerUniqueNumber=20002&ssRatePoint=5&ssSecurityKey=-1234"},
    {"invite_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_invite_get(t, s, P, 0, 20); },
     "qap_social.php", "cmd=invite_get&slPlayerUniqueNumber=10001&slStartCount=0&slCount=20"},
    {"message_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_message_remove(t, s, P, 88, K); },
     "qap_social.php", "cmd=message_remove&slPlayerUniqueNumber=10001&slMessageUniqueNumber=88&ssSecurityKey=-1234"},
    {"push_device_add", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_push_device_add(t, s, P, 2, "dev:tok_1"); },
     "qap_social.php", "cmd=push_device_add&slPlayerUniqueNumber=10001&ssDeviceType=2&strDeviceToken=dev%3Atok_1"},
    // Push texts get no "[[and]]" escape.
    {"help_push_send sends request_connect", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_help_push_send(t, s, P, 20002, K, "Help & me", "iOS text", "Android & text", 1); },
     "qap_social.php", "cmd=request_connect&slPlayerUniqueNumber=10001&slTargetPlayerUniqueNumber=20002&ssSecurityKey=-1234&title=Help%20%26%20me&message_iOS=iOS%20text&message_Android=Android%20%26%20text&needPushSend=1"},
    {"boast_push_send sends request_boast", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_boast_push_send(t, s, P, 20002, K, "Look", "My card", "105", 2); },
     "qap_social.php", "cmd=request_boast&slPlayerUniqueNumber=10001&slTargetPlayerUniqueNumber=20002&ssSecurityKey=-1234&slTitle=Look&slMessage=My%20card&slParam=105&ucType=2"},
    {"push_send", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_push_send(t, s, P, "T", "M=1", -2); },
     "qap_social.php", "cmd=push_send&slPlayerUniqueNumber=10001&title=T&message=M%3D1&messageType=-2"},
    {"message_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_message_get(t, s, P, 10, 20, 3); },
     "qap_social.php", "cmd=message_get&slPlayerUniqueNumber=10001&slStartCount=10&slCount=20&ucMessageType=3"},
    {"message_send escapes the ampersand", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_message_send(t, s, P, 20002, 1, "Tom & Jerry", K); },
     "qap_social.php", "cmd=message_send&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssMessageType=1&wstrMessage=Tom%20%5B%5Band%5D%5D%20Jerry&ssSecurityKey=-1234"},
    {"gift_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_gift_remove(t, s, P, 31, K); },
     "qap_social.php", "cmd=gift_remove&slPlayerUniqueNumber=10001&slGiftUniqueNumber=31&ssSecurityKey=-1234"},
    {"gift_receive_all", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_gift_receive_all(t, s, P, K); },
     "qap_social.php", "cmd=gift_receive_all&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"gift_receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_gift_receive(t, s, P, 31, K); },
     "qap_social.php", "cmd=gift_receive&slPlayerUniqueNumber=10001&slGiftUniqueNumber=31&ssSecurityKey=-1234"},
    {"daily_free_gift_send", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_daily_free_gift_send(t, s, P, 20002, 1, K); },
     "qap_social.php", "cmd=daily_free_gift_send&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ucDailyFreeGiftType=1&ssSecurityKey=-1234"},
    {"gift_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_gift_get(t, s, P, 0, 50); },
     "qap_social.php", "cmd=gift_get&slPlayerUniqueNumber=10001&slStartCount=0&slCount=50"},
    {"set_message_invite_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_message_invite_remove(t, s, P, 20002, K); },
     "qap_social.php", "cmd=set_message_invite_remove&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssSecurityKey=-1234"},
    {"set_friend_request", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_friend_request(t, s, P, 20002, K); },
     "qap_social.php", "cmd=set_friend_request&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssSecurityKey=-1234"},
    {"set_friend_invite keeps its texts unescaped", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_friend_invite(t, s, P, 20002, "Join&play", "Hi", K); },
     "qap_social.php", "cmd=set_friend_invite&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&title=Join%26play&message=Hi&ssSecurityKey=-1234"},
    {"search_friend escapes the nickname", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_search_friend(t, s, P, "A&B"); },
     "qap_social.php", "cmd=search_friend&slPlayerUniqueNumber=10001&wstrFriendNickName=A%5B%5Band%5D%5DB"},
    {"set_friend_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_friend_remove(t, s, P, 20002, K); },
     "qap_social.php", "cmd=set_friend_remove&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssSecurityKey=-1234"},

};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Social, BodyShapeTest, ::testing::ValuesIn(kSocialShapes), rowName);

}  // namespace

// Stands outside the unnamed namespace, so it has external linkage and other test sources can
// reach the rows, while the table itself stays private to this translation unit. The result is
// returned by value: the caller owns its vector and may filter or extend it without touching the
// table the suite above reads. A row added to the table reaches both the suite and the callers of
// this function, so it needs no second registration.
std::vector<Shape> socialShapes() {
    // The two arguments are pointers to the first row and one past the last. Neither converts to a
    // Shape, so the braces select the vector's range constructor, which copies the rows in table
    // order, and not a list of two elements. The length follows from the array type, so there is
    // no count to keep in step when rows are added or removed.
    return {std::begin(kSocialShapes), std::end(kSocialShapes)};
}
