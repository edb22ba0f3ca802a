#pragma once
// One line of the chat history, kept in memory only: the sender, the text and the server time it
// arrived. A line with an empty name is a notice; one named "__" is a spacer that the compact
// chat views use as padding.

#include <cstdint>
#include <string>

struct _ST_ChatData {
    static constexpr const char* kSpacerName = "__";

    std::int64_t number = 0;
    std::string name;  // at most 63 bytes
    std::string url;   // at most 349 bytes; empty when the URL was 350 bytes or longer
    std::int32_t leaderCard = 0;
    std::string text;  // at most 511 bytes
    std::int32_t time = 0;  // server time in seconds, stored by the caller

    // Fills everything but the time, cutting the texts to their limits; a null text reads as empty.
    void Set(std::int64_t number, const char* name, const char* url, std::int32_t leaderCard, const char* text);
    bool isSpacer() const { return name == kSpacerName; }
    static _ST_ChatData spacer();
};
