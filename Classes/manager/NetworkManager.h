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
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Ref.h"
#include "network/CCAsyncHttp.h"

class RequestBody;
class RequestDataSource;

class NetworkManager : public engine::Ref {
 public:
    // The one instance, built on first use (the library's static objects ask for it at load) and
    // kept for the life of the process; the transport's own process-end clean-up ends its worker.
    static NetworkManager* getNetworkManager();

    // Start-up: keeps base as the base URL, hands it to the transport as the configured game
    // server, and keeps the patch-list and update URLs (start-up hands base to the game context as
    // well). first is only checked for null. A null argument logs the assertion line
    // and changes nothing.
    void setURL(const char* first, const char* base, const char* patchList, const char* update);
    // The connect server's redirect: the base URL becomes url and the patch-list URL url +
    // "patchlist.php"; the configured URL of the game context stays. A null url logs the
    // assertion line and changes nothing.
    void setGameURL(const char* url);
    // The same for an address read whole from a reply: one holding a NUL or another control
    // byte is refused as it is, never cut at the NUL into an address that passes.
    void setGameURL(const std::string& url);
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
    // The rank type is a category code up to 522, sent whole in decimal (its field's name keeps
    // the 8-bit prefix).
    void req_get_ranks_type(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber, int ucRankType,
                            unsigned char ucRankOption, int slPage, short ssCount);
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

    // ---- Shop script "qap_shop.php" and "vungle.php" (NetworkManager_shop.cpp).
    // eventUrl null or empty: the body has no "eventUrl" field.
    void req_get_shop_iteminfos(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                unsigned char ucMarket, const char* eventUrl);
    // Sends "get_exchange_list" for the exchange types 1 to 4 only; any other type logs the
    // assertion line and sends nothing.
    void req_exchangehouse_list(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                int ucExchangeType);
    void req_Goal_Reward_Receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                 short ssGoalType, long long sl64GoalParam, short ssSecurityKey);
    void req_GoalStatusGet(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           short ssGoalType);
    void req_QuestComplete_Reward_Receive(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, unsigned char ucQuestKind,
                                          short ssSecurityKey);
    // The perform counts of the quest types 15 to 20, always all six (zero counts included).
    void req_QuestPerform(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          const std::array<int, 6>& performCounts, short ssSecurityKey);
    void req_QuestStatusGet(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            unsigned char ucQuestKind);
    void req_Quest_Goal_StatusGet(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    // Sends "exchange_items"; the materials are numbered as those of dungeon_enter.
    void req_exchangehouse_exchange(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    short ssSecurityKey, int slUniqueNumber, unsigned char ucExchangeType,
                                    int slExchangeUniqueNumber,
                                    const std::array<std::array<long long, 5>, 4>& materials);
    void req_participate_bonus_raziderade_event(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, short ssBonusType,
                                                short ssSecurityKey);
    void req_get_soul_gacha_rank_probability(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, unsigned char ucGachaGroup);
    void req_get_user_point_detail_info(engine::Ref* target, SEL_HttpReply selector,
                                        int slPlayerUniqueNumber);
    void req_buy_gamemoney_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    short ssSecurityKey, short ssProductID);
    void req_buy_package_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  short ssSecurityKey, unsigned char ucGachaType);
    void req_get_gacha_probability(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    // Card draws: one card, a fixed bundle, or a chosen count (ucCount).
    void req_buy_avatar11_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_premiumcoupon(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_freecoupon(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                 short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar10_friendpoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatarN_friendpoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     unsigned char ucCount, short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_friendpoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar10_gamemoney(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatarN_gamemoney(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   unsigned char ucCount, short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_gamemoney(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar10_pvppoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatarN_pvppoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  unsigned char ucCount, short ssSecurityKey, unsigned char ucGachaType);
    void req_buy_avatar_pvppoint(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                 short ssSecurityKey, unsigned char ucGachaType);
    // The present draw is always of draw kind 0.
    void req_buy_avatar_present(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                short ssSecurityKey);
    void req_set_expand_slot(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             short ssSecurityKey, short ssProductID);
    void req_pvp_set_charge_energy(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSecurityKey, short ssRecoverEnergy, unsigned char ucFullEnergy);
    void req_set_charge_energy(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                               short ssSecurityKey, short ssRecoverEnergy, unsigned char ucFullEnergy);
    // A store purchase with the store's proof; every "+" of a proof text is sent as "[[plus]]".
    // platform 1: "strReceipt" (first text); 3: "signdata" and "txid" (first and second, txid
    // empty without a second); 2 and every other value: "responseData" and "signature" (first and
    // second) with ucPlatform 2. A null or empty text counts as not given. When a text the form
    // needs is not given, nothing is sent (no answer comes) and a warning line is logged; the
    // proof values are never logged. True when the request was sent.
    [[nodiscard]] bool req_buy_soulstar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slFriendUniqueNumber, short ssSecurityKey, int ucPlatform,
                                        const char* firstProof, const char* secondProof,
                                        int slRazideradeChangeCount, unsigned char ucAuthAge);
    void req_vungle_reward_receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   short ssSecurityKey);

    // ---- Social script "qap_social.php" (NetworkManager_social.cpp). The list texts are sent as
    // the caller put them together; push titles and messages get no escape.
    void req_redeem_receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            const std::string& strRedeemCode, short ssSecurityKey);
    void req_snsreward(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                       short ssSNSRewardType, short ssSecurityKey);
    void req_snsfriend_relation_disconnect(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber,
                                           const std::string& strFriendUniqueNumberList, short ssLoginType,
                                           short ssSecurityKey);
    void req_snsfriend_relation_connect(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        const std::string& str64UIDList, short ssLoginType,
                                        short ssSecurityKey);
    void req_message_multi_accept(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  const std::string& strMessageUniqueNumberList, short ssSecurityKey);
    void req_message_multi_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  const std::string& strMessageUniqueNumberList, short ssSecurityKey);
    void req_receive_showoff(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             int slMessageUniqueNumber, short ssSecurityKey);
    void req_reply_showoff(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           int slMessageUniqueNumber, unsigned char ucType, short ssSecurityKey);
    // The six boasts share the command "showoff" and differ in the fixed ucType: 5 a new score
    // (with slExtraParam), 4 a map's first clear, 3 a level-up, 2 a card combined to its maximum,
    // 1 a successful evolution, 0 a new card.
    void req_showoff_newscore(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                              int slParam, int slExtraParam, short ssSecurityKey);
    void req_showoff_map_firstclear(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slParam, short ssSecurityKey);
    void req_showoff_player_levelup(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slParam, short ssSecurityKey);
    void req_showoff_max_consolidate(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slParam, short ssSecurityKey);
    void req_showoff_success_enchant(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slParam, short ssSecurityKey);
    void req_showoff_get_avatar(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                int slParam, short ssSecurityKey);
    void req_get_user_detail_playerinfo(engine::Ref* target, SEL_HttpReply selector,
                                        int slFriendUniqueNumber);
    void req_get_user_detail(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             int slFriendUniqueNumber);
    void req_set_avatar_rate(engine::Ref* target, SEL_HttpReply selector, int slFromPlayerUniqueNumber,
                             int slToPlayerUniqueNumber, short ssRatePoint, short ssSecurityKey);
    void req_invite_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                        int slStartCount, int slCount);
    void req_message_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            int slMessageUniqueNumber, short ssSecurityKey);
    void req_push_device_add(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             short ssDeviceType, const std::string& strDeviceToken);
    // Sends "request_connect".
    void req_help_push_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                            int slTargetPlayerUniqueNumber, short ssSecurityKey, const std::string& title,
                            const std::string& message_iOS, const std::string& message_Android,
                            unsigned char needPushSend);
    // Sends "request_boast"; slTitle, slMessage and slParam are texts despite their prefix.
    void req_boast_push_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                             int slTargetPlayerUniqueNumber, short ssSecurityKey, const std::string& slTitle,
                             const std::string& slMessage, const std::string& slParam, unsigned char ucType);
    void req_push_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                       const std::string& title, const std::string& message, short messageType);
    void req_message_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                         int slStartCount, int slCount, unsigned char ucMessageType);
    // The message's "&" are sent as "[[and]]".
    void req_message_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          int slFriendUniqueNumber, short ssMessageType, const std::string& wstrMessage,
                          short ssSecurityKey);
    void req_gift_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                         int slGiftUniqueNumber, short ssSecurityKey);
    void req_gift_receive_all(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                              short ssSecurityKey);
    void req_gift_receive(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          int slGiftUniqueNumber, short ssSecurityKey);
    void req_daily_free_gift_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  int slFriendUniqueNumber, unsigned char ucDailyFreeGiftType,
                                  short ssSecurityKey);
    void req_gift_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber, int slStartCount,
                      int slCount);
    void req_set_message_invite_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slFriendUniqueNumber, short ssSecurityKey);
    void req_set_friend_request(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                int slFriendUniqueNumber, short ssSecurityKey);
    void req_set_friend_invite(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                               int slFriendUniqueNumber, const std::string& title, const std::string& message,
                               short ssSecurityKey);
    // The nickname's "&" are sent as "[[and]]".
    void req_search_friend(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                           const std::string& wstrFriendNickName);
    void req_set_friend_remove(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                               int slFriendUniqueNumber, short ssSecurityKey);

    // ---- Guild script "qap_guild.php" (NetworkManager_guild.cpp). slGuildUniqueNumber is the
    // player's guild, or the guild acted on. The guild texts get no escape.
    void req_guild_join_accept_invite(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                      int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_invite_message(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  int slStartCount, int slCount);
    void req_guild_invite_friend(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, int slFriendUniqueNumber, short ssSecurityKey);
    void req_guild_invite_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, int slStartCount, int slCount);
    void req_guild_upgrade_status(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                  int slPlayerUniqueNumber, unsigned char ucUpgradeItem,
                                  unsigned char ucUpgradeLevel, short ssSecurityKey);
    void req_guild_buy_orderbook(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_battle_reward(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, short ssSecurityKey,
                                 const std::string& wstrManualData);
    // The log's 64-bit number is sent as the text the caller holds.
    void req_guild_battle_log(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                              const std::string& sl64GuildBattleLogUniqueNumber);
    void req_guild_battle_history(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_battle_contributions(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_battle_result_newest(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_battle_end_call(engine::Ref* target, SEL_HttpReply selector, int slAttackGuildUniqueNumber,
                                   int slDefenseGuildUniqueNumber);
    void req_guild_battle_enter_check(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_battle_info(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber);
    void req_guild_battle_regist(engine::Ref* target, SEL_HttpReply selector, int slAttackGuildUniqueNumber,
                                 int slDefenseGuildUniqueNumber, int slPlayerUniqueNumber,
                                 short ssSecurityKey);
    void req_guild_battle_enemy_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_position_count(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_position_setting(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                    int slPlayerUniqueNumber, int slMemberUniqueNumber,
                                    unsigned char ucPositionID, short ssSecurityKey);
    // The board and notice builders take the texts before the key; the body carries the key first.
    void req_guild_board_modify(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                int slPlayerUniqueNumber, int slBoardUniqueNumber,
                                const std::string& wstrTitle, const std::string& wstrContent,
                                short ssSecurityKey);
    void req_guild_board_write(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, const std::string& wstrTitle,
                               const std::string& wstrContent, short ssSecurityKey);
    void req_guild_board_reply_write(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                     int slPlayerUniqueNumber, int slBoardUniqueNumber,
                                     const std::string& wstrReply, short ssSecurityKey);
    void req_guild_board_reply_remove(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                      int slPlayerUniqueNumber, int slReplyUniqueNumber, short ssSecurityKey);
    void req_guild_board_remove(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                int slPlayerUniqueNumber, int slBoardUniqueNumber, short ssSecurityKey);
    void req_guild_board_reply_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                    int slBoardUniqueNumber, int slPage, int slCount);
    void req_guild_board_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                              int slPage, int slCount);
    void req_guild_week_guild_rank_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                        int slStartCount, int slCount);
    void req_guild_week_rank_info(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                  int slPlayerUniqueNumber);
    void req_guild_distribution_history(engine::Ref* target, SEL_HttpReply selector,
                                        long long sl64UniqueNumber, int slGuildUniqueNumber);
    void req_guild_message_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                unsigned char ucMessageType);
    void req_guild_rank_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                             int slBaseRank);
    void req_guild_barter_avatar(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, unsigned char ucGachaType, short ssSecurityKey);
    void req_guild_status_up(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                             int slPlayerUniqueNumber, unsigned char ucSkillID, short ssSecurityKey);
    // The six goods are sent as ssGoods1 to ssGoods6, each the whole 32-bit amount a member of
    // that position receives (a 16-bit field would cut an amount the screen allows).
    void req_guild_manage_distribution(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                       int slPlayerUniqueNumber, const std::array<std::int32_t, 6>& ssGoods,
                                       short ssSecurityKey);
    void req_guild_manage_delegation_master(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                            int slTargetUniqueNumber, short ssSecurityKey);
    void req_guild_manage_member_deport(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                        int slPlayerUniqueNumber, int slDeportUniqueNumber,
                                        short ssSecurityKey);
    void req_guild_manage_tactics_setting(engine::Ref* target, SEL_HttpReply selector,
                                          int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                          int slKeeperUniqueNumber, unsigned char ucGateNumber,
                                          short ssSecurityKey);
    void req_guild_mission_reset_allow(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                       int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_politics_reset_allow(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                        int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_politics_reset(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                  int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_politics_complete(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                     int slPlayerUniqueNumber, int slPoliticsID, short ssSecurityKey);
    void req_guild_politics_work(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, int slPoliticsID, short ssSecurityKey);
    void req_guild_politics_regist(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                   int slPlayerUniqueNumber, int slPoliticsID, short ssSecurityKey);
    void req_guild_politics_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber);
    void req_guild_mission_reset(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_mission_complete(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                    int slPlayerUniqueNumber, int slMissionID, short ssSecurityKey);
    void req_guild_mission_process(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                   int slPlayerUniqueNumber, int slMissionID, int slMapID,
                                   short ssSecurityKey);
    void req_guild_mission_regist(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                  int slPlayerUniqueNumber, int slMissionID, short ssSecurityKey);
    void req_guild_mission_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                int slPlayerUniqueNumber);
    void req_guild_member_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber);
    void req_guild_leave(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                         int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_join_refuse(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, int slMemberUniqueNumber);
    void req_guild_join_accept(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, int slMemberUniqueNumber, short ssSecurityKey);
    void req_guild_join_request(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                int slPlayerUniqueNumber, short ssSecurityKey);
    void req_guild_join_request_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_notice_remove(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                 int slPlayerUniqueNumber, int slNoticeUniqueNumber, short ssSecurityKey);
    void req_guild_notice_edit(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, const std::string& wstrNotice, short ssSecurityKey);
    void req_guild_notice_write(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                int slPlayerUniqueNumber, const std::string& wstrNotice, short ssSecurityKey);
    void req_guild_notice_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_info_tactics(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);
    void req_guild_info_introduce(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                  int slPlayerUniqueNumber, const std::string& wstrIntroduce,
                                  short ssSecurityKey);
    void req_guild_info_change(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                               int slPlayerUniqueNumber, unsigned char ucGuildAreaCode,
                               unsigned char ucGuildActionType, short ssSecurityKey);
    void req_guild_info_search_list(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    const std::string& wstrSearchWord);
    void req_guild_info_base_list(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    // The guild screens pass the global reply receiver as the target.
    void req_guild_info_base(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_guild_create_message_receive(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber);
    void req_guild_create_message_send(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slGuildUniqueNumber);
    // Takes the name before the codes; the body carries the codes and the key first.
    void req_guild_create(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                          const std::string& wstrGuildName, unsigned char ucGuildAreaCode,
                          unsigned char ucGuildActionType, const std::string& wstrGuildIntroduce,
                          short ssSecurityKey);
    void req_guild_check_name(engine::Ref* target, SEL_HttpReply selector, const std::string& wstrGuildName);
    void req_guild_join_check(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_guild_create_check(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    // Sends nothing: the guild status has no command of its own, so its answer never comes.
    void req_guild_info_status(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber);

    // ---- PVP script "qap_pvp.php" (NetworkManager_pvp.cpp).
    void req_pvp_enterguildbattle_attackgate(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, unsigned char ucGateNumber,
                                             short ssActiveSlotID, short ssSecurityKey);
    void req_pvp_avatar_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber);
    void req_pvp_material_check(engine::Ref* target, SEL_HttpReply selector, int slEnemyPlayerUniqueNumber,
                                int slMaterialXmlUnique);
    void req_pvp_singlecombat_rank_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slStartCount, int slCount);
    void req_pvp_cancelshielditem(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                  int slTreasureXmlUnique, int slCount, short ssSecurityKey);
    // With the client's view count: "pvp_addshielditem_new"; without it: "pvp_addshielditem".
    void req_pvp_addshielditem(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                               int slTreasureXmlUnique, int slClientViewCount, int slCount,
                               short ssSecurityKey);
    void req_pvp_addshielditem(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                               int slTreasureXmlUnique, int slCount, short ssSecurityKey);
    void req_pvp_buy_shielditem_soulstar(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, int slCount, short ssSecurityKey);
    // The rivals: the tournament set sends ssPVPType 3, the single-combat set 1.
    void req_pvp_remove_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                           short ssSecurityKey);
    void req_pvp_get_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        short ssSecurityKey);
    void req_pvp_set_tournamentoldenemy(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slEnemyPlayerUniqueNumber, short ssSecurityKey);
    void req_pvp_remove_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                             short ssSecurityKey);
    void req_pvp_get_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, short ssSecurityKey);
    void req_pvp_set_singlecombatoldenemy(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, int slEnemyPlayerUniqueNumber,
                                          short ssSecurityKey);
    void req_pvp_getenemyhistory(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                 short ssSecurityKey);
    // Fills the two push texts for the attacked player itself (tournamentPushTexts).
    void req_pvp_entertournament(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                 int slEnemyPlayerUniqueNumber, int slMaterialXmlUnique, short ssActiveSlotID,
                                 short ssSecurityKey);
    void req_pvp_tournamentenemylist(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slMaterialXmlUnique, int slStartCount, int slCount);
    void req_pvp_entersinglecombat(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                   int slEnemyPlayerUniqueNumber, short ssActiveSlotID, short ssSecurityKey);
    void req_pvp_singlecombatenemylist(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                       int slStartCount, int slCount);

    // The push title and message of a tournament entry: the string table's
    // "strPushTournamentTitle", and "strPushTournament" formatted (checked) with the name of the
    // card that the material card names and the player's nickname, both from the data source. A
    // message text whose conversions are not exactly two texts is used unformatted.
    std::pair<std::string, std::string> tournamentPushTexts(int slMaterialXmlUnique) const;

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

 private:
    NetworkManager();
    ~NetworkManager() override;

    // Posts body to the base URL followed by script ("" for the base URL itself).
    void post(const char* script, const RequestBody& body, engine::Ref* target, SEL_HttpReply selector);
    void postTo(const std::string& url, const RequestBody& body, engine::Ref* target, SEL_HttpReply selector,
                CCAsyncHttp::Confidentiality confidentiality = CCAsyncHttp::Confidentiality::Any);
    // post for a body that carries a password or an access token: sent over TLS only (see
    // CCAsyncHttp::Confidentiality).
    void postSecret(const char* script, const RequestBody& body, engine::Ref* target, SEL_HttpReply selector);
    // Appends each material value that is not negative as "sl64MaterialParam<5k+j>" (list k from
    // 0, entry j from 1), so the numbers keep each value's place and may have gaps.
    static void appendMaterialParams(RequestBody& body,
                                     const std::array<std::array<long long, 5>, 4>& materials);

    std::string m_strBaseURL;
    std::string m_strPatchListURL;
    std::string m_strUpdateURL;
    std::shared_ptr<RequestDataSource> m_pDataSource;
};
