// The reply loaders one by one: messages and banners, party placement, new-card marks and
// counts, history marks, achievements and map lists, and bad replies that must neither crash
// nor change what they do not describe.
#include <functional>
#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace gamedata_test {
namespace {

using ReplyLoadersTest = SampleGameDataTest;

// A card element of an "avatar" list.
std::string card(long long unique, int id, int exp = 0, const std::string& extra = "") {
    // The unique number is written as text and the rest as plain numbers. `extra` is pasted in
    // just before the closing brace, so it has to begin with a comma.
    return "{\"sl64AvatarUniqueNumber\":\"" + std::to_string(unique) + "\",\"slAvatarXmlUnique\":" +
           std::to_string(id) + ",\"slAvatarExp\":" + std::to_string(exp) + extra + "}";
}

TEST_F(ReplyLoadersTest, AdminMessagesAndActivityTextsFollowTheirKinds) {
    // Admin kind 1 is shown three times; kind 2 is the priority message; others nothing.
    data().setNotidata(json(R"({"strContent":"Maintenance at noon","ucMsgType":1})"), Json::Value(), Json::Value(),
                       Json::Value(), Json::Value(), Json::Value(), Json::Value(), Json::Value());
    // All three showings come from one reply, and the fourth call finds the end.
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(profile().GetNextAdminMessage(), "Maintenance at noon");
    EXPECT_EQ(profile().GetNextAdminMessage(), nullptr);
    EXPECT_EQ(profile().GetAdminPriorityMessage(), nullptr);
    data().setNotidata(json(R"({"strContent":"Urgent","ucMsgType":2})"), Json::Value(), Json::Value(), Json::Value(),
                       Json::Value(), Json::Value(), Json::Value(), Json::Value());
    EXPECT_STREQ(profile().GetAdminPriorityMessage(), "Urgent");
    // The call to GetAdminPriorityMessage before the second reply had already reset the admin
    // cursor. Null here therefore means that the first notice is gone, not that it was used up.
    EXPECT_EQ(profile().GetNextAdminMessage(), nullptr);

    struct Case {
        int kind;
        const char* content;
        const char* text;  // null: nothing is added
    };
    // The marker ]]-[[ separates the name from what follows. Kinds 2, 3 and 4 need one marker and
    // kind 5 needs two, for name, map and number: "Seo", 9 and 3 give "Seo cleared Keep 3 times!".
    // Kinds 6 and 7 take the content whole, marker or not. A level is printed as it comes, but a
    // card or map id has to resolve to a name, or the message is left out.
    const Case cases[] = {
        {2, "Jun]]-[[12", "Jun reached level 12!"},
        {2, "]]-[[12", nullptr},                         // no name
        {2, "Jun 12", nullptr},                          // no marker
        {1, "Mirae]]-[[1999", nullptr},                  // a card the table does not know
        {3, "Hana]]-[[7", "Hana cleared Outer Wall!"},
        {3, "Hana]]-[[4242", nullptr},                   // a map without a name
        {4, "Hana]]-[[9", "Hana cleared Keep without a scratch!"},
        {5, "Seo]]-[[9]]-[[3", "Seo cleared Keep 3 times!"},
        {5, "Seo]]-[[9", nullptr},                       // one marker only
        {5, "Seo]]-[[9]]-[[0", nullptr},                 // a number below 1
        {6, "Free text]]-[[with a marker", "Free text]]-[[with a marker"},
        {7, "Servers restart", "Notice: Servers restart"},
        {9, "anything", ""},                             // unknown kind: an empty text
        // A name is an argument, never a format: its conversions are shown as they are.
        {2, "%s%n%d]]-[[5", "%s%n%d reached level 5!"},
        {3, "100%]]-[[7", "100% cleared Outer Wall!"},
    };
    for (const Case& c : cases) {
        Json::Value activity(Json::arrayValue);
        Json::Value element;
        element["ssType"] = c.kind;
        element["wstrContent"] = c.content;
        activity.append(Json::Value());  // a null element is skipped
        activity.append(element);
        data().setNotidata(Json::Value(), activity, Json::Value(), Json::Value(), Json::Value(), Json::Value(),
                           Json::Value(), Json::Value());
        const std::vector<std::string> messages = profile().GetActivityMessage();
        // Every reply replaces the list, so a row sees just its own message. Nothing added and an
        // empty text are different results: the unknown kind yields a list with one empty string.
        if (!c.text) {
            EXPECT_TRUE(messages.empty()) << c.kind << " " << c.content;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.text}) << c.kind << " " << c.content;
        }
    }
}

TEST_F(ReplyLoadersTest, MailboxCountsNeedAllFiveAndBannersSplitAtType100) {
    data().setNotidata(Json::Value(), Json::Value(), Json::Value(1), Json::Value(2), Json::Value(3), Json::Value(4),
                       Json::Value(5), Json::Value(0));
    EXPECT_EQ(profile().GetGIMMessageCnt(), 15);
    EXPECT_FALSE(profile().GetFirstHistoryCheck());
    // The fifth count is null here. The total neither stays at 15 from the reply before nor
    // becomes the 10 of the four counts present.
    data().setNotidata(Json::Value(), Json::Value(), Json::Value(1), Json::Value(2), Json::Value(3), Json::Value(4),
                       Json::Value(), Json::Value());
    EXPECT_EQ(profile().GetGIMMessageCnt(), 0) << "four counts of five leave all at 0";

    // Types below 100 are main banners and 100 and above are shop banners, so 99 and 0 go to the
    // first list and 100 to the second, each in reply order. The empty userinfo is needed because
    // a reply without one is ignored, as the first case of
    // BadRepliesNeitherCrashNorLoseWhatTheyDoNotDescribe shows.
    data().setLoadplayerinfo(json(R"({"userinfo":{},"banner":[
        {"slUniqueNumber":1,"ucBannerType":99},null,{"slUniqueNumber":2,"ucBannerType":100},
        {"slUniqueNumber":3,"ucBannerType":0}]})"));
    const auto main = profile().GetVectorMainBanner();
    const auto shop = profile().GetVectorShopBanner();
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].uniqueNumber, 1);
    EXPECT_EQ(main[1].uniqueNumber, 3);
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0].uniqueNumber, 2);
}

// The values are set beforehand so that the test can tell "kept" from "never there". The reply has
// no password, a reward day of 0 and an address that is not https, and none of these may overwrite
// what is held.
TEST_F(ReplyLoadersTest, LoginKeepsWhatTheReplyDoesNotCarry) {
    ASSERT_TRUE(data().setAccountPassword("old-pw"));
    profile().SetDailyLoginDayCount(4);
    profile().SetDownloadURL("https://download.example/");
    data().setLogin(json(R"({"slPlayerUniqueNumber":7,"wstrPlayerID":"p7","ucRewardDay":0,
        "wstrDownloadURL":"http://evil.example/","dtCurrentServerTime":"2024-03-01 12:00:00"})"));
    EXPECT_EQ(data().getAccountPassword(), std::optional<std::string>("old-pw"));
    EXPECT_EQ(profile().GetDailyLoginDayCount(), 4);
    EXPECT_EQ(profile().GetDownloadURL(), "https://download.example/") << "a plain http address is refused";
    // The fixture's clock stands at the very time named in the reply, so the difference is 0.
    EXPECT_EQ(profile().GetTimeDifferentiation(), 0);
    // Login also passes the player's number on to the push notification object.
    EXPECT_EQ(CCPNS::sharedPNS()->getOwner(), 7);
}

TEST_F(ReplyLoadersTest, CardsArePlacedByTheirPartyBytesAndUnknownCharactersDropped) {
    // The active decks must be known before the cards arrive: the team members are filled from
    // deck 2 for PVE and deck 3 for PVP.
    data().setLoadplayerinfo(json(R"({"userinfo":{"ssActivePartySlotID":2,"ssActivePVPPartySlotID":3}})"));
    // The digit at the end of a party field is the deck, with no digit for deck 1, and its value
    // is the slot counted from 1. Card 26 has 3 in decks 1 and 2, so it lands at slot index 2 of
    // both. The other ids each stand for a card of another kind or one the table does not know.
    data().setLoadavatarinfo(json("{\"avatar\":[" +
                                  card(9223372036854775807LL, 12, 0, R"(,"ucAvatarParty2":1,"ucPVPAvatarParty3":5)") +
                                  "," + card(2, 26, 0, R"(,"ucAvatarParty2":3,"ucAvatarParty":3)") + "," +
                                  card(3, 1999) + "," + card(4, 4001) + "," + card(5, 10001) + "," +
                                  card(6, 2003) + "," + card(7, 6003) + ",null]}"));
    const std::vector<_ST_AVATAR> owned = profile().GetMapCard();
    ASSERT_EQ(owned.size(), 2u) << "kind 3 unknown to the table, treasure and shop cards are left out";
    // The largest 64-bit number survives only if its text is read as an integer; a double would
    // round it.
    EXPECT_EQ(owned[0].uniqueNumber, 9223372036854775807LL);
    EXPECT_EQ(profile().GetListSecretPlan().size(), 1u);
    EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), 1u);

    ZQTeamData& pve = *data().getZQTeamData();
    EXPECT_EQ(pve.GetTeamMember(0).cardId, 12);
    EXPECT_EQ(pve.GetTeamMember(2).cardId, 26);
    // Deck and slot indices count from 0 here: (1, 2) is the third slot of deck 2, and (0, 2) that
    // of deck 1.
    EXPECT_EQ(pve.GetUnitCards(1, 2).cardId, 26);
    EXPECT_EQ(pve.GetUnitCards(0, 2).cardId, 26);
    EXPECT_EQ(pve.GetLeaderSkillAvatar(0), 12);
    EXPECT_EQ(pve.GetLeaderSkillAvatar(3), -1);
    // PVP deck 3, slot byte 5: a fifth member, but no fifth deck slot.
    ZQTeamData& pvp = *data().getZQPVPTeamData();
    EXPECT_EQ(pvp.GetTeamMember(4).cardId, 12);
    // Slots holding no card read as id 0. Deck index 2 is the PVP deck 3 named by the card's party
    // field.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(pvp.GetUnitCards(2, slot).cardId, 0);

    // The card screens' reply: the decks change and only character cards are replaced.
    data().setLoadCardData(json("{\"userinfo\":{\"ssActivePartySlotID\":1},\"avatar\":[" +
                                card(2, 26, 0, R"(,"ucAvatarParty":1)") + "," + card(8, 1999) + "]}"));
    // One card is left because the owned list is replaced and 1999 is dropped. The hidden card
    // from the first reply stays, since this loader does not touch that list.
    EXPECT_EQ(profile().GetMapCard().size(), 1u);
    EXPECT_EQ(profile().GetListSecretPlan().size(), 1u);
    // The active deck follows the userinfo of this reply, from 2 to 1.
    EXPECT_EQ(data().getZQTeamData()->getCompositionDeckIndex(), 1);
    // This loader takes just the hidden cards and skips character card 12. The result is two and
    // not three, so the earlier hidden card was replaced, not added to.
    data().setLoadSecretPlanCardData(json("{\"avatar\":[" + card(9, 2001) + "," + card(10, 2002) + "," +
                                          card(11, 12) + "]}"));
    EXPECT_EQ(profile().GetListSecretPlan().size(), 2u);
}

TEST_F(ReplyLoadersTest, BadRepliesNeitherCrashNorLoseWhatTheyDoNotDescribe) {
    // The starting state of every case. Its figures differ from those in the bad replies, so a
    // check can tell a kept value from an overwritten one: money 500, the player's goods 10 and
    // the guild's goods 20.
    const std::string good = R"({"userinfo":{"wstrNickName":"Tester","slGameMoney":500,"ssActivePartySlotID":1},
        "joinGuild":1,"guildinfo":{"slPlayerGoodsNow":10,"slGuildGoodsNow":20}})";
    struct Case {
        const char* name;
        std::function<void(ZQUserGameData&)> apply;
        std::function<void(ZQUserGameData&)> check;
    };
    // The checks capture this pointer by reference. It is null while the table is built and is
    // filled in by the loop before any check runs.
    ZQUserCommonData* p = nullptr;
    const std::vector<Case> cases = {
        {"no userinfo",
         [](ZQUserGameData& d) { d.setLoadplayerinfo(json(R"({"joinGuild":2,"slAchievePoint":99})")); },
         [&](ZQUserGameData& d) {
             EXPECT_EQ(p->GetNickName(), "Tester");
             // The points stand outside userinfo, yet they are not taken either: without userinfo
             // the whole reply is passed over.
             EXPECT_EQ(d.GetAchievementPoint(), 0);
         }},
        {"numbers as text, arrays for numbers",
         [](ZQUserGameData& d) {
             d.setLoadplayerinfo(json(R"({"userinfo":{"slGameMoney":"777","slSoulCount":[5],"ssStaminaNow":{"a":1},
                 "ssActivePartySlotID":"9"},"slAchievePoint":"12"})"));
         },
         [&](ZQUserGameData& d) {
             // A number written as text is read as that number, while an array in place of a
             // number gives 0. Deck "9" is readable but out of range, so it ends as 0 and does not
             // keep the 1 set before.
             EXPECT_EQ(p->GetGameMoney(), 777);
             EXPECT_EQ(p->GetRazideRadeCount(), 0);
             EXPECT_EQ(p->GetActivatedDeckIndex(), 0) << "a deck index out of 0..3 is no deck";
             EXPECT_EQ(d.GetAchievementPoint(), 12);
         }},
        {"joinGuild 2",
         [](ZQUserGameData& d) {
             d.setLoadplayerinfo(json(R"({"userinfo":{},"joinGuild":2,"guildinfo":{"slPlayerGoodsNow":40,
                 "slGuildGoodsNow":99}})"));
         },
         [&](ZQUserGameData& d) {
             EXPECT_FALSE(p->GetIsJoinGuild());
             // The player's own goods are taken from the reply, 10 to 40, even though the player
             // is not in a guild; only the guild's side is left alone.
             EXPECT_EQ(d.getItemCountByType(ZQUserGameData::kGiftPlayerGuildGoods), 40);
             EXPECT_EQ(d.getItemCountByType(ZQUserGameData::kGiftGuildGoods), 20) << "the guild's goods stay";
         }},
        {"null elements and wrong element types",
         [](ZQUserGameData& d) {
             d.setLoadcollectioninfo(json(R"({"collection":[null,3,"x",{"slAvatarXmlUnique":5,"ucType":3}]})"));
             d.setLoadmapclear(json(R"({"mapclear":[null,{"slMapXmlUnique":5,"ssMapClearCount":"2"},[1]]})"));
             d.setLoadachievementinfo(json(R"({"achievement":[null,{"ucAchieveType":1,"slAchievementID":77}]})"));
             d.setLoadplayerinfo(json(R"({"userinfo":{},"noticestatusinfo":[null,{"ucNoticeType":3}],
                 "messagepolicy":[null],"treasurecard":[null,{"slTreasureXmlUnique":4001,"Second":30}]})"));
         },
         [&](ZQUserGameData&) {
             // Of the four elements only the object is a collection entry; null, 3 and "x" are
             // skipped without ending the loop.
             EXPECT_EQ(p->GetmapCollection().size(), 1u);
             ASSERT_EQ(p->GetListMapClear().size(), 1u);
             EXPECT_EQ(p->GetListMapClear()[0].clearCount, 2);
             EXPECT_EQ(p->GetNoticeType(), 3);
             // The reply gives the seconds still to run, which are turned into an end time by
             // adding them to the server's time.
             EXPECT_EQ(p->getZQTreasureCardEndTimebyID(4001), kNow + 30);
         }},
        {"lists that are not arrays",
         [](ZQUserGameData& d) {
             d.setLoadavatarinfo(json(R"({"avatar":{"0":{}}})"));
             d.setLoadHistoryLibraryInfo(json(R"({"historylibrarydata":"1,2"})"));
             d.setLoadmapinfo(json(R"({"mapevent":7,"mapopeninfo":null,"mapusedinfo":{}})"));
         },
         [&](ZQUserGameData&) { EXPECT_TRUE(p->GetMapCard().empty()); }},
        {"duplicate unique numbers",
         [](ZQUserGameData& d) {
             d.setLoadavatarinfo(json("{\"avatar\":[" + card(77, 12, 0, R"(,"ucAvatarParty":1)") + "," +
                                      card(77, 13, 0, R"(,"ucAvatarParty":2)") + "," + card(78, 12) + "]}"));
         },
         [&](ZQUserGameData& d) {
             // The first card with a number wins and the repeat is dropped whole, together with
             // its party byte. Reading then goes on, so 78 still arrives.
             ASSERT_EQ(p->GetMapCard().size(), 2u);
             EXPECT_EQ(p->GetMapCard()[0].cardId, 12);
             EXPECT_EQ(p->GetMapCard()[1].uniqueNumber, 78);
             EXPECT_EQ(d.getZQTeamData()->GetUnitCards(0, 1).cardId, 0) << "the repeated number placed nothing";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new game data, so what one bad reply leaves behind cannot hide or cause a
        // failure in the next.
        data_.reset();
        ZQUserGameData& fresh = open();
        fresh.initXmData();
        // Has to be fetched again for each case, because the profile of the previous one went away
        // with its game data.
        p = fresh.getZQUserCommonData();
        fresh.setLoadplayerinfo(json(good));
        c.apply(fresh);
        c.check(fresh);
    }
}

TEST_F(ReplyLoadersTest, AnEmptyWaitingListKeepsTheOldOneAndEventPeriodsStayInOrder) {
    data().setLoadmapinfo(json(R"({"mapusedinfo":[{"slMapXmlID":5,"dtMapUseWaitEndDate":"2024-03-01 13:00:00"},
        {"slMapXmlID":6,"dtMapUseWaitEndDate":"2024-03-01 14:00:00"}],
        "mapevent":[{"slMapXmlUnique":6,"ssBonusType":1},{"slMapXmlUnique":5,"ssBonusType":2},
                    {"slMapXmlUnique":6,"ssBonusType":3}]})"));
    ASSERT_EQ(profile().GetListMapUsed().size(), 2u);
    // The clock is fixed at 12:00, so 14:00 is 7200 seconds later.
    EXPECT_EQ(profile().GetListMapUsed()[1].waitEndTime, kNow + 7200);
    // Periods are grouped by map and keep their order within the group: map 6 has bonus 1 and then
    // 3, although an entry for map 5 stands between them in the reply.
    const auto events = profile().GetMapEventMaps();
    ASSERT_EQ(events.at(6).size(), 2u);
    EXPECT_EQ(events.at(6)[0].bonusType, 1);
    EXPECT_EQ(events.at(6)[1].bonusType, 3);

    // The two lists follow opposite rules. An empty list of waiting maps leaves the old one,
    // whereas a reply without map events clears the events.
    data().setLoadmapinfo(json(R"({"mapusedinfo":[]})"));
    EXPECT_EQ(profile().GetListMapUsed().size(), 2u) << "yesterday's waiting maps stay";
    EXPECT_TRUE(profile().GetMapEventMaps().empty());
    // A list with at least one entry replaces the old one, so one map remains instead of three.
    data().setLoadmapinfo(json(R"({"mapusedinfo":[{"slMapXmlID":7}]})"));
    EXPECT_EQ(profile().GetListMapUsed().size(), 1u);
}

TEST_F(ReplyLoadersTest, AchievementFamiliesProgressAndCounters) {
    // Chronicle 1 needs cards 1, 2, 3; kind 7 is a chronicle; the complete flag counts every card.
    data().setLoadachievementinfo(json(R"({"achievement":[
        {"ucAchieveType":7,"slAchievementID":1,"slAvatarXmlUnique1":1,"ucCheckAvatar1":1,"ucCompleteAchieve":1},
        {"ucAchieveType":1,"slAchievementID":301,"slAvatarXmlUnique1":1,"ucCheckAvatar1":1,
         "slAvatarXmlUnique2":2,"ucCheckAvatar2":1,"ucRewardAchieve":1},
        {"ucAchieveType":3,"slAchievementID":101,"slAvatarXmlUnique1":2,"ucCheckAvatar1":1,
         "slAvatarXmlUnique2":99,"ucCheckAvatar2":1}]})"));
    const _ST_ACHIEVEMENT* chronicle = data().getZQAchievementChronicleData()->getAchievementData(1);
    ASSERT_NE(chronicle, nullptr);
    // The reply checks only card 1, but the complete flag raises the count to all three slots.
    EXPECT_EQ(chronicle->collectedCount, 3);
    // Idiom 101 has slots for cards 2 and 4. Card 2 counts; 99 matches neither slot, so the count
    // stays at 1.
    EXPECT_EQ(data().getZQAchievementIdiomData()->getAchievementData(101)->collectedCount, 1)
        << "a card in no slot changes nothing";
    // The index is the family: 0 paired cards, 2 idioms, 3 chronicles. An achievement counts as
    // new when it is complete but not yet rewarded, which here holds only for the chronicle.
    EXPECT_EQ(data().GetNewAchievement(3), 1);
    EXPECT_EQ(data().GetNewAchievement(0), 0) << "rewarded";
    EXPECT_EQ(data().GetNewAchievementTotal(), 1);

    // A card obtained later completes idiom 101 (cards 2 and 4) as newly collected.
    profile().UpdatemapCollection(4, _ST_COLLECTION::kObtained);
    // Despite its name this call counts the family again instead of setting it to 0, which is how
    // the idiom just completed enters the figure. The total becomes 1 chronicle + 1 idiom = 2.
    data().ClearNewAchievement(2);
    EXPECT_EQ(data().GetNewAchievement(2), 1);
    EXPECT_EQ(data().GetNewAchievementTotal(), 2);
    // Any index outside 1..3 recounts the paired-card family.
    data().getZQAchievementPairedCardData()->getAchievementData(301)->rewarded = 0;
    data().ClearNewAchievement(9);
    EXPECT_EQ(data().GetNewAchievement(0), 1);
    EXPECT_EQ(data().GetNewAchievementTotal(), 3);
}

TEST_F(ReplyLoadersTest, NewCardMarksAreAlwaysLongEnoughAndBoundsChecked) {
    // What the store holds (null: no "NewAvatar" yet) and the length of the marks after reading.
    const std::string shortMarks(1000, '1');
    const std::string tiny(10, '1');
    const std::string longMarks(2500, '1');
    const std::vector<std::pair<const std::string*, std::size_t>> cases = {
        {nullptr, 2000}, {&shortMarks, 2000}, {&tiny, 2000}, {&longMarks, 2500}};
    for (const auto& [stored, length] : cases) {
        if (stored) {
            data().setCharValue("NewAvatar", *stored);
        } else {
            data().removeElement("NewAvatar");
        }
        // The collection has to be loaded before the marks are read, because reading writes the
        // state of every collected card into its position, the mark's index being the card id.
        data().setLoadcollectioninfo(json(R"({"collection":[{"slAvatarXmlUnique":3,"ucType":3},
            {"slAvatarXmlUnique":4,"ucType":2},{"slAvatarXmlUnique":1999,"ucType":3}]})"));
        data().ReadZQNewAvatarsData();
        const std::string marks = data().getCharValue("NewAvatar");
        // Short marks are padded to 2000 and longer ones are not cut. The length matters for card
        // 1999, the last position of 2000: with the 10 or 1000 stored marks alone, writing it
        // would run past the end.
        ASSERT_EQ(marks.size(), length);
        EXPECT_EQ(marks[3], '3');
        EXPECT_EQ(marks[4], '2');
        EXPECT_EQ(marks[1999], '3');
        // Cards outside the collection keep the mark they had in the store. With nothing stored,
        // the position comes from the padding and is '0'.
        EXPECT_EQ(marks[5], stored ? '1' : '0');
        // Among the stored texts only the one of 2500 reaches this position, so it alone keeps its
        // '1' here.
        EXPECT_EQ(marks[1998], stored && stored->size() > 1998 ? '1' : '0') << "padding marks cards as not met";
    }
    EXPECT_FALSE(data().isZQNewCardData(2000));
    EXPECT_FALSE(data().isZQNewCardData(-1));
    const std::string before = data().getNewAvatarMarks();
    // A write at an index outside the marks is ignored, which the comparison of the whole text
    // confirms.
    data().setZQNewCardData(-1, '1');
    data().setZQNewCardData(2000, '1');
    EXPECT_EQ(data().getNewAvatarMarks(), before);
    // A '0' is the mark that makes a card read as new; the last case left '1' at this position.
    data().setZQNewCardData(7, '0');
    EXPECT_TRUE(data().isZQNewCardData(7));
}

TEST_F(ReplyLoadersTest, NewCardCountCountsCopiesCollectedAfterTheLastVisit) {
    // Card 5 is owned below but has no entry here, and so has no first time to compare. It is not
    // counted in either step.
    data().setLoadcollectioninfo(json(R"({"collection":[
        {"slAvatarXmlUnique":3,"ucType":3,"dtFirstGet":"2024-03-01 10:00:00"},
        {"slAvatarXmlUnique":4,"ucType":3,"dtFirstGet":"2024-03-01 11:30:00"}]})"));
    data().setLoadavatarinfo(json("{\"avatar\":[" + card(1, 3) + "," + card(2, 4) + "," + card(3, 4) + "," +
                                  card(4, 5) + "]}"));
    // The visit is set to 11:00. Card 3 was first got at 10:00 and is old; card 4 at 11:30 is new,
    // and each of its two copies counts.
    data().setCharValue("rlLastTimeVisitSoulSlot", std::to_string(kNow - 3600));
    data().UpdateNewCardCount();
    EXPECT_EQ(profile().GetNewCardCount(), 2) << "both copies of card 4";
    // Text that is not a number reads as no visit at all, so every collected card is newer: one
    // copy of card 3 and two of card 4 make 3.
    data().setCharValue("rlLastTimeVisitSoulSlot", "not a number");
    data().UpdateNewCardCount();
    EXPECT_EQ(profile().GetNewCardCount(), 3);
}

TEST_F(ReplyLoadersTest, ACardIsNewOnlyWhenGotAfterTheLastVisitAndLeavingStoresTheVisit) {
    data().setLoadcollectioninfo(json(R"({"collection":[
        {"slAvatarXmlUnique":3,"ucType":3,"dtFirstGet":"2024-03-01 10:00:00"}]})"));
    const std::int64_t got = profile().GetmapCollection().at(3).firstGetTime;
    struct Case {
        const char* stored;  // null: never visited
        std::int64_t lastVisit;
        bool fresh;
    };
    // The visit is stored as text with six decimals, and reading drops the fraction: got + 1
    // followed by .500000 gives got + 1.
    const std::string before = std::to_string(got - 1) + ".000000";
    const std::string same = std::to_string(got) + ".000000";
    const std::string after = std::to_string(got + 1) + ".500000";
    // The null row has to come first, while the store holds no visit; each later row overwrites
    // the value. A card is new only if its first time is strictly later than the visit, so equal
    // seconds count as seen.
    const Case cases[] = {
        {nullptr, 0, true},
        {before.c_str(), got - 1, true},
        {same.c_str(), got, false},  // got in the second of the visit: not new
        {after.c_str(), got + 1, false},
    };
    for (const Case& c : cases) {
        if (c.stored) data().setCharValue("rlLastTimeVisitSoulSlot", c.stored);
        EXPECT_EQ(data().GetLastSoulSlotVisit(), c.lastVisit) << (c.stored ? c.stored : "none");
        EXPECT_EQ(data().IsNewCardSince(3, data().GetLastSoulSlotVisit()), c.fresh) << (c.stored ? c.stored : "none");
    }
    // Even a visit time of 0, which makes any collected card new, does not help a card without a
    // collection entry.
    EXPECT_FALSE(data().IsNewCardSince(4, 0)) << "a card the collection lacks";
    data().SaveSoulSlotVisit();
    // Reading the time after the save is fine because the clock stands still unless a test
    // advances it.
    const std::int64_t now = profile().GetCurrentDeviceTimeToServerTime();
    EXPECT_EQ(std::string(data().getCharValue("rlLastTimeVisitSoulSlot")), std::to_string(now) + ".000000");
    // Written through to the store's file, not only held in memory.
    restart();
    EXPECT_EQ(data().GetLastSoulSlotVisit(), now);
}

TEST_F(ReplyLoadersTest, HistoryMarksFollowTheCopiesOutsideTheParties) {
    ZQcardInfoData& cards = *data().getZQcardInfoData();
    struct Case {
        const char* name;
        std::string avatars;
        std::string registered;
        int mark;
    };
    // The marks are 0 for no free copy, 1 for one below the top, 2 for one at the top and 3 for
    // registered. Copies in a PVE or PVP party do not count: in the first row the one at 99999999
    // is in a party, so the free copy with 10 decides and the mark is 1, not 2. The rows share one
    // data object, so the last also shows that a list without card 11 takes back the 3 left by the
    // row before.
    const std::vector<Case> cases = {
        {"one copy in a party at the top, one outside below it",
         card(1, 11, 99999999, R"(,"ucAvatarParty":1)") + "," + card(2, 11, 10), "", 1},
        {"a copy outside at the top", card(1, 11, 99999999), "", 2},
        {"only in a PVP party", card(1, 11, 99999999, R"(,"ucPVPAvatarParty3":2)"), "", 0},
        {"registered", card(1, 11, 10), R"({"slAvatarXmlUnique":11})", 3},
        {"registered, a non-history card in the list", card(1, 11, 10), R"({"slAvatarXmlUnique":9999})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().setLoadavatarinfo(json("{\"avatar\":[" + c.avatars + "]}"));
        // The register is loaded after the cards because its result depends on the copies already
        // held: a card it does not name falls back to the mark its free copies give.
        data().setLoadHistoryLibraryInfo(json("{\"historylibrarydata\":[" + c.registered + "]}"));
        EXPECT_EQ(cards.getHistoryCardType(11), c.mark);
        // The card loaders keep a registered mark.
        data().setLoadavatarinfo(json("{\"avatar\":[" + c.avatars + "]}"));
        EXPECT_EQ(cards.getHistoryCardType(11), c.mark);
    }
    // The last case leaves card 11 with mark 1, which does not count as new history.
    EXPECT_EQ(data().GetNewHistoryCount(), 0);
}

}  // namespace
}  // namespace gamedata_test
