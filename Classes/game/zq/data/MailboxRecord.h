#pragma once
// One mailbox entry: a message, a friend-news entry or a gift, as the mailbox lists them. The
// readers fill a record from one element of "message_get"'s "message" or "gift_get"'s "gift"
// through the safe JSON accessors; dates ("dtDate") are kept as seconds and as the date text the
// rows show. A plain value: copies copy every field.

#include <json/value.h>

#include <cstdint>
#include <string>

struct _ST_MAILBOX {
    std::int32_t uniqueNumber = 0;            // "slMessageUniqueNumber" / "slGiftUniqueNumber"
    std::int32_t fromPlayerUniqueNumber = 0;  // "slFromPlayerUniqueNumber"
    std::string nickName;                     // "wstrNickName"
    std::int64_t avatarUniqueNumber = 0;      // "sl64AvatarUniqueNumber" (decimal text)
    std::int32_t avatarXmlUnique = 0;         // "slAvatarXmlUnique"
    std::int32_t avatarExp = 0;               // "slAvatarExp"
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    std::int32_t exp = 0;  // "slExp": the sender's experience
    std::int32_t extra3 = 0;
    std::int32_t avatarLevel = 1;  // "slAvatarLevel" of a gift card (only a value above 0)
    std::int32_t type = 0;         // "ssMessageType" / "ssGiftType"
    // A type-11 news entry's answer kind (the number after the last "]]-[["), or a gift's
    // param type "ucParamType".
    std::int32_t kind = 0;
    std::int32_t giftParam = 0;  // "slGiftParam": the amount, or a gift card's id
    std::int32_t param1 = 0;     // "ssParam1": a gift card's over-level
    std::int32_t param2 = 0;     // "ssParam2": a gift card's over-skill
    std::string dateText;        // "dtDate" as the rows show it
    std::string userURL;         // "wstrUserURL": only for an open picture or a social friend
    std::string snsUID;          // "sl64UID"
    bool pictureOpen = false;    // "ucUserPictureOpen"
    bool received = false;       // "ucGiftReceive"
    std::string giftName;        // "strGiftName"
    std::string iconURL;         // "strIconURL"
    std::string advertiseURL;    // "strAdvertiseURL"
    std::string advertiseLinkURL;  // "strAdvertiseLinkURL"
    std::string barcodeURL;        // "strBarcodeURL"
    std::string rewardCoupon;      // "strRewardCoupon"
    std::string displayText;       // what the row shows ("wstrMessageContent" of a gift until made)
    std::string extraText;
    std::int64_t time = 0;  // "dtDate" in seconds (0 without one)

    // The fields a message or news entry carries (not the type, the kind or the display text);
    // socialFriend: the sender is a social-network friend of the player who plays.
    void readMessage(const Json::Value& element, bool socialFriend);
    // Every field a gift carries, each only when present and not null; the display text is the
    // gift's "wstrMessageContent".
    void readGift(const Json::Value& element, bool socialFriend);
};
