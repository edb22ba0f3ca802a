// The PVP script: one row per body shape, and the tournament entry's push texts.

#include <gmock/gmock.h>

#include "devserver/FormDecoding.h"
#include "requests/BodyShape.h"

namespace {

// Reaches the bodies as slPlayerUniqueNumber=10001. The expected texts spell the digits out
// instead of being built from this constant, so a new value here has to be copied into them by
// hand.
constexpr int P = 10001;
// Negative on purpose of the check: the key must arrive as signed decimal text. Passed through an
// unsigned 16-bit type, -1234 would come out as 64302 and the bodies below would no longer match.
constexpr short K = -1234;

// clang-format off
const Shape kPvpShapes[] = {
    {"pvp_enterguildbattle_attackgate", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_enterguildbattle_attackgate(t, s, P, 3, 2, K); },
     "qap_pvp.php", "cmd=pvp_enterguildbattle_attackgate&slPlayerUniqueNumber=10001&ucGateNumber=3&ssActiveSlotID=2&ssSecurityKey=-1234"},
    {"pvp_avatar_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_avatar_get(t, s, P); },
     "qap_pvp.php", "cmd=pvp_avatar_get&slPlayerUniqueNumber=10001"},
    {"pvp_material_check", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_material_check(t, s, 20002, 6001); },
     "qap_pvp.php", "cmd=pvp_material_check&slEnemyPlayerUniqueNumber=20002&slMaterialXmlUnique=6001"},
    {"pvp_singlecombat_rank_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_singlecombat_rank_get(t, s, P, 0, 50); },
     "qap_pvp.php", "cmd=pvp_singlecombat_rank_get&slPlayerUniqueNumber=10001&slStartCount=0&slCount=50"},
    {"pvp_cancelshielditem", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_cancelshielditem(t, s, P, 4001, 2, K); },
     "qap_pvp.php", "cmd=pvp_cancelshielditem&slPlayerUniqueNumber=10001&slTreasureXmlUnique=4001&slCount=2&ssSecurityKey=-1234"},
    {"pvp_addshielditem with the view count sends pvp_addshielditem_new", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_addshielditem(t, s, P, 4001, 3, 1, K); },
     "qap_pvp.php", "cmd=pvp_addshielditem_new&slPlayerUniqueNumber=10001&slTreasureXmlUnique=4001&slClientViewCount=3&slCount=1&ssSecurityKey=-1234"},
    {"pvp_addshielditem without the view count", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_addshielditem(t, s, P, 4001, 1, K); },
     "qap_pvp.php", "cmd=pvp_addshielditem&slPlayerUniqueNumber=10001&slTreasureXmlUnique=4001&slCount=1&ssSecurityKey=-1234"},
    {"pvp_buy_shielditem_soulstar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_buy_shielditem_soulstar(t, s, P, 5, K); },
     "qap_pvp.php", "cmd=pvp_buy_shielditem_soulstar&slPlayerUniqueNumber=10001&slCount=5&ssSecurityKey=-1234"},
    // Rivals: type 3 for the tournament, 1 for single combat.
    {"remove_tournamentoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_remove_tournamentoldenemy(t, s, P, 20002, K); },
     "qap_pvp.php", "cmd=pvp_removeoldenemy&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&ssPVPType=3&ssSecurityKey=-1234"},
    {"get_tournamentoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_get_tournamentoldenemy(t, s, P, K); },
     "qap_pvp.php", "cmd=pvp_getoldenemy&slPlayerUniqueNumber=10001&ssPVPType=3&ssSecurityKey=-1234"},
    {"set_tournamentoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_set_tournamentoldenemy(t, s, P, 20002, K); },
     "qap_pvp.php", "cmd=pvp_setoldenemy&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&ssPVPType=3&ssSecurityKey=-1234"},
    {"remove_singlecombatoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_remove_singlecombatoldenemy(t, s, P, 20002, K); },
     "qap_pvp.php", "cmd=pvp_removeoldenemy&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&ssPVPType=1&ssSecurityKey=-1234"},
    {"get_singlecombatoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_get_singlecombatoldenemy(t, s, P, K); },
     "qap_pvp.php", "cmd=pvp_getoldenemy&slPlayerUniqueNumber=10001&ssPVPType=1&ssSecurityKey=-1234"},
    {"set_singlecombatoldenemy", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_set_singlecombatoldenemy(t, s, P, 20002, K); },
     "qap_pvp.php", "cmd=pvp_setoldenemy&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&ssPVPType=1&ssSecurityKey=-1234"},
    {"pvp_getenemyhistory", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_getenemyhistory(t, s, P, K); },
     "qap_pvp.php", "cmd=pvp_getenemyhistory&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"pvp_tournamentenemylist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_tournamentenemylist(t, s, P, 6001, 0, 10); },
     "qap_pvp.php", "cmd=pvp_tournamentenemylist&slPlayerUniqueNumber=10001&slMaterialXmlUnique=6001&slStartCount=0&slCount=10"},
    {"pvp_entersinglecombat", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_entersinglecombat(t, s, P, 20002, 1, K); },
     "qap_pvp.php", "cmd=pvp_entersinglecombat&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&ssActiveSlotID=1&ssSecurityKey=-1234"},
    {"pvp_singlecombatenemylist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_singlecombatenemylist(t, s, P, 10, 10); },
     "qap_pvp.php", "cmd=pvp_singlecombatenemylist&slPlayerUniqueNumber=10001&slStartCount=10&slCount=10"},

};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Pvp, BodyShapeTest, ::testing::ValuesIn(kPvpShapes), rowName);

// The tournament entry has tests of its own because its body depends on more than the arguments:
// the two push texts come from the string table, the card name and the nickname from the data
// source. A row of plain arguments could not set these up.
class TournamentEntryTest : public RecordedRequestTest {
 protected:
    // The base class has to run first, since it creates the data source that the next lines fill
    // in. Before that call the pointer is still null.
    void SetUp() override {
        RecordedRequestTest::SetUp();
        // 6001 is the material number passed by the entries below, so the lookup finds this name.
        // A test that clears the map gets the unknown-card case.
        source->materialCardNames[6001] = "Fire Drake";
        source->nickName = "Tom";
    }

    // The decoded fields of the one tournament entry sent.
    devserver::FormFields enter() {
        // record() empties the wire history before it builds, so a test may call this in a loop
        // and still see just the request of the current round.
        auto sent =
            record([&] { net().req_pvp_entertournament(target.get(), kCollect, P, 20002, 6001, 2, K); });
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. The early return below then keeps sent[0] from being read on an empty
        // list, and the caller's field lookups report "<missing>".
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) return {};
        EXPECT_EQ(sent[0].url, std::string(kBase) + "qap_pvp.php");
        // Decoding lets the tests compare the text a server would read, whatever characters had to
        // be percent-encoded on the way.
        return devserver::FormDecoding::decode(sent[0].body);
    }

    // Returns the first field of that name, so a second one with the same name goes unnoticed
    // here; the nickname test counts the fields for that reason. The "<missing>" result keeps an
    // absent field apart from one sent with an empty value.
    static std::string field(const devserver::FormFields& fields, const std::string& name) {
        for (const auto& f : fields)
            if (f.name == name) return f.value;
        return "<missing>";
    }
};

// The first %s takes the card name and the second the player's own nickname, giving "Your Fire
// Drake was taken by Tom". Swapped arguments would still make a readable sentence, so the whole
// text is compared.
TEST_F(TournamentEntryTest, PushTitleAndMessageNameTheCardThenThePlayerInTheFormatsOrder) {
    loadStringTable(
        {{"strPushTournamentTitle", "Tournament!"}, {"strPushTournament", "Your %s was taken by %s"}});
    // Calls record() directly instead of enter(), because this test is about the raw bytes: field
    // order, and a space sent as %20 and "!" as %21, which decoding would hide.
    auto sent = record([&] { net().req_pvp_entertournament(target.get(), kCollect, P, 20002, 6001, 2, K); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              "cmd=pvp_entertournament&slPlayerUniqueNumber=10001&slEnemyPlayerUniqueNumber=20002&"
              "slMaterialXmlUnique=6001&wstrPushTitle=Tournament%21&wstrPushMsg=Your%20Fire%20Drake%20was%20"
              "taken%20by%20Tom&ssActiveSlotID=2&ssSecurityKey=-1234");
}

// The nickname is player text and must be treated as data twice: by the formatting, where "%n" or
// "%s" may not act as a conversion, and by the body, where "&", "=" and "+" may not act as
// separators or as an encoded space.
TEST_F(TournamentEntryTest, NicknameHoldingConversionsOrAmpersandsIsCarriedLiterally) {
    loadStringTable({{"strPushTournamentTitle", "T&T"}, {"strPushTournament", "%s lost to %s"}});
    // The third name shows the harm of a raw "&": it would split off a field ssSecurityKey=1 ahead
    // of the real one, so the count would be nine and the lookup would return "1" instead of
    // "-1234".
    const char* nicknames[] = {"50%s&co", "%n%d%%", "a&ssSecurityKey=1", "x+y=z"};
    for (const char* nickname : nicknames) {
        // The network manager shares this source object, so the new nickname applies to the next
        // entry without setting the source again.
        source->nickName = nickname;
        const devserver::FormFields fields = enter();
        // Eight fields: the command, three numbers, the two push texts, the slot and the key.
        EXPECT_EQ(fields.size(), 8u) << nickname;
        EXPECT_EQ(field(fields, "wstrPushMsg"), std::string("Fire Drake lost to ") + nickname);
        EXPECT_EQ(field(fields, "wstrPushTitle"), "T&T");
        EXPECT_EQ(field(fields, "ssSecurityKey"), "-1234");
    }
}

// The format is filled in only when it holds exactly two plain %s. Each text here breaks that:
// "%d" expects another type, "%s %s %s" wants a third argument, "%*s" takes a width, "%n" writes
// through a pointer. Such a text is sent as it stands instead of being handed two strings it does
// not fit.
TEST_F(TournamentEntryTest, MessageFormatWithOtherConversionsIsSentUnformatted) {
    const char* formats[] = {"%d beat %s", "only %s", "%s %s %s", "%s%n%s", "%1$s %2$s", "%*s %s", "none"};
    for (const char* format : formats) {
        // Every round reloads the table, so enter() builds its message from the format of this
        // round.
        loadStringTable({{"strPushTournamentTitle", "T"}, {"strPushTournament", format}});
        EXPECT_EQ(field(enter(), "wstrPushMsg"), format);
    }
}

// A missing text must not block the entry itself: the request still goes out, with both push
// fields present and empty.
TEST_F(TournamentEntryTest, MissingTextsAndUnknownCardStillEnterWithEmptyPushTexts) {
    // The table is loaded with an unrelated entry, which leaves both push keys without a text.
    loadStringTable({{"Locale", "en"}});
    source->materialCardNames.clear();
    const devserver::FormFields fields = enter();
    // An empty result proves the field was sent, as a dropped one would read "<missing>".
    EXPECT_EQ(field(fields, "wstrPushTitle"), "");
    EXPECT_EQ(field(fields, "wstrPushMsg"), "");
    EXPECT_EQ(field(fields, "slMaterialXmlUnique"), "6001");

    // With the texts back and the card still unknown, the format is applied with an empty card
    // name, hence "[]" in front of the nickname.
    loadStringTable({{"strPushTournamentTitle", "T"}, {"strPushTournament", "[%s] by %s"}});
    EXPECT_EQ(field(enter(), "wstrPushMsg"), "[] by Tom");
}

}  // namespace

// Defined outside the unnamed namespace so that other test sources can link to it, while the table
// stays private to this one. The caller gets copies of the rows.
std::vector<Shape> pvpShapes() {
    return {std::begin(kPvpShapes), std::end(kPvpShapes)};
}
