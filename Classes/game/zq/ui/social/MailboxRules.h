#pragma once
// The mailbox's rules that need no screen: which messages and news are listed and with what text,
// the check list behind the multi-accept and multi-remove, which button a news entry offers, the
// gift texts, which received gifts are still listed, what collecting one gift or all of them
// credits and says, and which advertising links may open. The texts come from the caller's
// lookups (the string table and the card, map and guild tables in the game), so the rules are
// pure. GL thread for the crediting (the data is the game's); the rest is safe anywhere.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/DrawCredit.h"
#include "game/zq/data/ZQMessageInfoData.h"

class ZQUserCommonData;
class ZQcardInfoData;

namespace mailboxrules {

constexpr std::size_t kPageSize = 50;
// A received gift stays listed this long after its date.
constexpr std::int64_t kReceivedGiftSeconds = 1209600;
// The separator between the nickname and the number of a boast or news text.
constexpr const char* kBoastSeparator = "]]-[[";
// The param type of an advertising gift.
constexpr int kAdvertiseGift = 100;

// A boast or news content: the nickname before the first separator and the number after the last.
struct BoastContent {
    bool separated = false;
    std::string nickName;
    int number = 0;
};
BoastContent splitBoast(const std::string& content);

// What a message text is built from.
struct MessageLookups {
    std::function<std::string(const std::string& key)> text;
    std::vector<_ST_MESSAGEINFO> points;
    // The card's name and rank text; nullopt for a card the table does not know (id 0).
    std::function<std::optional<std::pair<std::string, std::string>>(int cardId)> card;
    // The name of the battle field of a map; nullopt for a map without a field.
    std::function<std::optional<std::string>(int mapId)> fieldName;
    std::function<std::string(int position)> positionName;
    // The chat word filter.
    std::function<std::string(const std::string& text)> filter;
};
// The display text of a message or news entry of the type; nullopt when the entry is not listed
// (types 1, 5, 7 to 10, 15, above 16, and a type-11 answer whose kind the point table lacks).
std::optional<std::string> messageText(const std::string& content, int type, const MessageLookups& lookups);

// The button a news entry of the type offers: 105 collect, 107 delete, 109 answer, 0 none.
int newsButton(int type, const std::vector<_ST_MESSAGEINFO>& points);
// A news entry shows the gift icon (rather than the message icon).
bool newsShowsGiftIcon(int type, const std::vector<_ST_MESSAGEINFO>& points);

// The checked entries of a page: one slot per entry position, 0 for an unchecked slot.
class CheckList {
 public:
    // Checks an unchecked slot with the number, unchecks a checked one; true when now checked.
    // A slot outside the page does nothing (false).
    bool toggle(std::size_t slot, int number);
    void check(std::size_t slot, int number);
    void clear();
    bool isChecked(std::size_t slot) const { return slot < slots_.size() && slots_[slot] != 0; }
    bool any() const;
    // The checked numbers in slot order, ":" between them ("" when none).
    std::string numberList() const;

 private:
    std::array<int, kPageSize> slots_{};
};

// The gift's display text by its gift type (content: the gift's message); an unknown type gives
// the empty text and an assertion line in the log.
std::string giftText(const std::string& content, int giftType, int giftParam,
                     const std::function<std::string(const std::string& key)>& text);

// A received gift whose date lies more than kReceivedGiftSeconds before now is no longer listed.
bool giftListed(bool received, std::int64_t giftTime, std::int64_t now);

// What collecting one gift (not a card) credited and says. A param type no balance holds (above
// 10) changes nothing and says nothing.
struct Collected {
    std::optional<DrawCredit::ItemChange> change;
    std::string text;
};
Collected collectGift(ZQUserCommonData& profile, int paramType, std::int64_t amount,
                      const std::function<std::string(const std::string& key)>& text);

// What collecting all gifts credited: the changed balances in the reply's order and the summary
// parts ("%d %s" of an amount and its text), cards included.
struct CollectedAll {
    std::vector<DrawCredit::ItemChange> changes;
    std::vector<std::string> parts;
    int cards = 0;

    // The parts joined by ", ".
    std::string summary() const;
};
CollectedAll collectAll(ZQUserCommonData& profile, const ZQcardInfoData& cards, const Json::Value& reply,
                        const std::function<std::string(const std::string& key)>& text);

// An advertising link opens only as a web link (http or https) of at least 6 characters.
bool linkOpens(const std::string& url);

}  // namespace mailboxrules
