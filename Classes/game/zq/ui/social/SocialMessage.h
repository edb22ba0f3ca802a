#pragma once
// What the friend list and the player profile share when the player messages a friend: the
// message cool time per friend, the come-back popup's text and way (a push notification through
// the game server or a Kakao message), the popup a failed Kakao message shows, and the sign-out
// an invalid Kakao session leads to. GL thread only (the popups and the sign-out); the pure rules
// (coolTimeLeft, comeBackOffer's choice, kakaoFailure) are safe anywhere.

#include <string>

#include "engine/Callback.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCKakao.h"

namespace engine {
class Node;
}
class CCHttpData;

namespace socialmessage {

// The seconds a new message to a friend must still wait (0: it may go now).
long long coolTimeLeft(long long sinceLast, long long coolTime);

// True, with "strCheckMessageCoolTime" shown on screen (its presses to handler), while the friend
// is still inside the server's message cool time. Each check is traced ("friend_cool_time").
bool refusedByCoolTime(engine::Node* screen, int friendNumber, const engine::MenuCallback& handler);

// How a come-back request goes: by push notification, by Kakao message, or no way at all (a
// social-network friend whose profile is open while the player signed in neither with an id nor
// with Kakao: the popup has no text and its yes only closes it).
enum class Way { Push, Kakao, None };
struct ComeBackOffer {
    std::string text;
    Way way = Way::None;
};
// snsFriendPlays: the friend is a social-network friend of the player who plays the game;
// infoOpen: the friend's profile is open; loginType: the player's stored login type (1 id, 3
// Kakao); nickName: the friend's, for the Kakao text.
ComeBackOffer comeBackOffer(bool snsFriendPlays, bool infoOpen, int loginType, const std::string& nickName);

// What a failed Kakao message shows: the string key of the text, and what the popup's button then
// does besides closing (offer the push notification instead, or sign out).
enum class Follow { Close, Push, SignOut };
struct KakaoFailure {
    std::string key;
    Follow follow = Follow::Close;
};
// comeBack tells a come-back request (whose "cannot send" answer, -16, offers the push instead)
// from a gift message. Kakao's -500 answers are told apart by their text: invalidReceiver and
// invalidParameter are the texts the string table gives them (an empty one matches nothing).
KakaoFailure kakaoFailure(int code, const std::string& answer, bool comeBack, const std::string& invalidReceiver,
                          const std::string& invalidParameter);
// The same with the string table's texts.
KakaoFailure kakaoFailure(int code, const char* answer, bool comeBack);

// The come-back request's ways, each with the waiting popup on screen. By push: the message time
// of the friend is recorded, then "request_connect" goes with the push texts. By Kakao: the time is
// recorded, then the Kakao message goes to the friend's user id (its answer to kakaoAnswer).
// recordKakaoRequest tells the server of a Kakao message that went ("request_connect" with blank
// texts and no push of its own).
void askByPush(engine::Node* screen, SEL_HttpReply reply, int friendNumber);
void askByKakao(engine::Node* screen, CCKakao::SEL_KakaoResult kakaoAnswer, int friendNumber, const std::string& snsUID);
void recordKakaoRequest(engine::Node* screen, SEL_HttpReply reply, int friendNumber);
// The come-back request's reply: the ladder with its codes' own texts (14510, 14520); true, and
// "strPushPleaseLoginSuccess" shown, when the server took it.
bool comeBackAnswered(engine::Node* screen, CCHttpData* reply, const engine::MenuCallback& handler);
// A failed Kakao message: the text of kakaoFailure in "ZQDefualtPopup.xml", its button re-tagged
// to pushId or signOutId as the failure follows on (traced "friend_kakao_answer").
void showKakaoFailure(engine::Node* screen, int code, const char* answer, bool comeBack, int pushId, int signOutId,
                      const engine::MenuCallback& handler);

// Signs the player out of the social network and back to the start scene: the social user data
// become blank, the stored "PlayerID" empty and "LoginType" -1 (the secret store emptied with
// them). Traced ("friend_sign_out"). Nothing without a game context.
void signOut();

}  // namespace socialmessage
