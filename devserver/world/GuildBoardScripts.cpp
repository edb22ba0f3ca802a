/*
 * Keeps each guild's posts and replies in memory and serves the board commands on them. A request
 * passes the session or key wrapper, then onBoard, which checks the guild number (and the
 * membership for changes), locks the shared Boards and hands the guild's Board to the command's
 * lambda. The lambda runs wholly under that lock, so it may hold pointers into the board but must
 * not take the mutex again. The boards live as long as the registered handlers that share them.
 */
#include "devserver/world/GuildBoardScripts.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";

struct Reply {
    // Unique over the whole board, not just within its post, so a reply can be removed without
    // naming the post.
    int number = 0;
    int player = 0;
    std::string nickName;
    std::string date;
    std::string content;
};

struct Post {
    int number = 0;
    int player = 0;
    // The name as it stood when the post was written; a later change of name does not reach it.
    std::string nickName;
    std::string date;
    std::string title;
    std::string content;
    int card = 0;
    std::vector<Reply> replies;
};

struct Board {
    std::vector<Post> posts;  // newest first
    // Both counters only grow, so the number of a removed post or reply is not given out again.
    int nextPost = 1;
    int nextReply = 1;
};

// The sample guild's authors: its master, sub-master, a member and a captain.
struct Author {
    int player;
    const char* nickName;
    int card;
};
constexpr Author kAuthors[] = {{9001, "Aster", 2}, {20101, "Briar", 2}, {9002, "Bram", 3}, {20102, "Corvin", 3}};
const char* const kTopics[] = {"War plans", "Homework help", "Mission team", "Trade house finds", "Welcome"};

Board sampleBoard() {
    Board board;
    // Counting up while inserting at the front leaves the highest number first. For n = 23 the
    // author is kAuthors[3], the topic kTopics[3] and the hour 8 + 11 = 19.
    for (int n = 1; n <= guildboardscripts::kSamplePosts; ++n) {
        const Author& author = kAuthors[n % 4];
        Post post;
        post.number = n;
        post.player = author.player;
        post.nickName = author.nickName;
        post.card = author.card;
        // 1 + n % 9 stays within 1 to 9, so the fixed "0" before it makes a two-digit day.
        post.date = "2026-01-0" + std::to_string(1 + n % 9) + " " + std::to_string(8 + n % 12) + ":15:00";
        post.title = std::string(kTopics[n % 5]) + " #" + std::to_string(n);
        post.content = "Post " + std::to_string(n) + " of the guild board, by " + author.nickName + ".";
        // Every third post has replies from the other authors.
        for (int r = 0; n % 3 == 0 && r < n % 4 + 1; ++r) {
            // Steps on from the post's own author: post 6 is by kAuthors[2] and gets 6 % 4 + 1 = 3
            // replies, by kAuthors[3], [0] and [1].
            const Author& by = kAuthors[(n + r + 1) % 4];
            post.replies.push_back({board.nextReply++, by.player, by.nickName, post.date, "Reply " + std::to_string(r + 1)});
        }
        board.posts.insert(board.posts.begin(), post);
    }
    // Written posts go on from 24; the loop has already moved nextReply past the sample replies.
    board.nextPost = guildboardscripts::kSamplePosts + 1;
    return board;
}

struct Boards {
    std::mutex mutex;
    std::map<int, Board> byGuild;

    // Makes the guild's board on its first request; call it with mutex held. The reference stays
    // valid when other guilds are added, since a std::map does not move its elements.
    Board& of(int guild) {
        auto it = byGuild.find(guild);
        if (it == byGuild.end()) it = byGuild.emplace(guild, guild == 1 ? sampleBoard() : Board()).first;
        return it->second;
    }
};

// Gives 0 for a missing, negative or too large number. Post and reply numbers start at 1, so a 0
// matches none of them.
int positive(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// The rows of page (from 1) of count: their first index and how many.
std::pair<std::size_t, std::size_t> pageOf(const GameRequest& request, std::size_t size) {
    const std::int64_t page = std::max<std::int64_t>(1, request.integer("slPage", 1));
    // A slCount of 0 becomes 1 and one of 50 becomes 10; without the field the page has the full
    // size.
    const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", guildboardscripts::kMostPerPage), 1,
                                                        guildboardscripts::kMostPerPage);
    // With 23 posts and a count of 10, page 3 gives first 20 and 3 rows; page 4 would start at 30,
    // is held to 23 and gives 0 rows.
    const std::int64_t first = std::min<std::int64_t>((page - 1) * count, static_cast<std::int64_t>(size));
    return {static_cast<std::size_t>(first),
            static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(size) - first))};
}

Json::Value postJson(const Post& post) {
    Json::Value entry(Json::objectValue);
    entry["slBoardUniqueNumber"] = post.number;
    entry["slPlayerUniqueNumber"] = post.player;
    entry["wstrNickName"] = post.nickName;
    entry["dtBoardDate"] = post.date;
    entry["wstrBoardTitle"] = post.title;
    entry["wstrBoardContent"] = post.content;
    entry["ucReplyCount"] = std::to_string(post.replies.size());
    entry["slAvatarXmlUnique"] = post.card;
    entry["slAvatarExp"] = 400;
    return entry;
}

Json::Value replyJson(const Reply& reply) {
    Json::Value entry(Json::objectValue);
    entry["slReplyUniqueNumber"] = reply.number;
    entry["slPlayerUniqueNumber"] = reply.player;
    entry["wstrNickName"] = reply.nickName;
    entry["dtReplyDate"] = reply.date;
    entry["wstrReplyContent"] = reply.content;
    return entry;
}

// The pointer leads into board.posts: it is good only until a post is inserted or erased, and only
// while the board is locked.
Post* findPost(Board& board, int number) {
    for (Post& post : board.posts)
        if (post.number == number) return &post;
    return nullptr;
}

// A lower position number is a higher rank. The position is not tied to a guild here, so this
// relies on onBoard having checked that the player belongs to the board's guild.
bool isManager(const GameWorld& world, int player) {
    return world.guildPositionOf(player) <= GameWorld::kSubMaster;
}

// A board command's own work, given the member's guild board (locked) and the player.
using BoardCommand = std::function<Json::Value(const GameRequest&, Board&, int player)>;

// member: the request's player must be in the guild it names (the lists name no player).
CommandHandler onBoard(std::shared_ptr<GameWorld> world, std::shared_ptr<Boards> boards, bool member,
                       BoardCommand command) {
    // The handler holds its own copies of the shared pointers and the command, so it outlives the
    // install call. Membership is checked before the lock is taken; the answer is built as a value
    // before the lock is released.
    return [world, boards, member, command](const GameRequest& request) {
        const int guild = positive(request, "slGuildUniqueNumber");
        const int player = playerOf(request);
        if (guild == 0 || (member && world->guildOf(player) != guild)) return GameServer::error(GameWorld::kGuildMembership);
        std::lock_guard<std::mutex> lock(boards->mutex);
        return command(request, boards->of(guild), player);
    };
}

}  // namespace

void installGuildBoardScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto boards = std::make_shared<Boards>();
    auto nickNameOf = [world](int player) {
        return world->answer("loadplayerinfo", player)["userinfo"]["wstrNickName"].asString();
    };
    // The helper captures by reference because it is used only during the install; what it
    // registers does not refer back to it.
    auto read = [&](const char* cmd, BoardCommand command) {
        server.on(kGuildScript, cmd, withSession(world, onBoard(world, boards, false, std::move(command))));
    };
    auto change = [&](const char* cmd, BoardCommand command) {
        server.on(kGuildScript, cmd, withKey(world, onBoard(world, boards, true, std::move(command))));
    };

    read("guild_board_list", [](const GameRequest& request, Board& board, int) {
        Json::Value reply = GameServer::success();
        reply["board"] = Json::Value(Json::arrayValue);
        const auto [first, count] = pageOf(request, board.posts.size());
        for (std::size_t i = first; i < first + count; ++i) reply["board"].append(postJson(board.posts[i]));
        // The size of the whole board, not of the page, so the client can work out how many pages
        // there are.
        reply["total"] = static_cast<int>(board.posts.size());
        return reply;
    });

    change("guild_board_write", [world, nickNameOf](const GameRequest& request, Board& board, int player) {
        if (request.text("wstrTitle").empty() || request.text("wstrContent").empty())
            return GameServer::error(GameWorld::kBadField);
        Post post;
        // Taken after the checks, so a refused write uses up no number.
        post.number = board.nextPost++;
        post.player = player;
        post.nickName = nickNameOf(player);
        post.date = world->serverTimeText();
        post.title = request.text("wstrTitle");
        post.content = request.text("wstrContent");
        post.card = 1;
        board.posts.insert(board.posts.begin(), post);
        Json::Value reply = GameServer::success();
        reply["slBoardUniqueNumber"] = post.number;
        return reply;
    });

    change("guild_board_modify", [](const GameRequest& request, Board& board, int player) {
        Post* post = findPost(board, positive(request, "slBoardUniqueNumber"));
        // Checked before the author, so an empty text gets kBadField even from someone who did not
        // write the post. Date, number and place in the list stay as they were.
        if (!post || request.text("wstrTitle").empty() || request.text("wstrContent").empty())
            return GameServer::error(GameWorld::kBadField);
        if (post->player != player) return GameServer::error(GameWorld::kGuildPosition);
        post->title = request.text("wstrTitle");
        post->content = request.text("wstrContent");
        return GameServer::success();
    });

    change("guild_board_remove", [world](const GameRequest& request, Board& board, int player) {
        const int number = positive(request, "slBoardUniqueNumber");
        const Post* post = findPost(board, number);
        if (!post) return GameServer::error(GameWorld::kBadField);
        if (post->player != player && !isManager(*world, player)) return GameServer::error(GameWorld::kGuildPosition);
        // Compares with the copied number: remove_if moves later posts forward, so post may show
        // another one while it runs.
        board.posts.erase(std::remove_if(board.posts.begin(), board.posts.end(),
                                         [number](const Post& p) { return p.number == number; }),
                          board.posts.end());
        return GameServer::success();
    });

    read("guild_board_reply_list", [](const GameRequest& request, Board& board, int) {
        Json::Value reply = GameServer::success();
        reply["replylist"] = Json::Value(Json::arrayValue);
        const Post* post = findPost(board, positive(request, "slBoardUniqueNumber"));
        // An unknown post is answered as a success with an empty list and a total of 0, not with
        // kBadField.
        const std::size_t size = post ? post->replies.size() : 0;
        const auto [first, count] = pageOf(request, size);
        for (std::size_t i = first; post && i < first + count; ++i) reply["replylist"].append(replyJson(post->replies[i]));
        reply["total"] = static_cast<int>(size);
        return reply;
    });

    change("guild_board_reply_write", [world, nickNameOf](const GameRequest& request, Board& board, int player) {
        Post* post = findPost(board, positive(request, "slBoardUniqueNumber"));
        if (!post || request.text("wstrReply").empty()) return GameServer::error(GameWorld::kBadField);
        // Appending keeps the replies oldest first, the order in which the reply list pages them.
        post->replies.push_back({board.nextReply++, player, nickNameOf(player), world->serverTimeText(), request.text("wstrReply")});
        return GameServer::success();
    });

    change("guild_board_reply_remove", [world](const GameRequest& request, Board& board, int player) {
        const int number = positive(request, "slReplyUniqueNumber");
        // The request names no post, so all posts are searched. The post's author has no say over
        // other members' replies unless also a manager.
        for (Post& post : board.posts) {
            for (auto it = post.replies.begin(); it != post.replies.end(); ++it) {
                if (it->number != number) continue;
                if (it->player != player && !isManager(*world, player)) return GameServer::error(GameWorld::kGuildPosition);
                post.replies.erase(it);
                // Returning at once matters: the erase has made the loop's iterator invalid.
                return GameServer::success();
            }
        }
        return GameServer::error(GameWorld::kBadField);
    });
}

}  // namespace devserver
