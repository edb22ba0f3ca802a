#pragma once
// The development game server's small world: players read from data files, their sign-in
// sessions, and the canned answers of the commands that the data files give.
//
// Data folder: "world.json" names the player files ("players"), the player a new account starts
// from ("template"), the version every answer carries ("slGoogleVersion"), the chat address and
// the answers shared by every player ("replies": command → JSON object). Each player file holds
// the player's number ("slPlayerUniqueNumber"), its account ("account": "wstrPlayerID",
// "wstrPlayerPW", "slKAKAOTALKUID", "slFaceBookUID", "status" = "active", "withdrawn" or
// "blocked"), "ucRewardDay" and its own answers ("replies"), whose top-level keys override the
// shared answer of the same command.
//
// Sessions: a login opens a session for its player with a fresh non-zero 16-bit security key,
// replacing the player's previous one. A request that carries "ssSecurityKey" changes state and
// must name a player with a session ("slPlayerUniqueNumber", "slFromPlayerUniqueNumber" for the
// card rating, or for the one command without either, the account id "wstrMyHJID") and that
// session's key; a request that carries only a player number must name a player with a session.
// Identity fields given twice (or both player numbers) are refused.
//
// Social friends: each player file may list the player's game friends of the social network
// ("snsFriends": objects with "sl64UID", the friend's social user id as text, and
// "slPlayerUniqueNumber"); "world.json" names the social user ids of the people who play
// ("snsPlayers": user id → player number), besides the players' own "slKAKAOTALKUID". Connecting
// adds the listed user ids that play, disconnecting removes friends by player number; a new
// player starts without friends.
//
// Holdings: each player's owned cards, decks, currencies, stamina and mail (PlayerHoldings.h) are
// kept from the load on; the card list and the player info answer what is kept, a sale takes the
// cards away and pays for them, and every command that pays or charges changes the same purse.
// A new player's stamina use dates (the player info's "dtStaminaUseDate" and
// "dtPVPStaminaUseDate") are the world's time when its account is made, so that its stamina
// regenerates from then on.
//
// Sample players: a player file may start from another player's answers ("from": that player's
// number, itself a file without "from"), its own answers merged over them object by object. A
// guest account ("ucGuest" 1 in "account") is the only kind a guest sign-in (login type 0)
// reaches; a new guest's account is one. Its stored sign-in is login type 0 with its
// "wstrPlayerID" and the shared guest password.
//
// Guilds: each player belongs to at most one guild ("slGuildUniqueNumber" of the player file, 0
// or absent for none) at a position ("ucPosition": 1 master, 2 sub-master, 3 to 5 the ranks
// below, 6 member; absent: 6); founding makes the founder its master, accepting an invitation
// makes a member, leaving takes the player out. A guild war is
// registered by a signed-in member of the attacking guild and ended by the end call of the same
// two guilds, which carries no player: the registration is what ties the call to a session.
//
// Thread-safe: the server's handlers call it from several threads at once.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/GameServer.h"
#include "devserver/world/PlayerHoldings.h"

namespace devserver {

struct GameWorldConfig {
    // Folder of "world.json" and the player files; empty: the world beside this source file.
    std::string dataDir;
    // Seed of the security keys; 0: a random seed.
    std::uint32_t seed = 0;
    // Server time of the login answer; empty: the system clock.
    std::function<std::time_t()> clock;
    // "wstrDownloadURL" of the login answer (the download server's base URL).
    std::string downloadURL;
    // "wstrChatIP" of the login answer; empty: the data folder's "chatAddress".
    std::string chatAddress;
    // The version every answer carries; 0: the data folder's "slGoogleVersion".
    int googleVersion = 0;
    // A new account starts with the template's cards (true) or with none (false), in which case
    // the game sends its player through the first-card choice.
    bool newPlayersGetTemplateCards = true;
};

class GameWorld {
 public:
    // Error codes of the answers.
    static constexpr int kLoginFailed = 1;      // unknown account, wrong password, missing fields
    static constexpr int kWithdrawn = 2;        // the account was withdrawn
    static constexpr int kBlocked = 3;          // the account is blocked
    static constexpr int kSignInAgain = 11013;  // no session, or a wrong security key
    static constexpr int kBadField = 4;         // a text the command needs is empty, or a number is not one
    static constexpr int kGuildMembership = 5;  // not a member of the guild named, or already in one
    static constexpr int kNoSuchWar = 6;        // no registered war between the two guilds
    static constexpr int kGuildPosition = 7;    // the player's guild position may not do this
    static constexpr int kNotOwned = 8;         // a card or message the player does not own
    // The client's card list is out of date (a card in a deck cannot be sold or fed); the game
    // answers it by loading the cards again.
    static constexpr int kCardsOutOfDate = 5000;
    // An evolution the world's evolution table does not allow (no record, a base below its
    // experience, materials of the wrong kind, or a deck 1 holding the base over its cost limit).
    static constexpr int kEvolutionRefused = 9;
    // The game money one card sells for.
    static constexpr int kCardSalePrice = 100;
    // The game money does not cover a price.
    static constexpr int kNotEnoughGameMoney = 15010;
    // What a card fed in a combine costs and gives the card it is fed to.
    static constexpr int kCombinePrice = 50;
    static constexpr int kCombineExp = 100;
    // The guild positions.
    static constexpr int kMaster = 1;
    static constexpr int kSubMaster = 2;
    static constexpr int kMember = 6;
    // The number the first guild founded in a world without guilds gets.
    static constexpr int kFirstGuildNumber = 1001;

    // The data folder that ships with the development server.
    static std::string defaultDataDir();

    GameWorld() = default;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Reads the data folder, replacing any world and sessions held. False with *error set (when
    // given) for a missing or malformed file; the world is then empty.
    bool load(const GameWorldConfig& config, std::string* error = nullptr);

    // The answer to "login": finds the account by the login type's fields (0 guest and 2 id and
    // password by "wstrPlayerID" and "wstrPlayerPW", 1 by "slFaceBookUID", 3 by "slKAKAOTALKUID",
    // the social ones with a non-empty "wstrAccessToken"); an unknown guest or social account gets
    // a new player made from the template, and a guest without an id a new player with an id the
    // server issues ("guest-<number>"). A type-2 sign-in with neither id nor password is the
    // first one of a device: a new player with a pair the server issues (a 9-character id
    // "hj<7 digits>" and a password drawn from the world's seeded stream), answered with its
    // password ("wstrHJPWD"); a type-2 sign-in never reaches a guest account. Opens the session
    // and answers its number, key, id and login type.
    Json::Value login(const GameRequest& request);

    // The answer to "check_transfer": "success" "true" with the pair ("wstrHJID", "wstrHJPWD")
    // when "wstrHJID" and "wstrHJPWD" are the pair of an id-and-password account (not a guest's,
    // not a social one's, not withdrawn or blocked); "success" "false" otherwise.
    Json::Value checkTransfer(const GameRequest& request);

    // 0 when the request's identity fields pass the session rules above; otherwise the error code.
    int checkIdentity(const GameRequest& request) const;

    // The answer to a command for a player (0: none): success, the version, the shared answer of
    // the command and the player's own, in that order of precedence (the player's wins).
    Json::Value answer(const std::string& cmd, int player) const;
    // Whether the world holds an answer of cmd: a shared one or the player's own.
    bool hasAnswer(const std::string& cmd, int player) const;

    // Changes the nickname that the player-info answer carries. False for an unknown player.
    bool changeNickName(int player, const std::string& nickName);

    // The answer to "snsfriend_list_get": answer() with "aSNSFriendList", the player's social
    // game friends in the order they were made.
    Json::Value snsFriendList(int player) const;

    // The world's clock (the login answer's server time).
    std::time_t worldTime() const { return now(); }
    // time as the answers write a date ("%Y-%m-%d %H:%M:%S", local time).
    static std::string timeText(std::time_t time);
    // The world's clock as the answers write a date ("%Y-%m-%d %H:%M:%S", local time).
    std::string serverTimeText() const;
    // Connects the player with the ":"-joined social user ids that play (unknown ids, the
    // player's own and friends already listed are passed over); "slConnectCount" tells how many
    // were added. kBadField for an empty list.
    Json::Value connectSnsFriends(int player, const std::string& userIds);
    // Disconnects the ":"-joined player numbers; "slDisconnectCount" tells how many were
    // removed. kBadField for an empty list or an entry that is not a player number.
    Json::Value disconnectSnsFriends(int player, const std::string& playerNumbers);
    // The social user ids of the player's game friends (tests).
    std::vector<std::string> snsFriendIds(int player) const;

    // The answer to "avatar_sell": sells the owned cards named (0 entries are passed over) for
    // kCardSalePrice each, answering "slGameMoney" after the sale. kNotOwned for a card the player
    // does not own, kCardsOutOfDate for one in a deck, kBadField for none or one named twice;
    // nothing changes then.
    Json::Value sellCards(int player, const std::vector<std::int64_t>& cards);
    // The answer to "hiddencard_sell": sells the strategy cards named (0 entries passed over) for
    // kCardSalePrice each, as sellCards does; a card the player does not own, or owns but is not
    // a strategy card, is kNotOwned. A card can be named once, so no more cards are sold than the
    // player holds.
    Json::Value sellStrategyCards(int player, const std::vector<std::int64_t>& cards);
    // The answer to "avatar_enchant": evolves the target as the evolution table of the data folder
    // ("evolution.json") says. The target must be owned and the victims owned and free (the
    // refusals of sellCards); then kEvolutionRefused unless the target's card id has a record,
    // its exp reaches the record's "minExp", victim n is of the kind the record names for slot n
    // (0 where the record has none), and each deck 1 (PVE, PVP) holding the target stays within
    // "costLimit" with the evolved card's cost. The victims are gone, the target becomes the
    // record's result under a new unique number with exp 0 (deck places and over-levels kept),
    // and the answer carries it as "avatar" with "result" "true".
    Json::Value evolveCard(int player, std::int64_t target, const std::vector<std::int64_t>& victims);
    // The starter cards a new player chooses from ("firstselect_avatar"'s "slAvatarXmlUniqueNumber").
    static constexpr std::int64_t kFirstStarterCard = 550;
    static constexpr std::int64_t kLastStarterCard = 553;
    // The answer to "firstselect_avatar": the starter card is granted once, to a player who owns
    // no card yet, as the leader of every deck of both sets. "rows" lists the player's cards after
    // the grant, the first with "result" 1; a refusal (a card that is no starter, a player who
    // already has cards or chose before) is "rows" [{"result": 0}] and grants nothing. The purse's
    // currencies come with either answer.
    Json::Value firstSelectAvatar(int player, std::int64_t cardId);
    // The answer to "party_change" ("pvp_party_change" with pvp): the set's decks as the twelve
    // unique numbers give them (PlayerHoldings::placeDecks) and activeDeck (1 to 3) its active
    // deck, which the player info then carries. kBadField for a deck out of range or a leader slot
    // left empty, kNotOwned for a card the player does not own or names twice; nothing changes
    // then.
    Json::Value changeParty(int player, bool pvp, std::int64_t activeDeck, const std::vector<std::int64_t>& slots);
    // The answer to "syncgamedata": the cards as they stand ("avatar") and "userinfo" with the
    // game money, the experience and the two active decks.
    Json::Value syncGameData(int player) const;
    // The answer to "avatar_consolidate": the target owned and the victims owned, free and other
    // than the target (the refusals of sellCards) first, then the price,
    // kCombinePrice for each victim, which the player's game money must cover (else
    // kNotEnoughGameMoney with "slGameMoney" as it stands). The money is taken, the victims are
    // gone and the target gains kCombineExp for each victim; the answer carries "upexp",
    // "iNeedMoney" and "slGameMoney" after the combine.
    Json::Value combineCards(int player, std::int64_t target, const std::vector<std::int64_t>& victims);
    // The answer to "HistoryLibrary_Add": the owned card leaves the player's cards, its card id is
    // registered (the player's "loadhistorylibraryinfo" lists it from then on) and its price in the
    // world's "historyLibrary" is taken from the game money; the answer carries "slGameMoney" after
    // it. kNotOwned for a card the player does not own, kCardsOutOfDate for one in a deck,
    // kBadField for a card id the library lacks or has registered already, kNotEnoughGameMoney
    // for money below the price; nothing changes then.
    Json::Value registerHistoryCard(int player, std::int64_t card);
    // Gives the player a new card of cardId, in no deck, and answers its unique number; none for
    // an unknown player or a card id below 1.
    std::optional<std::int64_t> grantCard(int player, std::int64_t cardId);
    // 0 when every card named (0 entries passed over) is owned by the player, else kNotOwned.
    int checkOwnedCards(int player, const std::vector<std::int64_t>& cards) const;
    // Takes the cards named (each once) from the player: 0 when taken, else kNotOwned for a card
    // the player does not own or kCardsOutOfDate for one in a deck (nothing taken then).
    int takeCards(int player, const std::vector<std::int64_t>& cards);
    // The player's cards of cardId in no deck, lowest unique number first.
    std::vector<std::int64_t> freeCardsOf(int player, std::int64_t cardId) const;
    // The answer to "message_get": the player's messages of the box from start on (at most 51).
    Json::Value mailList(int player, int box, std::int64_t start, std::int64_t count) const;
    // Puts a message into the receiver's mail (numbered by the receiver's holdings); false for a
    // receiver the world has no player of.
    bool deliverMessage(int receiver, Json::Value record);
    // Removes the player's messages named; kNotOwned (nothing removed) for one it does not own.
    Json::Value removeMail(const std::string& cmd, int player, const std::vector<std::int64_t>& messages);
    // Adds card records (card id "slAvatarXmlUnique", "slAvatarExp", ...) to the player's cards
    // under new unique numbers, answered in order; empty for an unknown player.
    std::vector<std::int64_t> addCards(int player, const std::vector<Json::Value>& records);
    // The seed the world was loaded with (0: none given).
    std::uint32_t seed() const { return config_.seed; }
    // A purse amount of the player; 0 for an unknown player.
    std::int64_t amountOf(int player, const std::string& field) const;
    // Adds delta (a payment when negative) to a purse amount of the player and answers the new
    // amount; nullopt, changing nothing, for an unknown player or a payment larger than the amount.
    std::optional<std::int64_t> changeAmount(int player, const std::string& field, std::int64_t delta);

    // A reward the world pays a player at most once, or once per period.
    struct RewardClaim {
        // False: claimed before (within the period), nothing paid.
        bool paid = false;
        // Seconds of world time until the reward can be claimed again; 0 for one paid only once.
        std::int64_t secondsLeft = 0;
        // The purse amount after the claim.
        std::int64_t amount = 0;
    };
    // Claims the reward named (any text; one per player) on the world's clock: pays amount into the
    // purse field when the player never claimed it, or, with periodSeconds above 0, when the
    // last paid claim lies periodSeconds or more back. nullopt for an unknown player.
    std::optional<RewardClaim> claimReward(int player, const std::string& reward, std::int64_t periodSeconds,
                                           const std::string& field, std::int64_t amount);
    // Seconds of world time until a reward paid once per periodSeconds can be claimed again (0: it
    // can be now); none for an unknown player.
    std::optional<std::int64_t> rewardSecondsLeft(int player, const std::string& reward,
                                                  std::int64_t periodSeconds) const;

    // A player's stored sign-in: the guest account id a device signs in with; empty for an
    // unknown player or one whose account is not a guest account.
    std::optional<std::string> guestIdOf(int player) const;

    // Marks the player's account withdrawn and ends its session: its next sign-in is refused with
    // kWithdrawn. False for an unknown player.
    bool withdraw(int player);
    // The account's "status" ("active" when it names none); empty for an unknown player.
    std::string accountStatus(int player) const;

    // The player's guild; 0 for none or an unknown player.
    int guildOf(int player) const;
    // The player's position in its guild; 0 for none.
    int guildPositionOf(int player) const;
    // Founds a guild for a player without one and returns its new number; 0 (nothing changed)
    // for an unknown player or one already in a guild.
    int foundGuild(int player);
    // Puts a player without a guild into guild (> 0). False, changing nothing, otherwise.
    bool joinGuild(int player, int guild);
    // Takes the player out of guild. False when the player is not in that guild.
    bool leaveGuild(int player, int guild);
    // Registers a war of attack on defense (two different guilds > 0); an existing one stays.
    // False for a bad pair.
    bool registerWar(int attack, int defense);
    // Ends the registered war of attack on defense. False when there is none.
    bool endWar(int attack, int defense);
    // The guild's side in a registered war: 1 it attacks, 2 it defends, 0 no war.
    int guildWarSide(int guild) const;
    // The registered war the guild fights (attacking guild, defending guild); none without one.
    std::optional<std::pair<int, int>> guildWar(int guild) const;
    // The world's players in the guild (0 for none or guild <= 0).
    int guildMemberCount(int guild) const;
    // The numbers of the world's players in the guild, lowest first (none for guild <= 0).
    std::vector<int> guildMembers(int guild) const;
    // Gives a player of guild another position (1..6). False, changing nothing, for a player not
    // in that guild or a position outside 1..6.
    bool setGuildPosition(int player, int guild, int position);
    // The guild's goods, kept from the first time a command asks on: startingGoods (the goods its
    // information shows) until something changes them. 0 for guild <= 0.
    std::int64_t guildGoods(int guild, std::int64_t startingGoods);
    // Adds delta (a payment when negative) to the guild's goods and answers the new amount; nullopt,
    // changing nothing, for guild <= 0 or a payment larger than the goods.
    std::optional<std::int64_t> changeGuildGoods(int guild, std::int64_t delta, std::int64_t startingGoods);
    // Whether the world holds a player of that number.
    bool hasPlayer(int player) const;

    // The download server's base URL the world names in its answers.
    std::string downloadURL() const;

    // The number of the player whose account id ("wstrPlayerID") is accountId; none for an
    // empty id or one no player has.
    std::optional<int> playerOfAccount(const std::string& accountId) const;

    // The key of the player's open session (tests).
    std::optional<std::int16_t> sessionKey(int player) const;
    int playerCount() const;
    // The numbers of the world's players, in increasing order.
    std::vector<int> playerNumbers() const;

 private:
    struct Player {
        int number = 0;
        Json::Value account{Json::objectValue};
        int rewardDay = 0;
        int guild = 0;
        int guildPosition = 0;
        Json::Value replies{Json::objectValue};
        PlayerHoldings holdings;
        // Social game friends: (social user id, player number).
        std::vector<std::pair<std::string, int>> snsFriends;
        // The world time each reward was last paid, by the reward's name.
        std::map<std::string, std::time_t> rewardsPaid;
    };

    std::time_t now() const;
    Json::Value sell(const std::string& cmd, int player, const std::vector<std::int64_t>& cards,
                     bool strategy);

    Player* findByField(const char* field, const std::string& value);
    const Player* findByField(const char* field, const std::string& value) const;
    Player& addFromTemplate();
    std::int16_t newKey();
    // A password for an issued pair, from the seeded stream.
    std::string issuedPassword();

    mutable std::mutex mutex_;
    GameWorldConfig config_;
    int version_ = 0;
    std::string chatAddress_;
    int templatePlayer_ = 0;
    Json::Value sharedReplies_{Json::objectValue};
    // The history library's price of each card id.
    std::map<std::int64_t, std::int64_t> historyPrices_;
    std::map<int, Player> players_;
    std::map<std::string, int> snsPlayers_;
    std::map<int, std::int16_t> sessions_;
    std::set<std::pair<int, int>> wars_;
    std::map<int, std::int64_t> guildGoods_;
    std::mt19937 keys_;
    // The evolution table ("evolution.json"; empty without the file).
    struct Evolution {
        std::int64_t result = 0;
        std::int64_t minExp = 0;
        std::vector<std::int64_t> victims;  // four card ids, 0 for a slot not used
    };
    std::map<std::int64_t, Evolution> evolutions_;
    std::map<std::int64_t, std::int64_t> cardCosts_;
    std::int64_t costLimit_ = 0;
    // Reads the evolution table; false with a reason for a malformed one (a missing file is none).
    bool loadEvolutions(std::string& error);
};

}  // namespace devserver
