#pragma once
// What the screens that send, accept or refuse friend requests share (the player profile, the
// friend search's results and the friend-request list): the device's own check before a request
// goes (a full friend list, or adding blocked after the server said so), the text of a full list,
// and the judgement of the server's answer with the codes' own texts. GL thread only (popups);
// fullListText is safe anywhere the string table is.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Callback.h"

namespace engine {
class Node;
}
class CCHttpData;

namespace friendrequests {

// The refusal text key of a request that would add a friend ("AddFriendError3" while blocked,
// "AddFriendError1" for a full list); empty when it may go.
std::string refusalOf(int friendsNow, int friendMax, bool blocked);

// "AddFriendError1" with first and second, a line break and "AddFriendError2".
std::string fullListText(int first, int second);

// True when the player may add a friend now; otherwise the refusal shows in "ZQDefualtPopup.xml"
// on screen (a full list with the friends now and the maximum; traced "friend_add_refused").
bool mayAddFriend(engine::Node* screen, bool blocked, const engine::MenuCallback& handler);

// An action's reply: true when the server took it. A refusal shows, with the error sound, the
// text ownText gives its code (empty: "ErrorCode" with the code), or nothing for code 0; it is
// traced ("friend_action_refused").
bool accepted(engine::Node* screen, const char* command, CCHttpData* reply,
              const engine::MenuCallback& handler,
              const std::function<std::string(std::int64_t code)>& ownText);

// The text of a refused request's full-list code (the maximum twice) and blocked code (which sets
// *blocked); empty for another code.
std::string refusalText(std::int64_t code, std::int64_t fullCode, std::int64_t blockedCode, bool* blocked);

}  // namespace friendrequests
