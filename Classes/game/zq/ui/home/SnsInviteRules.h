#pragma once
// The rules of the invitation screen that need no screen: which social friends can be invited,
// what one page of them shows, the popup text of the platform's answer to an invitation and the
// reward message of the server's answer. Pure: safe on any thread.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/SocialRecords.h"

namespace snsinvite {

// Friends a page shows.
constexpr int MAXVIEWCOUNTONPAGE = 900;

// The buttons a popup's OK item is re-tagged to: ask for the reward, or sign out.
constexpr int kAskReward = 107;
constexpr int kSignOut = 108;

// The invitable friends, in the order of the social list: friends whose in-game state (stateOf by
// user id) is 0, on a supported device, with a user id; a friend the server lists as invited
// stays, with its message-blocked flag set (its invite button is off).
std::vector<_ST_SNSFRIENDONGAME> invitableFriends(const std::vector<_ST_SNSFRIENDONGAME>& social,
                                                  const std::function<int(const std::string&)>& stateOf,
                                                  const std::set<std::string>& invited);

// The social user ids of the invite list reply's "list" (null elements and elements without a
// text "wstrUserUID" left out).
std::set<std::string> invitedIds(const Json::Value& reply);

// One page of a list of total friends.
struct PageView {
    std::size_t first = 0;      // position of the page's first friend (from 0)
    std::size_t count = 0;      // friends on the page
    bool paging = false;        // the list holds more than a page: the page buttons show
    bool previous = false;      // "previous" on
    bool next = false;          // "next" on
};
PageView pageOf(std::size_t total, int page);

// The platform's answer to an invitation: the string key of the popup's text, its number argument
// (none: the text is shown as it is) and what the popup's OK item is re-tagged to (0: it closes).
struct KakaoAnswer {
    std::string key;
    bool hasArgument = false;
    int argument = 0;
    int retag = 0;
};
// invalidReceiver and invalidParameter are the string table's texts the platform's message of
// code -500 is compared with; dailyLimit and coolTime the numbers of codes -32 and -31.
KakaoAnswer kakaoAnswer(bool ok, int code, const std::string& message, const std::string& invalidReceiver,
                        const std::string& invalidParameter, int dailyLimit, int coolTime);

// The reward popup's text of a successful reward reply: text looks a string key up. With a
// reward ("ucReward" "true") of a type other than 3 the reward text ("SNSInviteRewardsType<t>" of
// the count) goes into "SNSInviteRewardsText" with the invited count; "SNSInviteRewardsText2"
// always follows.
std::string rewardMessage(const Json::Value& reply, int invitedCount,
                          const std::function<std::string(const std::string&)>& text);

}  // namespace snsinvite
