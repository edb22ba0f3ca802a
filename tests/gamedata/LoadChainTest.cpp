// The data-load chain replayed into a fresh game data over the sample resources, with the
// development server's sample player answering each link: the profile, the clock, the parties,
// the cards, collections, history marks, maps and achievements the replies describe.
#include <algorithm>
#include <string>
#include <vector>

#include "LoadChainFixture.h"
#include "devserver/world/GameWorld.h"
#include "engine/Trace.h"

namespace gamedata_test {
namespace {

constexpr int kPlayer = 10001;

class LoadChainTest : public SampleGameDataTest {
 protected:
    void SetUp() override {
        SampleGameDataTest::SetUp();
        std::string error;
        ASSERT_TRUE(world_.load(devserver::GameWorldConfig{}, &error)) << error;
    }

    // The chain in the order the start layer runs it, after the login.
    void replayChain() {
        // Server time one hour behind the device clock.
        data().setLogin(json(R"({"success":"true","slPlayerUniqueNumber":10001,"ssSecurityKey":"4321",
            "dtCurrentServerTime":"2024-03-01 11:00:00","wstrPlayerID":"zqtester","wstrHJPWD":"issued-pw",
            "wstrDownloadURL":"https://download.example/zq/","wstrChatIP":"127.0.0.1:9500","ucRewardDay":3})"));
        data().setLoadplayerinfo(world_.answer("loadplayerinfo", kPlayer));
        data().setLoadcollectioninfo(world_.answer("loadcollectioninfo", kPlayer));
        data().setLoadavatarinfo(world_.answer("loadavatarinfo", kPlayer));
        data().setLoadachievementinfo(world_.answer("loadachievementinfo", kPlayer));
        data().setLoadmapclear(world_.answer("loadmapclear", kPlayer));
        data().setLoadmapinfo(world_.answer("loadmapinfo", kPlayer));
        data().getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(world_.answer("get_raziderade_needs", kPlayer));
        data().setLoadHistoryLibraryInfo(world_.answer("loadhistorylibraryinfo", kPlayer));
    }

    devserver::GameWorld world_;
    engine::trace::Capture trace_;
};

std::vector<int> ids(const std::vector<_ST_AVATAR>& cards) {
    std::vector<int> out;
    for (const _ST_AVATAR& card : cards) out.push_back(card.cardId);
    return out;
}

TEST_F(LoadChainTest, TheSamplePlayerLoadsIntoAWholeProfile) {
    replayChain();
    EXPECT_TRUE(engine::MessageBox::history().empty()) << engine::MessageBox::history().front().text;

    // Login: identity, clock, addresses; the password only in the secret store.
    EXPECT_EQ(profile().GetPlayerUniqueNumber(), kPlayer);
    EXPECT_EQ(profile().GetSecurityKey(), 4321);
    EXPECT_EQ(profile().GetTimeDifferentiation(), 3600);
    EXPECT_EQ(profile().GetCurrentDeviceTimeToServerTime(), kNow - 3600);
    EXPECT_EQ(profile().GetDownloadURL(), "https://download.example/zq/");
    EXPECT_EQ(profile().GetDailyLoginDayCount(), 3);
    EXPECT_STREQ(data().getCharValue("PlayerID"), "zqtester");
    EXPECT_EQ(engine::UserDefault::instance().getString("PlayerID"), "zqtester");
    EXPECT_EQ(data().getAccountPassword(), std::optional<std::string>("issued-pw"));
    EXPECT_EQ(TempFolder::readAll(storeFile()).find("issued-pw"), std::string::npos);
    EXPECT_EQ(TempFolder::readAll(settingsFile()).find("issued-pw"), std::string::npos);

    // Player info.
    EXPECT_EQ(profile().GetNickName(), "Tester");
    EXPECT_EQ(profile().GetGameMoney(), 248500);
    EXPECT_EQ(profile().GetRazideRadeCount(), 120);
    EXPECT_EQ(profile().GetPVEStaminaNow(), 24);
    EXPECT_EQ(profile().GetShieldItem(), 2);
    EXPECT_EQ(profile().GetActivatedDeckIndex(), 2);
    EXPECT_EQ(profile().GetActivatedPVPDeckIndex(), 1);
    EXPECT_EQ(data().getItemCountByType(ZQUserGameData::kGiftAchievementPoint), 85);
    EXPECT_TRUE(data().getIsTutorialComplete());
    EXPECT_EQ(profile().GetGIMMessageCnt(), 6);
    EXPECT_EQ(profile().GetPVPHistoryCount(), 4);
    EXPECT_TRUE(profile().GetFirstHistoryCheck());
    EXPECT_EQ(profile().GetVectorMainBanner().size(), 2u);
    EXPECT_EQ(profile().GetVectorShopBanner().size(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(profile().GetNextAdminMessage(), "Welcome to the development server.");
    EXPECT_EQ(profile().GetNextAdminMessage(), nullptr);
    // Map names come from the name file: the map table is not built before the map replies.
    const std::vector<std::string> activity = profile().GetActivityMessage();
    ASSERT_EQ(activity.size(), 5u);
    EXPECT_EQ(activity[0].rfind("Mirae obtained the ", 0), 0u) << activity[0];
    EXPECT_EQ(activity[1], "Jun reached level 12!");
    EXPECT_EQ(activity[2], "Hana cleared Outer Wall!");
    EXPECT_EQ(activity[3], "Seo cleared Keep 3 times!");
    EXPECT_EQ(activity[4], "Double experience on every map this weekend.");

    // Cards: 33 distinct character cards and three second copies, two hidden, three materials.
    EXPECT_EQ(profile().GetMapCard().size(), 36u);
    EXPECT_EQ(profile().GetMapCard().front().uniqueNumber, 100000000001LL);
    EXPECT_EQ(profile().GetListSecretPlan().size(), 2u);
    EXPECT_EQ(profile().getHaveMaterialCountbyID(6001), 2);
    EXPECT_EQ(profile().GetmapCollection().size(), 35u);
    EXPECT_EQ(profile().GetmapTreasureCollection().size(), 1u);
    EXPECT_EQ(profile().GetmapSecretPlanCollection().size(), 2u);

    // Parties: with active deck 2, the card whose second deck byte is 3 is team member 2 and
    // deck 1 slot 2.
    ZQTeamData& pve = *data().getZQTeamData();
    EXPECT_EQ(ids({pve.GetTeamMember(0), pve.GetTeamMember(1), pve.GetTeamMember(2), pve.GetTeamMember(3),
                   pve.GetTeamMember(4)}),
              (std::vector<int>{12, 21, 26, 31, 0}));
    EXPECT_EQ(pve.GetUnitCards(1, 2).cardId, 26);
    EXPECT_EQ(pve.GetUnitCards(0, 0).cardId, 1);
    EXPECT_EQ(pve.GetUnitCards(2, 3).cardId, 9);
    EXPECT_EQ(pve.GetTeamMember(0).element,
              data().getZQcardInfoData()->getZQcardInfobyID(12).element & 0xff);
    // The leader (card 12) has partners 12 and 13; only itself is in the team.
    EXPECT_EQ(pve.GetMyBondSkill(), data().getZQcardInfoData()->getZQcardInfobyID(12).leaderSkills[0]);
    EXPECT_EQ(pve.GetBondSkillAvatars(), (std::vector<int>{12}));
    ZQTeamData& pvp = *data().getZQPVPTeamData();
    EXPECT_EQ(pvp.GetTeamMember(3).cardId, 4);
    EXPECT_EQ(pvp.GetUnitCards(1, 0).cardId, 16);

    // History: 1 and 2 registered; the maxed copies outside the parties ready to register.
    ZQcardInfoData& cards = *data().getZQcardInfoData();
    EXPECT_EQ(cards.getHistoryCardType(1), 3);
    EXPECT_EQ(cards.getHistoryCardType(2), 3);
    EXPECT_EQ(cards.getHistoryCardType(5), 2) << "a second copy below the top level does not lower it";
    EXPECT_EQ(cards.getHistoryCardType(11), 1);
    EXPECT_EQ(cards.getHistoryCardType(12), 0) << "in a party";
    EXPECT_EQ(cards.getHistoryCardType(34), 0) << "not owned";
    EXPECT_EQ(cards.getHistoryCardType(3), 2) << "the copy outside the parties counts, not the one in deck 1";
    EXPECT_EQ(data().GetNewHistoryCount(), 5);

    // Maps and achievements.
    EXPECT_EQ(profile().GetListMapClear().size(), 4u);
    EXPECT_EQ(profile().GetListMapUsed().size(), 1u);
    EXPECT_EQ(profile().GetMapEventMaps().size(), 1u);
    EXPECT_EQ(profile().GetListSpecialMap().size(), 3u)
        << "the ranking map, the special map 2001 and the material dungeon's 2014";
    EXPECT_EQ(data().getZQMapInfoData()->mapClearTable().size(), 4u);
    EXPECT_EQ(data().GetNewAchievement(0), 2);
    EXPECT_EQ(data().GetNewAchievement(1), 2);
    EXPECT_EQ(data().GetNewAchievement(2), 2);
    EXPECT_EQ(data().GetNewAchievement(3), 1);
    EXPECT_EQ(data().GetNewAchievementTotal(), 7);

    // New cards: every owned copy is newer than a visit that never happened.
    data().UpdateNewCardCount();
    EXPECT_EQ(profile().GetNewCardCount(), 36);
    data().ReadZQNewAvatarsData();
    const std::string marks = data().getCharValue("NewAvatar");
    ASSERT_EQ(marks.size(), 2000u);
    EXPECT_EQ(marks.substr(0, 37), "0" + std::string(33, '3') + "22" + "0");

    // Each loader traced its result, in the chain's order.
    const std::vector<std::string> loaders = {"login_loaded",      "messages_loaded", "player_info_loaded",
                                              "collection_loaded", "cards_loaded",    "achievements_loaded",
                                              "map_clears_loaded", "map_info_loaded", "history_loaded"};
    std::vector<std::string> seen;
    for (const engine::TraceEvent& e : trace_.events())
        if (std::find(loaders.begin(), loaders.end(), e.name) != loaders.end()) seen.push_back(e.name);
    EXPECT_EQ(trace_.named("cards_loaded").at(0).integer("cards"), 36);
    EXPECT_EQ(trace_.named("achievements_loaded").at(0).integer("achievements"), 12);
    EXPECT_EQ(trace_.named("map_clears_loaded").at(0).integer("maps"), 4);
    EXPECT_EQ(seen, loaders);
}

TEST_F(LoadChainTest, InitTeamArrayRebuildsBothPartiesFromTheOwnedCards) {
    replayChain();
    ZQTeamData& pve = *data().getZQTeamData();
    pve.SetUnitCards(0, 0, _ST_AVATAR());
    pve.SetTeamMember(4, profile().GetMapCard().back(), 4);
    profile().SetActivatedDeckIndex(3);
    data().InitTeamArray();
    EXPECT_EQ(pve.GetUnitCards(0, 0).cardId, 1);
    EXPECT_EQ(pve.GetTeamMember(0).cardId, 6);
    EXPECT_EQ(pve.GetTeamMember(4).cardId, 0) << "no card claims the fifth member";
    EXPECT_EQ(pve.GetChangeCardList().size(), 36u);
    EXPECT_EQ(data().getZQPVPTeamData()->GetChangeCardList().size(), 36u);
    EXPECT_EQ(pve.GetBackupUnitCards(0, 0).cardId, 1) << "the composition starts from the rebuilt decks";
    EXPECT_EQ(pve.getCompositionDeckIndex(), 0);
}

}  // namespace
}  // namespace gamedata_test
