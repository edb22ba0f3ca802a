/*
 * Turns one JSON element of a server answer into a mailbox entry. readMessage assigns its fields
 * outright, while readGift first tests most keys with carries, so a missing or null key leaves the
 * record's present value alone. Both share the helpers for the date and the sender's picture, and
 * both must settle pictureOpen before they call readPicture.
 */
#include "game/zq/data/MailboxRecord.h"

#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// A value the element carries: present and not null.
bool carries(const Json::Value& element, const char* key) {
    // The null test matters because a key can be present with a null value, which would otherwise
    // overwrite a default.
    return JsonRead::has(element, key) && !JsonRead::member(element, key).isNull();
}

// The shown text is made from the parsed time, not copied from the element, so the two fields
// always describe the same moment.
void readDate(const Json::Value& element, _ST_MAILBOX& mail) {
    mail.time = Timer::convertString2time_t(JsonRead::text(element, "dtDate"));
    mail.dateText = Timer::converttime_t2String_M(mail.time);
}

// The sender's picture is kept only when it is open or the sender is a social-network friend.
void readPicture(const Json::Value& element, bool socialFriend, _ST_MAILBOX& mail) {
    // Tests the record's pictureOpen, not the element's key. When neither condition holds, userURL
    // is left as it was rather than emptied, so start from a fresh record.
    if (carries(element, "wstrUserURL") && (socialFriend || mail.pictureOpen))
        mail.userURL = JsonRead::text(element, "wstrUserURL");
}

}  // namespace

// Leaves type, kind and displayText untouched; the caller has to fill them.
void _ST_MAILBOX::readMessage(const Json::Value& element, bool socialFriend) {
    uniqueNumber = JsonRead::integer(element, "slMessageUniqueNumber");
    fromPlayerUniqueNumber = JsonRead::integer(element, "slFromPlayerUniqueNumber");
    avatarUniqueNumber = JsonRead::int64(element, "sl64AvatarUniqueNumber");
    avatarXmlUnique = JsonRead::integer(element, "slAvatarXmlUnique");
    avatarExp = JsonRead::integer(element, "slAvatarExp");
    exp = JsonRead::integer(element, "slExp");
    nickName = JsonRead::text(element, "wstrNickName");
    readDate(element, *this);
    snsUID = JsonRead::text(element, "sl64UID");
    pictureOpen = JsonRead::boolean(element, "ucUserPictureOpen");
    readPicture(element, socialFriend, *this);
}

void _ST_MAILBOX::readGift(const Json::Value& element, bool socialFriend) {
    // Guarded as a whole because readDate writes both the time and its text.
    if (carries(element, "dtDate")) readDate(element, *this);
    if (carries(element, "ucGiftReceive")) received = JsonRead::boolean(element, "ucGiftReceive");
    if (carries(element, "slGiftUniqueNumber")) uniqueNumber = JsonRead::integer(element, "slGiftUniqueNumber");
    if (carries(element, "slFromPlayerUniqueNumber"))
        fromPlayerUniqueNumber = JsonRead::integer(element, "slFromPlayerUniqueNumber");
    if (carries(element, "ssGiftType")) type = JsonRead::integer(element, "ssGiftType");
    avatarUniqueNumber = JsonRead::int64(element, "sl64AvatarUniqueNumber");
    if (carries(element, "slAvatarXmlUnique")) avatarXmlUnique = JsonRead::integer(element, "slAvatarXmlUnique");
    if (carries(element, "slAvatarExp")) avatarExp = JsonRead::integer(element, "slAvatarExp");
    if (carries(element, "slExp")) exp = JsonRead::integer(element, "slExp");
    if (carries(element, "wstrNickName")) nickName = JsonRead::text(element, "wstrNickName");
    if (carries(element, "ucUserPictureOpen")) pictureOpen = JsonRead::boolean(element, "ucUserPictureOpen");
    if (carries(element, "ucParamType")) kind = JsonRead::integer(element, "ucParamType");
    if (carries(element, "slGiftParam")) giftParam = JsonRead::integer(element, "slGiftParam");
    // A level of 0 or below is ignored, so a fresh record keeps its default of 1; a level of 5 is
    // stored as 5.
    if (carries(element, "slAvatarLevel") && JsonRead::integer(element, "slAvatarLevel") > 0)
        avatarLevel = JsonRead::integer(element, "slAvatarLevel");
    if (carries(element, "ssParam1")) param1 = JsonRead::integer(element, "ssParam1");
    if (carries(element, "ssParam2")) param2 = JsonRead::integer(element, "ssParam2");
    if (carries(element, "sl64UID")) snsUID = JsonRead::text(element, "sl64UID");
    if (carries(element, "wstrMessageContent")) displayText = JsonRead::text(element, "wstrMessageContent");
    // Placed after the pictureOpen line above, which decides whether a sender who is no social
    // friend has the picture kept.
    readPicture(element, socialFriend, *this);
    // Pairs each key with a pointer to the member it fills, so another plain text field needs only
    // one more row.
    const struct {
        const char* key;
        std::string _ST_MAILBOX::*field;
    } texts[] = {
        {"strGiftName", &_ST_MAILBOX::giftName},
        {"strIconURL", &_ST_MAILBOX::iconURL},
        {"strAdvertiseURL", &_ST_MAILBOX::advertiseURL},
        {"strAdvertiseLinkURL", &_ST_MAILBOX::advertiseLinkURL},
        {"strBarcodeURL", &_ST_MAILBOX::barcodeURL},
        {"strRewardCoupon", &_ST_MAILBOX::rewardCoupon},
    };
    // t.field binds before ->*, so this picks the member named by the row; rows whose key is
    // absent or null change nothing.
    for (const auto& t : texts)
        if (carries(element, t.key)) this->*t.field = JsonRead::text(element, t.key);
}
