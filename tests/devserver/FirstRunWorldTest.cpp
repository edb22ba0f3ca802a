// The development world's first run and party commands: a new account can start without cards,
// the starter card is granted once, and the decks and active decks a party change names are kept.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "common/WorldServer.h"
#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/WorldScripts.h"

namespace {

using devserver::GameWorld;
using testing_support::parseJson;

constexpr int kTester = 10001;
constexpr long long kDeckCard = 100000000001LL;  // the tester's, leader of PVE deck 1
constexpr long long kFreeCard = 100000000005LL;  // the tester's, in no deck

// Each test starts the world itself through start, since whether a new account gets the template's
// cards is settled in the configuration before the world runs. A test then signs in for a number
// and a key, sends changes as form bodies with that key, and mostly reads the player back with a
// separate request, so that what the world kept is checked and not only its reply.
class FirstRunWorldTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void start(bool templateCards) {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.newPlayersGetTemplateCards = templateCards;
        ASSERT_TRUE(startWorld(config));
    }


    // A new guest: its number and key.
    std::pair<int, int> newGuest() {
        // No player ID is sent, so the reply is the only source of the new number and key.
        // EXPECT_EQ is used because the ASSERT macros return without a value, which a function
        // returning a pair can't do.
        Json::Value reply = post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerPW=ZQ.guest.signin");
        EXPECT_EQ(reply["success"].asString(), "true");
        return {reply["slPlayerUniqueNumber"].asInt(), reply["ssSecurityKey"].asInt()};
    }

    Json::Value cards(int player) {
        return post("qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=" + std::to_string(player))["avatar"];
    }

    // The outcome is in rows[0].result, 1 for a grant and 0 for a refusal; a wrong key is answered
    // with an errcode instead.
    Json::Value choose(int player, int key, int card) {
        return post("qap_loaddata.php", "cmd=firstselect_avatar&slPlayerUniqueNumber=" + std::to_string(player) +
                                            "&ssSecurityKey=" + std::to_string(key) +
                                            "&slAvatarXmlUniqueNumber=" + std::to_string(card));
    }

    // Places are numbered from 1 in the request, so slots[0] goes out as sl64AvatarUniqueNumber1.
    // Four places make a deck, led by the first: indexes 0 to 3 are deck 1, 4 to 7 deck 2 and 8 to
    // 11 deck 3. A 0 leaves a place empty. The player number is fixed, so the key must be the
    // tester's.
    Json::Value party(const char* cmd, const char* activeField, int active, int key,
                      const std::vector<long long>& slots) {
        std::string body = std::string("cmd=") + cmd + "&slPlayerUniqueNumber=10001&" + activeField + "=" +
                           std::to_string(active) + "&ssSecurityKey=" + std::to_string(key);
        for (std::size_t i = 0; i < slots.size(); ++i)
            body += "&sl64AvatarUniqueNumber" + std::to_string(i + 1) + "=" + std::to_string(slots[i]);
        return post("qap_team.php", body);
    }

    // Compared as text, which matches whether the reply writes the number as a string or as an
    // integer. A card that isn't listed gives a null value, whose fields read as 0.
    static Json::Value find(const Json::Value& list, long long unique) {
        for (const Json::Value& c : list)
            if (c["sl64AvatarUniqueNumber"].asString() == std::to_string(unique)) return c;
        return Json::Value();
    }

};

TEST_F(FirstRunWorldTest, ANewAccountStartsWithTheTemplatesCardsUnlessToldOtherwise) {
    start(true);
    auto [player, key] = newGuest();
    EXPECT_FALSE(cards(player).empty());
    EXPECT_EQ(choose(player, key, 551)["rows"][0]["result"].asInt(), 0) << "a player with cards gets no starter";
}

TEST_F(FirstRunWorldTest, TheStarterCardIsGrantedOnceAndOnlyAStarterIs) {
    start(false);
    auto [player, key] = newGuest();
    EXPECT_TRUE(cards(player).empty());
    // Asked while the account still holds no card, so the refusal has to come from the card
    // itself.
    EXPECT_EQ(choose(player, key, 3)["rows"][0]["result"].asInt(), 0) << "card 3 is no starter";
    EXPECT_TRUE(cards(player).empty());

    Json::Value granted = choose(player, key, 551);
    ASSERT_EQ(granted["rows"].size(), 1u);
    const Json::Value& row = granted["rows"][0];
    EXPECT_EQ(row["result"].asInt(), 1);
    EXPECT_EQ(row["slAvatarXmlUnique"].asInt(), 551);
    // 1 is the leader's place, so the one card leads three PVE decks and the first PVP deck at
    // once.
    for (const char* place : {"ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3", "ucPVPAvatarParty"})
        EXPECT_EQ(row[place].asInt(), 1) << place;
    EXPECT_TRUE(granted.isMember("slGameMoney"));
    ASSERT_EQ(cards(player).size(), 1u) << "the card list keeps it";

    EXPECT_EQ(choose(player, key, 552)["rows"][0]["result"].asInt(), 0) << "a second ask grants nothing";
    EXPECT_EQ(cards(player).size(), 1u);
    // The account holds a card by now, so the right key would give result 0 here; kSignInAgain
    // shows that the key is checked before the grant is considered.
    EXPECT_EQ(post("qap_loaddata.php", "cmd=firstselect_avatar&slPlayerUniqueNumber=" + std::to_string(player) +
                                           "&ssSecurityKey=" + std::to_string(key + 1) + "&slAvatarXmlUniqueNumber=550")
                  ["errcode"].asInt(),
              GameWorld::kSignInAgain);
}

TEST_F(FirstRunWorldTest, AChangedNameIsTakenAndAnEmptyOneIsNot) {
    start(false);
    auto [player, key] = newGuest();
    const std::string prefix = "cmd=change_nick&slPlayerUniqueNumber=" + std::to_string(player) +
                               "&ssSecurityKey=" + std::to_string(key) + "&wstrNickName=";
    // The name travels URL-encoded as Kim[[and]]Lee, because a bare ampersand would end the field;
    // the world turns [[and]] back into an ampersand.
    EXPECT_EQ(post("qap_loaddata.php", prefix + "Kim%5B%5Band%5D%5DLee")["rows"][0]["result"].asInt(), 1);
    Json::Value info = post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=" + std::to_string(player));
    EXPECT_EQ(info["userinfo"]["wstrNickName"].asString(), "Kim&Lee");
    EXPECT_EQ(post("qap_loaddata.php", prefix)["rows"][0]["result"].asInt(), 0);
}

TEST_F(FirstRunWorldTest, APartyChangePutsTheDecksAndTheActiveDeck) {
    start(true);
    Json::Value login =
        post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
    const int key = login["ssSecurityKey"].asInt();
    // Deck 2 led by the free card, the old leader beside it; deck 1 left as the server had it.
    std::vector<long long> slots(12, 0);
    // Index 4 is the first place of deck 2 and index 5 the second, so the two cards come back with
    // ucAvatarParty2 as 1 and 2.
    slots[4] = kFreeCard;
    slots[5] = kDeckCard;
    EXPECT_EQ(party("party_change", "ssActivePartySlotID", 1, key, slots)["errcode"].asInt(), GameWorld::kBadField)
        << "the active deck 1 has no leader";
    // Deck 2 is the active one in this request and has a leader, so the card repeated at indexes 0
    // and 5 is what gets refused.
    slots[0] = kDeckCard;
    EXPECT_EQ(party("party_change", "ssActivePartySlotID", 2, key, slots)["errcode"].asInt(), GameWorld::kNotOwned)
        << "a card named twice";
    slots[0] = 0;
    EXPECT_EQ(party("party_change", "ssActivePartySlotID", 2, key, slots)["success"].asString(), "true");
    Json::Value synced = post("qap_loaddata.php", "cmd=syncgamedata&slPlayerUniqueNumber=10001");
    EXPECT_EQ(synced["userinfo"]["ssActivePartySlotID"].asInt(), 2);
    const Json::Value free = find(synced["avatar"], kFreeCard);
    EXPECT_EQ(free["ucAvatarParty2"].asInt(), 1);
    const Json::Value old = find(synced["avatar"], kDeckCard);
    EXPECT_EQ(old["ucAvatarParty"].asInt(), 0) << "deck 1 is as the request names it: empty";
    EXPECT_EQ(old["ucAvatarParty2"].asInt(), 2);
    EXPECT_EQ(old["ucPVPAvatarParty"].asInt(), 1) << "the PVP set is untouched";

    std::vector<long long> pvp(12, 0);
    // Index 8 is the first place of deck 3. Naming only this card empties PVP deck 1, which is why
    // the old leader reads 0 below.
    pvp[8] = kFreeCard;
    EXPECT_EQ(party("pvp_party_change", "ssActivePVPPartySlotID", 3, key, pvp)["success"].asString(), "true");
    synced = post("qap_loaddata.php", "cmd=syncgamedata&slPlayerUniqueNumber=10001");
    EXPECT_EQ(synced["userinfo"]["ssActivePVPPartySlotID"].asInt(), 3);
    EXPECT_EQ(find(synced["avatar"], kFreeCard)["ucPVPAvatarParty3"].asInt(), 1);
    EXPECT_EQ(find(synced["avatar"], kDeckCard)["ucPVPAvatarParty"].asInt(), 0);
}

}  // namespace
