#pragma once
// The player's profile as the server reports it: identity, currencies and points, experience,
// the two kinds of stamina, capacities, the server clock, mailbox counts and notices, the message
// policy, and the player's owned cards, collections, map lists, banners and social friends. A
// member of the game data aggregate, filled by the reply loaders and the screens after their
// replies, read everywhere; never saved on the device.
//
// Rules beyond plain get and set:
//   - Server time: SetCurrentServerTime records the clock difference (device time now minus the
//     server's time); GetCurrentDeviceTimeToServerTime is the server's time now. Every stamina,
//     cool-time and newness comparison uses it. Device time is the engine's clock.
//   - Stamina: setting either "now" value schedules the "stamina full" local notification for the
//     larger shortfall of the two kinds (600 seconds a point), or cancels the one scheduled when
//     both are full.
//   - Game money: a drop of 8,000,000 or more in one set sends the game-money analytics event.
//   - Currencies, points, stamina, experience, the player number and the security key are kept
//     scrambled in memory (ProtectedValue).
//
// Lists and maps are returned as copies and replaced whole. Times are seconds since the epoch.
// GL thread only.

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/CollectionRecord.h"
#include "game/zq/data/MapProgressRecords.h"
#include "game/zq/data/ProfileRecords.h"
#include "game/zq/data/ProtectedValue.h"
#include "game/zq/data/SocialRecords.h"
#include "game/zq/data/ZQCardPlayerSource.h"
#include "game/zq/data/ZQMapPlayerSource.h"

class ZQProfileLinks;

// The fields of ZQUserCommonData that Clear puts back, each with its default: Clear assigns a
// fresh copy of this, so a field added here is cleared without a second list to keep.
struct ZQUserCommonFields {
    using Time = std::int64_t;
    using CollectionMap = std::map<std::int32_t, _ST_COLLECTION>;

    std::int32_t m_nServerVersion = 0;
    std::string m_strDownloadURL;
    std::string m_strChatIP;
    ProtectedValue<std::int32_t> m_nPlayerUniqueNumber;
    ProtectedValue<std::int16_t> m_sSecurityKey;
    std::string m_strNickName;
    std::string m_strSNSName;
    std::string m_strSNSURL;
    std::map<std::int32_t, Time> m_mapSentMessageTimes;
    std::int32_t m_nMessageCoolTime = 0;
    std::int32_t m_nMessageDailyMaxCount = 0;
    std::int32_t m_nInviteMessageCoolTime = 0;
    std::int32_t m_nInviteMessageDailyMaxCount = 0;
    bool m_bPictureOpen = true;
    bool m_bMessageBlocked = false;
    bool m_bInfoOpen = true;
    ProtectedValue<std::int32_t> m_nPVEExp;
    ProtectedValue<std::int32_t> m_nPVPExp;
    std::int16_t m_sUserInviteFriend = 0;
    ProtectedValue<std::int32_t> m_nGameMoney;
    ProtectedValue<std::int32_t> m_nShieldItem;
    std::int32_t m_nTreasureCompleteCount = 0;
    ProtectedValue<std::int32_t> m_nRazideRadeCount;
    ProtectedValue<std::int32_t> m_nFriendPoint;
    ProtectedValue<std::int32_t> m_nPVPPoint;
    ProtectedValue<std::int16_t> m_sPVEStaminaMax;
    ProtectedValue<std::int16_t> m_sPVEStaminaNow;
    ProtectedValue<std::int16_t> m_sPVPStaminaMax;
    ProtectedValue<std::int16_t> m_sPVPStaminaNow;
    ProtectedValue<std::int32_t> m_nPVPStaminaFullCharge;
    ProtectedValue<std::int32_t> m_nPVEStaminaFullCharge;
    std::int16_t m_sCostMax = 0;
    std::int32_t m_nOldEnemyMax = 0;
    std::int32_t m_nOldEnemyNow = 0;
    std::int16_t m_sHiddenCardSlotMax = 0;
    std::int16_t m_sCardSlotMax = 0;
    std::int32_t m_nClockDifference = 0;
    Time m_tCurrentServerTime = 0;
    Time m_tPVEStaminaUseDate = 0;
    Time m_tPVPStaminaUseDate = 0;
    Time m_tFirstConnect = 0;
    Time m_tFirstLikePage = 0;
    Time m_tFirstRateApp = 0;
    Time m_tFirstPurchase = 0;
    std::int16_t m_sFriendNow = 0;
    std::int16_t m_sFriendMax = 0;
    std::int32_t m_nSNSFriendNow = 0;
    std::int16_t m_sActiveDeckIndex = 0;
    std::int16_t m_sActivePVPDeckIndex = 0;
    std::int32_t m_nPVPMode = 0;
    std::int32_t m_nDailyLoginDayCount = 0;
    ProtectedValue<std::int32_t> m_nFreeCoupon;
    ProtectedValue<std::int32_t> m_nPremiumCoupon;
    std::int16_t m_sSoulOpenCount = 0;
    std::int32_t m_nPurchaseInfo = 0;
    std::uint8_t m_ucTutorial = 0;
    bool m_bNewNotice = true;
    Time m_tLastNoticeDate = 0;
    std::uint8_t m_ucNoticeType = 0;
    bool m_bFirstHistoryCheck = false;
    bool m_bShowPVPPopup = true;
    std::vector<_ST_AVATAR> m_listCards;
    std::vector<_ST_SNSFRIENDONGAME> m_listSNSFriends;
    std::map<std::string, std::int32_t> m_mapSNSFriends;
    std::vector<_ST_MAPCLEAR> m_listMapClear;
    std::vector<_ST_MAPUSED> m_listMapUsed;
    std::map<std::int32_t, std::vector<_ST_EVENTMAP>> m_mapEventMaps;
    std::vector<_ST_SPECIALMAP> m_listSpecialMaps;
    std::vector<_ST_BANNER> m_vecMainBanners;
    std::vector<_ST_BANNER> m_vecShopBanners;
    CollectionMap m_mapCollection;
    CollectionMap m_mapTreasureCollection;
    CollectionMap m_mapSecretPlanCollection;
    std::vector<_ST_AVATAR> m_listTreasureMaterialCards;
    std::vector<_ST_AVATAR> m_listSecretPlans;
    std::map<std::int32_t, std::int32_t> m_mapMaterialCounts;
    std::map<std::int32_t, _ST_SECRET_PLAN> m_mapSecretPlans;
    std::map<std::int32_t, _ST_TREASURECARD> m_mapTreasureCards;
    _ST_MESSAGENOTI m_stMessageNoti{};
    std::int32_t m_nPVPHistoryCount = 0;
    std::int32_t m_nNewCardCount = 0;
    std::int32_t m_nUnlimitPVPLevel = 0;
    std::int32_t m_nPurchasedPackage = 0;
    bool m_bJoinedGuild = true;
    Time m_tCanGetPresent = 0;
};

// Also what the card table (balances, owned cards) and the map table (clears, collection) read of
// the player.
class ZQUserCommonData : public ZQCardPlayerSource, public ZQMapPlayerSource, private ZQUserCommonFields {
 public:
    using Time = std::int64_t;
    using CollectionMap = std::map<std::int32_t, _ST_COLLECTION>;

    // One stamina point comes back every this many seconds.
    static constexpr int kStaminaPointSeconds = 600;
    // A drop of game money above this in one set is reported to analytics.
    static constexpr std::int64_t kGameMoneyReportDrop = 7999999;

    ZQUserCommonData();
    ~ZQUserCommonData() override;
    ZQUserCommonData(const ZQUserCommonData&) = delete;
    ZQUserCommonData& operator=(const ZQUserCommonData&) = delete;

    // Every field back to its default (the stamina notification ids are kept: they name what is
    // scheduled on the device).
    void Clear();

    // The other game data the profile consults; null detaches.
    void setLinks(ZQProfileLinks* links) { m_pLinks = links; }

    // Identity and server addresses.
    std::int32_t GetServerVersion() const { return m_nServerVersion; }
    // Takes "slGoogleVersion" of a whole reply when it is above 0.
    void SetServerVersion(const Json::Value& reply);
    const std::string& GetDownloadURL() const { return m_strDownloadURL; }
    void SetDownloadURL(const std::string& url) { m_strDownloadURL = url; }
    const std::string& GetChatIP() const { return m_strChatIP; }
    void SetChatIP(const std::string& ip) { m_strChatIP = ip; }
    std::int32_t GetPlayerUniqueNumber() const { return m_nPlayerUniqueNumber; }
    void SetPlayerUniqueNumber(std::int32_t number) { m_nPlayerUniqueNumber = number; }
    std::int16_t GetSecurityKey() const { return m_sSecurityKey; }
    void SetSecurityKey(std::int16_t key) { m_sSecurityKey = key; }
    const std::string& GetNickName() const { return m_strNickName; }
    void SetNickName(const std::string& name) { m_strNickName = name; }
    const std::string& GetSNSName() const { return m_strSNSName; }
    void SetSNSName(const std::string& name) { m_strSNSName = name; }
    const std::string& GetSNSURL() const { return m_strSNSURL; }
    void SetSNSURL(const std::string& url) { m_strSNSURL = url; }

    // Message policy.
    // Records the device time now as the last message to friendNumber.
    void SetSentMessageCoolTime(std::int32_t friendNumber);
    // Seconds since the last message to friendNumber; the message cool time itself when none was
    // sent (a first message is always allowed).
    Time GetSentMessageCoolTime(std::int32_t friendNumber) const;
    std::int32_t GetMessageCoolTime() const { return m_nMessageCoolTime; }
    void SetMessageCoolTime(std::int32_t seconds) { m_nMessageCoolTime = seconds; }
    std::int32_t GetMessageDailyMaxCount() const { return m_nMessageDailyMaxCount; }
    void SetMessageDailyMaxCount(std::int32_t count) { m_nMessageDailyMaxCount = count; }
    std::int32_t GetInviteMessageCoolTime() const { return m_nInviteMessageCoolTime; }
    void SetInviteMessageCoolTime(std::int32_t seconds) { m_nInviteMessageCoolTime = seconds; }
    std::int32_t GetInviteMessageDailyMaxCount() const { return m_nInviteMessageDailyMaxCount; }
    void SetInviteMessageDailyMaxCount(std::int32_t count) { m_nInviteMessageDailyMaxCount = count; }
    // Picture shown to others.
    bool GetSNSOpenInfo() const { return m_bPictureOpen; }
    void SetSNSOpenInfo(bool open) { m_bPictureOpen = open; }
    bool GetSNSMessageBlocked() const { return m_bMessageBlocked; }
    void SetSNSMessageBlocked(bool blocked) { m_bMessageBlocked = blocked; }
    // Info open: the player receives messages.
    bool GetSNSGetMessage() const { return m_bInfoOpen; }
    void SetSNSGetMessage(bool open) { m_bInfoOpen = open; }

    // Experience, currencies and points.
    std::int32_t GetPVEExp() const { return m_nPVEExp; }
    void SetPVEExp(std::int32_t exp) { m_nPVEExp = exp; }
    std::int32_t GetPVPExp() const { return m_nPVPExp; }
    void SetPVPExp(std::int32_t exp) { m_nPVPExp = exp; }
    std::int16_t GetUserInviteFriend() const { return m_sUserInviteFriend; }
    void SetUserInviteFriend(std::int16_t count) { m_sUserInviteFriend = count; }
    std::int32_t GetGameMoney() const { return m_nGameMoney; }
    void SetGameMoney(std::int32_t money);
    std::int32_t GetShieldItem() const { return m_nShieldItem; }
    void SetShieldItem(std::int32_t count) { m_nShieldItem = count; }
    std::int32_t GetTreasureCompleteCount() const { return m_nTreasureCompleteCount; }
    void SetTreasureCompleteCount(std::int32_t count) { m_nTreasureCompleteCount = count; }
    // The premium currency. The balance is never below zero: a negative count (a server figure
    // or a spend larger than the balance) is kept as 0.
    std::int32_t GetRazideRadeCount() const { return m_nRazideRadeCount; }
    void SetRazideRadeCount(std::int32_t count);
    // Adds delta (a credit, or a spend when negative) to the balance, which stays within 0 and
    // the largest 32-bit count; returns the change actually made.
    std::int32_t AddRazideRade(std::int64_t delta);
    std::int32_t GetFriendPoint() const { return m_nFriendPoint; }
    void SetFriendPoint(std::int32_t points) { m_nFriendPoint = points; }
    std::int32_t GetPVPPoint() const { return m_nPVPPoint; }
    void SetPVPPoint(std::int32_t points) { m_nPVPPoint = points; }
    std::int32_t GetFreeCoupon() const { return m_nFreeCoupon; }
    void SetFreeCoupon(std::int32_t count) { m_nFreeCoupon = count; }
    std::int32_t GetPremiumCoupon() const { return m_nPremiumCoupon; }
    void SetPremiumCoupon(std::int32_t count) { m_nPremiumCoupon = count; }

    // Stamina.
    std::int16_t GetPVEStaminaMax() const { return m_sPVEStaminaMax; }
    void SetPVEStaminaMax(std::int16_t value) { m_sPVEStaminaMax = value; }
    std::int16_t GetPVEStaminaNow() const { return m_sPVEStaminaNow; }
    void SetPVEStaminaNow(std::int16_t value);
    std::int16_t GetPVPStaminaMax() const { return m_sPVPStaminaMax; }
    void SetPVPStaminaMax(std::int16_t value) { m_sPVPStaminaMax = value; }
    std::int16_t GetPVPStaminaNow() const { return m_sPVPStaminaNow; }
    void SetPVPStaminaNow(std::int16_t value);
    std::int32_t GetPVPStaminaFullCharge() const { return m_nPVPStaminaFullCharge; }
    void SetPVPStaminaFullCharge(std::int32_t count) { m_nPVPStaminaFullCharge = count; }
    std::int32_t GetPVEStaminaFullCharge() const { return m_nPVEStaminaFullCharge; }
    void SetPVEStaminaFullCharge(std::int32_t count) { m_nPVEStaminaFullCharge = count; }

    // Capacities.
    std::int16_t GetCostMax() const { return m_sCostMax; }
    void SetCostMax(std::int16_t cost) { m_sCostMax = cost; }
    std::int32_t GetOldEnemyMax() const { return m_nOldEnemyMax; }
    void SetOldEnemyMax(std::int32_t count) { m_nOldEnemyMax = count; }
    std::int32_t GetOldEnemyNow() const { return m_nOldEnemyNow; }
    void SetOldEnemyNow(std::int32_t count) { m_nOldEnemyNow = count; }
    std::int16_t GetSecretPlanCardSlotMax() const { return m_sHiddenCardSlotMax; }
    void SetSecretPlanCardSlotMax(std::int16_t slots) { m_sHiddenCardSlotMax = slots; }
    std::int16_t GetCardSlotMax() const { return m_sCardSlotMax; }
    void SetCardSlotMax(std::int16_t slots) { m_sCardSlotMax = slots; }

    // Server clock and dates.
    std::int32_t GetTimeDifferentiation() const { return m_nClockDifference; }
    // Device time now minus the current server time.
    void SetTimeDifferentiation();
    Time GetCurrentServerTime() const { return m_tCurrentServerTime; }
    void SetCurrentServerTime(Time serverTime);
    // The server's time now: device time now minus the clock difference.
    Time GetCurrentDeviceTimeToServerTime() const;
    Time GetPVEStaminaUseDate() const { return m_tPVEStaminaUseDate; }
    void SetPVEStaminaUseDate(Time t) { m_tPVEStaminaUseDate = t; }
    Time GetPVPStaminaUseDate() const { return m_tPVPStaminaUseDate; }
    void SetPVPStaminaUseDate(Time t) { m_tPVPStaminaUseDate = t; }
    Time GetFirstConnectDate() const { return m_tFirstConnect; }
    void SetFirstConnectDate(Time t) { m_tFirstConnect = t; }
    Time GetFirstLikePageDate() const { return m_tFirstLikePage; }
    void SetFirstLikePageDate(Time t) { m_tFirstLikePage = t; }
    Time GetFirstRateAppDate() const { return m_tFirstRateApp; }
    void SetFirstRateAppDate(Time t) { m_tFirstRateApp = t; }
    Time GetFirstPurchaseDate() const { return m_tFirstPurchase; }
    void SetFirstPurchaseDate(Time t) { m_tFirstPurchase = t; }
    virtual Time getCanGetPresentTime() { return m_tCanGetPresent; }
    virtual void setCanGetPresentTime(Time t) { m_tCanGetPresent = t; }

    // Friends and decks.
    std::int16_t GetFriendNow() const { return m_sFriendNow; }
    void SetFriendNow(std::int16_t count) { m_sFriendNow = count; }
    std::int16_t GetFriendMax() const { return m_sFriendMax; }
    void SetFriendMax(std::int16_t count) { m_sFriendMax = count; }
    std::int32_t GetSNSFriendNow() const { return m_nSNSFriendNow; }
    void SetSNSFriendNow(std::int32_t count) { m_nSNSFriendNow = count; }
    std::int16_t GetActivatedDeckIndex() const { return m_sActiveDeckIndex; }
    void SetActivatedDeckIndex(std::int16_t index) { m_sActiveDeckIndex = index; }
    std::int16_t GetActivatedPVPDeckIndex() const { return m_sActivePVPDeckIndex; }
    void SetActivatedPVPDeckIndex(std::int16_t index) { m_sActivePVPDeckIndex = index; }
    // Non-zero while the party screens edit the PVP party.
    std::int32_t isPVP() const { return m_nPVPMode; }
    void isPVP(std::int32_t mode) { m_nPVPMode = mode; }
    // The composition deck index of the party being edited (PVP while the PVP mode is on).
    int GetCurDeckIndex() const;
    void SetCurDeckIndex(int index);

    // Daily and shop state.
    std::int32_t GetDailyLoginDayCount() const { return m_nDailyLoginDayCount; }
    void SetDailyLoginDayCount(std::int32_t days) { m_nDailyLoginDayCount = days; }
    std::int16_t GetSoulOpenCount() const { return m_sSoulOpenCount; }
    void SetSoulOpenCount(std::int16_t count) { m_sSoulOpenCount = count; }
    std::int32_t GetPurchaseinfo() const { return m_nPurchaseInfo; }
    void SetPurchaseinfo(std::int32_t info) { m_nPurchaseInfo = info; }
    std::uint8_t GetTutorial() const { return m_ucTutorial; }
    void SetTutorial(std::uint8_t stage) { m_ucTutorial = stage; }
    std::int32_t getUnlimitPVPLv() const { return m_nUnlimitPVPLevel; }
    void setUnlimitPVPLv(std::int32_t level) { m_nUnlimitPVPLevel = level; }
    std::int32_t getPurchasedPackage() const { return m_nPurchasedPackage; }
    void setPurchasedPackage(std::int32_t package) { m_nPurchasedPackage = package; }
    bool GetIsJoinGuild() const { return m_bJoinedGuild; }
    void SetIsJoinGuild(bool joined) { m_bJoinedGuild = joined; }

    // Notices.
    bool GetIsNewNotice() const { return m_bNewNotice; }
    void SetIsNewNotice(bool fresh) { m_bNewNotice = fresh; }
    Time GetLastNoticeDate() const { return m_tLastNoticeDate; }
    void SetLastNoticeDate(Time t) { m_tLastNoticeDate = t; }
    std::uint8_t GetNoticeType() const { return m_ucNoticeType; }
    void SetNoticeType(std::uint8_t type) { m_ucNoticeType = type; }
    bool GetFirstHistoryCheck() const { return m_bFirstHistoryCheck; }
    void SetFirstHistoryCheck(bool waiting) { m_bFirstHistoryCheck = waiting; }
    bool GetIsShowPVPPopup() const { return m_bShowPVPPopup; }
    void SetIsShowPVPPopup(bool show) { m_bShowPVPPopup = show; }
    std::int32_t GetPVPHistoryCount() const { return m_nPVPHistoryCount; }
    void SetPVPHistoryCount(std::int32_t count) { m_nPVPHistoryCount = count; }
    std::int32_t GetNewCardCount() const { return m_nNewCardCount; }
    void SetNewCardCount(std::int32_t count) { m_nNewCardCount = count; }

    // Mailbox counts and messages.
    std::int32_t GetGiftCount() const { return m_stMessageNoti.giftCount; }
    void SetGiftCount(std::int32_t count) { m_stMessageNoti.giftCount = count; }
    std::int32_t GetMessageCount() const { return m_stMessageNoti.messageCount; }
    void SetMessageCount(std::int32_t count) { m_stMessageNoti.messageCount = count; }
    std::int32_t GetFriendNewsCount() const { return m_stMessageNoti.friendNewsCount; }
    void SetFriendNewsCount(std::int32_t count) { m_stMessageNoti.friendNewsCount = count; }
    std::int32_t GetInviteCount() const { return m_stMessageNoti.inviteCount; }
    void SetInviteCount(std::int32_t count) { m_stMessageNoti.inviteCount = count; }
    std::int32_t GetGuildInviteCount() const { return m_stMessageNoti.guildInviteCount; }
    void SetGuildInviteCount(std::int32_t count) { m_stMessageNoti.guildInviteCount = count; }
    void SetGIMMessageCnt(std::int32_t gift, std::int32_t message, std::int32_t friendNews,
                          std::int32_t invite, std::int32_t guildInvite);
    // The social badge: the sum of the five counts.
    std::int64_t GetGIMMessageCnt() const;
    std::vector<std::string> GetActivityMessage() const { return m_stMessageNoti.activityMessages; }
    void SetActivityMessage(const std::vector<std::string>& messages) {
        m_stMessageNoti.activityMessages = messages;
    }
    void SetAdminPriorityMessage(const std::vector<std::string>& messages) {
        m_stMessageNoti.adminPriorityMessages = messages;
    }
    void SetAdminMessage(const std::vector<std::string>& messages) {
        m_stMessageNoti.adminMessages = messages;
    }
    // Null when there is none; otherwise the next activity message, wrapping after the last (the
    // first call gives the first). The text stays valid until the messages change.
    const char* GetNextActivityMessage();
    // Resets the admin cursor and gives the first priority message, or null.
    const char* GetAdminPriorityMessage();
    // The next admin message; null when there is none or the last was given (no wrap-around).
    const char* GetNextAdminMessage();
    // Cursors to 0, the three message lists emptied, the five counts to 0.
    void ClearNotiNActivityMessage();

    // Owned cards and collections.
    std::vector<_ST_AVATAR> GetMapCard() const { return m_listCards; }
    // Replaces the owned character cards; the card table's history marks follow.
    void SetMapCard(const std::vector<_ST_AVATAR>& cards);
    CollectionMap GetmapCollection() const { return m_mapCollection; }
    void SetmapCollection(const CollectionMap& collection) { m_mapCollection = collection; }
    CollectionMap GetmapTreasureCollection() const { return m_mapTreasureCollection; }
    void SetmapTreasureCollection(const CollectionMap& collection) { m_mapTreasureCollection = collection; }
    CollectionMap GetmapSecretPlanCollection() const { return m_mapSecretPlanCollection; }
    void SetmapSecretPlanCollection(const CollectionMap& collection) {
        m_mapSecretPlanCollection = collection;
    }
    // A card was gained or seen (kind 3 obtained, 2 seen): enters it into the collection of its
    // card kind with the server time now, or raises a seen entry to the new kind; an obtained card
    // is also reported to the achievement tables.
    void UpdatemapCollection(std::int32_t cardId, std::uint8_t kind);

    // Treasure material cards, indexed by card id.
    std::vector<_ST_AVATAR> GetListTreasureMaterialCard() const { return m_listTreasureMaterialCards; }
    void SetListTreasureMaterialCard(const std::vector<_ST_AVATAR>& cards);
    bool getIsHaveMaterialbyID(std::int32_t cardId) const;
    std::int32_t getHaveMaterialCountbyID(std::int32_t cardId) const;

    // Hidden strategy cards, indexed by card id.
    std::vector<_ST_AVATAR> GetListSecretPlan() const { return m_listSecretPlans; }
    void SetListSecretPlan(const std::vector<_ST_AVATAR>& cards);
    // Removes the held hidden card of cardId whose unique number is uniqueNumber from the list and
    // from the id's index; nothing when no such card is held.
    void RemoveSecretPlan(std::int32_t cardId, std::int64_t uniqueNumber);
    bool getIsHaveSecretPlanbyID(std::int32_t cardId) const;
    std::int32_t getHaveSecretPlanCountbyID(std::int32_t cardId) const;
    // The unique numbers of the held hidden cards of cardId, in list order (empty when none).
    std::vector<std::int64_t> getSecretPlanUniqueNumbersbyID(std::int32_t cardId) const;

    // Treasure card states; an id without a state reads 0.
    std::map<std::int32_t, _ST_TREASURECARD> GetMapTreasureCard() const { return m_mapTreasureCards; }
    void SetMapTreasureCard(const std::map<std::int32_t, _ST_TREASURECARD>& states) {
        m_mapTreasureCards = states;
    }
    void setZQTreasureCardOnEnchantbyID(std::int32_t id, std::int32_t value);
    void setZQUsingShieldItemCountbyID(std::int32_t id, std::int32_t value);
    void setZQTreasureCardCoolTimebyID(std::int32_t id, std::int32_t value);
    std::int32_t getZQUsingShieldItemCountbyID(std::int32_t id) const;
    std::int32_t getZQTreasureCardOnEnchantbyID(std::int32_t id) const;
    std::int32_t getZQTreasureCardCoolTimebyID(std::int32_t id) const;
    Time getZQTreasureCardEndTimebyID(std::int32_t id) const;

    // Social-network friends.
    std::vector<_ST_SNSFRIENDONGAME> GetListSNSFriendOnGame() const { return m_listSNSFriends; }
    void SetListSNSFriendOnGame(const std::vector<_ST_SNSFRIENDONGAME>& friends) {
        m_listSNSFriends = friends;
    }
    void SetMapSNSFriendOnGame(const std::string& userId, std::int32_t value) {
        m_mapSNSFriends[userId] = value;
    }
    // 0 for an id not in the map.
    std::int32_t GetMapSNSFriendOnGame(const std::string& userId) const;
    bool HasMapSNSFriendOnGame(const std::string& userId) const { return m_mapSNSFriends.count(userId) != 0; }

    // Map progress.
    std::vector<_ST_MAPCLEAR> GetListMapClear() const { return m_listMapClear; }
    void SetListMapClear(const std::vector<_ST_MAPCLEAR>& list) { m_listMapClear = list; }
    std::vector<_ST_MAPUSED> GetListMapUsed() const { return m_listMapUsed; }
    void SetListMapUsed(const std::vector<_ST_MAPUSED>& list) { m_listMapUsed = list; }
    std::map<std::int32_t, std::vector<_ST_EVENTMAP>> GetMapEventMaps() const { return m_mapEventMaps; }
    void SetMapEventMaps(const std::map<std::int32_t, std::vector<_ST_EVENTMAP>>& maps) {
        m_mapEventMaps = maps;
    }
    std::vector<_ST_SPECIALMAP> GetListSpecialMap() const { return m_listSpecialMaps; }
    void SetListSpecialMap(const std::vector<_ST_SPECIALMAP>& list) { m_listSpecialMaps = list; }

    // What the card table reads.
    std::int64_t gambleBalance(ZQGambleCurrency currency) const override;
    // Sets the balance of currency, kept within 0 and the 32-bit range.
    void setGambleBalance(ZQGambleCurrency currency, std::int64_t value);
    std::vector<_ST_AVATAR> ownedCards() const override { return m_listCards; }
    bool isPVPMode() const override { return m_nPVPMode != 0; }
    int activeDeckIndex(bool pvp) const override { return pvp ? m_sActivePVPDeckIndex : m_sActiveDeckIndex; }
    // What the map table reads.
    std::vector<_ST_MAPCLEAR> mapClears() const override { return m_listMapClear; }
    std::uint8_t collectionKind(int cardId) const override;

    // Banners.
    std::vector<_ST_BANNER> GetVectorMainBanner() const { return m_vecMainBanners; }
    void SetVectorMainBanner(const std::vector<_ST_BANNER>& banners) { m_vecMainBanners = banners; }
    std::vector<_ST_BANNER> GetVectorShopBanner() const { return m_vecShopBanners; }
    void SetVectorShopBanner(const std::vector<_ST_BANNER>& banners) { m_vecShopBanners = banners; }

 private:
    // Schedules or cancels the stamina notification after a "now" value changed; id is the
    // setter's own notification id.
    void updateStaminaNotification(int* id);

    ZQProfileLinks* m_pLinks = nullptr;


    // The stamina-full notifications each setter scheduled (0: none); they name what waits on the
    // device, so Clear keeps them.
    int m_nPVEStaminaNotificationId = 0;
    int m_nPVPStaminaNotificationId = 0;
};
