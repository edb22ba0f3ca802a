#pragma once
// The player's game data: everything the client knows of the player and of the game's master
// data, over the local key/value store it derives from (AbsUserGameData). Created once by the init
// scene when the installation ends and owned by GameContext from then on; reached everywhere as
// GameContext::getZQUserGameData. GL thread only.
//
// Construction builds the members, opens the local store (seeding it from the packaged asset on a
// first run), and installs the store where the platform looks for it: the pending-purchase store of
// the store bridge, the string table's language source and the request builders' data source.
// Destruction takes them back (whatever a later game data object installed stays).
//
// The data objects of the other tables join this aggregate as they are built; until then the calls
// that reach them answer as an installation without them would. The replies of the sign-in and
// the data-load chain are loaded here (ZQUserGameDataLogin.cpp, ZQUserGameDataCards.cpp,
// ZQUserGameDataMaps.cpp), each tracing what it loaded.
//
// The battle resume documents: three small XML files in the folder "ZQ" of writable storage,
// each written whole and atomically (AbsUserGameData::saveXmlDoc) and traced as
// "resume_document_saved" with its file name:
//   - "ZQGameIsPlaying.xml": ROOT/IsPlaying "value" (1: a battle of this player is in progress),
//     "version" (100) and "BP" (the local store's "PlayerID", compressed and Base64-coded);
//   - "ZQBattleData.xml": ROOT/S "value", the running snapshot;
//   - "ZQOriginalBattleData.xml": R/ZQOriginalBattleData "value", the set-up snapshot.
// The decoders check a snapshot whole before anything is taken from it (BattleSnapshot.h) and
// refuse a bad one with the decoded flag false; the context clears the in-progress mark before
// decoding, so a bad snapshot is never tried again at the next start. The resume operations the
// context calls are virtual so that its order of calls can be tested against a recording
// stand-in.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/BattleDailyMissionCounters.h"
#include "game/zq/data/AbsUserGameData.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ExchangeHouse.h"
#include "game/zq/data/ZQAchievementChronicleData.h"
#include "game/zq/data/ZQAchievementIdiomData.h"
#include "game/zq/data/ZQAchievementPairedCardData.h"
#include "game/zq/data/ZQAchievementStoryData.h"
#include "game/zq/data/ZQCommunityURLData.h"
#include "game/zq/data/ZQCouponEventData.h"
#include "game/zq/data/ZQDailyLoginBonusInfoData.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQItemData.h"
#include "game/zq/data/ZQLocaleData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQMessageInfoData.h"
#include "game/zq/data/ZQOptionZipFileDownloadListData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQPushNotificationData.h"
#include "game/zq/data/ZQSocialData.h"
#include "game/zq/data/ZQSoulStarPriceTableData.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQResultData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQUserRankingData.h"
#include "game/zq/data/ZQZipFileDownloadListData.h"
#include "game/zq/data/ZQcardInfoData.h"

class ZQUserGameData : public AbsUserGameData {
 public:
    using Time = std::int64_t;

    // Reward kinds of getItemCountByType (_E_GIFT_PARAMTYPE).
    enum GiftKind : int {
        kGiftPremiumCurrency = 0,
        kGiftPVEStamina = 1,
        kGiftGameMoney = 2,
        kGiftFriendPoint = 4,
        kGiftFreeCoupon = 5,
        kGiftPremiumCoupon = 6,
        kGiftPVPStamina = 7,
        kGiftPVPPoint = 8,
        kGiftShieldItem = 9,
        kGiftCardSlot = 10,
        kGiftAchievementPoint = 11,
        kGiftPlayerGuildGoods = 12,
        kGiftGuildGoods = 13,
    };
    static constexpr int kAchievementFamilies = 4;
    // The new-card marks: one character per card id 0 .. kNewAvatarMarks - 1.
    static constexpr int kNewAvatarMarks = 2000;

    ZQUserGameData();
    ~ZQUserGameData() override;
    ZQUserGameData(const ZQUserGameData&) = delete;
    ZQUserGameData& operator=(const ZQUserGameData&) = delete;

    // Loads the master data and the resume documents, once, after patching (the resource pack is
    // open and the string table loaded).
    void initXmData();

    // The members.
    ZQUserCommonData* getZQUserCommonData() { return &m_UserCommonData; }
    ZQMapInfoData* getZQMapInfoData() { return &m_MapInfoData; }
    ZQcardInfoData* getZQcardInfoData() { return &m_CardInfoData; }
    // The PVE party and the PVP party.
    ZQTeamData* getZQTeamData() { return &m_TeamData; }
    ZQTeamData* getZQPVPTeamData() { return &m_PVPTeamData; }
    ZQGuildData* getZQGuildData() { return &m_GuildData; }
    ZQPlayerData* getZQPlayerData() { return &m_PlayerData; }
    ZQItemData* getZQItemData() { return &m_ItemData; }
    ZQLocaleData* getZQLocaleData() { return &m_LocaleData; }
    ZQTheOtherCardData* getZQTheOtherCardData() { return &m_TheOtherCardData; }
    ZQMessageInfoData* getZQMessageInfoData() { return &m_MessageInfoData; }
    ZQSocialData* getZQSocialData() { return &m_SocialData; }
    ZQCommunityURLData* getZQCommunityURLData() { return &m_CommunityURLData; }
    ZQCouponEventData* getZQCouponEventData() { return &m_CouponEventData; }
    ZQZipFileDownloadListData* getZQZipFileDownloadListData() { return &m_ZipFileDownloadListData; }
    ZQOptionZipFileDownloadListData* getZQOptionZipFileDownloadListData() {
        return &m_OptionZipFileDownloadListData;
    }
    ZQDailyLoginBonusInfoData* getZQDailyLoginBonusInfoData() { return &m_DailyLoginBonusInfoData; }
    ZQSoulStarPriceTableData* getZQSoulStarPriceTableData() { return &m_SoulStarPriceTableData; }
    ZQStoryInfoData* getZQStoryInfoData() { return &m_StoryInfoData; }
    ZQAchievementPairedCardData* getZQAchievementPairedCardData() { return &m_AchievementPairedCardData; }
    ZQAchievementStoryData* getZQAchievementStoryData() { return &m_AchievementStoryData; }
    ZQAchievementIdiomData* getZQAchievementIdiomData() { return &m_AchievementIdiomData; }
    ZQAchievementChronicleData* getZQAchievementChronicleData() { return &m_AchievementChronicleData; }
    ZQPushNotificationData* getZQPushNotificationData() { return &m_PushNotificationData; }
    ZQUserBattleData* getZQUserBattleData() { return &m_UserBattleData; }
    ZQResultData* getZQResultData() { return &m_ResultData; }
    ZQUserPVPData* getZQUserPVPData() { return &m_UserPVPData; }
    ZQPVPResultData* getZQPVPResultData() { return &m_PVPResultData; }
    ZQUserRankingData* getZQUserRankingData() { return &m_UserRankingData; }
    ZQTutorialData* getZQTutorialData() { return &m_TutorialData; }
    // The feature guides; loaded at the end of the data-load chain, once the player is known.
    ZQGuideData* getZQGuideData() { return &m_GuideData; }

    // --- Replies of the sign-in and the data-load chain. Each takes the whole reply after the
    // caller's shared reply check; a missing or mistyped value reads as 0, false or empty, an
    // index or count from the reply is range-checked, and each loader traces what it loaded. ---

    // Identity, server clock, download and chat addresses, security key, daily login day; the
    // player id into the local store and the stored settings, the password ("wstrHJPWD") into the
    // secret store only. The sign-in identity (the player id, the reply's "ssLoginType" and, for a
    // guest, this device's guest id) goes into the local store in one write; false when that write
    // failed (the identity then stays in memory, and saveSignInIdentity with signInIdentityOf
    // tries again).
    bool setLogin(const Json::Value& reply);
    // The identity a login reply names: its player id and login type, the guest id for a guest.
    static SignInIdentity signInIdentityOf(const Json::Value& reply);
    // The whole profile from "userinfo" and the top-level objects; nothing without "userinfo".
    void setLoadplayerinfo(const Json::Value& reply);
    // Admin and activity messages and the mailbox counts (each argument a value of the reply,
    // null when absent).
    void setNotidata(const Json::Value& adminmsg, const Json::Value& activitydata,
                     const Json::Value& giftCount, const Json::Value& messageCount,
                     const Json::Value& friendnewCount, const Json::Value& inviteCount,
                     const Json::Value& guildinviteCount, const Json::Value& pvphistoryCount);
    // The three collections from "collection".
    void setLoadcollectioninfo(const Json::Value& reply);
    // Owned character cards (placed into both parties), hidden cards and material cards from
    // "avatar".
    void setLoadavatarinfo(const Json::Value& reply);
    // The active decks of "userinfo" and the owned character cards of "avatar" (hidden and
    // material cards untouched).
    void setLoadCardData(const Json::Value& reply);
    // The first cards of a new player (the rows of the starter card's answer): they become the
    // owned character cards, enter the character collection as obtained and are placed into both
    // parties; rows of cards the table does not know are left out. Returns the cards taken.
    int setFirstSelectCards(const Json::Value& rows);
    // The hidden cards from "avatar".
    void setLoadSecretPlanCardData(const Json::Value& reply);
    // The owned treasure material cards become the cards of list (a reply's "materialcard").
    void setTreasureMaterialCards(const Json::Value& list);
    // Recomputes the history marks; the cards of "historylibrarydata" are registered.
    void setLoadHistoryLibraryInfo(const Json::Value& reply);
    // The map clear list from "mapclear".
    void setLoadmapclear(const Json::Value& reply);
    // Event maps, special maps, waiting maps ("mapusedinfo"; empty or absent keeps the old list),
    // then the map table's states.
    void setLoadmapinfo(const Json::Value& reply);
    void setLoadEventMap(const Json::Value& reply);
    void setLoadSpecialMap(const Json::Value& reply);
    // Every achievement's progress from "achievement", then the obtained collection cards and the
    // new-achievement counters.
    void setLoadachievementinfo(const Json::Value& reply);

    // --- Parties ---
    // Empties both parties' team and decks and places every owned card into them by its party
    // bytes and the active deck indices; then InitChangeTeamData.
    void InitTeamArray();
    // Both parties' change lists become the owned cards; the card table's party-change list is
    // rebuilt; both parties start a composition.
    void InitChangeTeamData();

    // --- Exchange houses (ZQUserGameDataExchange.cpp) ---
    // The local table of texts and pictures, and the trade list of kind 1..4 (null otherwise).
    nsExchangeHouse::_DATA* getExchangeData() { return &m_ExchangeData; }
    nsExchangeHouse::_INFO* getExchangeHouseInfo(int kind);
    // Replaces the list of kind 1..3 with the trades of the reply's "rows"; another kind changes
    // nothing. A trade the player could never make (an allowed count of 0, a reward worth 0) is
    // not listed. Traced as "exchange_list_loaded".
    void setExchangeHouseTradeList(const Json::Value& rows, int kind);
    // Works out for every trade of the list which cards and amounts it would use and whether it
    // can be made now; returns the number of available trades, or none for a kind or list that
    // does not exist and for a card property the rules do not know (the trades before it keep
    // their results). Traced as "exchange_list_rebuilt".
    std::optional<int> rebuildExchangeTradeInfo(int kind);
    std::optional<int> rebuildExchangeTradeInfo(nsExchangeHouse::_INFO* info, int kind);
    // True when the card stands in any deck slot of either party.
    bool doesUseForParty(std::int64_t unique) const;

    // --- New cards and history ---
    // Loads the new-card marks from the local store ("NewAvatar"), making or padding them to at
    // least kNewAvatarMarks characters (saved at once when changed), then marks every character
    // collection entry with its kind digit.
    void ReadZQNewAvatarsData();
    void SaveZQNewAvatarsData();
    // The mark of a card id; ids outside 0 .. kNewAvatarMarks - 1 are ignored (false).
    void setZQNewCardData(int cardId, char mark);
    bool isZQNewCardData(int cardId) const;
    // Counts each owned copy of a character card whose collection entry is newer than the last
    // visit of the card-slot screen ("rlLastTimeVisitSoulSlot"); the count goes into the profile.
    void UpdateNewCardCount();
    // The server time the card inventory was last left ("rlLastTimeVisitSoulSlot", whole seconds);
    // 0 before the first visit or when the stored text is not a number.
    std::int64_t GetLastSoulSlotVisit();
    // True when the character card id's collection entry was first got after lastVisit (a card got
    // in the same second is not new); false for a card the collection lacks.
    bool IsNewCardSince(int cardId, std::int64_t lastVisit) const;
    // Stores the server time now ("%f") as the card inventory's last visit, in the local store's
    // one atomic write.
    void SaveSoulSlotVisit();
    // History cards of the five countries that are ready to register (mark 2).
    int GetNewHistoryCount() const;

    // --- Achievements ---
    // A card was obtained: every achievement family marks it as newly collected.
    void updateAchievement(int cardId);
    // Every obtained character-collection card marks its achievements, then the counters.
    void updateAchievementAtCollection();
    // With refresh, each family's counter is recounted; the total is always re-summed.
    void UpdateNewAchievementCount(bool refresh);
    // Recounts one family (1 story, 2 idiom, 3 chronicle, any other paired card) and the total.
    void ClearNewAchievement(int index);

    // Refresh timers (device clock). Seconds since the last full refresh.
    Time GetRefreshTime() const;
    // The last full refresh is now.
    void SetRefreshTime();
    // Moves the last refresh back by seconds, so the next main-menu screen change reloads.
    void SetForceRefreshTime(Time seconds);
    virtual Time getRefreshMapEventInfoTime() { return m_tMapEventRefreshTime; }
    virtual void setRefreshMapEventInfoTime(Time t) { m_tMapEventRefreshTime = t; }

    // Achievements: the new-achievement counter of family 0 to 3 (0 for any other), their total, the
    // player's achievement points and those of the last collected reward.
    std::int32_t GetNewAchievement(int family) const;
    std::int32_t GetNewAchievementTotal() const { return m_nNewAchievementTotal; }
    std::int32_t GetAchievementPoint() const { return m_nAchievementPoint; }
    void SetAchievementPoint(std::int32_t points) { m_nAchievementPoint = points; }
    std::int32_t GetLastAchievementPoint() const { return m_nLastAchievementPoint; }
    void SetLastAchievementPoint(std::int32_t points) { m_nLastAchievementPoint = points; }

    // How much the player holds of a reward kind (GiftKind); 0 for kind 3 and unknown kinds.
    int getItemCountByType(int kind);

    // The new-card marks, one character per card id (filled from the local store by the card
    // loaders).
    const std::string& getNewAvatarMarks() const { return m_strNewAvatars; }
    void setNewAvatarMarks(const std::string& marks) { m_strNewAvatars = marks; }

    // Main-menu hooks: each acts only while the current scene is the main menu (MainMenuEnv).
    // Offers the debug report of the last server answer; reply handlers call it when a reply
    // cannot be used.
    static void sendDebugData();
    // Refreshes the main menu's bottom-bar badges.
    static void updateMainMenuBottmLayer();
    // Stores the gift count in the profile and redraws the main menu's social badge.
    void UpdateMainMenuNewGiftCount(std::int32_t count);

    // Battle resume documents. The in-progress mark: the mark's "value" when its "version" is
    // above 99 and its "BP" is absent, codes an empty text or this player's "PlayerID"; 0 for a
    // missing mark, an older version, another player or a "BP" that does not decode.
    virtual int GetZQIsPlaying();
    // Sets the mark (value, version 100, this player's "BP") and saves its document; a mark node
    // that is no element is left alone.
    virtual void SaveZQIsPlaying(int value);
    // The same without the version and without saving.
    void SetZQIsPlaying(int value);

    // The "value" of ROOT/name of the battle data document: set (the element made when missing),
    // set and saved, read (null when missing; a node that is no element shows the message box
    // "can not get XmlData" with the name and reads null), removed (not saved); and the save.
    void SetZQBattleData(const std::string& name, const std::string& text);
    void SaveZQBattleData(const std::string& name, const std::string& text);
    const char* GetZQUserBattleData(const std::string& name);
    virtual void removeElementBattleData(const std::string& name);
    virtual void SaveZQBattleDataXML();
    // The same on R/name of the set-up snapshot document (no save); the removal of
    // R/"ZQOriginalBattleData" saves that document in every case.
    void SetOriginalBattleData(const std::string& name, const std::string& text);
    const char* GetZQOriginalBattleData(const std::string& name);
    virtual void removeElementOriginalBattleData();

    // Writes the set-up snapshot of the battle data, the map position, the buff statuses and the
    // party's friend points into its document and saves it; false when it could not be saved.
    bool SaveOriginalBattleDataXML();
    // The set-up snapshot of a battle being entered: the above together with the battle's plain
    // set-up (BattleSetupJson), in one save, so that a resume plays the very battle that was
    // entered. False when the document could not be saved.
    bool SaveBattleEntrySnapshot(const Json::Value& plainSetup);
    // The plain set-up the set-up snapshot holds; none when it holds none (an older snapshot) or
    // it does not decode.
    std::optional<Json::Value> GetBattleEntrySetup();
    // Reads the set-up snapshot into the battle data and the map position (table-derived member
    // and enemy fields from the card tables). False, with the decoded flag false, when the
    // document holds none or it is refused.
    [[nodiscard]] virtual bool OriginalBattleDataDecoding();
    // Reads the running snapshot into the context's backup object, the battle data, the battle
    // configuration, the skill counters, the carried values and the daily-mission counters.
    // False, with the decoded flag false and nothing changed, when there is none or it is refused
    // (a snapshot without a board is refused).
    [[nodiscard]] virtual bool BattleDataDecoding();

    // Set while a resume snapshot is being decoded.
    bool GetIsDecoding() const { return m_bDecoding; }
    void SetIsDecoding(bool decoding) { m_bDecoding = decoding; }

    // The values the battle layer takes back on a resume (turn, stage turn, the tutorial's).
    const BattleCarriedValues& GetBattleCarriedValues() const { return m_carried; }
    void SetBattleCarriedValues(const BattleCarriedValues& values) { m_carried = values; }
    // The buff statuses of the dungeon-enter reply ("ucExpBuffStatus", "ucGameMoneyBuffStatus").
    int GetExpBuffStatus() const { return m_nExpBuffStatus; }
    void SetExpBuffStatus(int status) { m_nExpBuffStatus = status; }
    int GetGameMoneyBuffStatus() const { return m_nGameMoneyBuffStatus; }
    void SetGameMoneyBuffStatus(int status) { m_nGameMoneyBuffStatus = status; }
    // The six daily-mission counters gathered in the battle, for the daily missions to send (their
    // process-wide home, BattleDailyMissionCounters).
    std::array<std::int32_t, 6>& battleDailyMissionCounters() { return BattleDailyMissionCounters::Instance(); }

    // The tutorial's completion flag (the tutorial data's getIsTutorialComplete).
    virtual bool getIsTutorialComplete();
    // Sets the battle's total strategy-card points to 0 (the battle data's ResetTotalSecretPlan).
    virtual void ResetTotalSecretPlan();

 private:
    // Saves one resume document (when it may be written over) and traces it.
    bool saveResumeDocument(TiXmlDocument* document, bool writable, const char* file);

 private:
    class Links;

    // Places a character card into both parties by its party bytes and the active deck indices,
    // taking its element from the card table; false (nothing placed) for a card the table does not
    // know.
    bool placeCard(_ST_AVATAR& card);
    // The history marks of the owned cards' history entries, recomputed from the cards (a
    // registered mark is cleared only with resetRegistered).
    void updateHistoryMarks(const std::vector<_ST_AVATAR>& cards, bool resetRegistered);
    // The name of a map for the activity messages.
    std::string activityMapName(int mapId, const std::map<int, std::string>& fileNames) const;
    std::string activityText(int kind, const std::string& content,
                             const std::map<int, std::string>& fileNames);
    ZQAchievementData& achievementFamily(int counterIndex);
    class Installed;

    std::unique_ptr<Links> m_pLinks;
    // Members in their construction order (the tables of the other game data join in theirs).
    ZQUserCommonData m_UserCommonData;
    ZQMapInfoData m_MapInfoData;
    ZQcardInfoData m_CardInfoData;
    ZQTeamData m_TeamData;
    ZQTeamData m_PVPTeamData;
    ZQPlayerData m_PlayerData;
    ZQItemData m_ItemData;
    ZQLocaleData m_LocaleData;
    std::string m_strNewAvatars;
    ZQTheOtherCardData m_TheOtherCardData;
    ZQMessageInfoData m_MessageInfoData;
    ZQSocialData m_SocialData;
    ZQCommunityURLData m_CommunityURLData;
    ZQCouponEventData m_CouponEventData;
    ZQZipFileDownloadListData m_ZipFileDownloadListData;
    ZQOptionZipFileDownloadListData m_OptionZipFileDownloadListData;
    Time m_tLastRefreshTime = 0;
    ZQDailyLoginBonusInfoData m_DailyLoginBonusInfoData;
    ZQSoulStarPriceTableData m_SoulStarPriceTableData;
    ZQGuildData m_GuildData;
    ZQStoryInfoData m_StoryInfoData;
    ZQTutorialData m_TutorialData;
    ZQGuideData m_GuideData;
    ZQAchievementPairedCardData m_AchievementPairedCardData;
    ZQAchievementStoryData m_AchievementStoryData;
    ZQAchievementIdiomData m_AchievementIdiomData;
    ZQAchievementChronicleData m_AchievementChronicleData;
    ZQPushNotificationData m_PushNotificationData;
    Time m_tMapEventRefreshTime = 0;
    std::array<std::int32_t, kAchievementFamilies> m_arrNewAchievement{};
    std::int32_t m_nNewAchievementTotal = 0;
    std::int32_t m_nAchievementPoint = 0;
    std::int32_t m_nLastAchievementPoint = 0;
    ZQUserBattleData m_UserBattleData;
    ZQResultData m_ResultData;
    ZQUserPVPData m_UserPVPData;
    ZQPVPResultData m_PVPResultData;
    ZQUserRankingData m_UserRankingData;
    nsExchangeHouse::_DATA m_ExchangeData;
    std::array<nsExchangeHouse::_INFO, nsExchangeHouse::kKinds> m_arrExchangeInfo;
    std::unique_ptr<TiXmlDocument> m_pGameIsPlayingDoc;
    std::unique_ptr<TiXmlDocument> m_pBattleDataDoc;
    std::unique_ptr<TiXmlDocument> m_pOriginalBattleDataDoc;
    bool m_bGameIsPlayingWritable = true;
    bool m_bBattleDataWritable = true;
    bool m_bOriginalBattleDataWritable = true;
    bool m_bDecoding = false;
    BattleCarriedValues m_carried;
    int m_nExpBuffStatus = 0;
    int m_nGameMoneyBuffStatus = 0;
    // What this object installed in the platform; taken back by the destructor.
    std::unique_ptr<Installed> m_pInstalled;
};
