// The report reply's reading on its own: the cards of "soulset" sorted into the player's lists,
// bad rows and wrong types skipped, the reward coupon's URL only when granted, the best-score
// mark; and where a reward picture may be kept and what may be kept there.

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleRewardPicture.h"
#include "game/zq/ui/battle/BattleResultReply.h"

namespace {

// Uses EXPECT rather than ASSERT because a function that returns a value can't use gtest's fatal
// checks. Malformed text is therefore recorded as a failure with the parser's errors, and the test
// still goes on with whatever was read.
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

// Each test gets a fresh ZQUserGameData and a writable root inside its own temporary folder, so
// files written by one test can't be found by the next.
class RewardTest : public ::testing::Test {
 protected:
    void SetUp() override {
        // Runs before the writable root is set, so nothing the reset does can undo that setting.
        testing_support::resetProcess();
        engine::FileSystem::instance().setWritableRoot(folder_.path().string() + "/");
        game_ = std::make_unique<ZQUserGameData>();
    }
    void TearDown() override {
        // The game data is destroyed first, while the process-wide state it was created under is
        // still in place.
        game_.reset();
        testing_support::resetProcess();
    }

    // Encodes a plain picture whose bytes, alpha included, are all 90. The width is widened to
    // size_t before the multiplication, so the byte count is worked out in that type: 40 x 30
    // gives 4800 bytes. A failed encoding gives an empty string.
    std::string png(int width, int height) {
        engine::Image image;
        EXPECT_TRUE(image.initWithRGBA(width, height,
                                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 90)));
        return image.encodePNG().value_or("");
    }

    // Declared before game_, so it is built earlier and destroyed later than the game data.
    testing_support::TempFolder folder_{"zq-reward"};
    std::unique_ptr<ZQUserGameData> game_;
};

// Five of the eight object rows count. Card ids 12 and 14 go to the map cards, 2005 to the secret
// plans, 6100 to the treasure material, and 4100 only to the result. A unique number of "0", a
// card id of 0 and a null card id each drop their row, while the id sent as the text "14" is
// accepted. The null, number, string and array entries must be passed over without ending the loop
// early.
TEST_F(RewardTest, CardsWonAreSortedByKindAndBadRowsAreSkipped) {
    const Json::Value reply = parse(R"({
        "soulset": [
            {"sl64AvatarUniqueNumber": "900000000001", "slAvatarXmlUnique": 12, "slAvatarExp": 40},
            {"sl64AvatarUniqueNumber": "900000000002", "slAvatarXmlUnique": 2005},
            {"sl64AvatarUniqueNumber": "900000000003", "slAvatarXmlUnique": 6100},
            {"sl64AvatarUniqueNumber": "900000000004", "slAvatarXmlUnique": 4100},
            {"sl64AvatarUniqueNumber": "0", "slAvatarXmlUnique": 13},
            {"sl64AvatarUniqueNumber": "900000000005", "slAvatarXmlUnique": 0},
            {"sl64AvatarUniqueNumber": "900000000006", "slAvatarXmlUnique": null},
            {"sl64AvatarUniqueNumber": "900000000007", "slAvatarXmlUnique": "14", "ucOverLevelAvatar": 2},
            null, 7, "card", []
        ],
        "newAvatar": [null, {"slAvatarXmlUnique": 15}, 3],
        "eventtype": -1,
        "ssGetSoulStar": "3", "slAchievePoint": -4, "slIncrementalFriendPoint": [1],
        "RewardCoupon": null
    })");
    // The coupon is null, so there is no picture URL to hand back.
    EXPECT_EQ(BattleResultReply::ApplyDungeonClear(*game_, reply), "");

    ZQUserCommonData& common = *game_->getZQUserCommonData();
    std::vector<std::int64_t> gained;
    // The result data lists every accepted card in reply order, whatever its kind, so it is the
    // one list here that shows card 4100 was taken.
    for (const _ST_AVATAR& card : game_->getZQResultData()->GetVecAvatar()) gained.push_back(card.uniqueNumber);
    EXPECT_EQ(gained, (std::vector<std::int64_t>{900000000001, 900000000002, 900000000003, 900000000004,
                                                  900000000007}))
        << "an entry without both a unique number and a card id counts for nothing";
    // Keeps the order of the list, so the comparisons below check the order of the cards as well
    // as their presence.
    const auto numbers = [](const std::vector<_ST_AVATAR>& cards) {
        std::vector<std::int64_t> out;
        for (const _ST_AVATAR& card : cards) out.push_back(card.uniqueNumber);
        return out;
    };
    EXPECT_EQ(numbers(common.GetMapCard()), (std::vector<std::int64_t>{900000000001, 900000000007}));
    EXPECT_EQ(numbers(common.GetListSecretPlan()), (std::vector<std::int64_t>{900000000002}));
    EXPECT_EQ(numbers(common.GetListTreasureMaterialCard()), (std::vector<std::int64_t>{900000000003}))
        << "a treasure card joins no owned list";
    // The last accepted row is the one ending in 7, the only one that carries ucOverLevelAvatar.
    EXPECT_EQ(game_->getZQResultData()->GetVecAvatar().back().overLevel, 2);
    EXPECT_EQ(game_->getZQResultData()->GetSoulStar(), 3) << "a number sent as text reads as the number";
    EXPECT_EQ(game_->GetLastAchievementPoint(), 0) << "points below 1 are not added";
    EXPECT_EQ(game_->GetAchievementPoint(), 0);
    // An array stands where a number is expected; it must read as 0 and not raise an error.
    EXPECT_EQ(game_->getZQResultData()->getRewardFriendPoint(), 0);
    // The result is still marked to be shown, although much of this reply was unusable.
    EXPECT_TRUE(game_->getZQUserBattleData()->GetShowResult());
}

// ApplyDungeonClear returns the picture's URL, or an empty string when there is nothing to fetch.
// The coupon has to be an object, its slResult has to read as 1, as a number or as text, and its
// URL has to be a string.
TEST_F(RewardTest, RewardPictureUrlIsTakenOnlyFromAGrantedCoupon) {
    struct Case {
        const char* coupon;
        const char* url;
    };
    // The last two cases aren't objects. JsonCpp raises an error when a member is looked up by
    // name in a string value, so the type has to be checked before the fields are read.
    const Case cases[] = {
        {R"({"slResult": 1, "strAvatarURL": "https://cdn.test/r/a.png"})", "https://cdn.test/r/a.png"},
        {R"({"slResult": 0, "strAvatarURL": "https://cdn.test/r/a.png"})", ""},
        {R"({"slResult": 1, "strAvatarURL": null})", ""},
        {R"({"slResult": "1", "strAvatarURL": "https://cdn.test/r/b.jpg"})", "https://cdn.test/r/b.jpg"},
        {R"("granted")", ""},
        {R"(null)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coupon);
        // New game data for each case, so nothing applied from one coupon can affect the next.
        game_ = std::make_unique<ZQUserGameData>();
        // The coupon text is spliced in as raw JSON, which lets a case be an object, a quoted
        // string or null.
        const Json::Value reply = parse(std::string(R"({"RewardCoupon": )") + c.coupon + "}");
        EXPECT_EQ(BattleResultReply::ApplyDungeonClear(*game_, reply), c.url);
    }
}

// The mark depends on the first row's slScore equalling the sum of the local counters. 155 matches
// as a number or as text; 154, a missing score, no row, a null row and a MyInfo that isn't an
// object all leave it unset.
TEST_F(RewardTest, NewBestScoreIsMarkedOnlyWhenTheStoredBestIsTheTotalReported) {
    struct Case {
        const char* reply;
        bool best;
    };
    const Case cases[] = {
        {R"({"MyInfo": {"rows": [{"slScore": 155}]}})", true},
        {R"({"MyInfo": {"rows": [{"slScore": "155"}]}})", true},
        {R"({"MyInfo": {"rows": [{"slScore": 154}]}})", false},
        {R"({"MyInfo": {"rows": [{}]}})", false},
        {R"({"MyInfo": {"rows": []}})", false},
        {R"({"MyInfo": {"rows": [null]}})", false},
        {R"({"MyInfo": 5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ZQUserRankingData& ranking = *game_->getZQUserRankingData();
        // The same game data serves every case, so the mark left by a matching case has to be
        // cleared or the following ones would start with it set.
        ranking.SetIsNewSocre(false);
        _ST_BATTLE_RANKING score;
        // The total is split over two counters, 150 + 5 = 155, so a match needs the sum and not a
        // single counter.
        score.counters[1] = 150;
        score.counters[3] = 5;
        ranking.SetRankingData(score);
        ASSERT_EQ(ranking.SumRankingData(), 155);
        // The comparison has to be made before the counters are cleared, since afterwards the sum
        // is 0 and 155 could no longer match.
        BattleResultReply::ApplyUpdateScore(*game_, parse(c.reply));
        EXPECT_EQ(ranking.GetIsNewSocre(), c.best);
        // Checked for every case, so the clearing must not depend on a well-formed MyInfo.
        EXPECT_EQ(ranking.SumRankingData(), 0) << "the counters are cleared after an answer";
    }
}

// The stored name is the reward folder plus the last segment of the URL; the URL's own directories
// are dropped, as with /a/coupon-2.jpg. A name that isn't plainly a picture is refused outright,
// not repaired: "picture.png?size=2" isn't cut at the question mark, and "x%2F..%2Fy.png" isn't
// decoded. An extension alone, as in ".png", is no name.
TEST_F(RewardTest, RewardPictureIsKeptOnlyUnderAPlainPictureNameOfItsFolder) {
    struct Case {
        const char* url;
        const char* stored;  // nullptr: refused
    };
    const Case cases[] = {
        {"https://cdn.test/ZQ/Image/reward/ZQ_Reward_1.png", "ZQ/Image/reward/ZQ_Reward_1.png"},
        {"https://cdn.test/a/coupon-2.jpg", "ZQ/Image/reward/coupon-2.jpg"},
        {"https://cdn.test/a/coupon.jpeg", "ZQ/Image/reward/coupon.jpeg"},
        {"https://cdn.test/a/", nullptr},
        {"https://cdn.test/a/..", nullptr},
        {"https://cdn.test/ZQUserGameData.xml", nullptr},
        {"https://cdn.test/ZQ.dat", nullptr},
        {"https://cdn.test/a/.png", nullptr},
        {"https://cdn.test/a/x%2F..%2Fy.png", nullptr},
        {"https://cdn.test/a/a\\b.png", nullptr},
        {"https://cdn.test/a/picture.png?size=2", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<std::string> name = BattleRewardPicture::storedName(c.url);
        if (c.stored) {
            // The placeholder makes an unexpected refusal show up as a readable mismatch instead
            // of reading an empty optional.
            EXPECT_EQ(name.value_or("(refused)"), c.stored);
        } else {
            // gtest evaluates the streamed part only when the check fails, and then name holds a
            // value, so the dereference is valid.
            EXPECT_FALSE(name) << *name;
        }
    }
    // The characters and the extension are acceptable here, so the length of 84 characters is the
    // only ground for refusal.
    const std::string longName = "https://cdn.test/" + std::string(80, 'a') + ".png";
    EXPECT_FALSE(BattleRewardPicture::storedName(longName));
}

// save() returns null when the picture was written and otherwise the reason for refusal. Each bad
// body is built to fail at a different check, so the exact reason shows which check stopped it.
TEST_F(RewardTest, OnlyADecodedPictureWithinTheCapsIsWritten) {
    const std::string good = png(40, 30);
    // Starts as a valid 4 x 4 PNG. Width and height sit at bytes 16 and 20 as four-byte big-endian
    // numbers, so 5000 is written as 0, 0, 19, 136 (19 x 256 + 136). The pixel data still belongs
    // to the small picture, so the expected reason requires the claimed size to be judged before
    // decoding.
    std::string hugeHeader = png(4, 4);
    // The header claims 5000 x 5000 pixels.
    for (int at : {16, 20}) {
        hugeHeader[static_cast<std::size_t>(at)] = 0;
        hugeHeader[static_cast<std::size_t>(at) + 1] = 0;
        hugeHeader[static_cast<std::size_t>(at) + 2] = static_cast<char>(5000 >> 8);
        hugeHeader[static_cast<std::size_t>(at) + 3] = static_cast<char>(5000 & 0xFF);
    }
    // A good picture padded with zeros to one byte past the cap, so its content gives no other
    // reason to refuse it.
    std::string oversized = good;
    oversized.resize(BattleRewardPicture::kMaxBytes + 1, '\0');
    struct Case {
        const char* what;
        std::string body;
        const char* why;  // nullptr: written
    };
    const Case cases[] = {
        {"a picture", good, nullptr},
        {"text", "<html>not a picture</html>", "not a picture"},
        {"a PNG signature on garbage", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage-bytes", "does not decode"},
        {"a huge picture", hugeHeader, "picture too large"},
        {"too many bytes", oversized, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "ZQ/Image/reward/r.png";
        // Removes what an earlier case wrote, so the existence check below speaks for this case
        // alone. A file that isn't there is not an error for remove.
        std::filesystem::remove(folder_.path() / name);
        const char* why = BattleRewardPicture::save(c.body, name);
        // EXPECT_STREQ treats two null pointers as equal and null against text as different, so it
        // covers the written case too.
        EXPECT_STREQ(why, c.why);
        EXPECT_EQ(std::filesystem::exists(folder_.path() / name), c.why == nullptr);
    }
    // What is kept is the decoded picture.
    ASSERT_EQ(BattleRewardPicture::save(good, "ZQ/Image/reward/r.png"), nullptr);
    engine::Image kept;
    ASSERT_TRUE(kept.initWithImageFile(folder_.file("ZQ/Image/reward/r.png")));
    // Width and height differ, so swapped dimensions would be noticed.
    EXPECT_EQ(kept.width(), 40);
    EXPECT_EQ(kept.height(), 30);
}

}  // namespace
