// The shop and video-ad scripts: one row per body shape, and the builders that refuse to send.

#include <gmock/gmock.h>

#include <array>
#include <functional>

#include "engine/Log.h"
#include "requests/BodyShape.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every row passes this number and expects it back as slPlayerUniqueNumber=10001 right after the
// command. The bodies hold it as literal text, so the constant and the texts have to change
// together.
constexpr int P = 10001;
// A negative number, so the rows also check that the sign survives the way into the body. Its
// place there depends on the command: QuestPerform puts it last, while exchange_items and the card
// draws put it ahead of their other values. The expected texts fix that order.
constexpr short K = -1234;

// clang-format off
const Shape kShopShapes[] = {
    {"get_shop_iteminfos with an event URL", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_shop_iteminfos(t, s, P, 2, "https://ev.test/a?b=1&c=2"); },
     "qap_shop.php", "cmd=get_shop_iteminfos&slPlayerUniqueNumber=10001&ucMarket=2&eventUrl=https%3A%2F%2Fev.test%2Fa%3Fb%3D1%26c%3D2"},
    {"get_shop_iteminfos without an event URL", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_shop_iteminfos(t, s, P, 2, nullptr); },
     "qap_shop.php", "cmd=get_shop_iteminfos&slPlayerUniqueNumber=10001&ucMarket=2"},
    {"get_shop_iteminfos with an empty event URL has none", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_shop_iteminfos(t, s, P, 1, ""); },
     "qap_shop.php", "cmd=get_shop_iteminfos&slPlayerUniqueNumber=10001&ucMarket=1"},
    {"exchangehouse_list sends get_exchange_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_exchangehouse_list(t, s, P, 1); },
     "qap_shop.php", "cmd=get_exchange_list&slPlayerUniqueNumber=10001&ucExchangeType=1"},
    {"exchangehouse_list of the last type", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_exchangehouse_list(t, s, P, 4); },
     "qap_shop.php", "cmd=get_exchange_list&slPlayerUniqueNumber=10001&ucExchangeType=4"},
    {"Goal_Reward_Receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_Goal_Reward_Receive(t, s, P, 3, 5000000000LL, K); },
     "qap_shop.php", "cmd=Goal_Reward_Receive&slPlayerUniqueNumber=10001&ssGoalType=3&sl64GoalParam=5000000000&ssSecurityKey=-1234"},
    {"GoalStatusGet", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_GoalStatusGet(t, s, P, 2); },
     "qap_shop.php", "cmd=GoalStatusGet&slPlayerUniqueNumber=10001&ssGoalType=2"},
    {"QuestComplete_Reward_Receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_QuestComplete_Reward_Receive(t, s, P, 1, K); },
     "qap_shop.php", "cmd=QuestComplete_Reward_Receive&slPlayerUniqueNumber=10001&ucQuestKind=1&ssSecurityKey=-1234"},
    {"QuestPerform carries all six pairs with their zero counts", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_QuestPerform(t, s, P, {3, 0, 0, 12, 0, 1}, K); },
     "qap_shop.php", "cmd=QuestPerform&slPlayerUniqueNumber=10001&ucQuestType0=15&slPerformCount0=3&ucQuestType1=16&slPerformCount1=0&ucQuestType2=17&slPerformCount2=0&ucQuestType3=18&slPerformCount3=12&ucQuestType4=19&slPerformCount4=0&ucQuestType5=20&slPerformCount5=1&ssSecurityKey=-1234"},
    {"QuestPerform with no progress at all", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_QuestPerform(t, s, P, {}, K); },
     "qap_shop.php", "cmd=QuestPerform&slPlayerUniqueNumber=10001&ucQuestType0=15&slPerformCount0=0&ucQuestType1=16&slPerformCount1=0&ucQuestType2=17&slPerformCount2=0&ucQuestType3=18&slPerformCount3=0&ucQuestType4=19&slPerformCount4=0&ucQuestType5=20&slPerformCount5=0&ssSecurityKey=-1234"},
    {"QuestStatusGet", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_QuestStatusGet(t, s, P, 2); },
     "qap_shop.php", "cmd=QuestStatusGet&slPlayerUniqueNumber=10001&ucQuestKind=2"},
    {"Quest_Goal_StatusGet", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_Quest_Goal_StatusGet(t, s, P); },
     "qap_shop.php", "cmd=Quest_Goal_StatusGet&slPlayerUniqueNumber=10001"},
    {"exchangehouse_exchange sends exchange_items with the materials numbered by place", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) {
         // Four lists of five places, twenty in all. Declared this way the numbers start out
         // indeterminate, so each one has to be written before the array is passed on.
         std::array<std::array<long long, 5>, 4> m;
         // -1 marks a place without a material. Such places are left out of the body altogether;
         // they are not sent with an empty value.
         for (auto& list : m) list.fill(-1);
         // A field's number comes from its place: list times five, plus position, plus one. List
         // 0, position 1 gives 0 * 5 + 1 + 1, so this value goes out as sl64MaterialParam2.
         m[0][1] = 6001;
         // Zero is a real value here and is sent, as sl64MaterialParam11 (2 * 5 + 0 + 1). A
         // builder that skipped everything not above zero would lose it.
         m[2][0] = 0;
         // The very last place, 3 * 5 + 4 + 1 = 20. The value is too large for 32 bits, so a
         // narrower type anywhere on the way would change the digits.
         m[3][4] = 100000000009LL;
         // The three filled places keep the numbers 2, 11 and 20 in the body. Counting only the
         // filled ones would give 1, 2 and 3, and the places could no longer be told apart.
         n.req_exchangehouse_exchange(t, s, P, K, 55, 2, 9, m); },
     "qap_shop.php", "cmd=exchange_items&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&slUniqueNumber=55&ucExchangeType=2&slExchangeUniqueNumber=9&sl64MaterialParam2=6001&sl64MaterialParam11=0&sl64MaterialParam20=100000000009"},
    {"exchangehouse_exchange without materials", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) {
         std::array<std::array<long long, 5>, 4> m;
         // Nothing is filled in after this, so all twenty places stay unused.
         for (auto& list : m) list.fill(-1);
         // The body has to end with slExchangeUniqueNumber=9, with no material field and no
         // trailing "&" behind it.
         n.req_exchangehouse_exchange(t, s, P, K, 55, 3, 9, m); },
     "qap_shop.php", "cmd=exchange_items&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&slUniqueNumber=55&ucExchangeType=3&slExchangeUniqueNumber=9"},
    {"participate_bonus_raziderade_event", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_participate_bonus_raziderade_event(t, s, P, 4, K); },
     "qap_shop.php", "cmd=participate_bonus_raziderade_event&slPlayerUniqueNumber=10001&ssBonusType=4&ssSecurityKey=-1234"},
    {"get_soul_gacha_rank_probability", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_soul_gacha_rank_probability(t, s, P, 3); },
     "qap_shop.php", "cmd=get_soul_gacha_rank_probability&slPlayerUniqueNumber=10001&ucGachaGroup=3"},
    {"get_user_point_detail_info", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_user_point_detail_info(t, s, P); },
     "qap_shop.php", "cmd=get_user_point_detail_info&slPlayerUniqueNumber=10001"},
    {"buy_gamemoney_soulstar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_gamemoney_soulstar(t, s, P, K, 301); },
     "qap_shop.php", "cmd=buy_gamemoney_soulstar&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ssProductID=301"},
    {"buy_package_soulstar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_package_soulstar(t, s, P, K, 7); },
     "qap_shop.php", "cmd=buy_package_soulstar&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=7"},
    {"get_gacha_probability", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_gacha_probability(t, s, P); },
     "qap_shop.php", "cmd=get_gacha_probability&slPlayerUniqueNumber=10001"},
    // Card draws: one card, a fixed bundle, a chosen count.
    {"buy_avatar11_soulstar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar11_soulstar(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar11_soulstar&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_premiumcoupon", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_premiumcoupon(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_premiumcoupon&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_freecoupon", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_freecoupon(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_freecoupon&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_soulstar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_soulstar(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_soulstar&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar10_friendpoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar10_friendpoint(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar10_friendpoint&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_friendpoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_friendpoint(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_friendpoint&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar10_gamemoney", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar10_gamemoney(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar10_gamemoney&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_gamemoney", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_gamemoney(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_gamemoney&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar10_pvppoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar10_pvppoint(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar10_pvppoint&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_pvppoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_pvppoint(t, s, P, K, 5); },
     "qap_shop.php", "cmd=buy_avatar_pvppoint&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatarN_friendpoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatarN_friendpoint(t, s, P, 7, K, 5); },
     "qap_shop.php", "cmd=buy_avatarN_friendpoint&slPlayerUniqueNumber=10001&ucCount=7&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatarN_gamemoney", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatarN_gamemoney(t, s, P, 7, K, 5); },
     "qap_shop.php", "cmd=buy_avatarN_gamemoney&slPlayerUniqueNumber=10001&ucCount=7&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatarN_pvppoint", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatarN_pvppoint(t, s, P, 7, K, 5); },
     "qap_shop.php", "cmd=buy_avatarN_pvppoint&slPlayerUniqueNumber=10001&ucCount=7&ssSecurityKey=-1234&ucGachaType=5"},
    {"buy_avatar_present is always draw kind 0", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_buy_avatar_present(t, s, P, K); },
     "qap_shop.php", "cmd=buy_avatar_present&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucGachaType=0"},
    {"set_expand_slot", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_expand_slot(t, s, P, K, 401); },
     "qap_shop.php", "cmd=set_expand_slot&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ssProductID=401"},
    {"pvp_set_charge_energy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_set_charge_energy(t, s, P, K, 5, 1); },
     "qap_shop.php", "cmd=pvp_set_charge_energy&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ssRecoverEnergy=5&ucFullEnergy=1"},
    {"set_charge_energy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_set_charge_energy(t, s, P, K, 30, 0); },
     "qap_shop.php", "cmd=set_charge_energy&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ssRecoverEnergy=30&ucFullEnergy=0"},
    // Store purchases: every "+" of a proof is sent as "[[plus]]" (percent-encoded like the rest).
    {"buy_soulstar platform 1 sends the receipt", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 20002, K, 1, "ab+c/d=", nullptr, 2, 1)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssSecurityKey=-1234&ucPlatform=1&strReceipt=ab%5B%5Bplus%5D%5Dc%2Fd%3D&slRazideradeChangeCount=2&ucAuthAge=1"},
    {"buy_soulstar platform 2 sends response data and signature", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 0, K, 2, "{\"orderId\":\"1+2\"}", "sig+na+ture==", 0, 0)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&ssSecurityKey=-1234&ucPlatform=2&responseData=%7B%22orderId%22%3A%221%5B%5Bplus%5D%5D2%22%7D&signature=sig%5B%5Bplus%5D%5Dna%5B%5Bplus%5D%5Dture%3D%3D&slRazideradeChangeCount=0&ucAuthAge=0"},
    {"buy_soulstar platform 3 sends sign data and transaction id", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 0, K, 3, "sd+1", "tx+9", 1, 2)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&ssSecurityKey=-1234&ucPlatform=3&signdata=sd%5B%5Bplus%5D%5D1&txid=tx%5B%5Bplus%5D%5D9&slRazideradeChangeCount=1&ucAuthAge=2"},
    {"buy_soulstar platform 3 without a second text sends an empty txid", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 0, K, 3, "sd", nullptr, 0, 0)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&ssSecurityKey=-1234&ucPlatform=3&signdata=sd&txid=&slRazideradeChangeCount=0&ucAuthAge=0"},
    {"buy_soulstar platform 7 goes in the platform 2 form", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 0, K, 7, "rd", "sg", 0, 0)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&ssSecurityKey=-1234&ucPlatform=2&responseData=rd&signature=sg&slRazideradeChangeCount=0&ucAuthAge=0"},
    {"buy_soulstar platform 257 is not platform 1", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { EXPECT_TRUE(n.req_buy_soulstar(t, s, P, 0, K, 257, "rd", "sg", 0, 0)); },
     "qap_shop.php", "cmd=buy_soulstar&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&ssSecurityKey=-1234&ucPlatform=2&responseData=rd&signature=sg&slRazideradeChangeCount=0&ucAuthAge=0"},
    // Video-ad reward script.
    {"vungle_reward_receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_vungle_reward_receive(t, s, P, K); },
     "vungle.php", "cmd=vungle_reward_receive&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},

};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Shop, BodyShapeTest, ::testing::ValuesIn(kShopShapes), rowName);

using ShopRequestTest = RecordedRequestTest;

// What a purchase needs depends on its platform: 1 needs the first text, 2 needs both, and 7 is
// sent in the form of 2 and so needs both as well. Platform 3 needs only the first; the table
// above has a row where its second text is null and goes out as an empty txid. A refused purchase
// must leave three traces: a false return value, no request, and one warning.
TEST_F(ShopRequestTest, PurchaseWithoutTheProofItsFormNeedsSendsNothingAndLogsWithoutTheProof) {
    // The texts are plain pointers because null and "" are separate inputs that must both count as
    // missing, as the two platform 2 rows with only a first text show.
    struct Case {
        int platform;
        const char* first;
        const char* second;
    };
    // Rows with one usable text give it in the position that does not help: for platform 1 the
    // second, for platform 2 once the first and once the second. Each sample text contains
    // "PROOF", so a single search of the log line covers both positions.
    const Case cases[] = {
        {1, nullptr, "SECOND-PROOF"}, {1, "", nullptr},       {2, "FIRST-PROOF", nullptr},
        {2, nullptr, "SECOND-PROOF"}, {2, "FIRST-PROOF", ""}, {3, nullptr, "SECOND-PROOF"},
        {7, "FIRST-PROOF", nullptr},  {0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The log history outlives a round. Cleared here, it holds only the lines of the current
        // case, which the count of one below relies on.
        engine::Log::clearHistory();
        // Nothing is queued for a refused purchase, so record() finds the transport idle and
        // returns without waiting for a reply.
        auto sent = record([&] {
            EXPECT_FALSE(net().req_buy_soulstar(target.get(), kCollect, P, 0, K, c.platform, c.first, c.second, 0, 0));
        });
        EXPECT_TRUE(sent.empty()) << "platform " << c.platform;
        auto lines = engine::Log::history();
        // Fatal, since the next checks read lines[0]. Exactly one line is expected: a silent
        // refusal fails here, and so does one that is reported twice.
        ASSERT_EQ(lines.size(), 1u) << "platform " << c.platform;
        // A warning, as the game can carry on after the refusal.
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warn);
        // The line names the command, so a reader of the log can tell which request was held back.
        EXPECT_THAT(lines[0].text, HasSubstr("buy_soulstar"));
        // The proof that was present, as in the platform 2 row with "FIRST-PROOF" and null, must
        // not be copied into the message that reports the other one missing.
        EXPECT_THAT(lines[0].text, Not(HasSubstr("PROOF")));
    }
    // Checked once after the loop, because the target collects replies over all cases. A caller
    // learns of the refusal from the return value alone and must not wait for its reply method to
    // be called.
    EXPECT_TRUE(target->bodies.empty()) << "no answer comes for a purchase that was not sent";
}

// Types 1 to 4 are accepted, and the table above has a row for each end of that range. Anything
// else must stop before a request is queued.
TEST_F(ShopRequestTest, ExchangeListOutsideItsFourTypesLogsTheAssertionLineAndSendsNothing) {
    // 0 and 5 lie just outside the range and -1 is negative. 257 and 260 would turn into 1 and 4
    // if cut to eight bits (257 - 256 = 1), so they show that the range is tested on the full int,
    // before any narrowing for the ucExchangeType field.
    for (int type : {0, 5, -1, 257, 260}) {
        engine::Log::clearHistory();
        // The builder's result is not looked at here; the refusal shows in the empty wire history
        // and in the log.
        auto sent = record([&] { net().req_exchangehouse_list(target.get(), kCollect, P, type); });
        EXPECT_TRUE(sent.empty()) << type;
        auto lines = engine::Log::history();
        // Fatal, because calling back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(lines.empty()) << type;
        // Only the last line is compared, so earlier lines in the same call would do no harm. The
        // match is on the whole text, path and line number included, which means the message must
        // stay constant even when the function moves within its source.
        EXPECT_EQ(lines.back().text,
                  "jni/../../Classes/manager/NetworkManager function:req_exchangehouse_list line:2288");
    }
}

// The transport keeps a readable text of what it sent. Receipts and signatures have to be blanked
// in it, although the request on the wire carries them in full.
TEST_F(ShopRequestTest, PurchaseProofsNeverReachTheDebugText) {
    // Platform 2 is used because its form has two proof fields, so both are covered by one
    // purchase. The purchase must really be sent, or the text read below would say nothing about
    // it. The recorded requests are not needed here and are dropped.
    record([&] { EXPECT_TRUE(net().req_buy_soulstar(target.get(), kCollect, P, 0, K, 2, "RESPONSE+1", "SIGN+2", 0, 0)); });
    // Read after record() has returned, when the transport is idle again. It is the same shared
    // transport that the network manager sends through.
    const std::string debug = CCAsyncHttp::sharedAsyncHttp()->get_debugData();
    // The field names stay, so the text still shows which form was used, while each value is cut
    // down to nothing. The last "&" belongs to the next field and proves that the signature's
    // value ends right there.
    EXPECT_THAT(debug, HasSubstr("responseData=&signature=&"));
    // The search is for the part ahead of the "+" because a proof is rewritten on its way:
    // "RESPONSE+1" travels as RESPONSE%5B%5Bplus%5D%5D1. Looking for the original text would find
    // nothing even if the whole value had leaked.
    EXPECT_THAT(debug, Not(HasSubstr("RESPONSE")));
    // The comparison is case-sensitive, so the field name "signature" does not count as a hit.
    EXPECT_THAT(debug, Not(HasSubstr("SIGN")));
}

}  // namespace

// The table has internal linkage, so this function is the way for other test sources to get at the
// shop rows.
std::vector<Shape> shopShapes() {
    // Built from the array's own bounds, so a new row is included without a count to keep up to
    // date.
    return {std::begin(kShopShapes), std::end(kShopShapes)};
}
