#pragma once
// The records the social screens, the reinforcement choice, the guild member lists and the home
// screen pass around by value: a player or friend, a friend of the signed-in social account, a
// message or request, and a banner. Each has the initial values below; copies copy every field.
//
// The readers fill a record from one element of a server reply through the safe JSON accessors
// (platform/JsonRead.h); a missing value reads as 0, false or empty except where a field says
// "when present" (it then keeps its initial value). Dates arrive as "%d-%d-%d %d:%d:%d" texts and
// are kept as seconds.

#include <json/value.h>

#include <cstdint>
#include <string>

// A friend, a reinforcement candidate or a guild member.
struct _ST_FRIEND {
    std::int32_t playerUniqueNumber = 0;   // "slPlayerUniqueNumber"
    std::string nickName;                  // "wstrNickName"
    std::int64_t avatarUniqueNumber = 0;   // "sl64AvatarUniqueNumber" (decimal text)
    std::int32_t avatarXmlUnique = 0;      // "slAvatarXmlUnique": the leader card's id
    std::int32_t avatarExp = 0;            // "slAvatarExp"
    std::int32_t exp = 0;                  // "slExp"
    std::uint8_t useFlag = 0;              // "ucUseFlag": used as a reinforcement recently
    std::uint8_t pointFlag = 0;            // "ucPointFlag"
    std::int64_t friendAvatarUseDate = 0;  // "dtFriendAvatarUseDate", only while useFlag is set
    std::uint8_t friendType = 0;           // "ssFriendType" when present; 1 recommended or built-in
    // While 0, the battle result screen may send this player a friend request.
    std::uint8_t friendRequestFlag = 0;
    std::string snsUID;                // "sl64UID"
    std::string userURL;               // "wstrUserURL": only when the picture is open or the
                                       // player is a social-network friend of the player
    std::int32_t loginType = 0;        // "ssLoginType"
    std::int32_t pvpExp = 0;           // "slPVPExp"
    std::uint8_t overLevelAvatar = 0;  // "ucOverLevelAvatar" when present
    std::uint8_t overLevelSkill = 0;   // "ucOverLevelSkill" when present
    bool giftSendable = true;          // "ucGiftSendFlag"
    bool infoOpen = true;              // "ucUserInfoOpen"
    bool pictureOpen = true;           // "ucUserPictureOpen" when present
    std::int32_t extraValue = 0;
    std::string lastConnectionText;  // the guild member list's ready text

    // Fills the fields from one reply element; socialFriend tells whether the player is a
    // social-network friend of the signed-in player (the picture is then shown even when closed).
    void read(const Json::Value& element, bool socialFriend);
};

// A friend of the signed-in social account.
struct _ST_SNSFRIENDONGAME {
    _ST_FRIEND gameFriend;        // empty until the server names the player
    std::string userId;           // "user_id"
    std::string nickname;         // "nickname"
    std::string profileImageUrl;  // "profile_image_url"
    bool supportedDevice = true;  // "supported_device"
    bool messageBlocked = false;  // "message_blocked"
    // 0 not playing or not known, 1 plays the game, 2 already the player's game friend.
    std::int32_t inGameState = 0;

    // Fills the social fields from one element of the social network's friend list.
    void read(const Json::Value& element);
};

// A friend request, invitation or message.
struct _ST_MESSAGE {
    std::int32_t messageUniqueNumber = 0;     // "slMessageUniqueNumber"
    std::int32_t fromPlayerUniqueNumber = 0;  // "slFromPlayerUniqueNumber"
    std::int32_t messageType = 0;             // "ssMessageType"
    std::int16_t extraShort1 = 0;
    std::string messageContent;           // "wstrMessageContent"
    std::int32_t avatarExp = 0;           // "slAvatarExp"
    std::int64_t avatarUniqueNumber = 0;  // "sl64AvatarUniqueNumber" (decimal text)
    std::int32_t overLevelAvatar = 0;     // "ucOverLevelAvatar" when present
    std::int32_t overLevelSkill = 0;      // "ucOverLevelSkill" when present
    std::int32_t avatarXmlUnique = 0;     // "slAvatarXmlUnique"
    std::int32_t exp = 0;                 // "slExp"
    std::int32_t pvpExp = 0;              // "slPVPExp"
    std::int32_t playerUniqueNumber = 0;  // "slPlayerUniqueNumber"
    std::string nickName;                 // "wstrNickName"
    std::string userUID;                  // "wstrUserUID"
    std::string snsUID;                   // "sl64UID"
    std::string userURL;                  // "wstrUserURL", as for _ST_FRIEND
    std::int16_t extraShort2 = 0;
    bool infoOpen = true;     // "ucUserInfoOpen"
    bool pictureOpen = true;  // "ucUserPictureOpen" when present

    void read(const Json::Value& element, bool socialFriend);
};

// A banner of the player-info reply.
struct _ST_BANNER {
    std::int32_t uniqueNumber = 0;             // "slUniqueNumber"
    std::int32_t bannerType = 0;               // "ucBannerType": below 100 main menu, else shop
    std::string openURL;                       // "strOpenURL"
    std::string smallImageURL;                 // "strBannerSmallImageURL"
    std::string bigImageURL;                   // "strBannerBigImageURL"
    std::int32_t purchaseItemUpdateIndex = 0;  // "ucPurchaseItemUpdateXMLIndex"
    std::int32_t showSeconds = 0;              // "ucShowSeconds"
    std::int32_t eventType = 0;                // "ucBannerEventType"
    std::int32_t displayValue = 0;             // 0 when loaded
    std::int32_t bigImageShowType = 0;         // "ucBannerBigImageShowType"

    bool isMainMenuBanner() const { return bannerType < 100; }
    void read(const Json::Value& element);
};
