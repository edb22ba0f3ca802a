/*
 * Decides who can be invited, which part of a long list a page shows, which text answers a send
 * result and how a reward is worded. Each function works from its arguments alone: friend states
 * and table texts come in as functions or strings, so no screen or game data is needed. The ids
 * read from a reply by invitedIds have the form invitableFriends takes to block friends already
 * invited.
 */
#include "game/zq/ui/home/SnsInviteRules.h"

#include <algorithm>

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace snsinvite {

namespace {

// The reward type for which rewardMessage names no reward, whatever its count.
constexpr int kPlainRewardType = 3;

}  // namespace

// Keeps the order of the input. A friend whose state is not 0 is left out, while one already
// invited stays in the list but is blocked; without stateOf no friend is dropped for a state.
std::vector<_ST_SNSFRIENDONGAME> invitableFriends(const std::vector<_ST_SNSFRIENDONGAME>& social,
                                                  const std::function<int(const std::string&)>& stateOf,
                                                  const std::set<std::string>& invited) {
    std::vector<_ST_SNSFRIENDONGAME> out;
    for (const _ST_SNSFRIENDONGAME& friendOnGame : social) {
        // A friend without an id cannot be sent an invitation.
        if (friendOnGame.userId.empty() || !friendOnGame.supportedDevice) continue;
        if (stateOf && stateOf(friendOnGame.userId) != 0) continue;
        out.push_back(friendOnGame);
        // Changes the copy just added, so the caller's list is not touched.
        if (invited.count(friendOnGame.userId) != 0) out.back().messageBlocked = true;
    }
    return out;
}

std::set<std::string> invitedIds(const Json::Value& reply) {
    std::set<std::string> ids;
    const Json::Value& list = JsonRead::member(reply, "list");
    // An object is accepted as well as an array, as iterating it gives its values. Repeated ids
    // merge in the set.
    if (!list.isArray() && !list.isObject()) return ids;
    for (const Json::Value& item : list) {
        const Json::Value& id = JsonRead::member(item, "wstrUserUID");
        if (id.isString() && !id.asString().empty()) ids.insert(id.asString());
    }
    return ids;
}

PageView pageOf(std::size_t total, int page) {
    PageView view;
    const std::size_t size = MAXVIEWCOUNTONPAGE;
    const std::size_t at = page < 0 ? 0 : static_cast<std::size_t>(page);
    // Limiting the start to the total keeps the subtraction below from wrapping round: a page past
    // the end starts at the total and counts 0.
    view.first = std::min(total, at * size);
    view.count = std::min(size, total - view.first);
    view.paging = total > size;
    if (view.paging) {
        view.previous = at != 0;
        // With pages of 10 and a total of 20, page 1 is full but ends at 20, so there is no next
        // page.
        view.next = view.count == size && view.first + view.count < total;
    }
    return view;
}

KakaoAnswer kakaoAnswer(bool ok, int code, const std::string& message, const std::string& invalidReceiver,
                        const std::string& invalidParameter, int dailyLimit, int coolTime) {
    // Success is settled before the code is looked at, so a leftover code cannot turn it into a
    // failure.
    if (ok) return {"SNSMessageSuccess", false, 0, kAskReward};
    switch (code) {
        case -500:
            // An empty table text matches no message.
            if (!invalidReceiver.empty() && message == invalidReceiver) return {"SNSSendMessageFail-10"};
            // -500 covers several failures that only the message separates. The receiver is
            // compared first, and only the parameter case asks for a sign-out.
            if (!invalidParameter.empty() && message == invalidParameter)
                return {"SNSSendFail-500_InvaildRequestParameter_Text", false, 0, kSignOut};
            return {"SNSMessageFail"};
        case -33:
            return {"SNSInviteFail-33"};
        case -32:
            return {"SNSInviteFail-32", true, dailyLimit};
        case -31:
            return {"SNSInviteFail-31", true, coolTime};
        // Only -32 and -31 carry a number for their text, the daily limit and the waiting time.
        case -30:
            return {"SNSInviteFail-30"};
        case -17:
            return {"SNSInviteFail-17"};
        default:
            return {"SNSMessageFail"};
    }
}

std::string rewardMessage(const Json::Value& reply, int invitedCount,
                          const std::function<std::string(const std::string&)>& text) {
    std::string message;
    if (JsonRead::text(reply, "ucReward") == "true") {
        const bool typed = JsonRead::has(reply, "ucParamType");
        const int type = JsonRead::integer(reply, "ucParamType");
        const int count = JsonRead::integer(reply, "ssRewardCount");
        std::string reward;
        // A reward is named when the reply gives a type or a positive count. With neither, the
        // type would read as 0 by absence and not by choice.
        if ((typed || count > 0) && type != kPlainRewardType)
            reward = SafeFormat::format(text(SafeFormat::format("SNSInviteRewardsType%d", type)), count);
        if (!reward.empty()) message = SafeFormat::format(text("SNSInviteRewardsText"), invitedCount, reward);
    }
    // The closing text is added in every case, so without a reward it is the whole message.
    return message + text("SNSInviteRewardsText2");
}

}  // namespace snsinvite
