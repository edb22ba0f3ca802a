/*
 * Keeps the state of the development server's world: accounts, sign-in keys, guilds, wars and the
 * recorded replies, loaded from JSON files in one data folder. load must succeed first, since a
 * failed load leaves no players and login then refuses everyone. A login finds or creates an
 * account and stores its key, checkIdentity compares later requests with that key, and answer
 * builds replies in layers from shared, per-player and holdings data. One non-recursive mutex
 * guards it all: the public methods that touch this state take it, while helpers such as
 * findByField and addFromTemplate expect it to be held already.
 */
#include "devserver/world/GameWorld.h"

#include <json/reader.h>

#include "devserver/world/WorldJson.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>

namespace devserver {

namespace {

using worldjson::intOf;
using worldjson::member;
using worldjson::textOf;

constexpr const char* kWorldFile = "world.json";

// Reads a whole file as one JSON object. On failure it returns false with error starting with the
// path, so load can pass the message on without adding context.
bool readJsonFile(const std::string& path, Json::Value& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::string problems;
    bool parsed = false;
    try {
        parsed = Json::parseFromStream(builder, in, &out, &problems);
    } catch (const std::exception& e) {
        // The parser reports nesting past its depth limit by throwing, not by its result.
        problems = e.what();
    }
    if (!parsed) {
        error = path + ": " + problems;
        return false;
    }
    // Valid JSON may also be a list or a bare value. Refusing those here lets the callers look up
    // members in the root without checking its type again.
    if (!out.isObject()) {
        error = path + ": not a JSON object";
        return false;
    }
    return true;
}

// Copies every member of from over into (both objects).
void overlay(Json::Value& into, const Json::Value& from) {
    // A command without a recorded reply arrives here as null and leaves the target as it was.
    // Only top-level members are copied, so a nested object in from replaces the whole one in
    // into; merge is the deep variant.
    if (!from.isObject()) return;
    for (const std::string& name : from.getMemberNames()) into[name] = from[name];
}

// Merges from into into: objects member by member, any other value replaced.
void merge(Json::Value& into, const Json::Value& from) {
    if (!from.isObject() || !into.isObject()) {
        into = from;
        return;
    }
    // into[name] creates a null member when the name is missing. Null is not an object, so the
    // recursive call simply copies the value in. For example, {"a":{"x":1}} merged with
    // {"a":{"y":2},"b":3} gives {"a":{"x":1,"y":2},"b":3}.
    for (const std::string& name : from.getMemberNames()) merge(into[name], from[name]);
}

bool isGuestAccount(const Json::Value& account) {
    return intOf(member(account, "ucGuest")) == 1;
}

// The non-empty parts of a ":"-joined list.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        // Without a further colon, find returns npos and min turns that into the end of the text.
        // For "12::7" the ends are 2, 3 and 5: the parts are "12" and "7", the empty middle is
        // dropped, and start becomes 6, past the size of 5, which ends the loop.
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Counts how often a form field occurs, because a request can carry the same name more than once
// and reading it by name would not reveal that.
std::size_t countFields(const GameRequest& request, const std::string& name) {
    std::size_t n = 0;
    for (const FormField& f : request.fields)
        if (f.name == name) ++n;
    return n;
}

}  // namespace

std::string GameWorld::defaultDataDir() { return ZQ_DEVSERVER_DATA_DIR; }

// Replaces the world with the one in the configured folder, holding the lock throughout so that no
// request sees it half read. The steps depend on each other: player files first, then the merging
// of replies between players, then the template check, and the evolution table last.
bool GameWorld::load(const GameWorldConfig& config, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    players_.clear();
    snsPlayers_.clear();
    sessions_.clear();
    wars_.clear();
    sharedReplies_ = Json::Value(Json::objectValue);
    config_ = config;
    if (config_.dataDir.empty()) config_.dataDir = defaultDataDir();
    // A fixed seed makes the same series of draws repeat from run to run, for sign-in keys as well
    // as issued passwords. Zero stands for no fixed seed and takes one from the random device.
    if (config_.seed != 0)
        keys_.seed(config_.seed);
    else
        keys_.seed(std::random_device{}());

    std::string problem;
    // Each failure after this point goes through here. Emptying players_ matters because some may
    // already be stored, and login uses the empty map as its sign that no world is loaded.
    auto fail = [&](const std::string& message) {
        players_.clear();
        if (error) *error = message;
        return false;
    };
    Json::Value world;
    if (!readJsonFile(config_.dataDir + "/" + kWorldFile, world, problem)) return fail(problem);
    // A version or chat address set in the configuration wins over the one in the world file; zero
    // and empty mean not set.
    version_ = config_.googleVersion != 0 ? config_.googleVersion : intOf(member(world, "slGoogleVersion"));
    chatAddress_ = config_.chatAddress.empty() ? textOf(member(world, "chatAddress")) : config_.chatAddress;
    templatePlayer_ = intOf(member(world, "template"));
    if (member(world, "replies").isObject()) sharedReplies_ = member(world, "replies");
    historyPrices_.clear();
    const Json::Value& library = member(world, "historyLibrary");
    // Only entries with a positive price are kept, so an id missing from historyPrices_ covers
    // both an unlisted entry and one listed with zero.
    if (library.isObject())
        for (const std::string& id : library.getMemberNames())
            if (intOf(library[id]) > 0) historyPrices_[intOf(Json::Value(id))] = intOf(library[id]);
    const Json::Value& snsPlayers = member(world, "snsPlayers");
    if (snsPlayers.isObject()) {
        for (const std::string& id : snsPlayers.getMemberNames()) {
            const int number = intOf(snsPlayers[id]);
            if (id.empty() || number <= 0)
                return fail(config_.dataDir + "/" + kWorldFile + ": bad \"snsPlayers\" entry");
            snsPlayers_[id] = number;
        }
    }

    // Filled while the files are read and used only after the last one, because a player may start
    // from one that is listed later.
    std::map<int, int> startsFrom;  // player → the player whose answers it starts from
    const Json::Value& files = member(world, "players");
    if (!files.isArray()) return fail(config_.dataDir + "/" + kWorldFile + ": \"players\" is not a list");
    for (const Json::Value& name : files) {
        const std::string file = textOf(name);
        // Player files live in the data folder itself.
        if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            return fail(config_.dataDir + "/" + kWorldFile + ": bad player file name");
        Json::Value data;
        if (!readJsonFile(config_.dataDir + "/" + file, data, problem)) return fail(problem);
        Player player;
        player.number = intOf(member(data, "slPlayerUniqueNumber"));
        // The number is the key of players_, so a repeated one would silently overwrite the
        // earlier player.
        if (player.number <= 0 || players_.count(player.number))
            return fail(config_.dataDir + "/" + file + ": missing or repeated \"slPlayerUniqueNumber\"");
        if (member(data, "account").isObject()) player.account = member(data, "account");
        player.rewardDay = intOf(member(data, "ucRewardDay"));
        player.guild = intOf(member(data, "slGuildUniqueNumber"));
        if (player.guild < 0)
            return fail(config_.dataDir + "/" + file + ": negative \"slGuildUniqueNumber\"");
        // Keeps guild and position in step: a player without a guild has position 0 whatever the
        // file says, and one in a guild without a stated position becomes an ordinary member. Past
        // the range check below, position 0 therefore occurs only together with guild 0.
        player.guildPosition = player.guild == 0 ? 0 : intOf(member(data, "ucPosition"));
        if (player.guild != 0 && player.guildPosition == 0) player.guildPosition = kMember;
        if (player.guildPosition < 0 || player.guildPosition > kMember)
            return fail(config_.dataDir + "/" + file + ": \"ucPosition\" is not 1 to 6");
        if (!player.holdings.take(data, problem)) return fail(config_.dataDir + "/" + file + ": " + problem);
        if (member(data, "replies").isObject()) player.replies = member(data, "replies");
        const int from = intOf(member(data, "from"));
        if (from != 0) startsFrom[player.number] = from;
        const Json::Value& friends = member(data, "snsFriends");
        for (Json::ArrayIndex i = 0; friends.isArray() && i < friends.size(); ++i) {
            const std::string id = textOf(member(friends[i], "sl64UID"));
            const int number = intOf(member(friends[i], "slPlayerUniqueNumber"));
            if (id.empty() || number <= 0)
                return fail(config_.dataDir + "/" + file + ": bad \"snsFriends\" entry");
            player.snsFriends.emplace_back(id, number);
        }
        players_[player.number] = std::move(player);
    }
    for (const auto& [number, from] : startsFrom) {
        // The base must be loaded and must not start from another player itself. That rules out
        // chains, loops and a player starting from itself, and it makes the order of the merges
        // irrelevant, since no base is changed by this loop.
        if (!players_.count(from) || startsFrom.count(from))
            return fail(config_.dataDir + "/" + kWorldFile + ": player " + std::to_string(number) +
                        " starts from a player that is not a plain file");
        // Works on a copy of the base's replies and lays the player's own over it, so the player's
        // values win and the base keeps its own.
        Json::Value replies = players_[from].replies;
        merge(replies, players_[number].replies);
        players_[number].replies = std::move(replies);
    }
    // addFromTemplate looks this player up with at(), which throws for a missing number, so the
    // check has to happen before the first sign-in.
    if (!players_.count(templatePlayer_))
        return fail(config_.dataDir + "/" + kWorldFile + ": \"template\" names no player");
    if (!loadEvolutions(problem)) return fail(problem);
    return true;
}

// Reads the optional evolution table. It runs inside load with the mutex already held, so it must
// not lock again. The old tables are cleared first, so a folder without the file leaves them empty
// and still counts as success.
bool GameWorld::loadEvolutions(std::string& error) {
    evolutions_.clear();
    cardCosts_.clear();
    costLimit_ = 0;
    const std::string path = config_.dataDir + "/evolution.json";
    if (!std::ifstream(path).good()) return true;
    Json::Value table;
    if (!readJsonFile(path, table, error)) return false;
    costLimit_ = intOf(member(table, "costLimit"));
    const Json::Value& cards = member(table, "cards");
    for (Json::ArrayIndex i = 0; cards.isArray() && i < cards.size(); ++i) {
        const Json::Value& card = cards[i];
        const std::int64_t id = intOf(member(card, "card"));
        if (id <= 0) {
            error = path + ": a card without a positive \"card\"";
            return false;
        }
        // The cost is stored for each listed card, before looking at "result", because a card that
        // cannot evolve still has a cost. If an id is listed twice, the later entry's cost
        // replaces the earlier one.
        cardCosts_[id] = intOf(member(card, "cost"));
        const Json::Value& victims = member(card, "victims");
        if (!member(card, "result").isNull()) {
            Evolution evolution;
            evolution.result = intOf(member(card, "result"));
            evolution.minExp = intOf(member(card, "minExp"));
            // The list ends up with exactly four entries: missing ones become 0 and surplus ones
            // are ignored. With victims [11, 12] the result is 11, 12, 0, 0.
            for (Json::ArrayIndex v = 0; v < 4; ++v)
                evolution.victims.push_back(victims.isArray() && v < victims.size() ? intOf(victims[v]) : 0);
            if (evolution.result <= 0) {
                error = path + ": card " + std::to_string(id) + " evolves into no card";
                return false;
            }
            evolutions_[id] = evolution;
        }
    }
    return true;
}

// The configured clock, when there is one, replaces the system time, and the texts from
// serverTimeText follow it.
std::time_t GameWorld::now() const {
    return config_.clock ? config_.clock() : std::time(nullptr);
}

std::string GameWorld::serverTimeText() const {
    return timeText(now());
}

// Formats a time in the machine's local time zone, for example "2001-02-03 04:05:06". localtime_r
// fills the caller's own buffer, where plain localtime would share one between threads.
std::string GameWorld::timeText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::ostringstream text;
    text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return text.str();
}

// Searches the accounts one by one and returns the first match, or null. The pointer leads into
// players_, so it may only be used while the caller holds the mutex. The callers here rule out an
// empty value first, because it could match an account that lacks the field.
GameWorld::Player* GameWorld::findByField(const char* field, const std::string& value) {
    for (auto& [number, player] : players_)
        if (textOf(member(player.account, field)) == value) return &player;
    return nullptr;
}

// Shares the search above. Casting const away is sound only as long as that search changes
// nothing.
const GameWorld::Player* GameWorld::findByField(const char* field, const std::string& value) const {
    return const_cast<GameWorld*>(this)->findByField(field, value);
}

std::optional<int> GameWorld::playerOfAccount(const std::string& accountId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Player* found = accountId.empty() ? nullptr : findByField("wstrPlayerID", accountId);
    if (!found) return std::nullopt;
    return found->number;
}

// Creates a player as a copy of the template, then resets what must not be inherited: account,
// guild, friends and paid rewards. The recorded replies stay as copied, apart from the stamina
// times. The caller holds the mutex and fills in the account's sign-in fields.
GameWorld::Player& GameWorld::addFromTemplate() {
    Player fresh = players_.at(templatePlayer_);
    // The map is ordered by number, so its last key is the highest and the next number is free.
    // That number also sets the card range below: player 1042 starts at card 1042000001 and player
    // 1043 at 1043000001, a million apart.
    fresh.number = players_.rbegin()->first + 1;
    fresh.account = Json::Value(Json::objectValue);
    fresh.account["status"] = "active";
    fresh.rewardDay = 1;
    fresh.guild = 0;
    fresh.guildPosition = 0;
    fresh.snsFriends.clear();
    fresh.rewardsPaid.clear();
    // Card numbers are unique across the world: a new player's cards get numbers of its own.
    fresh.holdings = fresh.holdings.copyForNewPlayer(static_cast<std::int64_t>(fresh.number) * 1000000 + 1,
                                                     config_.newPlayersGetTemplateCards);
    // A new account starts regenerating its stamina from the moment it is made.
    Json::Value& info = fresh.replies["loadplayerinfo"]["userinfo"];
    if (info.isObject()) {
        const std::string made = serverTimeText();
        for (const char* field : {"dtStaminaUseDate", "dtPVPStaminaUseDate"})
            if (info.isMember(field)) info[field] = made;
    }
    return players_[fresh.number] = std::move(fresh);
}

// Draws a non-zero 16-bit key. The draw covers -32768 to 32766 and values from 0 up are moved up
// by one, giving -32768 to -1 and 1 to 32767. All of them are equally likely, and no second draw
// is needed to avoid zero.
std::int16_t GameWorld::newKey() {
    std::uniform_int_distribution<int> draw(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max() - 1);
    int key = draw(keys_);
    // Zero is what a client sends before it has signed in.
    if (key >= 0) ++key;
    return static_cast<std::int16_t>(key);
}

// Signs a player in, creating the account when the login type allows it, and issues a new key. The
// type decides which field identifies the account: types 0 and 2 use the player id, 1 and 3 a
// social network's id. Refusals come before addFromTemplate, so a refused sign-in leaves no
// account behind.
Json::Value GameWorld::login(const GameRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t type = request.integer("ssLoginType", -1);
    const char* idField = nullptr;
    bool social = false;
    switch (type) {
        case 0:
        case 2:
            idField = "wstrPlayerID";
            break;
        case 1:
            idField = "slFaceBookUID";
            social = true;
            break;
        case 3:
            idField = "slKAKAOTALKUID";
            social = true;
            break;
        default:
            return GameServer::error(kLoginFailed);
    }
    const std::string accountId = request.text(idField);
    const std::string secret = request.text(social ? "wstrAccessToken" : "wstrPlayerPW");
    // A guest's first sign-in on a device has no id yet: the server issues one; the first
    // sign-in of an id-and-password account has neither id nor password: both are issued.
    const bool newGuest = type == 0 && accountId.empty();
    const bool newPair = type == 2 && accountId.empty() && secret.empty();
    // After this check the secret is present unless a new pair is to be issued, and an empty id
    // remains only for a new guest or a new pair. The search below therefore never runs with an
    // empty id.
    if (players_.empty() || (!newPair && ((accountId.empty() && !newGuest) || secret.empty())))
        return GameServer::error(kLoginFailed);

    Player* player = newGuest || newPair ? nullptr : findByField(idField, accountId);
    // A guest sign-in carries only an id and the password every device shares: it reaches guest
    // accounts, never one with a password of its own; a sign-in with a pair never a guest's.
    if (player && type == 0 && !isGuestAccount(player->account)) return GameServer::error(kLoginFailed);
    if (player && type == 2 && isGuestAccount(player->account)) return GameServer::error(kLoginFailed);
    if (player) {
        if (!social && textOf(member(player->account, "wstrPlayerPW")) != secret)
            return GameServer::error(kLoginFailed);
        const std::string status = textOf(member(player->account, "status"));
        if (status == "withdrawn") return GameServer::error(kWithdrawn);
        if (status == "blocked") return GameServer::error(kBlocked);
    } else {
        // Only guests, social sign-ins and a first sign-in with the empty pair make an account.
        if (type == 2 && !newPair) return GameServer::error(kLoginFailed);
        player = &addFromTemplate();
        if (newPair) {
            // Pads the number to seven digits, so player 1042 becomes "hj0001042". The remainder
            // keeps the text at seven digits or fewer; without it the subtraction in the next line
            // could wrap around, as sizes are unsigned.
            std::string digits = std::to_string(player->number % 10000000);
            digits.insert(0, 7 - digits.size(), '0');
            player->account["wstrPlayerID"] = "hj" + digits;
            player->account["wstrPlayerPW"] = issuedPassword();
        }
        // A guest without an id gets one made from the new number, such as "guest-1042". In the
        // other cases the id that was sent is stored in the very field the next sign-in searches.
        if (!newPair) player->account[idField] = newGuest ? "guest-" + std::to_string(player->number) : accountId;
        if (!social && !newPair) player->account["wstrPlayerPW"] = secret;
        if (type == 0) player->account["ucGuest"] = 1;
        // Social accounts are found by their own field, but also need a player id for the reply
        // and for lookups by "wstrPlayerID". The type is part of it, so the same id from two
        // networks gives two different texts, such as "sns1-55" and "sns3-55".
        if (social) player->account["wstrPlayerID"] = "sns" + std::to_string(type) + "-" + accountId;
    }

    const std::int16_t key = newKey();
    // Each player has one key at a time. A new sign-in overwrites the previous one, so a device
    // still using the old key is told to sign in again.
    sessions_[player->number] = key;

    Json::Value reply = GameServer::success();
    reply["slGoogleVersion"] = version_;
    reply["ssLoginType"] = static_cast<int>(type);
    reply["slPlayerUniqueNumber"] = player->number;
    reply["ssSecurityKey"] = key;
    reply["dtCurrentServerTime"] = serverTimeText();
    reply["wstrPlayerID"] = textOf(member(player->account, "wstrPlayerID"));
    // Only an id-and-password account learns its password back.
    if (type == 2) reply["wstrHJPWD"] = textOf(member(player->account, "wstrPlayerPW"));
    reply["wstrDownloadURL"] = config_.downloadURL;
    reply["wstrChatIP"] = chatAddress_;
    reply["ucRewardDay"] = player->rewardDay;
    return reply;
}

std::string GameWorld::issuedPassword() {
    static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    // sizeof counts the closing zero byte, so the last usable index is the size minus 2: the 32
    // characters make an array of 33, and the draw runs from 0 to 31.
    std::uniform_int_distribution<int> draw(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::string password;
    for (int i = 0; i < 12; ++i) password += kAlphabet[draw(keys_)];
    return password;
}

// Tells whether an id and password pair could be used to move an account to another device. Guests
// and accounts whose status is not "active" are turned down. Nothing is changed and no session is
// opened.
Json::Value GameWorld::checkTransfer(const GameRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string id = request.text("wstrHJID");
    const std::string password = request.text("wstrHJPWD");
    const Player* player = id.empty() || password.empty() ? nullptr : findByField("wstrPlayerID", id);
    const bool moves = player && !isGuestAccount(player->account) &&
                       textOf(member(player->account, "wstrPlayerPW")) == password &&
                       textOf(member(player->account, "status")) == "active";
    Json::Value reply = GameServer::success();
    reply["slGoogleVersion"] = version_;
    if (!moves) {
        // The refusal is an ordinary reply with "success" overwritten, not an error code, and it
        // still carries the version.
        reply["success"] = "false";
        return reply;
    }
    reply["wstrHJID"] = id;
    reply["wstrHJPWD"] = password;
    return reply;
}

std::optional<std::string> GameWorld::guestIdOf(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end() || !isGuestAccount(it->second.account)) return std::nullopt;
    const std::string id = textOf(member(it->second.account, "wstrPlayerID"));
    if (id.empty()) return std::nullopt;
    return id;
}

// Returns 0 when a request's identity fields are in order, otherwise kSignInAgain. A request with
// neither a player number nor a key passes, as it makes no claim to check. Counting needs only the
// request, so it happens before the lock is taken.
int GameWorld::checkIdentity(const GameRequest& request) const {
    const std::size_t ownNumbers = countFields(request, "slPlayerUniqueNumber");
    const std::size_t raterNumbers = countFields(request, "slFromPlayerUniqueNumber");
    const std::size_t numbers = ownNumbers + raterNumbers;
    const std::size_t keys = countFields(request, "ssSecurityKey");
    // Two numbers or two keys would leave open which one counts, so the request is refused. The
    // two number fields are added together, which means that sending one of each is refused too.
    if (numbers > 1 || keys > 1) return kSignInAgain;
    if (numbers == 0 && keys == 0) return 0;

    std::lock_guard<std::mutex> lock(mutex_);
    int player = 0;
    if (numbers == 1) {
        const std::int64_t n =
            request.integer(ownNumbers == 1 ? "slPlayerUniqueNumber" : "slFromPlayerUniqueNumber", 0);
        // The range is tested on the 64-bit value, before the cast. Otherwise 4294967297 would
        // typically shrink to 1 and stand for another player.
        if (n <= 0 || n > std::numeric_limits<int>::max()) return kSignInAgain;
        player = static_cast<int>(n);
    } else {
        // A key without a player number is matched through the account id instead, so that the key
        // can be compared with that player's session.
        const std::string accountId = request.text("wstrMyHJID");
        const Player* found = accountId.empty() ? nullptr : findByField("wstrPlayerID", accountId);
        if (!found) return kSignInAgain;
        player = found->number;
    }
    auto session = sessions_.find(player);
    if (session == sessions_.end()) return kSignInAgain;
    if (keys == 1) {
        // A key that is not a whole decimal number reads as the out-of-range fallback.
        const std::int64_t key = request.integer("ssSecurityKey", std::numeric_limits<std::int64_t>::min());
        if (key != session->second) return kSignInAgain;
    }
    return 0;
}

// Builds the reply to a command in layers, each overwriting same-named members of the one before:
// the success frame, the shared reply, the player's own reply, and last the holdings, so that
// current balances and cards win over recorded ones. An unknown player gets the first two layers
// only.
Json::Value GameWorld::answer(const std::string& cmd, int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value reply = GameServer::success();
    reply["slGoogleVersion"] = version_;
    overlay(reply, member(sharedReplies_, cmd.c_str()));
    auto it = players_.find(player);
    if (it != players_.end()) {
        overlay(reply, member(it->second.replies, cmd.c_str()));
        it->second.holdings.overlay(cmd, reply);
    }
    return reply;
}

// Looks at recorded replies only, shared or the player's own. answer returns a success frame even
// when neither exists, so its result cannot show the difference.
bool GameWorld::hasAnswer(const std::string& cmd, int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sharedReplies_.isMember(cmd)) return true;
    auto it = players_.find(player);
    return it != players_.end() && it->second.replies.isMember(cmd);
}

Json::Value GameWorld::snsFriendList(int player) const {
    // answer takes the mutex itself and the mutex is not recursive, so this call must stay above
    // the lock. The friend methods below follow the same order.
    Json::Value reply = answer("snsfriend_list_get", player);
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value list(Json::arrayValue);
    auto it = players_.find(player);
    if (it != players_.end()) {
        for (const auto& [id, number] : it->second.snsFriends) {
            Json::Value entry(Json::objectValue);
            entry["sl64UID"] = id;
            entry["slPlayerUniqueNumber"] = number;
            list.append(entry);
        }
    }
    reply["aSNSFriendList"] = list;
    return reply;
}

// Adds the players behind a colon-joined list of social ids to the friend list and reports how
// many were new. Ids that lead to no player, or to the caller, are skipped without failing the
// request.
Json::Value GameWorld::connectSnsFriends(int player, const std::string& userIds) {
    const std::vector<std::string> ids = splitList(userIds);
    if (ids.empty()) return GameServer::error(kBadField);
    Json::Value reply = answer("snsfriend_relation_connect", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    std::vector<std::pair<std::string, int>>& friends = it->second.snsFriends;
    int added = 0;
    for (const std::string& id : ids) {
        int number = 0;
        // The world file's table is asked first, and an account with that id only when the table
        // has no entry. The number in the table need not belong to a loaded player.
        if (auto known = snsPlayers_.find(id); known != snsPlayers_.end()) {
            number = known->second;
        } else if (const Player* other = findByField("slKAKAOTALKUID", id)) {
            number = other->number;
        }
        if (number == 0 || number == player) continue;
        // The check runs against the growing list, so an id repeated within one request is added
        // and counted once: "a:b:a" with two known new ids gives 2.
        const bool listed = std::any_of(friends.begin(), friends.end(), [&](const auto& f) { return f.first == id; });
        if (listed) continue;
        friends.emplace_back(id, number);
        ++added;
    }
    reply["slConnectCount"] = added;
    return reply;
}

Json::Value GameWorld::disconnectSnsFriends(int player, const std::string& playerNumbers) {
    const std::vector<std::string> parts = splitList(playerNumbers);
    if (parts.empty()) return GameServer::error(kBadField);
    std::vector<int> numbers;
    for (const std::string& part : parts) {
        const int number = intOf(Json::Value(part));
        // All parts are checked before the list is touched, so one bad number refuses the request
        // and no friend is removed.
        if (number <= 0) return GameServer::error(kBadField);
        numbers.push_back(number);
    }
    Json::Value reply = answer("snsfriend_relation_disconnect", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    std::vector<std::pair<std::string, int>>& friends = it->second.snsFriends;
    const std::size_t before = friends.size();
    friends.erase(std::remove_if(friends.begin(), friends.end(),
                                 [&](const auto& f) {
                                     return std::find(numbers.begin(), numbers.end(), f.second) != numbers.end();
                                 }),
                  friends.end());
    // Counts removed entries, not requested numbers. If two social ids lead to the same player,
    // naming that number once removes both and reports 2; a number not on the list adds nothing.
    reply["slDisconnectCount"] = static_cast<int>(before - friends.size());
    return reply;
}

std::vector<std::string> GameWorld::snsFriendIds(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> ids;
    auto it = players_.find(player);
    if (it == players_.end()) return ids;
    for (const auto& entry : it->second.snsFriends) ids.push_back(entry.first);
    return ids;
}

// Writes the name into the player's recorded "loadplayerinfo" reply, which is where answer picks
// it up.
bool GameWorld::changeNickName(int player, const std::string& nickName) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return false;
    Json::Value& info = it->second.replies["loadplayerinfo"];
    // JsonCpp does not allow member access by name on a text, number or list, so both levels are
    // turned into objects before the name is set.
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    if (!info["userinfo"].isObject()) info["userinfo"] = Json::Value(Json::objectValue);
    info["userinfo"]["wstrNickName"] = nickName;
    return true;
}

// Marks the account but keeps the player, so a later sign-in is answered with kWithdrawn and the
// number is not given out again. Erasing the session makes checkIdentity refuse the old key at
// once.
bool GameWorld::withdraw(int player) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return false;
    it->second.account["status"] = "withdrawn";
    sessions_.erase(player);
    return true;
}

// An empty text means there is no such player. An account without a status text counts as
// "active".
std::string GameWorld::accountStatus(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return "";
    const Json::Value& status = it->second.account["status"];
    return status.isString() ? status.asString() : "active";
}

int GameWorld::guildOf(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    return it == players_.end() ? 0 : it->second.guild;
}

int GameWorld::guildPositionOf(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    return it == players_.end() ? 0 : it->second.guildPosition;
}

// Makes the player master of a new guild and returns its number, or 0 if the player is unknown or
// already in a guild.
int GameWorld::foundGuild(int player) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end() || it->second.guild != 0) return 0;
    int highest = kFirstGuildNumber - 1;
    for (const auto& [number, p] : players_) highest = std::max(highest, p.guild);
    // Guilds named in a war may have no member here, so their numbers are counted as well. If the
    // highest guild of any player is 7 and a war names 9, the new one is 10, provided
    // kFirstGuildNumber is not higher.
    for (const auto& [attack, defense] : wars_) highest = std::max({highest, attack, defense});
    it->second.guild = highest + 1;
    it->second.guildPosition = kMaster;
    return it->second.guild;
}

bool GameWorld::joinGuild(int player, int guild) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end() || guild <= 0 || it->second.guild != 0) return false;
    it->second.guild = guild;
    it->second.guildPosition = kMember;
    return true;
}

// The caller names the guild to be left, and nothing happens unless the player is in that very
// guild. Guild and position are cleared together, as load requires of its data too.
bool GameWorld::leaveGuild(int player, int guild) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end() || guild <= 0 || it->second.guild != guild) return false;
    it->second.guild = 0;
    it->second.guildPosition = 0;
    return true;
}

// The pair is ordered, attacker first. Registering the same war again changes nothing and still
// returns true; false means only that the numbers cannot form a war.
bool GameWorld::registerWar(int attack, int defense) {
    if (attack <= 0 || defense <= 0 || attack == defense) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    wars_.insert({attack, defense});
    return true;
}

// Needs the same order as registerWar: a war stored as (3, 5) is not ended by (5, 3), which
// returns false.
bool GameWorld::endWar(int attack, int defense) {
    std::lock_guard<std::mutex> lock(mutex_);
    return wars_.erase({attack, defense}) == 1;
}

// Returns 1 for the attacker, 2 for the defender and 0 for a guild at peace. If a guild is in
// several wars, the first one in the set decides, and guildWar picks that same one.
int GameWorld::guildWarSide(int guild) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [attack, defense] : wars_) {
        if (attack == guild) return 1;
        if (defense == guild) return 2;
    }
    return 0;
}

std::optional<std::pair<int, int>> GameWorld::guildWar(int guild) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& war : wars_)
        if (war.first == guild || war.second == guild) return war;
    return std::nullopt;
}

int GameWorld::guildMemberCount(int guild) const {
    if (guild <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const auto& [number, p] : players_)
        if (p.guild == guild) ++count;
    return count;
}

std::vector<int> GameWorld::guildMembers(int guild) const {
    std::vector<int> members;
    if (guild <= 0) return members;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [number, p] : players_)
        if (p.guild == guild) members.push_back(number);
    return members;
}

// Changes the rank only if the player is in the named guild. It looks at no other member, so
// handing over the master's rank takes a separate call for each player.
bool GameWorld::setGuildPosition(int player, int guild, int position) {
    if (position < kMaster || position > kMember) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end() || guild <= 0 || it->second.guild != guild) return false;
    it->second.guildPosition = position;
    return true;
}

// The first call for a guild stores startingGoods as its balance, which is why a read is not
// const. Later calls return the stored balance and ignore the argument.
std::int64_t GameWorld::guildGoods(int guild, std::int64_t startingGoods) {
    if (guild <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return guildGoods_.try_emplace(guild, startingGoods).first->second;
}

std::optional<std::int64_t> GameWorld::changeGuildGoods(int guild, std::int64_t delta, std::int64_t startingGoods) {
    if (guild <= 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    std::int64_t& goods = guildGoods_.try_emplace(guild, startingGoods).first->second;
    // A change that would take the balance below zero is refused and leaves it as it was: from
    // 100, a delta of -130 returns nothing, while -100 is accepted and returns 0.
    if (goods + delta < 0) return std::nullopt;
    return goods += delta;
}

bool GameWorld::hasPlayer(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return players_.count(player) != 0;
}

std::string GameWorld::downloadURL() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_.downloadURL;
}

// Empty for a player who has not signed in since the load, or who has withdrawn.
std::optional<std::int16_t> GameWorld::sessionKey(int player) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(player);
    if (it == sessions_.end()) return std::nullopt;
    return it->second;
}

int GameWorld::playerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(players_.size());
}

std::vector<int> GameWorld::playerNumbers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> numbers;
    for (const auto& [number, player] : players_) numbers.push_back(number);
    return numbers;
}

}  // namespace devserver
