// The development world's guild board: the sample guild's 23 posts page by page with the reply
// counts as text, texts kept exactly as the requests carried them, and the rights the server
// holds (members write; authors change their posts; authors and managers remove posts and
// replies).

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildBoardScripts.h"

namespace {

using devserver::GameWorld;

constexpr int kMaster = 9001;  // position 1 of the sample guild 1
constexpr int kMember = 9002;  // position 6 of it
constexpr int kGuest = 9006;   // in no guild

// GoogleTest builds a new fixture object for each test, so each one starts its own world in SetUp.
// The tests rely on that: they compare totals with kSamplePosts and expect 23 as the newest sample
// number, which a post left over from another test would upset.
class GuildBoardScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    // A fatal failure in SetUp keeps the test body from running, so no test sends requests to a
    // world that did not start.
    void SetUp() override { ASSERT_TRUE(startWorld(devserver::GameWorldConfig())); }
    std::string signIn(int player) { return "&slGuildUniqueNumber=1" + signInFields(player); }
    // Nothing is put between cmd and fields, so the fields must bring their own leading "&", or
    // they would become part of the command's name.
    Json::Value guild(const std::string& cmd, const std::string& fields) {
        return post("qap_guild.php", "cmd=" + cmd + fields);
    }
    // Pages count from 1 and hold 10 entries. The request carries no session fields, so the board
    // and its replies are read here without signing in. The post argument is needed only for the
    // reply list, which shares the same paging fields.
    Json::Value page(int number, const std::string& cmd = "guild_board_list", const std::string& post = "") {
        return guild(cmd, "&slGuildUniqueNumber=1" + post + "&slPage=" + std::to_string(number) + "&slCount=10");
    }
    // The post just written by player, with title and content as sent (percent-encoded here).
    int write(int player, const std::string& title, const std::string& content) {
        // JsonCpp reads a missing field as null and null as 0, so a refused write comes back as
        // post 0 instead of stopping the test here.
        return guild("guild_board_write", signIn(player) + "&wstrTitle=" + title + "&wstrContent=" + content)
            ["slBoardUniqueNumber"].asInt();
    }
};

TEST_F(GuildBoardScriptsTest, TheSampleBoardPagesItsPostsNewestFirstWithReplyCountsAsText) {
    // The 23 posts fill pages of 10, 10 and 3. Newest first means post 23 opens page 1 and post 1
    // is the third entry of page 3.
    const Json::Value first = page(1);
    ASSERT_EQ(first["board"].size(), 10u);
    EXPECT_EQ(first["total"].asInt(), devserver::guildboardscripts::kSamplePosts);
    EXPECT_EQ(first["board"][0]["slBoardUniqueNumber"].asInt(), 23);
    // The type is checked on its own because asString would also turn a number into text and hide
    // the difference.
    EXPECT_TRUE(first["board"][0]["ucReplyCount"].isString());
    const Json::Value last = page(3);
    ASSERT_EQ(last["board"].size(), 3u);
    EXPECT_EQ(last["board"][2]["slBoardUniqueNumber"].asInt(), 1);
    EXPECT_EQ(page(4)["board"].size(), 0u) << "a page past the last is empty";
    // Post 21 has replies; their page counts them.
    const Json::Value replies = page(1, "guild_board_reply_list", "&slBoardUniqueNumber=21");
    // The total equals the size of the list only while the replies fit on one page of 10. The
    // check after it rules out an empty list, where 0 would equal 0 and prove nothing.
    EXPECT_EQ(replies["total"].asInt(), static_cast<int>(replies["replylist"].size()));
    EXPECT_GT(replies["total"].asInt(), 0);
}

TEST_F(GuildBoardScriptsTest, TextsComeBackExactlyAsWritten) {
    // The escapes stand for characters a form body would otherwise misread: a bare & would end the
    // content field and a bare + would arrive as a space. Decoded once, the content is a:b&c+d, a
    // line break, then end.
    const int post = write(kMember, "Plan%3A%20day%202%20%27raid%27", "a%3Ab%26c%2Bd%0Aend");
    // A new post takes the number after the last sample post, which is 24 here.
    ASSERT_EQ(post, devserver::guildboardscripts::kSamplePosts + 1);
    const Json::Value newest = page(1)["board"][0];
    EXPECT_EQ(newest["wstrBoardTitle"].asString(), "Plan: day 2 'raid'");
    EXPECT_EQ(newest["wstrBoardContent"].asString(), "a:b&c+d\nend");
    EXPECT_EQ(newest["slPlayerUniqueNumber"].asInt(), kMember);
    EXPECT_EQ(newest["ucReplyCount"].asString(), "0");
    EXPECT_EQ(page(1)["total"].asInt(), devserver::guildboardscripts::kSamplePosts + 1);

    const std::string onPost = "&slBoardUniqueNumber=" + std::to_string(post);
    // The master answers a post of another member: replying needs no authorship, unlike changing a
    // post.
    ASSERT_EQ(guild("guild_board_reply_write", signIn(kMaster) + onPost + "&wstrReply=yes%3A%20%27me%27")["success"].asString(),
              "true");
    const Json::Value replies = page(1, "guild_board_reply_list", onPost);
    ASSERT_EQ(replies["replylist"].size(), 1u);
    EXPECT_EQ(replies["replylist"][0]["wstrReplyContent"].asString(), "yes: 'me'");
    // The board page is fetched again because its reply count must follow the reply just written,
    // from "0" to "1".
    EXPECT_EQ(page(1)["board"][0]["ucReplyCount"].asString(), "1");
}

TEST_F(GuildBoardScriptsTest, TheServerHoldsWhoMayWriteChangeAndRemove) {
    // The member's own post and reply are made first, so that the cases below have something to
    // change and remove. Their numbers are read from the answers, not assumed.
    const int own = write(kMember, "Mine", "text");
    const std::string onOwn = "&slBoardUniqueNumber=" + std::to_string(own);
    ASSERT_EQ(guild("guild_board_reply_write", signIn(kMember) + onOwn + "&wstrReply=first")["success"].asString(), "true");
    const int reply = page(1, "guild_board_reply_list", onOwn)["replylist"][0]["slReplyUniqueNumber"].asInt();
    const std::string onReply = "&slReplyUniqueNumber=" + std::to_string(reply);
    // The cases run in order on one world and build on each other. The author changes the post
    // while it still exists, the reply is removed before its second removal is refused, and the
    // post goes last. Moving a case can change the code it gets.
    const struct {
        const char* what;
        const char* cmd;
        int player;
        std::string fields;
        int code;  // 0: accepted
    } cases[] = {
        {"a guest writes", "guild_board_write", kGuest, "&wstrTitle=t&wstrContent=c", GameWorld::kGuildMembership},
        {"an empty title", "guild_board_write", kMember, "&wstrTitle=&wstrContent=c", GameWorld::kBadField},
        {"an empty content", "guild_board_write", kMember, "&wstrTitle=t&wstrContent=", GameWorld::kBadField},
        {"the master changes a member's post", "guild_board_modify", kMaster, onOwn + "&wstrTitle=t&wstrContent=c",
         GameWorld::kGuildPosition},
        {"no such post", "guild_board_modify", kMember, "&slBoardUniqueNumber=999&wstrTitle=t&wstrContent=c",
         GameWorld::kBadField},
        {"the author changes it", "guild_board_modify", kMember, onOwn + "&wstrTitle=new&wstrContent=c", 0},
        {"an empty reply", "guild_board_reply_write", kMember, onOwn + "&wstrReply=", GameWorld::kBadField},
        {"a member removes the master's post", "guild_board_remove", kMember, "&slBoardUniqueNumber=4",
         GameWorld::kGuildPosition},
        {"the master removes a member's reply", "guild_board_reply_remove", kMaster, onReply, 0},
        {"the reply is gone", "guild_board_reply_remove", kMaster, onReply, GameWorld::kBadField},
        {"the master removes a member's post", "guild_board_remove", kMaster, onOwn, 0},
    };
    for (const auto& c : cases) {
        // The checks in the loop are not fatal, so a failing case is reported under its name and
        // the later ones still run.
        SCOPED_TRACE(c.what);
        const Json::Value answer = guild(c.cmd, signIn(c.player) + c.fields);
        if (c.code == 0) {
            EXPECT_EQ(answer["success"].asString(), "true") << answer.toStyledString();
        } else {
            // An accepted request has no error code to read and gives 0 here, so a wrongly
            // accepted case fails too.
            EXPECT_EQ(answer["errcode"].asInt(), c.code) << answer.toStyledString();
        }
    }
    // The member's post was number 24 and headed the page. With it gone, sample post 23 is first
    // again, and the total below is back at the sample's count.
    EXPECT_EQ(page(1)["board"][0]["slBoardUniqueNumber"].asInt(), 23) << "the removed post left the board";
    // Post 4 was the master's (9001 writes every fourth sample post) and stays.
    EXPECT_EQ(page(1)["total"].asInt(), devserver::guildboardscripts::kSamplePosts);
}

}  // namespace
