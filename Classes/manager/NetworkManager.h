#pragma once
// The game's request builders: one operation per game-server command, named req_ and the command.
// Each builds the form body "cmd=<command>&name=value..." (RequestBody: typed fields in the
// command's own order, texts escaped where the command says and then percent-encoded), picks the
// command's script under the base URL, and hands URL, body, reply target and reply method to the
// HTTP transport with a connect time-out of 10 s and a low-speed time of 15 s. A builder returns
// at once; the answer reaches the reply method on a later frame (see CCAsyncHttp.h for how the
// target is kept and released). Builders report nothing: a request is always queued unless its
// comment says otherwise.
//
// Identity: callers pass the player's unique number and the 16-bit security key of the login
// answer; dataSource() gives both (the game data installs the real source). Commands sent before
// login carry neither.
//
// The builders are split by script over NetworkManager_<script>.cpp.
//
// Thread: GL thread only. The transport copies the body before a builder returns.

#include <array>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "network/CCAsyncHttp.h"

class RequestBody;
class RequestDataSource;

class NetworkManager : public engine::Ref {
 public:
    // The one instance, built on first use (the library's static objects ask for it at load) and
    // kept for the life of the process; the transport's own process-end clean-up ends its worker.
    static NetworkManager* getNetworkManager();

    // Start-up: keeps base as the base URL, hands it to the game context and the transport as the
    // configured game server, and keeps the patch-list and update URLs. first is only checked for
    // null. A null argument logs the assertion line and changes nothing.
    void setURL(const char* first, const char* base, const char* patchList, const char* update);
    // The connect server's redirect: the base URL becomes url and the patch-list URL url +
    // "patchlist.php"; the configured URL of the game context stays. A null url logs the
    // assertion line and changes nothing.
    void setGameURL(const char* url);
    // The store or update page the version-update popups open ("NONE" as compiled in).
    const std::string& getUpdateUrl() const { return m_strUpdateURL; }
    const std::string& getBaseURL() const { return m_strBaseURL; }
    const std::string& getPatchListURL() const { return m_strPatchListURL; }

    // Where identity, store platform and local-store texts come from. Null puts back the built-in
    // FixedRequestDataSource (all zero, platform 2, empty store).
    void setDataSource(std::shared_ptr<RequestDataSource> source);
    RequestDataSource& dataSource() const { return *m_pDataSource; }

    // Replaces every occurrence of from in text by to, left to right, and returns how many were
    // replaced. Text that a replacement inserted is not searched again, so a to that contains from
    // ends; an empty from replaces nothing.
    static int vekStringReplace(std::string& text, const std::string& from, const std::string& to);

    // The proof field of dungeon_clear for a stored enter key (Base64 text): the decoded bytes
    // XORed with the proof key, first and last byte swapped. Empty when the key is empty or decodes
    // to nothing.
    static std::string makeDungeonClearProof(const std::string& storedEnterKey);

    // ---- Login script "qap_login.php", the patch list, the event and bug-report scripts, and
    // the commands posted to the base URL itself (NetworkManager_login.cpp).
    void req_get_version_updateinfo(engine::Ref* target, SEL_HttpReply selector, int slVersion);
    // The periodic connect log; its answer goes to nobody.
    void req_log_player_connect_info(int slPlayerUniqueNumber, short ssSecurityKey);
    void req_get_maintainence(engine::Ref* target, SEL_HttpReply selector);
    void req_get_raziderade_needs(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_get_noticelist(engine::Ref* target, SEL_HttpReply selector, int slIndex);
    void req_get_connectserverinfo(engine::Ref* target, SEL_HttpReply selector, int slVersion,
                                   unsigned char ucPlatform);
    void req_check_transfer(engine::Ref* target, SEL_HttpReply selector, const std::string& wstrHJID,
                            const std::string& wstrHJPWD);
    void req_setAgreementInfo(engine::Ref* target, SEL_HttpReply selector, const std::string& strUUID);
    void req_withdrawal(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                        short ssSecurityKey);
    // Login type 1 (Facebook) or 2 (id and password, publisher 0 or 1). Any other form logs the
    // assertion line and sends nothing; publisher 0 with type 2 logs it and is still sent.
    void req_migration(engine::Ref* target, SEL_HttpReply selector, short ssLoginType, short ssPublisher,
                       const std::string& accountId, const std::string& secret,
                       const std::string& wstrGuestPlayerID, const std::string& wstrGuestPlayerPW);
    // Login type 0 (guest), 1 (Facebook), 2 (id and password; "ucMarket" only for publisher 0) or
    // 3 (Kakao); secret is the password or the access token. Any other form logs the assertion
    // line and sends nothing. unused is accepted and ignored.
    void req_login(engine::Ref* target, SEL_HttpReply selector, short ssLoginType, short ssPublisher,
                   const std::string& accountId, const std::string& secret, unsigned char ucPublisherInfoOpen,
                   const std::string& wstrPublisherUserName, const std::string& wstrPublisherUserData,
                   const std::string& unused = std::string());
    // "slVersion=%d" to the patch-list URL.
    void req_patchlist(engine::Ref* target, SEL_HttpReply selector, int slVersion);
    void req_event_bannerparticipate(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     unsigned char ucBannerEventType, short ssSecurityKey);
    // The debug report: the transport's text of the last request it accepted (secret values
    // already removed) as the "data" field.
    void req_senddebugdata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_update_tutorial(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             short ssSecurityKey, unsigned char ucTutorial);
    void req_loadsnsfriendlist(engine::Ref* target, SEL_HttpReply selector, const std::string& str64UIDList,
                               short ssLoginType);
    void req_show_recipe(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                         int slAvatarXml, short ssSecurityKey);
    void req_reward_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                        int slStartCount, int slCount);
    void req_showoff_get_avatar_battleresult(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, short ssSecurityKey);
    void req_snsfriend_invite(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                              const std::string& str64UIDList, short ssLoginType, short ssSecurityKey);

    // ---- Data script "qap_loaddata.php" (NetworkManager_loaddata.cpp).
    void req_reward_invited_friend_for_HVJ(engine::Ref* target, SEL_HttpReply selector,
                                           const std::string& wstrMyHJID, const std::string& wstrFriendHJID,
                                           short ssLoginType, short ssPublisher, short ssSecurityKey);
    void req_get_recommend_info_for_HVJ(engine::Ref* target, SEL_HttpReply selector,
                                        int slPlayerUniqueNumber);
    void req_publisher_invite_list(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_publisher_invite_accrue(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     const std::string& wstrUserUID, short ssSecurityKey);
    void req_publisher_picture_setting(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       unsigned char ucUserPictureOpen, short ssSecurityKey);
    void req_publisher_info_setting(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    unsigned char ucUserInfoOpen, short ssSecurityKey);
    void req_syncdata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_snsfriend_maplist_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssLoginType);
    void req_snsfriend_list_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                short ssLoginType);
    void req_get_recently_data(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    // Sends the command "getfriendlist".
    void req_loadfriendlist(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            int slStartCount, int slCount, unsigned char ucFriendType,
                            unsigned char ucSortFlag, unsigned char ucRecommendFriend);
    void req_getmapopeninfo(engine::Ref* target, SEL_HttpReply selector);
    void req_getmapevent(engine::Ref* target, SEL_HttpReply selector);
    void req_get_recommend_friend(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_firstselect_avatar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                short ssSecurityKey, int slAvatarXmlUniqueNumber);
    // The nickname's "&" are sent as "[[and]]".
    void req_change_nick(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                         short ssSecurityKey, const std::string& wstrNickName);
    void req_loadplayerinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadhistorylibraryinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadmapinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadmapclear(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadachievementinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadavatarinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loadcollectioninfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_loaddata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_syncgamedata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_getsoulinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);

    // ---- Dungeon script "qap_dungeon.php" (NetworkManager_dungeon.cpp).
    void req_dungeon_usehiddencard(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   long long sl64AvatarUniqueNumber, short ssSecurityKey);
    void req_dungeon_perfectreward(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   int slMapInfoID, short ssSecurityKey);
    void req_dungeon_cooltime_reset(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slMapInfoID, short ssSecurityKey);
    void req_dungeon_retry(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           int slMapInfoID, short ssSecurityKey);
    // Adds the proof field "wstrSoulKey" when the local store's "Dungeon_Enter_Key" decodes to at
    // least one byte (makeDungeonClearProof).
    void req_dungeon_clear(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           int slMapInfoID, short ssSecurityKey);
    void req_material_dungeon_getlist(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      unsigned char ucMaterialDungeonType);
    // Four lists of five material card numbers: each one that is not negative is sent as
    // "sl64MaterialParam<5k+j>" (list k from 0, entry j from 1), so the numbers may have gaps.
    void req_dungeon_enter(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           int slFriendUniqueNumber, int slMapInfoID, short ssSecurityKey,
                           int slSacrifiedUnique1, int slSacrifiedUnique2, int slSacrifiedUnique3,
                           int slSacrifiedUnique4, const std::array<std::array<long long, 5>, 4>& materials,
                           short ssActiveSlotID);
    void req_dungeon_enter(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           int slFriendUniqueNumber, int slMapInfoID, short ssSecurityKey,
                           int slSacrifiedUnique1, int slSacrifiedUnique2, int slSacrifiedUnique3,
                           int slSacrifiedUnique4, short ssActiveSlotID);

    // ---- Team script "qap_team.php" and "ZQ_HistoryLibrary.php" (NetworkManager_team.cpp).
    // Every entry of a card list is sent, numbered from 1, whatever it holds.
    void req_treasurecard_enchant(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  const std::array<long long, 5>& victims, short ssSecurityKey);
    void req_treasurecard_enchant_begin(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        const std::array<long long, 5>& victims, short ssSecurityKey);
    void req_hiddencard_sell(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             const std::array<long long, 10>& cards, short ssSecurityKey);
    void req_avatar_sell(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                         const std::array<long long, 10>& cards, short ssSecurityKey);
    void req_avatar_enchant(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            long long sl64TargetUnique, const std::array<long long, 4>& victims,
                            unsigned char ucUseSoulStar, short ssSecurityKey);
    void req_avatar_consolidate(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                long long sl64TargetUnique, const std::array<long long, 4>& victims,
                                short ssSecurityKey);
    void req_pvp_party_change(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                              const std::array<long long, 12>& cards, short ssActivePVPPartySlotID,
                              short ssSecurityKey);
    void req_party_change(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          const std::array<long long, 12>& cards, short ssActivePartySlotID,
                          short ssSecurityKey);
    void req_HistoryLibrary_Add(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                long long sl64AvatarUniqueNumber, short ssSecurityKey);

    // ---- Competition script "qap_competition.php" (NetworkManager_competition.cpp).
    void req_get_ranks_pvpinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_achievement_init(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                              int slAchievementID, short ssSecurityKey);
    void req_achievement_reward(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                int slAchievementID, unsigned char ucAchieveType, short ssSecurityKey);
    void req_achievement_type_list(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   unsigned char ucAchieveType);
    void req_get_ranks_type(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            unsigned char ucRankType, unsigned char ucRankOption, int slPage, short ssCount);
    void req_get_rankreward(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID);
    // The nickname's "&" are sent as "[[and]]".
    void req_search_friendrank(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID,
                               const std::string& wstrNickName);
    void req_get_myrank(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                        int slMapInfoID);
    void req_get_ranklist(engine::Ref* target, SEL_HttpReply selector, int slMapInfoID, int slStartCount,
                          int slCount);
    void req_get_friendrank(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            int slMapInfoID);
    void req_update_score(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          int slMapInfoID, int slCurBattleStage, int slMaxBattleStage, int slScore,
                          short ssSecurityKey);

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

 private:
    NetworkManager();
    ~NetworkManager() override;

    // Posts body to the base URL followed by script ("" for the base URL itself).
    void post(const char* script, const RequestBody& body, engine::Ref* target, SEL_HttpReply selector);
    void postTo(const std::string& url, const RequestBody& body, engine::Ref* target, SEL_HttpReply selector);

    std::string m_strBaseURL;
    std::string m_strPatchListURL;
    std::string m_strUpdateURL;
    std::shared_ptr<RequestDataSource> m_pDataSource;
};
