// Builders of the data script: the data-load chain, resynchronisation, friend lists, the
// publisher's settings, the first card choice and the team name.

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// Every request in this file passes this one script name to post, so changing it redirects all of
// them together. What tells the requests apart is the command string given to RequestBody.
constexpr const char* kLoadData = "qap_loaddata.php";

// The commands whose body is the player's unique number alone.
RequestBody playerOnly(const char* command, int slPlayerUniqueNumber) {
    // Besides serving the commands that need just the number, this is the starting point for
    // longer bodies: callers chain further fields onto the returned value. The player number is
    // therefore added before any field a caller appends.
    RequestBody body(command);
    // Throughout this file the setter matches the C++ type of the argument: sl takes an int, ss a
    // short, uc an unsigned char and text a std::string. The key string repeats the parameter
    // name, type prefix included.
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber);
    // The local itself is returned, not the result of the sl call, so each caller gets its own
    // body to extend and nothing is shared between requests.
    return body;
}

}  // namespace

// Starts from a bare RequestBody because this request identifies both sides by string ids and has
// no player number to add. The two strings are adjacent, as are the three shorts, so swapped
// arguments still compile; check the order at each call site.
void NetworkManager::req_reward_invited_friend_for_HVJ(engine::Ref* target, SEL_HttpReply selector,
                                                       const std::string& wstrMyHJID,
                                                       const std::string& wstrFriendHJID, short ssLoginType,
                                                       short ssPublisher, short ssSecurityKey) {
    post(kLoadData,
         RequestBody("reward_invited_friend_for_HVJ")
             .text("wstrMyHJID", wstrMyHJID)
             .text("wstrFriendHJID", wstrFriendHJID)
             .ss("ssLoginType", ssLoginType)
             .ss("ssPublisher", ssPublisher)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_get_recommend_info_for_HVJ(engine::Ref* target, SEL_HttpReply selector,
                                                    int slPlayerUniqueNumber) {
    // target and selector go to post untouched, here and in the other methods. Nothing in these
    // builders retains target or tests it for null, so any lifetime rule for it has to be met by
    // post and the caller.
    post(kLoadData, playerOnly("get_recommend_info_for_HVJ", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_publisher_invite_list(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("publisher_invite_list", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_publisher_invite_accrue(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, const std::string& wstrUserUID,
                                                 short ssSecurityKey) {
    // The chain extends the temporary body returned by playerOnly inside the post call itself, so
    // no body outlives the statement.
    post(kLoadData,
         playerOnly("publisher_invite_accrue", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .text("wstrUserUID", wstrUserUID),
         target, selector);
}

void NetworkManager::req_publisher_picture_setting(engine::Ref* target, SEL_HttpReply selector,
                                                   int slPlayerUniqueNumber, unsigned char ucUserPictureOpen,
                                                   short ssSecurityKey) {
    // ucUserPictureOpen is handed to uc as given and is not reduced to 0 or 1 here, so a caller
    // passing 2 hands over 2.
    post(kLoadData,
         playerOnly("publisher_picture_setting", slPlayerUniqueNumber)
             .uc("ucUserPictureOpen", ucUserPictureOpen)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Has the same parameter types as req_publisher_picture_setting and differs in the command and in
// the flag's key. The two strings must change together, since the compiler cannot notice a command
// paired with the other method's key.
void NetworkManager::req_publisher_info_setting(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, unsigned char ucUserInfoOpen,
                                                short ssSecurityKey) {
    post(kLoadData,
         playerOnly("publisher_info_setting", slPlayerUniqueNumber)
             .uc("ucUserInfoOpen", ucUserInfoOpen)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

void NetworkManager::req_syncdata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("syncdata", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_snsfriend_maplist_get(engine::Ref* target, SEL_HttpReply selector,
                                               int slPlayerUniqueNumber, short ssLoginType) {
    // ssLoginType is added on top of the player number, as in req_snsfriend_list_get. The two
    // requests carry the same fields, so the command alone separates them.
    post(kLoadData, playerOnly("snsfriend_maplist_get", slPlayerUniqueNumber).ss("ssLoginType", ssLoginType),
         target, selector);
}

void NetworkManager::req_snsfriend_list_get(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, short ssLoginType) {
    post(kLoadData, playerOnly("snsfriend_list_get", slPlayerUniqueNumber).ss("ssLoginType", ssLoginType),
         target, selector);
}

void NetworkManager::req_get_recently_data(engine::Ref* target, SEL_HttpReply selector,
                                           int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("get_recently_data", slPlayerUniqueNumber), target, selector);
}

// Here the command does not follow the method name: the body carries getfriendlist, while the
// other methods use their own name without the req_ prefix. Searching for loadfriendlist as a
// command string will therefore find nothing in this file.
void NetworkManager::req_loadfriendlist(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                        int slStartCount, int slCount, unsigned char ucFriendType,
                                        unsigned char ucSortFlag, unsigned char ucRecommendFriend) {
    // Start and count are passed on without a range check or any adjustment. A call with
    // slStartCount 20 and slCount 10 puts exactly 20 and 10 in the body, so a caller that pages
    // through the list has to work out the next start itself.
    post(kLoadData,
         playerOnly("getfriendlist", slPlayerUniqueNumber)
             .sl("slStartCount", slStartCount)
             .sl("slCount", slCount)
             .uc("ucFriendType", ucFriendType)
             .uc("ucSortFlag", ucSortFlag)
             .uc("ucRecommendFriend", ucRecommendFriend),
         target, selector);
}

void NetworkManager::req_getmapopeninfo(engine::Ref* target, SEL_HttpReply selector) {
    // No player number is added, so this request, like getmapevent, can be built before the caller
    // knows one.
    post(kLoadData, RequestBody("getmapopeninfo"), target, selector);
}

void NetworkManager::req_getmapevent(engine::Ref* target, SEL_HttpReply selector) {
    post(kLoadData, RequestBody("getmapevent"), target, selector);
}

void NetworkManager::req_get_recommend_friend(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("get_recommend_friend", slPlayerUniqueNumber), target, selector);
}

// The key sits between two ints in the parameter list, whereas the publisher requests take it
// last. Because int converts implicitly to short, swapping the key and the avatar number can
// compile and narrow the avatar number, so keep to this order when calling.
void NetworkManager::req_firstselect_avatar(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber, short ssSecurityKey,
                                            int slAvatarXmlUniqueNumber) {
    post(kLoadData,
         playerOnly("firstselect_avatar", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .sl("slAvatarXmlUniqueNumber", slAvatarXmlUniqueNumber),
         target, selector);
}

void NetworkManager::req_change_nick(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     short ssSecurityKey, const std::string& wstrNickName) {
    // The nickname is the one text field in this file that names its escape mode; the others leave
    // it to the default of text. In form encoding a raw & separates fields, so an unescaped name
    // such as A&B would be read as the value A followed by a separate field B. Keep the third
    // argument when editing this chain.
    post(kLoadData,
         playerOnly("change_nick", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .text("wstrNickName", wstrNickName, FormEncoding::Escape::Ampersand),
         target, selector);
}

// Like the other load requests below, this posts a single command and does not itself start the
// next one. The order of a multi-step load is not enforced here, so it has to come from whoever
// issues the calls.
void NetworkManager::req_loadplayerinfo(engine::Ref* target, SEL_HttpReply selector,
                                        int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadplayerinfo", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadhistorylibraryinfo(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadhistorylibraryinfo", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadmapinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadmapinfo", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadmapclear(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadmapclear", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadachievementinfo(engine::Ref* target, SEL_HttpReply selector,
                                             int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadachievementinfo", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadavatarinfo(engine::Ref* target, SEL_HttpReply selector,
                                        int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadavatarinfo", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_loadcollectioninfo(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loadcollectioninfo", slPlayerUniqueNumber), target, selector);
}

// loaddata, syncdata and syncgamedata are three separate commands with identical bodies and
// identical signatures. Calling one in place of another compiles without complaint, so the choice
// rests on the method name at the call site.
void NetworkManager::req_loaddata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("loaddata", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_syncgamedata(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("syncgamedata", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_getsoulinfo(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber) {
    post(kLoadData, playerOnly("getsoulinfo", slPlayerUniqueNumber), target, selector);
}
