#pragma once
// What one player of the development world owns and spends, kept from the world's load on so
// that a command's change shows in the next answer (a card sold is gone from the next card
// list):
//
//   - owned cards: the records of the player's card list (the "avatar" list of its
//     "loadavatarinfo" answer), each named by a positive 64-bit unique number
//     ("sl64AvatarUniqueNumber", decimal text or number); a card sits in a deck when any of its
//     six deck places ("ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3", "ucPVPAvatarParty",
//     "ucPVPAvatarParty2", "ucPVPAvatarParty3") is above 0; a card whose card id
//     ("slAvatarXmlUnique") lies in kStrategyCardIds is a strategy card;
//   - currencies, stamina and the card slots: the amounts of the "userinfo" object of its "loadplayerinfo"
//     answer named in kPurseFields;
//   - mail: the player file's "mail" list, each message with a positive "slMessageUniqueNumber"
//     and its box "ucMessageType" (0 messages, 1 friend news).
//
// A plain value: the world locks around it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

namespace devserver {

class PlayerHoldings {
 public:
    // The currencies, stamina and card slots a player holds, by their field names in "userinfo".
    static const std::vector<std::string>& purseFields();

    // Takes the holdings out of a player file: its card list and purse out of its own answers
    // (which then no longer carry them) and its "mail". False with a reason for a card or a
    // message without a usable unique number, or one given twice.
    bool take(Json::Value& playerFile, std::string& error);

    // The same holdings for a new player: the cards renumbered from firstCard on (none without
    // withCards), no mail.
    PlayerHoldings copyForNewPlayer(std::int64_t firstCard, bool withCards = true) const;

    // Writes the holdings into the answer of cmd ("loadavatarinfo": the card list; "syncgamedata":
    // the card list and the game money in "userinfo";
    // "loadplayerinfo": the purse in "userinfo"; "get_recently_data": the premium currency, game
    // money and friend points, and the counts of messages and friend news); other answers are
    // left alone.
    void overlay(const std::string& cmd, Json::Value& answer) const;

    // The card ids of strategy cards.
    static constexpr std::int64_t kFirstStrategyCardId = 2001;
    static constexpr std::int64_t kLastStrategyCardId = 4000;

    enum class CardState { NotOwned, Free, InDeck };
    CardState card(std::int64_t number) const;
    // Whether the player owns the card and it is a strategy card.
    bool ownsStrategyCard(std::int64_t number) const;
    // Removes owned cards; false (nothing removed) unless every one is owned.
    bool removeCards(const std::vector<std::int64_t>& numbers);
    bool hasCards() const { return !cards_.empty(); }
    // Puts the decks of one set (PVE, or PVP with pvp) as twelve unique numbers give them, deck 1
    // slots 1-4, deck 2, deck 3 (0 an empty slot): each card's three places of that set become
    // its slot there plus one, or 0. False, changing nothing, for a card not owned or named twice,
    // or a deck whose first slot is empty while another of its slots is not.
    bool placeDecks(bool pvp, const std::vector<std::int64_t>& slots);
    // Adds a card record under the next free unique number (above every card held, at least
    // firstNumber) and returns the number.
    std::int64_t addCard(Json::Value record, std::int64_t firstNumber);
    // The record of an owned card; null for a card the player does not own.
    const Json::Value* cardRecord(std::int64_t number) const;
    // Turns an owned card into cardId in its place: a new unique number (above every card held),
    // exp 0, its deck places and over-levels kept. Returns the new number; 0 for a card the
    // player does not own.
    std::int64_t evolveCard(std::int64_t number, std::int64_t cardId);
    // The records of the cards held, in the order they are kept.
    Json::Value cardRecords() const;
    // Adds exp to an owned card's "slAvatarExp" (kept within 32 bits); false for a card the
    // player does not own.
    bool addCardExp(std::int64_t number, std::int64_t exp);

    // The amount of a purse field; 0 for one the player does not hold.
    std::int64_t amount(const std::string& field) const;
    void setAmount(const std::string& field, std::int64_t value);

    // Messages of a box, from start on, at most count of them, in the order they are kept.
    Json::Value mail(int box, std::int64_t start, std::int64_t count) const;
    // Adds a message to the end of the mail, numbered one above the highest number kept; answers
    // that number.
    std::int64_t addMessage(Json::Value record);
    // Removes owned messages; false (nothing removed) unless every one is owned.
    bool removeMessages(const std::vector<std::int64_t>& numbers);

    // A card or a message: its unique number and its record as answers list it.
    struct Entry {
        std::int64_t number = 0;
        Json::Value record;
    };

 private:
    std::vector<Entry> cards_;
    std::map<std::string, std::int64_t> purse_;
    std::vector<Entry> mail_;
};

}  // namespace devserver
