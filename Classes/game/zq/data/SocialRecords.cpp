/*
 * Fills friend, message and banner records from elements of JSON replies, one member at a time by
 * key. Members guarded by a presence test keep their earlier value when the key is missing; the
 * others are overwritten on every read. The friend and message readers share readPicture for the
 * rule on showing a picture address. Members without a key are mostly left alone, so a reused
 * record can carry them over from before.
 */
#include "game/zq/data/SocialRecords.h"

#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// Works on the caller's flag as it stands, so without the key the earlier value decides. For a
// fresh record that value is true, and the address is read. With the flag false, a social friend's
// address is still read, while for anyone else url keeps what it held.
void readPicture(const Json::Value& element, bool socialFriend, bool* pictureOpen, std::string* url) {
    if (JsonRead::has(element, "ucUserPictureOpen"))
        *pictureOpen = JsonRead::boolean(element, "ucUserPictureOpen");
    if (*pictureOpen || socialFriend) *url = JsonRead::text(element, "wstrUserURL");
}

}  // namespace

// friendRequestFlag, extraValue and lastConnectionText are not set here; they keep what the record
// held before.
void _ST_FRIEND::read(const Json::Value& element, bool socialFriend) {
    playerUniqueNumber = JsonRead::integer(element, "slPlayerUniqueNumber");
    nickName = JsonRead::text(element, "wstrNickName");
    avatarUniqueNumber = JsonRead::int64(element, "sl64AvatarUniqueNumber");
    avatarXmlUnique = JsonRead::integer(element, "slAvatarXmlUnique");
    avatarExp = JsonRead::integer(element, "slAvatarExp");
    exp = JsonRead::integer(element, "slExp");
    useFlag = JsonRead::uint8(element, "ucUseFlag");
    pointFlag = JsonRead::uint8(element, "ucPointFlag");
    // Depends on useFlag, which must be read first. When it is 0 the date is set to 0 without
    // parsing, so a reused record does not keep an old date.
    friendAvatarUseDate =
        useFlag != 0 ? Timer::convertString2time_t(JsonRead::text(element, "dtFriendAvatarUseDate")) : 0;
    if (JsonRead::has(element, "ssFriendType")) friendType = JsonRead::uint8(element, "ssFriendType");
    snsUID = JsonRead::text(element, "sl64UID");
    loginType = JsonRead::integer(element, "ssLoginType");
    pvpExp = JsonRead::integer(element, "slPVPExp");
    if (JsonRead::has(element, "ucOverLevelAvatar"))
        overLevelAvatar = JsonRead::uint8(element, "ucOverLevelAvatar");
    if (JsonRead::has(element, "ucOverLevelSkill"))
        overLevelSkill = JsonRead::uint8(element, "ucOverLevelSkill");
    // Read without a presence test: a missing key gives false, although a new record starts with
    // true. The same holds for infoOpen below.
    giftSendable = JsonRead::boolean(element, "ucGiftSendFlag");
    infoOpen = JsonRead::boolean(element, "ucUserInfoOpen");
    readPicture(element, socialFriend, &pictureOpen, &userURL);
}

// Covers the social network's own data. gameFriend and inGameState are left untouched, so reading
// an element again does not discard a match already made.
void _ST_SNSFRIENDONGAME::read(const Json::Value& element) {
    userId = JsonRead::text(element, "user_id");
    nickname = JsonRead::text(element, "nickname");
    profileImageUrl = JsonRead::text(element, "profile_image_url");
    if (JsonRead::has(element, "supported_device"))
        supportedDevice = JsonRead::boolean(element, "supported_device");
    if (JsonRead::has(element, "message_blocked"))
        messageBlocked = JsonRead::boolean(element, "message_blocked");
}

// Follows the friend reader's rules for the picture and the over-level values, but stores the
// latter as 32-bit integers where the friend record uses 8 bits. extraShort1 and extraShort2 are
// not set.
void _ST_MESSAGE::read(const Json::Value& element, bool socialFriend) {
    messageUniqueNumber = JsonRead::integer(element, "slMessageUniqueNumber");
    fromPlayerUniqueNumber = JsonRead::integer(element, "slFromPlayerUniqueNumber");
    messageType = JsonRead::integer(element, "ssMessageType");
    messageContent = JsonRead::text(element, "wstrMessageContent");
    avatarExp = JsonRead::integer(element, "slAvatarExp");
    avatarUniqueNumber = JsonRead::int64(element, "sl64AvatarUniqueNumber");
    if (JsonRead::has(element, "ucOverLevelAvatar"))
        overLevelAvatar = JsonRead::integer(element, "ucOverLevelAvatar");
    if (JsonRead::has(element, "ucOverLevelSkill"))
        overLevelSkill = JsonRead::integer(element, "ucOverLevelSkill");
    avatarXmlUnique = JsonRead::integer(element, "slAvatarXmlUnique");
    exp = JsonRead::integer(element, "slExp");
    pvpExp = JsonRead::integer(element, "slPVPExp");
    playerUniqueNumber = JsonRead::integer(element, "slPlayerUniqueNumber");
    nickName = JsonRead::text(element, "wstrNickName");
    userUID = JsonRead::text(element, "wstrUserUID");
    snsUID = JsonRead::text(element, "sl64UID");
    infoOpen = JsonRead::boolean(element, "ucUserInfoOpen");
    readPicture(element, socialFriend, &pictureOpen, &userURL);
}

void _ST_BANNER::read(const Json::Value& element) {
    uniqueNumber = JsonRead::integer(element, "slUniqueNumber");
    bannerType = JsonRead::integer(element, "ucBannerType");
    openURL = JsonRead::text(element, "strOpenURL");
    smallImageURL = JsonRead::text(element, "strBannerSmallImageURL");
    bigImageURL = JsonRead::text(element, "strBannerBigImageURL");
    purchaseItemUpdateIndex = JsonRead::integer(element, "ucPurchaseItemUpdateXMLIndex");
    showSeconds = JsonRead::integer(element, "ucShowSeconds");
    eventType = JsonRead::integer(element, "ucBannerEventType");
    // Has no key in the reply; it is reset so that reading into a used banner starts it at 0
    // again.
    displayValue = 0;
    bigImageShowType = JsonRead::integer(element, "ucBannerBigImageShowType");
}
