// The game data aggregate: refresh timers, reward counts by kind, the main-menu hooks, and the
// store installed where the platform looks for it (pending purchases, the language, the request
// builders' identity). Also the social records' reading rules.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/zq/AbsScene.h"
#include "game/zq/SceneFactory.h"
#include "engine/Trace.h"
#include "platform/CCPackFileSystem.h"
#include "common/RecordingMainMenuEnv.h"
#include "game/zq/data/SocialRecords.h"
#include "manager/NetworkManager.h"
#include "manager/RequestDataSource.h"
#include "manager/StringManager.h"
#include "platform/JavaChannels.h"
#include "platform/JsonRead.h"
#include "tools/ZipBuilder.h"

namespace gamedata_test {
namespace {

// The scene does nothing when run, so a hook call seen in a test comes from the game data and not
// from the scene.
class FakeMainMenuScene : public AbsScene {
 public:
    void runThisScene() override {}
};

class FakeBattleScene : public AbsScene {
 public:
    void runThisScene() override {}
};

engine::RefPtr<AbsScene> makeMainMenu() {
    return engine::RefPtr<AbsScene>::adopt(new FakeMainMenuScene());
}
engine::RefPtr<AbsScene> makeBattle() {
    return engine::RefPtr<AbsScene>::adopt(new FakeBattleScene());
}

// Adds the scene factory's cleanup to the game data fixture for tests that register their own
// scene creators.
class AggregateTest : public GameDataTest {
 protected:
    void TearDown() override {
        // The factory is shared by the whole process; without this reset the creators registered
        // by one test would still be in place for the next.
        SceneFactory::instance().reset();
        GameDataTest::TearDown();
    }
};

// The refresh time is the time elapsed since a starting point, not a time of day: it follows the
// test clock, returns to 0 on SetRefreshTime, and can be forced to look older. The map event time
// is different, as it gives back the very value that was stored.
TEST_F(AggregateTest, RefreshTimeCountsFromConstructionAndCanBeForcedBack) {
    ZQUserGameData& data = open();
    EXPECT_EQ(data.GetRefreshTime(), 0);
    engine::Clock::instance().advance(250);
    EXPECT_EQ(data.GetRefreshTime(), 250);
    data.SetRefreshTime();
    EXPECT_EQ(data.GetRefreshTime(), 0);
    data.SetForceRefreshTime(1200);
    // Only a lower bound is required: after forcing 1200 the elapsed time may be more, but not
    // less.
    EXPECT_GE(data.GetRefreshTime(), 1200);
    EXPECT_EQ(data.getRefreshMapEventInfoTime(), 0);
    data.setRefreshMapEventInfoTime(kNow);
    EXPECT_EQ(data.getRefreshMapEventInfoTime(), kNow);
}

// Each profile field gets a different value, so a kind wired to the wrong field shows up as a
// wrong number instead of passing by chance.
TEST_F(AggregateTest, ItemCountByKindReadsTheProfile) {
    ZQUserGameData& data = open();
    ZQUserCommonData& profile = *data.getZQUserCommonData();
    profile.SetRazideRadeCount(10);
    profile.SetPVEStaminaMax(60);
    profile.SetPVEStaminaNow(11);
    profile.SetGameMoney(12);
    profile.SetFriendPoint(14);
    profile.SetFreeCoupon(15);
    profile.SetPremiumCoupon(16);
    profile.SetPVPStaminaMax(60);
    profile.SetPVPStaminaNow(17);
    profile.SetPVPPoint(18);
    profile.SetShieldItem(19);
    profile.SetCardSlotMax(20);
    data.SetAchievementPoint(21);
    // Each row is a kind and its expected count. Kinds 3 and 12 to 14 read as 0, and so do numbers
    // outside the range on either side, such as -1 and 1000000.
    const int expected[][2] = {{0, 10}, {1, 11}, {2, 12}, {3, 0},  {4, 14},  {5, 15},
                               {6, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 20}, {11, 21},
                               {12, 0}, {13, 0}, {14, 0}, {-1, 0}, {99, 0},  {1000000, 0}};
    for (const auto& row : expected) EXPECT_EQ(data.getItemCountByType(row[0]), row[1]) << "kind " << row[0];
    EXPECT_EQ(data.GetNewAchievement(0), 0);
    EXPECT_EQ(data.GetNewAchievement(4), 0);
    EXPECT_EQ(data.GetNewAchievement(-1), 0);
}

// The same three calls are made under a battle scene and then under the main menu. The hooks must
// stay silent in the first case and fire once each in the second, while the gift count is stored
// both times.
TEST_F(AggregateTest, MainMenuHooksActOnlyWhileTheMainMenuIsTheScene) {
    ZQUserGameData& data = open();
    GameContext::getCtx();
    testing_support::RecordingMainMenuEnv menu;
    // A reference to the recorder's own list, so each later check sees the calls made since
    // without fetching it again.
    const std::vector<std::string>& hookLog = menu.calls;
    SceneFactory::instance().setCreator(kSceneMainMenu, &makeMainMenu);
    SceneFactory::instance().setCreator(kSceneBattle, &makeBattle);

    ZQUserGameData::sendDebugData();  // no scene at all
    // A scene now exists but is of the wrong kind, which is a separate case from having no scene
    // at all.
    GameContext::getCtx()->CreateScene(kSceneBattle);
    ZQUserGameData::sendDebugData();
    ZQUserGameData::updateMainMenuBottmLayer();
    data.UpdateMainMenuNewGiftCount(4);
    EXPECT_TRUE(hookLog.empty());
    EXPECT_EQ(data.getZQUserCommonData()->GetGiftCount(), 4) << "the count is stored in any scene";

    GameContext::getCtx()->CreateScene(kSceneMainMenu);
    ZQUserGameData::sendDebugData();
    ZQUserGameData::updateMainMenuBottmLayer();
    data.UpdateMainMenuNewGiftCount(6);
    // The whole log is compared, so this also proves that nothing was recorded earlier and that
    // the hooks ran in the order of the calls.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"sendDebugData", "UpdateMainMenuBottomData",
                                                   "UpdateMainMenuSocialCount"}));
    EXPECT_EQ(data.getZQUserCommonData()->GetGiftCount(), 6);
}

// Follows one proof of purchase from the bridge into the saved keys, across a restart, and out
// again. The saved keys and the bridge's list must agree at each stage.
TEST_F(AggregateTest, PendingPurchaseParkedByTheStoreBridgeSurvivesANewProcess) {
    open();
    CCInAppPurchase::sharedIAP()->completeBuySoulStar("{\"orderId\":\"GPA.7\"}", "sig+nature");
    // The shop fills in the rest of the purchase before it sends it to the server.
    data_->setIntValue("slRazideradeChangeCount", 60);

    CCInAppPurchase::end();
    // An empty in-memory store replaces the one in use, so whatever the restarted game data
    // reports must have come from what was saved and not from the bridge's memory.
    CCInAppPurchase::setPendingPurchaseStore(std::make_unique<InMemoryPendingPurchaseStore>());
    ZQUserGameData& next = restart();
    const PendingPurchaseRecord kept = next.loadPendingPurchase();
    EXPECT_EQ(kept.data, "{\"orderId\":\"GPA.7\"}");
    EXPECT_EQ(kept.extraData, "sig+nature");
    EXPECT_EQ(kept.changeCount, 60);
    const auto parked = CCInAppPurchase::pendingPurchaseStore().pending();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0].data, kept.data);
    // The signature is optional in the bridge's record, so it is compared as an optional: an
    // absent signature would not equal an empty one.
    EXPECT_EQ(parked[0].signature, std::optional<std::string>("sig+nature"));

    // The server's answer: the screen removes the proof, which clears the keys.
    EXPECT_TRUE(CCInAppPurchase::pendingPurchaseStore().remove(kept.data));
    // A second restart is needed here, as it shows that the removal itself was saved and not
    // merely applied to the running data.
    EXPECT_FALSE(restart().loadPendingPurchase().pending());
}

// The return value of park tells whether the proof reached the durable keys. They hold one proof,
// so a second is kept in the pending list but answers false until the first is removed.
TEST_F(AggregateTest, SecondProofWhileOneWaitsIsKeptAndMovesIntoTheKeysWhenTheyFree) {
    open();
    PendingPurchaseStore& store = CCInAppPurchase::pendingPurchaseStore();
    EXPECT_TRUE(store.park({"first", std::nullopt}));
    EXPECT_FALSE(store.park({"second", std::string("s2")})) << "only one proof fits the keys";
    // Parking the same data again updates the waiting entry: the list below holds two proofs, not
    // three, and the first has gained its signature.
    EXPECT_TRUE(store.park({"first", std::string("s1")})) << "the same purchase reported again";
    auto pending = store.pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], (PendingPurchase{"first", std::string("s1")}));
    EXPECT_EQ(pending[1], (PendingPurchase{"second", std::string("s2")}));

    // Removing the proof in the keys makes room, and the waiting one must move in with its
    // signature, without being parked again.
    EXPECT_TRUE(store.remove("first"));
    EXPECT_EQ(data_->loadPendingPurchase().data, "second") << "now durable";
    EXPECT_EQ(data_->loadPendingPurchase().extraData, "s2");
    EXPECT_FALSE(store.remove("nothing"));

    // The game data goes: its proofs stay known to the bridge for the rest of the run.
    data_.reset();
    // The store is asked for again instead of going through the earlier reference, because the
    // game data it was obtained under has just been destroyed.
    pending = CCInAppPurchase::pendingPurchaseStore().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].data, "second");
}

// The string table and the request builders don't receive the game data directly. They find it
// through what it installs when opened, so this test reads each value back through those managers.
TEST_F(AggregateTest, TheStoreAnswersTheLanguageAndTheRequestIdentity) {
    // The file lies in the folder for "en" and has to exist before initData reads the strings.
    // Finding "Hi" shows that the right language folder was chosen.
    TempFolder::writeAll(writable() / "ZQ/en/data/ZQStringData.xml",
                         "<String><GameString><String name=\"Locale\" value=\"en\"/>"
                         "<String name=\"Hello\" value=\"Hi\"/></GameString></String>");
    ZQUserGameData& data = open();
    StringManager::getStringManager()->initData(std::nullopt, true);
    EXPECT_EQ(StringManager::getStringManager()->getStringValue("Hello"), "Hi");

    data.getZQUserCommonData()->SetPlayerUniqueNumber(4242);
    data.getZQUserCommonData()->SetSecurityKey(-7);
    data.setCharValue("Dungeon_Enter_Key", "ZW50ZXI=");
    RequestDataSource& source = NetworkManager::getNetworkManager()->dataSource();
    EXPECT_EQ(source.GetPlayerUniqueNumber(), 4242);
    EXPECT_EQ(source.GetSecurityKey(), -7);
    EXPECT_EQ(source.getCharValue("Dungeon_Enter_Key"), "ZW50ZXI=");
    EXPECT_EQ(source.getCharValue("absent"), "");
    // The name is set after the source was obtained, so the source has to read the profile at the
    // time of the call and not keep an earlier copy.
    data.getZQUserCommonData()->SetNickName("Kim");
    EXPECT_EQ(source.GetNickName(), "Kim");
    EXPECT_EQ(source.getMaterialCardName(6001), "") << "no material card table loaded";

    data_.reset();
    // The source is fetched anew, since the reference above must not be used once the game data is
    // gone. A number of 0 in place of 4242 shows that the link was cut.
    EXPECT_EQ(NetworkManager::getNetworkManager()->dataSource().GetPlayerUniqueNumber(), 0)
        << "a gone game data answers nothing";
    // The string manager outlives this test, so its language source is cleared to keep later tests
    // from depending on this one.
    StringManager::getStringManager()->setLanguageSource(nullptr);
}

// Walks the history mark through its values: 0 with no copy outside the parties, 1 for a copy
// below its highest level, 2 for one at the highest level, and 3 for a registered card. Each
// SetMapCard call works the marks out again from the list it is given.
TEST_F(AggregateTest, OwnedCardsSetTheHistoryMarksOfTheCardTable) {
    tools::ZipBuilder zip;
    zip.file(
        "ZQ/data/AvatarInfo.xml",
        "<AvatarInfo><Info><Card slAvatarXmlUnique=\"1\" ssAvatarLevelMax=\"3\" slAvatarLevelTable=\"2\"/>"
        "<Card slAvatarXmlUnique=\"2\" ssAvatarLevelMax=\"3\" "
        "slAvatarLevelTable=\"2\"/></Info></AvatarInfo>");
    // The levels start at 0, 10 and 20 experience, and both cards end at level 3. A card with 25
    // experience is therefore at its highest level, and one with 0 is at level 1.
    zip.file("ZQ/data/AvatarLevel_2.xml",
             "<AvatarLevel><Lv><Row ID=\"1\" slAccrueExp=\"0\" slNeedExp=\"10\"/>"
             "<Row ID=\"2\" slAccrueExp=\"10\" slNeedExp=\"10\"/><Row ID=\"3\" slAccrueExp=\"20\" "
             "slNeedExp=\"0\"/></Lv></AvatarLevel>");
    zip.file("ZQ/data/ZQ_HistoryLibraryInfo.xml",
             "<HistoryLibraryInfo><Info><Card id=\"1\" ZQCountry=\"1\" slAvatarXmlUnique=\"1\"/>"
             "<Card id=\"2\" ZQCountry=\"1\" slAvatarXmlUnique=\"2\"/></Info></HistoryLibraryInfo>");
    ASSERT_TRUE(zip.write((writable() / "ZQ.dat").string()));
    // The archive must be complete on disk and opened before initXmData, which reads the card
    // tables out of it.
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    ZQUserGameData& data = open();
    ZQcardInfoData& cards = *data.getZQcardInfoData();
    cards.initXmData();
    ASSERT_TRUE(cards.hasHistoryCardbyXmlunique(1));

    _ST_AVATAR topInParty;
    topInParty.cardId = 1;
    topInParty.exp = 25;
    // A non-zero party entry puts the copy in a party; the later copy with the entry set to 0
    // counts as outside.
    topInParty.pveParty[0] = 1;
    _ST_AVATAR lowOutside;
    lowOutside.cardId = 1;
    lowOutside.exp = 0;
    _ST_AVATAR topOutside = topInParty;
    topOutside.pveParty[0] = 0;
    ZQUserCommonData& profile = *data.getZQUserCommonData();

    // The copy in the party is at its highest level, so counting it would give 2. The expected 1
    // comes from the low copy alone.
    profile.SetMapCard({topInParty, lowOutside});
    EXPECT_EQ(cards.getHistoryCardType(1), 1) << "only the copy outside the parties counts";
    // The low copy comes second on purpose: if the last copy simply won, the mark would drop from
    // 2 to 1.
    profile.SetMapCard({topOutside, lowOutside});
    EXPECT_EQ(cards.getHistoryCardType(1), 2) << "a copy at its highest level is not lowered by another";
    // With the only copy in a party the mark returns to 0, so a mark of 2 does not outlast the
    // copy that earned it.
    profile.SetMapCard({topInParty});
    EXPECT_EQ(cards.getHistoryCardType(1), 0);
    // The mark is set by hand first. The low copy given next would earn only 1, so a 3 afterwards
    // proves that it was not overwritten.
    cards.setHistoryCardType(2, 3);
    _ST_AVATAR registered = lowOutside;
    registered.cardId = 2;
    profile.SetMapCard({registered});
    EXPECT_EQ(cards.getHistoryCardType(2), 3) << "a registered card stays registered";

    profile.SetGameMoney(500);
    profile.SetRazideRadeCount(7);
    EXPECT_EQ(profile.gambleBalance(ZQGambleCurrency::GameMoney), 500) << "the card table sees the balances";
    EXPECT_EQ(profile.gambleBalance(ZQGambleCurrency::SoulStar), 7);
    // Each list replaces the one before, so only the single card from the last call is owned.
    EXPECT_EQ(profile.ownedCards().size(), 1u);
}

// Changing the current stamina has to keep the scheduled notification in step: below the maximum
// it is added, at the maximum it is removed, and both calls carry the same id.
TEST_F(AggregateTest, StaminaBelowItsMaximumSchedulesTheFullNotificationOnTheJavaChannel) {
    // Types are rows of the file: type 5 is the fifth.
    std::string types = "<ROOT>";
    // All five rows are written because a type is found by its position; a file with only the row
    // for type 5 would make it the first.
    for (int type = 1; type <= 5; ++type) {
        types += "<Type type=\"" + std::to_string(type) +
                 "\" strTicker=\"Stamina is full\" strTitle=\"Stamina\" strMessage=\"Full again.\"/>";
    }
    TempFolder::writeAll(writable() / "ZQ/en/data/PushNotification.xml", types + "</ROOT>");
    ZQUserGameData& data = open();
    data.initXmData();
    ZQUserCommonData& profile = *data.getZQUserCommonData();
    profile.SetPVEStaminaMax(50);
    profile.SetPVEStaminaNow(50);
    profile.SetPVPStaminaMax(10);
    // Throws away the calls caused by the setup above, so that the counts below cover one change
    // each.
    takeJava();

    // 7 of 10 is below the maximum, so exactly one call is expected, and it must be an add.
    profile.SetPVPStaminaNow(7);
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, JavaChannel::kLocalNotificationAdd);
    EXPECT_EQ(calls[0].a, 5000000) << "sub 0 + type 5 x 1,000,000";
    EXPECT_EQ(calls[0].b, 1800);
    // A missing text becomes an empty string, so the check fails cleanly instead of reading an
    // empty optional.
    EXPECT_NE(calls[0].first.value_or("").find("Stamina is full"), std::string::npos);

    profile.SetPVPStaminaNow(10);
    calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, JavaChannel::kLocalNotificationRemove);
    // The id matches the one used when adding; with another id the notification already scheduled
    // would stay.
    EXPECT_EQ(calls[0].a, 5000000);
}

// Links two parts of the game data: a card recorded in the profile's collection must also set the
// flag of that card in each achievement row checked here, and a card that was merely seen must
// not.
TEST_F(AggregateTest, ObtainedCardsReachTheAchievementTables) {
    tools::ZipBuilder zip;
    zip.file("ZQ/data/AchievementPairedCard.xml",
             "<Achievement><Row ID=\"301\" type=\"1\" slCards=\"100:101\"/></Achievement>");
    ASSERT_TRUE(zip.write((writable() / "ZQ.dat").string()));
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    ZQUserGameData& data = open();
    data.initXmData();
    ZQUserCommonData& profile = *data.getZQUserCommonData();
    // The pointer is taken once and read again after each update, so the table has to change this
    // record in place.
    const _ST_ACHIEVEMENT* pair = data.getZQAchievementPairedCardData()->getAchievementData(301);
    ASSERT_NE(pair, nullptr);

    profile.UpdatemapCollection(100, _ST_COLLECTION::kSeen);
    EXPECT_EQ(pair->collectedFlags[0], _ST_ACHIEVEMENT::kNotCollected) << "a card only seen";
    profile.UpdatemapCollection(100, _ST_COLLECTION::kObtained);
    // The flags follow the order of the list "100:101": obtaining card 100 sets entry 0 and leaves
    // entry 1 alone.
    EXPECT_EQ(pair->collectedFlags[0], _ST_ACHIEVEMENT::kCollectedNew);
    EXPECT_EQ(pair->collectedFlags[1], _ST_ACHIEVEMENT::kNotCollected);
    EXPECT_EQ(profile.GetmapCollection().at(100).kind, _ST_COLLECTION::kObtained);

    profile.UpdatemapCollection(6001, _ST_COLLECTION::kObtained);
    // Presence is tested with count because at() would throw for the missing key, which is the
    // expected outcome here.
    EXPECT_EQ(profile.GetmapCollection().count(6001), 0u) << "a material card joins no collection";
}

TEST_F(AggregateTest, SocialDataRemembersWhereThePlayerWas) {
    ZQSocialData& social = *open().getZQSocialData();
    EXPECT_EQ(social.GetCurPage(), 0);
    social.SetSearchFriend("kim");
    social.SetCurType(2);
    social.SetCurPage(3);
    social.SetCurRow(4);
    EXPECT_EQ(social.GetSearchFriend(), "kim");
    social.ClearSearchFriend();
    social.ClearCurPage();
    EXPECT_EQ(social.GetSearchFriend(), "");
    EXPECT_EQ(social.GetCurPage(), 0);
    // Clearing the page leaves the row as it was, so a caller that wants both reset has to set the
    // row itself.
    EXPECT_EQ(social.GetCurRow(), 4);
}

// Flags that start open matter when a server answer leaves them out: the record then keeps its
// default, and a default of false would close it.
TEST(SocialRecordsTest, NewFriendHasItsFlagsOpenAndEveryNumberZero) {
    const _ST_FRIEND fresh;
    EXPECT_TRUE(fresh.giftSendable);
    EXPECT_TRUE(fresh.infoOpen);
    EXPECT_TRUE(fresh.pictureOpen);
    EXPECT_EQ(fresh.playerUniqueNumber, 0);
    EXPECT_EQ(fresh.avatarUniqueNumber, 0);
    EXPECT_EQ(fresh.friendType, 0);
    EXPECT_TRUE(_ST_MESSAGE().pictureOpen);
    EXPECT_TRUE(_ST_SNSFRIENDONGAME().supportedDevice);
}

TEST(SocialRecordsTest, FriendPictureIsTakenOnlyWhenOpenOrASocialFriend) {
    // The rows cover a missing flag, which counts as open, a flag of 0, which hides the address
    // from strangers but not for a social friend, and a flag sent as the text "1" instead of a
    // number.
    struct Case {
        const char* element;
        bool socialFriend;
        bool pictureOpen;
        const char* url;
    } cases[] = {
        {R"({"wstrUserURL":"https://p/1"})", false, true, "https://p/1"},
        {R"({"wstrUserURL":"https://p/1","ucUserPictureOpen":0})", false, false, ""},
        {R"({"wstrUserURL":"https://p/1","ucUserPictureOpen":0})", true, false, "https://p/1"},
        {R"({"wstrUserURL":"https://p/1","ucUserPictureOpen":"1"})", false, true, "https://p/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        _ST_FRIEND player;
        player.read(*JsonRead::parseObject(c.element), c.socialFriend);
        // For a social friend the address is kept while the flag still reads as closed, so the two
        // are checked separately.
        EXPECT_EQ(player.pictureOpen, c.pictureOpen);
        EXPECT_EQ(player.userURL, c.url);
        // Messages follow the same picture rule as friends, so each case is run through both
        // record types.
        _ST_MESSAGE message;
        message.read(*JsonRead::parseObject(c.element), c.socialFriend);
        EXPECT_EQ(message.userURL, c.url);
    }
}

// Server fields arrive as numbers or as text, and both must land in the field's own type. The date
// becomes seconds since 1970, which depends on the time zone, hence the pinned one.
TEST_F(AggregateTest, FriendFieldsReadByTheirTypesInThePinnedTimeZone) {
    _ST_FRIEND player;
    player.read(*JsonRead::parseObject(R"({"slPlayerUniqueNumber":"12","wstrNickName":"Kim",
        "sl64AvatarUniqueNumber":"9007199254740993","slAvatarXmlUnique":101,"ucUseFlag":1,
        "dtFriendAvatarUseDate":"2024-3-1 10:00:00","ssFriendType":1,"sl64UID":"88","ucGiftSendFlag":0,
        "ucUserInfoOpen":1,"ucOverLevelAvatar":3})"),
                false);
    EXPECT_EQ(player.playerUniqueNumber, 12);
    EXPECT_EQ(player.nickName, "Kim");
    // The value is 2 to the power 53 plus 1; passing through a double would turn it into
    // 9007199254740992.
    EXPECT_EQ(player.avatarUniqueNumber, 9007199254740993LL) << "64-bit text, beyond a double's precision";
    EXPECT_EQ(player.avatarXmlUnique, 101);
    // Midnight UTC on 1 March 2024 is 1709251200, and ten hours add 36000. The month and day are
    // written without leading zeros and must still be read.
    EXPECT_EQ(player.friendAvatarUseDate, 1709287200);
    EXPECT_EQ(player.friendType, 1);
    EXPECT_EQ(player.snsUID, "88");
    EXPECT_FALSE(player.giftSendable);
    EXPECT_TRUE(player.infoOpen);
    EXPECT_EQ(player.overLevelAvatar, 3);
    // This field is not in the text, so it keeps 0, while its neighbour above was given 3.
    EXPECT_EQ(player.overLevelSkill, 0);

    _ST_FRIEND notInUse;
    notInUse.read(*JsonRead::parseObject(R"({"ucUseFlag":0,"dtFriendAvatarUseDate":"2024-3-1 10:00:00"})"),
                  false);
    EXPECT_EQ(notInUse.friendAvatarUseDate, 0) << "the date counts only while the card is in use";

    _ST_BANNER banner;
    banner.read(
        *JsonRead::parseObject(R"({"slUniqueNumber":5,"ucBannerType":100,"strOpenURL":"https://x"})"));
    // 100 and 99 lie on either side of the limit, so a comparison off by one fails one of the two
    // checks.
    EXPECT_FALSE(banner.isMainMenuBanner());
    // The same record is read a second time, so the new type has to replace the 100 left by the
    // first reading.
    banner.read(*JsonRead::parseObject(R"({"ucBannerType":99})"));
    EXPECT_TRUE(banner.isMainMenuBanner());
    EXPECT_EQ(banner.bigImageShowType, 0);
}

// Takes the load order from the trace events and compares it with a fixed list. Tables absent from
// the pack don't break the order check, so the ones that must be there are checked by name at the
// end.
TEST_F(AggregateTest, MasterTablesLoadInTheirOrderWithTheBattleConfigurationLast) {
    // The built resource pack, and the localised tables the language archive would hold.
    fs::copy(fs::path(ZQ_BINARY_DIR) / "resources" / "download" / "ZQ.dat", writable() / "ZQ.dat");
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    TempFolder::writeAll(writable() / "ZQ/en/data/CommunityURL.xml", "<ROOT><URL key=\"home\" value=\"https://x\"/></ROOT>");
    // An empty root is enough for these files, since the test looks at when a table loads and not
    // at its rows.
    TempFolder::writeAll(writable() / "ZQ/en/data/ZQ_ExchangeInfo.xml", "<ROOT/>");
    TempFolder::writeAll(writable() / "ZQ/en/data/ZQ_TutorialScript.xml", "<ROOT/>");
    TempFolder::writeAll(writable() / "ZQ/en/data/PushNotification.xml", "<ROOT/>");
    // The capture starts before the game data is opened, because events sent earlier would not be
    // recorded.
    engine::trace::Capture capture;
    open().initXmData();
    // The tables in the order they must load (a table missing from the pack is left out).
    const std::vector<std::string> order = {
        "map_block_random", "map_skill_name",  "stage_info",       "map_info",        "item_purchase",
        "localizing_info",  "community_url",   "ranking_points",   "soul_star_price", "message_info",
        "event_coupon_name", "daily_login_bonus", "guild_area_codes", "guild_politics", "story_info",
        "tutorial_teams",   "tutorial_script", "exchange_info",    "push_notification", "battle_info"};
    std::vector<std::string> loaded;
    // Keeps the first load of each listed table. Tables outside the list are ignored, and a
    // repeated load doesn't move a table from its first position.
    for (const engine::TraceEvent& e : capture.named("data_table_loaded")) {
        const std::string table = e.text("table");
        if (std::find(order.begin(), order.end(), table) != order.end() &&
            std::find(loaded.begin(), loaded.end(), table) == loaded.end())
            loaded.push_back(table);
    }
    // The listed order is reduced to the tables that did load, so the comparison is about sequence
    // alone. If map_info loaded before stage_info, the expected list would still put stage_info
    // first and the two would differ.
    std::vector<std::string> expected;
    for (const std::string& table : order)
        if (std::find(loaded.begin(), loaded.end(), table) != loaded.end()) expected.push_back(table);
    EXPECT_EQ(loaded, expected);
    // The order check would pass even with nothing loaded, as both lists would be empty; this loop
    // rules that out.
    for (const char* needed : {"map_block_random", "item_purchase", "ranking_points", "soul_star_price", "tutorial_teams",
                               "exchange_info", "battle_info"}) {
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), needed), loaded.end()) << needed << " was loaded";
    }
}

}  // namespace
}  // namespace gamedata_test
