// The won battle's report against the development servers: the request as the server logs it,
// the reply applied to the game data, the reward picture fetched and kept, the record of the
// battle ended only once the server answered, a lost report sent again by the popup or by a
// resume after a kill, the server's refusals, and the ranking zone's score report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle_report/ReportFixture.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "uicontrol/PopupDialog.h"

namespace report_test {
namespace {

// The same text is the picture's address in the result data and its path below the writable root,
// so one constant serves both checks.
constexpr const char* kRewardPicture = "ZQ/Image/reward/ZQ_Reward_Coupon.png";

bool written(const std::string& relative) {
    return std::filesystem::exists(engine::FileSystem::instance().writableRoot() + relative);
}

std::string storedText(ZQUserGameData& game, const char* key) {
    // A key without a value reads as null and becomes an empty text, so the tests do not tell an
    // absent value from an empty one.
    const char* value = game.getCharValue(key);
    return value ? value : "";
}

// A host that only notes whether the report was asked for.
class ReportHost final : public BattleFlowHost {
 public:
    // Saving and the retry popup do nothing here, so a battle run on this host leaves the stored
    // snapshot and the screen alone.
    void SaveBattlePoint(BattleFlow&) override {}
    void callback_ResultBattle() override { ++reports; }
    void ShowRetryPopup() override {}
    // The flow gets references to this host's own counters, which keeps a resumed battle from
    // moving the process-wide ones that battle() resets.
    int& skillUniqueCounter() override { return skills; }
    int& funcUniqueCounter() override { return functions; }
    int reports = 0;
    int skills = 0;
    int functions = 0;
};

// 0 stands for no leave at all. With several leaves the last one counts, so a later wrong leave is
// not hidden by an earlier right one.
int lastLeftFor(const std::vector<engine::TraceEvent>& leaves) {
    return leaves.empty() ? 0 : static_cast<int>(leaves.back().integer("scene"));
}

TEST_F(ReportTest, WonBattleIsReportedWithItsProofAndTheRewardsAreKept) {
    // A value has to be stored first, or the check further down that the key reads as empty would
    // pass without anything having been cleared.
    game().setCharValue("Dungeon_Enter_Key", "WlFg");
    ZQBattleLayer* layer = battle();
    playToTheReport(layer);
    // This has to come before settle(): the report has been sent, but the frames that hand over
    // its answer have not run yet.
    EXPECT_EQ(game().GetZQIsPlaying(), 1) << "the won battle stays resumable until the server answers";
    settle();

    const auto sent = logged("dungeon_clear");
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> names;
    for (const auto& field : sent[0].fields) names.push_back(field.name);
    // Comparing whole vectors fixes the order of the fields as well as their names, and fails on
    // an extra field too.
    EXPECT_EQ(names, (std::vector<std::string>{"cmd", "slPlayerUniqueNumber", "slMapInfoID", "ssSecurityKey",
                                               "wstrSoulKey"}));
    EXPECT_EQ(sent[0].field("slPlayerUniqueNumber"), std::to_string(player_));
    EXPECT_EQ(sent[0].field("slMapInfoID"), std::to_string(game().getZQMapInfoData()->getCurMapID()));
    EXPECT_EQ(sent[0].field("ssSecurityKey"), std::to_string(key_));
    EXPECT_FALSE(sent[0].field("wstrSoulKey").empty());

    // The world's reply: two cards, one of them with card id 0, which counts for nothing.
    ZQResultData& result = *game().getZQResultData();
    ASSERT_EQ(result.GetVecAvatar().size(), 1u);
    EXPECT_EQ(result.GetVecAvatar()[0].cardId, 3);
    // The number is far above 2147483647, so it also shows that the unique number passes through
    // the reply and the game data without being cut to 32 bits.
    EXPECT_EQ(result.GetVecAvatar()[0].uniqueNumber, 100000000101LL);
    bool owned = false;
    // The card is searched for by its unique number and not by position, since the sign-in may
    // already have given the player other cards.
    for (const _ST_AVATAR& card : game().getZQUserCommonData()->GetMapCard())
        owned = owned || card.uniqueNumber == 100000000101LL;
    EXPECT_TRUE(owned) << "the character card joined the player's cards";
    EXPECT_EQ(result.GetSoulStar(), 2);
    EXPECT_EQ(result.getRewardFriendPoint(), 10);
    EXPECT_EQ(game().GetLastAchievementPoint(), 5);
    EXPECT_TRUE(game().getZQUserBattleData()->GetShowResult());

    EXPECT_EQ(storedText(game(), "Dungeon_Enter_Key"), "") << "the next report carries no stale proof";
    EXPECT_EQ(game().GetZQIsPlaying(), 0) << "the answered battle is not resumed";
    EXPECT_EQ(game().GetZQUserBattleData("S"), nullptr) << "its snapshot is gone";

    // The reward picture was fetched from the download server and kept under its own folder.
    ASSERT_EQ(logged("dungeon_clear").size(), 1u);
    EXPECT_EQ(result.GetRewardItemURL(), kRewardPicture);
    ASSERT_TRUE(written(kRewardPicture));
    // Decoding the file shows that a whole picture was kept; its existence alone would also hold
    // for a cut-off or wrong body.
    engine::Image picture;
    EXPECT_TRUE(picture.initWithImageFile(engine::FileSystem::instance().writableRoot() + kRewardPicture));
    EXPECT_EQ(lastLeftFor(events("battle_leave")), kSceneMainMenu);
}

TEST_F(ReportTest, ReportLostToTheNetworkIsSentAgainByThePopupOrByAResume) {
    // The count of 1 spends the fault on the first report, so the one sent again from the popup
    // reaches the server's normal answer.
    servers_.game().faults().set("dungeon_clear", devserver::Fault::of(devserver::FaultKind::Drop, 1));
    ZQBattleLayer* layer = battle();
    playToTheReport(layer);
    settle();

    EXPECT_EQ(popupText(), "NetworkDisconnect");
    // An unanswered report must leave both sides of the record as they were: no rewards in the
    // result data, and the battle still marked as playing with its snapshot in place.
    EXPECT_TRUE(game().getZQResultData()->GetVecAvatar().empty()) << "nothing was applied";
    EXPECT_TRUE(events("battle_leave").empty());
    EXPECT_EQ(game().GetZQIsPlaying(), 1) << "a kill now resumes the battle";
    const char* stored = game().GetZQUserBattleData("S");
    ASSERT_NE(stored, nullptr) << "the snapshot a restart resumes from is still there";

    {
        // What a restart at this popup does: the saved battle resumes at its report.
        std::optional<Json::Value> running = BattleSnapshot::decode(stored);
        // The snapshot is decoded before the popup's button is pressed, because the answered
        // report ends the record that it belongs to.
        ASSERT_TRUE(running);
        EngineBattleRandom random(1);
        NullBattlePresenter presenter;
        ReportHost host;
        // The resumed flow runs beside the live one with its own random source, presenter and
        // host. Its report therefore raises host.reports and sends no request, and the server's
        // log below still counts just the layer's two.
        BattleFlow resumed(layer->flow()->setup(), random, presenter, host);
        const BattleResume outcome = resumed.Resume(*running);
        ASSERT_TRUE(outcome.ok) << outcome.reason;
        EXPECT_EQ(outcome.enteredState, E_BATTLE_STATE_SEND_RESULT);
        EXPECT_EQ(host.reports, 1) << "the resumed battle sends its report again";
    }

    pressPopup(105);
    EXPECT_EQ(logged("dungeon_clear").size(), 2u) << "the popup's button sent the report again";
    EXPECT_EQ(game().getZQResultData()->GetVecAvatar().size(), 1u);
    EXPECT_EQ(game().GetZQIsPlaying(), 0);
    EXPECT_EQ(lastLeftFor(events("battle_leave")), kSceneMainMenu);
}

TEST_F(ReportTest, EitherButtonOfTheLostReportsPopupSendsTheReportAgainAndNeverBuysAContinue) {
    // Both buttons are tried in one process, so whatever the first round leaves behind has to be
    // cleared here or counted from a baseline.
    for (const int button : {105, 106}) {
        SCOPED_TRACE(button);
        servers_.game().faults().clearAll();
        servers_.game().faults().set("dungeon_clear", devserver::Fault::of(devserver::FaultKind::Drop, 1));
        capture_.emplace();
        useTestStrings();
        // Emptying the result data makes the later size of 1 mean one card credited in this round,
        // not one left over from the round before.
        game().getZQResultData()->Init();
        game().getZQUserCommonData()->SetRazideRadeCount(0);
        // The server's log keeps growing across the rounds. The first starts at 0 and ends at 2,
        // the second starts at 2 and ends at 4.
        const std::size_t before = logged("dungeon_clear").size();
        ZQBattleLayer* layer = battle();
        ASSERT_NE(layer, nullptr);
        game().SaveZQIsPlaying(1);
        // The report is asked for directly, without playing the battle to its end; the playing
        // mark is set by hand just before, as a won battle would still carry it.
        layer->callback_ResultBattle();
        settle();
        ASSERT_EQ(popupText(), "NetworkDisconnect");

        pressPopup(button);
        // The two requests are the dropped one and its repeat; a third would mean that one press
        // sent the report twice.
        EXPECT_EQ(logged("dungeon_clear").size(), before + 2) << "the report was sent again, once";
        EXPECT_TRUE(logged("dungeon_retry").empty()) << "a won battle is never continued";
        EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), 0);
        EXPECT_EQ(game().getZQResultData()->GetVecAvatar().size(), 1u) << "credited once";
        EXPECT_EQ(lastLeftFor(events("battle_leave")), kSceneMainMenu);
    }
}

TEST_F(ReportTest, RefusedReportsPopupLeavesByEitherButton) {
    for (const int button : {105, 106}) {
        SCOPED_TRACE(button);
        servers_.game().faults().clearAll();
        // The fault has no count here, unlike the dropped reports, as this popup is expected to
        // leave and not to send again.
        servers_.game().faults().set("dungeon_clear", devserver::Fault::errorCode(11013));
        capture_.emplace();
        useTestStrings();
        // The login type starts as 2 so that the -1 below is seen to come from leaving through the
        // popup.
        game().setCharValue("LoginType", "2");
        ZQBattleLayer* layer = battle();
        ASSERT_NE(layer, nullptr);
        game().SaveZQIsPlaying(1);
        layer->callback_ResultBattle();
        settle();
        ASSERT_EQ(popupText(), "strPleaseRetryLogin");
        pressPopup(button);
        EXPECT_EQ(lastLeftFor(events("battle_leave")), kSceneInit) << "the one answer the popup offers";
        EXPECT_EQ(storedText(game(), "LoginType"), "-1");
    }
}

TEST_F(ReportTest, ServerAnswersOtherThanSuccessLeaveTheRewardsUnapplied) {
    // Each case gives the popup, the state of the record and where the battle goes. At most one of
    // pressLeavesFor and leftAtOnce is set; with both at 0 the button sends the report again.
    struct Case {
        const char* what;
        devserver::Fault fault;
        std::string popup;       // "" for none
        bool recordEnded;
        int pressLeavesFor;      // the scene the popup's button leaves for; 0: the report is sent again
        int leftAtOnce;          // the scene left for without a popup
    };
    // An answer with an error code, even code 0, is a refusal: the record ends and the button
    // leaves. Maintenance ends the record too but leaves at once without a popup. An error page or
    // an empty body counts as a lost report, so the record stays and the button sends it again.
    const Case cases[] = {
        {"refused clear", devserver::Fault::errorCode(11015), "ClearError", true, kSceneMainMenu, 0},
        {"session lost", devserver::Fault::errorCode(11013), "strPleaseRetryLogin", true, kSceneInit, 0},
        {"other code", devserver::Fault::errorCode(77), "ErrorCode", true, kSceneMainMenu, 0},
        {"refused without a code", devserver::Fault::errorCode(0), "ErrorCode", true, kSceneMainMenu, 0},
        {"maintenance", devserver::Fault::of(devserver::FaultKind::Maintenance), "", true, 0, kSceneInit},
        {"error page", devserver::Fault::of(devserver::FaultKind::NotFoundPage, 1), "WebError", false, 0, 0},
        {"empty body", devserver::Fault::of(devserver::FaultKind::Empty, 1), "NetworkDisconnect", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servers_.game().faults().clearAll();
        servers_.game().faults().set("dungeon_clear", c.fault);
        capture_.emplace();
        useTestStrings();
        game().getZQResultData()->Init();
        game().SaveZQIsPlaying(1);
        game().setCharValue("LoginType", "2");
        const std::size_t before = logged("dungeon_clear").size();
        ZQBattleLayer* layer = battle();
        ASSERT_NE(layer, nullptr);
        game().SaveZQIsPlaying(1);
        layer->callback_ResultBattle();
        layer->callback_ResultBattle();  // a second call while the first waits sends nothing
        settle();
        // Two calls were made above and one request is expected, so a count of before + 2 here
        // would mean that the second call was not held back.
        EXPECT_EQ(logged("dungeon_clear").size(), before + 1);
        EXPECT_TRUE(game().getZQResultData()->GetVecAvatar().empty());
        EXPECT_EQ(game().GetZQIsPlaying(), c.recordEnded ? 0 : 1);
        EXPECT_EQ(popupText(), c.popup);
        // Without a popup there is nothing to press, and pressPopup() would fail its own
        // assertion, so this case ends here.
        if (c.leftAtOnce) {
            EXPECT_EQ(lastLeftFor(events("battle_leave")), c.leftAtOnce);
            continue;
        }
        EXPECT_TRUE(events("battle_leave").empty());
        // Clearing the faults first means that a report sent after the press gets the normal
        // answer. A wrongly repeated refusal would then show up both in the log and as a credited
        // card.
        servers_.game().faults().clearAll();
        pressPopup(105);
        if (c.pressLeavesFor) {
            EXPECT_EQ(logged("dungeon_clear").size(), before + 1) << "a refusal is not sent again";
            EXPECT_EQ(lastLeftFor(events("battle_leave")), c.pressLeavesFor);
            EXPECT_TRUE(game().getZQResultData()->GetVecAvatar().empty());
        } else {
            // For the error page the log goes from before + 1 to before + 2, and the second answer
            // brings the one card that the first did not.
            EXPECT_EQ(logged("dungeon_clear").size(), before + 2) << "a lost report is sent again";
            EXPECT_EQ(game().getZQResultData()->GetVecAvatar().size(), 1u);
        }
        // Of the cases that get this far, the lost session is the one that returns to kSceneInit,
        // and it must also drop the stored login type.
        if (c.pressLeavesFor == kSceneInit) {
            EXPECT_EQ(storedText(game(), "LoginType"), "-1");
        }
    }
}

TEST_F(ReportTest, RankingBattleReportsItsScoreAndALostReportIsSentAgainWithTheSameTotal) {
    servers_.game().faults().set("update_score", devserver::Fault::of(devserver::FaultKind::Drop, 1));
    // The zone of 1001 makes the same callback send update_score in place of dungeon_clear, which
    // the check for an empty dungeon_clear log confirms at the end.
    ZQBattleLayer* layer = battle(5, 1001);
    ASSERT_NE(layer, nullptr);
    ZQUserRankingData& ranking = *game().getZQUserRankingData();
    _ST_BATTLE_RANKING score;
    score.counters[1] = 120;
    score.counters[2] = 35;
    ranking.SetRankingData(score);
    // The expected total is read from the ranking data and not worked out here, and it is kept in
    // a local because the counters are back at 0 once the report is answered.
    const int total = ranking.SumRankingData();
    ASSERT_GT(total, 0);
    layer->callback_ResultBattle();
    settle();
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    EXPECT_EQ(ranking.SumRankingData(), total) << "the counters stay until the server answered";

    pressPopup(105);
    const auto sent = logged("update_score");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("slScore"), std::to_string(total));
    // The repeat must carry the full total again. Had the counters been cleared when the first
    // report was sent, this one would report 0.
    EXPECT_EQ(sent[1].field("slScore"), std::to_string(total));
    EXPECT_TRUE(ranking.GetIsNewSocre()) << "the world keeps the reported score as the best";
    EXPECT_EQ(ranking.SumRankingData(), 0);
    EXPECT_TRUE(logged("dungeon_clear").empty());
    EXPECT_EQ(lastLeftFor(events("battle_leave")), kSceneMainMenu);
}

TEST_F(ReportTest, RankingBattleReportsTheScoreItCountedAsItPlayed) {
    ZQBattleLayer* layer = battle(7, 1001);
    ASSERT_NE(layer, nullptr);
    // The ranking sample is won by auto-play.
    layer->flow()->SetAutoPlay(true);
    // The loop just runs frames and makes no moves of its own, as playToTheReport() would, since
    // auto-play is choosing them. It stops on a lost battle as well, which the assertion below
    // then reports.
    for (int frame = 0; frame < 100000 && !layer->flow()->ResultSent() && !layer->flow()->RetryShown(); ++frame)
        frames(1);
    ASSERT_TRUE(layer->flow()->ResultSent()) << "the ranking sample is won";
    // The battle's own counters, summed here: blocks, combos, clusters at once, kills, stages and
    // the battle's clear (the stage time is no score).
    const _ST_BATTLE_RANKING& counted = layer->flow()->rankingScore().GetRankingData();
    // The counters are numbered from 1 and the array from 0, hence the - 1: counter 1 is at index
    // 0. Both ends of the range are included.
    long long total = 0;
    for (int counter = ZQUserRankingData::kEnemyClear; counter <= ZQUserRankingData::kCSpecialBlock; ++counter)
        total += counted.counters[static_cast<std::size_t>(counter) - 1];
    // These four guard the comparison of totals below, which would also hold as 0 against 0 if the
    // battle had counted nothing.
    EXPECT_GT(counted.counters[ZQUserRankingData::kBlock - 1], 0);
    EXPECT_GT(counted.counters[ZQUserRankingData::kEnemyClear - 1], 0);
    EXPECT_GT(counted.counters[ZQUserRankingData::kClearStage - 1], 0);
    EXPECT_GT(counted.counters[ZQUserRankingData::kBattleClear - 1], 0);
    settle();

    const auto sent = logged("update_score");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("slScore"), std::to_string(total));
    // The local total was summed before settle(), so it still holds the reported score although
    // the game's counters now read 0.
    EXPECT_EQ(game().getZQUserRankingData()->SumRankingData(), 0) << "cleared once the server took it";
}

}  // namespace
}  // namespace report_test
