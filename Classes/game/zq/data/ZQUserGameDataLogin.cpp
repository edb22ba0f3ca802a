// The sign-in replies: the login reply, the player-info reply (the first link of the data-load
// chain) and the messages and mailbox counts it carries.
#include <map>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/TreasureMaking.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/StringManager.h"
#include "network/ServerAddress.h"
#include "platform/CCAdjust.h"
#include "platform/CCPNS.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"

namespace {

using JsonRead::has;

// The field separator of an activity message's content.
constexpr std::string_view kMarker = "]]-[[";

Timer::Time dateOf(const Json::Value& object, const char* key) {
    return Timer::convertString2time_t(JsonRead::text(object, key));
}

// The leading decimal integer of text (an optional sign, then digits); 0 when it has none or it
// does not fit 32 bits. Never throws.
std::int32_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // The sign is consumed whether it is plus or minus, and only minus is remembered. For example
    // " -42]]" gives -42, as reading stops at the first character that is not a digit.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the digits
        // run. For example 2147483648 gives 0, not a cut-off number.
        if (value > 0x7fffffffLL) return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A deck index of a reply: 1..3, or 0 (none) for anything else.
std::int16_t deckIndex(const Json::Value& object, const char* key) {
    const std::int32_t index = JsonRead::integer(object, key);
    return index >= 0 && index <= 3 ? static_cast<std::int16_t>(index) : 0;
}

const std::string& stringValue(const char* name) {
    return StringManager::getStringManager()->getStringValue(name);
}

}  // namespace

// Login type 0 is the guest login, where the player ID also serves as the guest ID. For other
// types guestId stays at its default.
SignInIdentity ZQUserGameData::signInIdentityOf(const Json::Value& reply) {
    SignInIdentity identity;
    identity.playerId = JsonRead::text(reply, "wstrPlayerID");
    identity.loginType = JsonRead::integer(reply, "ssLoginType");
    if (identity.loginType == 0) identity.guestId = identity.playerId;
    return identity;
}

// Applies the login reply to the profile, the push and tracking services, the saved identity and
// the settings. The result tells only whether the identity was saved. A refused address, an
// unsaved password or a failed settings write does not change it.
bool ZQUserGameData::setLogin(const Json::Value& reply) {
    ZQUserCommonData& profile = m_UserCommonData;
    const std::int32_t rewardDay = JsonRead::integer(reply, "ucRewardDay");
    // A reward day of 0 or less leaves the stored day count as it was.
    if (rewardDay > 0) profile.SetDailyLoginDayCount(rewardDay);
    profile.SetServerVersion(reply);

    // A server-given address is taken only when the game may use it; otherwise the previous one
    // stays. The chat address is a host (and port), not a URL, and is kept as given.
    const std::string downloadURL = JsonRead::text(reply, "wstrDownloadURL");
    if (ServerAddress::isUsableServerAddress(downloadURL)) {
        profile.SetDownloadURL(downloadURL);
    } else if (!downloadURL.empty()) {
        engine::trace::emit("download_url_refused", {{"url", downloadURL}});
    }
    profile.SetChatIP(JsonRead::text(reply, "wstrChatIP"));

    profile.SetPlayerUniqueNumber(JsonRead::integer(reply, "slPlayerUniqueNumber"));
    // The owner is read back from the profile, so the player number has to be stored first.
    CCPNS::sharedPNS()->setOwner(profile.GetPlayerUniqueNumber());
    CCAdjust::shareds_psharedAdjust()->send_ADJUST_LOGIN();
    profile.SetSecurityKey(JsonRead::int16(reply, "ssSecurityKey"));
    profile.SetCurrentServerTime(dateOf(reply, "dtCurrentServerTime"));

    const SignInIdentity identity = signInIdentityOf(reply);
    // The result is kept for the end instead of returning here, so a failed save does not stop the
    // settings and password from being handled.
    const bool identitySaved = saveSignInIdentity(identity);
    engine::UserDefault& settings = engine::UserDefault::instance();
    settings.setString("PlayerID", identity.playerId);
    // The password lives in the secret store only (setAccountPassword also removes any clear copy).
    bool passwordKept = false;
    // The flag stays false both when the reply has no password and when storing it failed. Only
    // this flag goes into the trace, not the password.
    if (has(reply, "wstrHJPWD")) passwordKept = setAccountPassword(JsonRead::text(reply, "wstrHJPWD")).ok();
    // A failed write shows as "file_not_written"; the settings stay in memory for the run.
    static_cast<void>(settings.flush());

    // The values are read back from the profile, so after a refused download address the trace
    // shows the one still in use.
    engine::trace::emit("login_loaded", {{"player", profile.GetPlayerUniqueNumber()},
                                         {"server_time", profile.GetCurrentServerTime()},
                                         {"clock_difference", profile.GetTimeDifferentiation()},
                                         {"reward_day", profile.GetDailyLoginDayCount()},
                                         {"download_url", profile.GetDownloadURL()},
                                         {"account_secret_kept", passwordKept}});
    return identitySaved;
}

// Spreads the player-info reply over the profile, both teams, the guild, the messages, the banners
// and the treasure states. Without a userinfo object it returns before changing anything, so the
// earlier data stays as a whole. Fields read under a has test keep their stored value when absent,
// while the others are written on each reply.
void ZQUserGameData::setLoadplayerinfo(const Json::Value& reply) {
    if (!has(reply, "userinfo")) {
        engine::trace::emit("player_info_loaded", {{"userinfo", false}});
        return;
    }
    // Most fields come from this inner object, but a few, such as unlimit_pvplv and the stamina
    // charge limits, sit on the reply itself. Mixing up the two would read a field that is not
    // there.
    const Json::Value& info = JsonRead::object(reply, "userinfo");
    ZQUserCommonData& profile = m_UserCommonData;

    profile.setUnlimitPVPLv(JsonRead::integer(reply, "unlimit_pvplv"));
    profile.setPurchasedPackage(JsonRead::integer(info, "ssPurchasedPackage"));
    profile.SetNickName(JsonRead::text(info, "wstrNickName"));
    profile.SetPVEExp(JsonRead::integer(info, "slExp"));
    profile.SetPVPExp(JsonRead::integer(info, "slPVPExp"));
    profile.SetUserInviteFriend(JsonRead::int16(info, "ssUserInviteFriend"));

    // The rival limit is looked up by PVP experience, so SetPVPExp has to run first, and the
    // player level table has to be loaded before this reply is handled.
    profile.SetOldEnemyMax(m_PlayerData.getPlayerBttleLevelInfobyEXP(profile.GetPVPExp()).rivals);
    profile.SetOldEnemyNow(JsonRead::integer(info, "slOldEnemyCount"));

    // The index goes to both the team data and the profile, which must agree on the active deck.
    // deckIndex has already limited it to 0 to 3, so the cast to 8 bits cannot change it. The PVP
    // deck works the same way.
    const std::int16_t deck = deckIndex(info, "ssActivePartySlotID");
    m_TeamData.setCompositionDeckIndex(static_cast<std::uint8_t>(deck));
    profile.SetActivatedDeckIndex(deck);
    const std::int16_t pvpDeck = deckIndex(info, "ssActivePVPPartySlotID");
    m_PVPTeamData.setCompositionDeckIndex(static_cast<std::uint8_t>(pvpDeck));
    profile.SetActivatedPVPDeckIndex(pvpDeck);

    profile.SetGameMoney(JsonRead::integer(info, "slGameMoney"));
    profile.SetPVEStaminaMax(JsonRead::int16(info, "ssStaminaMax"));
    profile.SetPVEStaminaNow(JsonRead::int16(info, "ssStaminaNow"));
    profile.SetPVPStaminaMax(JsonRead::int16(info, "ssPVPStaminaMax"));
    profile.SetPVPStaminaNow(JsonRead::int16(info, "ssPVPStaminaNow"));

    profile.SetRazideRadeCount(JsonRead::integer(info, "slSoulCount"));
    profile.SetFriendMax(JsonRead::int16(info, "ssFriendMax"));
    profile.SetFriendNow(JsonRead::int16(info, "ssFriendNow"));
    profile.SetCostMax(JsonRead::int16(info, "ssCostMax"));
    profile.SetFriendPoint(JsonRead::integer(info, "slFriendPoint"));
    profile.SetPVPPoint(JsonRead::integer(info, "slPVPPoint"));
    profile.SetCardSlotMax(JsonRead::int16(info, "ssAvatarSlotMax"));
    profile.SetSecretPlanCardSlotMax(JsonRead::int16(info, "ssHiddenCardSlotMax"));
    profile.SetTutorial(JsonRead::uint8(info, "ucTutorial"));

    const Json::Value& pvpinfo = JsonRead::object(reply, "pvpinfo");
    // The count is written only when the reply brings one, so a reply without pvpinfo does not
    // reset it.
    if (has(pvpinfo, "ssShieldItem")) profile.SetShieldItem(JsonRead::integer(pvpinfo, "ssShieldItem"));

    // Each entry writes to the same two fields, so with several entries the last one that carries
    // a field decides it.
    for (const Json::Value& notice : JsonRead::array(reply, "noticestatusinfo")) {
        if (has(notice, "dtLastNoticeDate")) profile.SetLastNoticeDate(dateOf(notice, "dtLastNoticeDate"));
        if (has(notice, "ucNoticeType")) profile.SetNoticeType(JsonRead::uint8(notice, "ucNoticeType"));
    }

    profile.SetFreeCoupon(JsonRead::integer(info, "slFreeCoupon"));
    profile.SetPremiumCoupon(JsonRead::integer(info, "slPremiumCoupon"));
    profile.SetSoulOpenCount(JsonRead::int16(info, "ssSoulOpenCnt"));
    profile.SetPurchaseinfo(JsonRead::integer(info, "purchaseinfo"));
    profile.SetTreasureCompleteCount(JsonRead::integer(info, "slTreasureCount"));

    // This switch keeps its value when the field is absent, unlike the picture switch below, which
    // is written each time.
    if (has(info, "ucUserInfoOpen")) profile.SetSNSGetMessage(JsonRead::integer(info, "ucUserInfoOpen") != 0);
    profile.SetSNSOpenInfo(JsonRead::integer(info, "ucUserPictureOpen") != 0);
    if (has(info, "slPublisherFriendCount"))
        profile.SetSNSFriendNow(JsonRead::integer(info, "slPublisherFriendCount"));

    // There is one set of limits in the profile, so if several policies arrive the last object
    // wins.
    for (const Json::Value& policy : JsonRead::array(reply, "messagepolicy")) {
        if (!policy.isObject()) continue;
        profile.SetMessageCoolTime(JsonRead::integer(policy, "slMessageCoolTime"));
        profile.SetMessageDailyMaxCount(JsonRead::integer(policy, "slMessageDailyMaxCount"));
        profile.SetInviteMessageCoolTime(JsonRead::integer(policy, "slInviteMessageCoolTime"));
        profile.SetInviteMessageDailyMaxCount(JsonRead::integer(policy, "slInviteMessageDailyMaxCount"));
    }

    m_TutorialData.setIsTutorialComplete(true);

    // The use dates are replaced only when sent, so a reply without them leaves the stored dates
    // alone.
    if (has(info, "dtStaminaUseDate")) profile.SetPVEStaminaUseDate(dateOf(info, "dtStaminaUseDate"));
    if (has(info, "dtPVPStaminaUseDate")) profile.SetPVPStaminaUseDate(dateOf(info, "dtPVPStaminaUseDate"));
    if (has(reply, "slPVEStaminaChargeMax"))
        profile.SetPVEStaminaFullCharge(JsonRead::integer(reply, "slPVEStaminaChargeMax"));
    if (has(reply, "slPVPStaminaChargeMax"))
        profile.SetPVPStaminaFullCharge(JsonRead::integer(reply, "slPVPStaminaChargeMax"));
    if (has(info, "dtCanGetPresent")) profile.setCanGetPresentTime(dateOf(info, "dtCanGetPresent"));

    const Json::Value& sns = JsonRead::object(reply, "snsinfo");
    if (has(sns, "dtFirstConnect")) profile.SetFirstConnectDate(dateOf(sns, "dtFirstConnect"));
    if (has(sns, "dtFirstLikePage")) profile.SetFirstLikePageDate(dateOf(sns, "dtFirstLikePage"));
    if (has(sns, "dtFirstRateApp")) profile.SetFirstRateAppDate(dateOf(sns, "dtFirstRateApp"));
    if (has(sns, "dtFirstPurchase")) profile.SetFirstPurchaseDate(dateOf(sns, "dtFirstPurchase"));

    // Members are passed on even when they may be null. setNotidata tests them itself and can so
    // tell a count that was not sent from a count of 0.
    setNotidata(JsonRead::member(reply, "adminmsg"), JsonRead::member(reply, "activitydata"),
                JsonRead::member(reply, "gift_count"), JsonRead::member(reply, "message_count"),
                JsonRead::member(reply, "friendnew_count"), JsonRead::member(reply, "invite_count"),
                JsonRead::member(reply, "guildinvite_count"), JsonRead::member(reply, "pvphistory_count"));

    // Only the value 1 means membership. The full guild data is read just for members, but a
    // player without a guild can still have personal goods, which are taken over separately.
    const bool joinedGuild = JsonRead::integer(reply, "joinGuild") == 1;
    profile.SetIsJoinGuild(joinedGuild);
    const Json::Value& guildInfo = JsonRead::member(reply, "guildinfo");
    if (joinedGuild) {
        m_GuildData.setGuildInfoBase(guildInfo);
    } else if (has(guildInfo, "slPlayerGoodsNow")) {
        m_GuildData.setPlayerGoodsNow(JsonRead::integer(guildInfo, "slPlayerGoodsNow"));
    }

    m_nAchievementPoint = JsonRead::integer(reply, "slAchievePoint");

    // Both lists are built afresh and then stored whole, so banners missing from the reply
    // disappear, and a reply without banners empties both lists.
    std::vector<_ST_BANNER> mainBanners;
    std::vector<_ST_BANNER> shopBanners;
    for (const Json::Value& element : JsonRead::array(reply, "banner")) {
        if (element.isNull()) continue;
        _ST_BANNER banner;
        // The banner must be read before it is sorted into a list, since isMainMenuBanner is asked
        // of the filled object.
        banner.read(element);
        (banner.isMainMenuBanner() ? mainBanners : shopBanners).push_back(banner);
    }
    profile.SetVectorMainBanner(mainBanners);
    profile.SetVectorShopBanner(shopBanners);

    // The states are read against the present time, so this result belongs to the moment the reply
    // was handled.
    profile.SetMapTreasureCard(treasuremaking::readTreasureStates(reply, Timer::getCurTime()));

    engine::trace::emit("player_info_loaded",
                        {{"userinfo", true},
                         {"nickname", profile.GetNickName()},
                         {"pve_exp", profile.GetPVEExp()},
                         {"game_money", profile.GetGameMoney()},
                         {"premium", profile.GetRazideRadeCount()},
                         {"stamina", profile.GetPVEStaminaNow()},
                         {"active_deck", profile.GetActivatedDeckIndex()},
                         {"active_pvp_deck", profile.GetActivatedPVPDeckIndex()},
                         {"joined_guild", joinedGuild},
                         {"banners", mainBanners.size() + shopBanners.size()}});
}

// Finds a map's name from whichever source is ready: the map table once it is filled, otherwise
// the names the caller read from the file. An empty result means the map is unknown, and
// activityText then makes no text.
std::string ZQUserGameData::activityMapName(int mapId, const std::map<int, std::string>& fileNames) const {
    if (m_MapInfoData.mapTable().empty()) {
        auto it = fileNames.find(mapId);
        return it == fileNames.end() ? std::string() : it->second;
    }
    const _ST_BATTLEMAP_INFO& map = m_MapInfoData.getBattleMapInfobyKey(mapId);
    // A map the table does not know has the placeholder name " ": no name.
    return map.name == " " ? std::string() : map.name;
}

// Turns one activity entry into a display text, or an empty string when it cannot. Kinds 6 and 7
// use the content as it is. Kinds 1 to 5 expect a name, the marker and a number, so "Hero]]-[[25"
// under kind 2 gives the name Hero and the value 25. Kind 5 needs a second marker with another
// number.
std::string ZQUserGameData::activityText(int kind, const std::string& content,
                                         const std::map<int, std::string>& fileNames) {
    if (kind == 6) return SafeFormat::format(stringValue("Noti6"), content);
    if (kind == 7) return SafeFormat::format(stringValue("Noti7"), content);
    if (kind < 1 || kind > 5) return std::string();

    const std::size_t first = content.find(kMarker);
    if (first == std::string::npos) return std::string();
    const std::string name = content.substr(0, first);
    // Content that starts with the marker has no name and makes no text.
    if (name.empty()) return std::string();
    const std::string_view rest = std::string_view(content).substr(first + kMarker.size());
    // Reading stops at the first non-digit, so for kind 5 the second marker ends this number by
    // itself. The view points into content and needs no copy.
    const std::int32_t value = leadingNumber(rest);

    switch (kind) {
        case 1: {
            // Card ID -1 marks a number the card table does not know. The test comes before rank
            // and name are used, so an unknown card makes no text.
            if (m_CardInfoData.getZQcardInfobyID(value).cardId == -1) return std::string();
            const _ST_ZQ_CARD_INFO& card = m_CardInfoData.getZQcardInfobyID(value);
            return SafeFormat::format(stringValue("Noti1"), name, ZQcardInfoData::getCardRank(card.rank),
                                      m_CardInfoData.getwstrCardNamebyID(value));
        }
        case 2:
            // The value is shown unchecked here, so content without digits after the marker
            // appears as 0.
            return SafeFormat::format(stringValue("Noti2"), name, value);
        case 3:
        // Kinds 3 and 4 differ only in the format string, and both need a map name that can be
        // found.
        case 4: {
            const std::string map = activityMapName(value, fileNames);
            if (map.empty()) return std::string();
            return SafeFormat::format(stringValue(kind == 3 ? "Noti3" : "Noti4"), name, map);
        }
        // Only kind 5 reaches this, because the range test above has returned for other kinds.
        default: {
            const std::size_t last = content.rfind(kMarker);
            // The same position from both searches means there is only one marker, and so no
            // second number. In "Hero]]-[[12]]-[[3" the markers start at 4 and 11, which gives map
            // 12 and number 3.
            if (last == first) return std::string();
            const std::int32_t number = leadingNumber(std::string_view(content).substr(last + kMarker.size()));
            const std::string map = activityMapName(value, fileNames);
            // A number below 1 is refused. This also covers a tail that is not a number, since
            // leadingNumber gives 0 for it.
            if (number < 1 || map.empty()) return std::string();
            return SafeFormat::format(stringValue("Noti5"), name, map, number);
        }
    }
}

// Replaces the admin and activity messages and then updates the mailbox and PVP history counts. It
// relies on the card data, and on either the map table or the map name file, to word the activity
// texts.
void ZQUserGameData::setNotidata(const Json::Value& adminmsg, const Json::Value& activitydata,
                                 const Json::Value& giftCount, const Json::Value& messageCount,
                                 const Json::Value& friendnewCount, const Json::Value& inviteCount,
                                 const Json::Value& guildinviteCount, const Json::Value& pvphistoryCount) {
    ZQUserCommonData& profile = m_UserCommonData;
    // The old messages are cleared before anything is read, so a reply without an admin message
    // does not leave the previous one on show.
    profile.ClearNotiNActivityMessage();

    if (adminmsg.isObject()) {
        const std::string text = JsonRead::text(adminmsg, "strContent");
        const int kind = JsonRead::integer(adminmsg, "ucMsgType");
        // The home screen shows an ordinary admin message three times.
        if (kind == 1) profile.SetAdminMessage({text, text, text});
        // Kind 2 goes to the priority message and is stored once. Other kinds than 1 and 2 are not
        // stored.
        if (kind == 2) profile.SetAdminPriorityMessage({text});
    }

    const Json::Value& activities = JsonRead::array(activitydata);
    // Before the map table is built, the activity texts name maps from the localised name file.
    std::map<int, std::string> fileNames;
    // The file is opened only if there are activities to word and the map table cannot supply the
    // names.
    if (!activities.empty() && m_MapInfoData.mapTable().empty()) {
        using X = MasterTableXml;
        // The document is held here so that the row nodes stay usable during the loop. If an ID is
        // repeated, emplace keeps its first name.
        auto names = X::open(DataTableFiles::kMapName);
        X::forEachRow(X::firstChildOfRoot(names.get()), [&](pugi::xml_node row) {
            fileNames.emplace(X::integer(row, "ID"), X::text(row, "wstrBattleZoneName"));
        });
    }
    std::vector<std::string> messages;
    for (const Json::Value& element : activities) {
        // An entry without content is skipped before its kind is looked at, so it does not add an
        // empty line even for an unknown kind.
        if (!has(element, "wstrContent")) continue;
        const int kind = JsonRead::integer(element, "ssType");
        std::string text = activityText(kind, JsonRead::text(element, "wstrContent"), fileNames);
        // Kinds 1 to 5 add nothing when their content does not make a text; any other kind
        // adds its text, empty for an unknown kind.
        if (text.empty() && kind >= 1 && kind <= 5) continue;
        messages.push_back(std::move(text));
    }
    // The list is stored even when it is empty.
    profile.SetActivityMessage(messages);

    // The five counts go in through one call, so they are written only when all five were sent. If
    // one is missing, the other four are not written either.
    if (!giftCount.isNull() && !messageCount.isNull() && !friendnewCount.isNull() && !inviteCount.isNull() &&
        !guildinviteCount.isNull()) {
        profile.SetGIMMessageCnt(JsonRead::integer(giftCount), JsonRead::integer(messageCount),
                                 JsonRead::integer(friendnewCount), JsonRead::integer(inviteCount),
                                 JsonRead::integer(guildinviteCount));
    }
    // The PVP history count is independent of the five above. A count of 0 is still stored and
    // sets the first-check flag to false, while a null one touches neither.
    if (!pvphistoryCount.isNull()) {
        const std::int32_t count = JsonRead::integer(pvphistoryCount);
        profile.SetPVPHistoryCount(count);
        profile.SetFirstHistoryCheck(count > 0);
    }
    // Admin shows as 0 when no message object came. The two counts are read back from the profile,
    // so they show what is stored even if this reply did not bring them.
    engine::trace::emit("messages_loaded", {{"admin", adminmsg.isObject() ? JsonRead::integer(adminmsg, "ucMsgType") : 0},
                                            {"activity", messages.size()},
                                            {"mailbox", profile.GetGIMMessageCnt()},
                                            {"pvp_history", profile.GetPVPHistoryCount()}});
}
