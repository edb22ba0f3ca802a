/*
 * Judges friend requests on both sides of the network call. mayAddFriend checks the local counts
 * before a request goes, and accepted reads the server's verdict afterwards, taking code-specific
 * texts from a function the caller passes in. refusalText can serve as that function's body, and
 * its blocked flag can be fed back into the next mayAddFriend.
 */
#include "game/zq/ui/social/FriendRequests.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace friendrequests {

namespace {

void showPopup(engine::Node* screen, const std::string& message, bool errorSound,
               const engine::MenuCallback& handler) {
    screenkit::PopupDescription popup("ZQDefualtPopup.xml");
    popup.withText(message).withHandler(handler);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(screen, popup);
}

}  // namespace

// The block is tested before the count, so it wins when both hold. At 49 of 50 the request may go;
// at 50 of 50, or above, it may not.
std::string refusalOf(int friendsNow, int friendMax, bool blocked) {
    if (blocked) return "AddFriendError3";
    if (friendsNow >= friendMax) return "AddFriendError1";
    return {};
}

std::string fullListText(int first, int second) {
    return SafeFormat::format(screenkit::text("AddFriendError1"), first, second) + "\n" +
           screenkit::text("AddFriendError2");
}

bool mayAddFriend(engine::Node* screen, bool blocked, const engine::MenuCallback& handler) {
    ZQUserGameData* game = screenkit::gameData();
    // Without game data the answer is no, and nothing is shown or traced.
    if (!game) return false;
    const ZQUserCommonData& own = *game->getZQUserCommonData();
    const std::string refusal = refusalOf(own.GetFriendNow(), own.GetFriendMax(), blocked);
    if (refusal.empty()) return true;
    engine::trace::emit("friend_add_refused",
                        {{"text", refusal}, {"now", own.GetFriendNow()}, {"max", own.GetFriendMax()}});
    // "AddFriendError1" is a format with two numbers, so it has to go through fullListText; the
    // other key is shown as it stands.
    showPopup(screen,
              refusal == "AddFriendError1" ? fullListText(own.GetFriendNow(), own.GetFriendMax())
                                           : screenkit::text(refusal),
              false, handler);
    return false;
}

bool accepted(engine::Node* screen, const char* command, CCHttpData* reply,
              const engine::MenuCallback& handler,
              const std::function<std::string(std::int64_t code)>& ownText) {
    // The ladder's own result check is off because the verdict is read below from "success", which
    // must be the text "true", and "errcode".
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(command).withoutResultCheck().withHandler(handler).run(screen, reply);
    if (!result.ok()) return false;
    if (JsonRead::text(result.value, "success") == "true") return true;
    const std::int64_t code = JsonRead::int64(result.value, "errcode");
    engine::trace::emit("friend_action_refused", {{"cmd", command}, {"code", code}});
    // Code 0 is still traced and still counts as a refusal, but opens no popup.
    if (code == 0) return false;
    // ownText may be an empty function; that, or an empty text from it, leads to the general
    // message with the code.
    std::string message = ownText ? ownText(code) : std::string();
    if (message.empty()) message = screenkit::codeTextOf("ErrorCode", {code});
    showPopup(screen, message, true, handler);
    return false;
}

// *blocked is only ever set to true, never reset, and the pointer may be null. Without game data a
// full-list code falls through and normally ends in the empty text.
std::string refusalText(std::int64_t code, std::int64_t fullCode, std::int64_t blockedCode, bool* blocked) {
    ZQUserGameData* game = screenkit::gameData();
    if (code == fullCode && game) {
        // The maximum stands in for the current count as well, so a limit of 50 reads as 50 and 50
        // even if the local count is lower.
        const int most = game->getZQUserCommonData()->GetFriendMax();
        return fullListText(most, most);
    }
    if (code == blockedCode) {
        if (blocked) *blocked = true;
        return screenkit::text("AddFriendError3");
    }
    return {};
}

}  // namespace friendrequests
