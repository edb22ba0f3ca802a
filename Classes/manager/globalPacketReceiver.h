#pragma once
// The reply target that belongs to no screen: it lives for the whole run, so an answer that
// several screens need, or that may come after the screen that asked has gone, is sent to it.
// It checks such answers itself, shows the standard error popups for the screen registered as
// its error handler, and stores the guild's base information from the guild_info_base answer.
//
// The registered screen is retained while registered; the receiver's tick (every 0.01 s) lets go
// of it once the receiver is the only holder left, so a closed screen stops being the handler
// within a hundredth of a second and no popup is opened on it afterwards. The handler's dialog
// is held weakly. GL thread only.

#include <array>
#include <cstdint>
#include <string>

#include "engine/Callback.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace Json {
class Value;
class CharReaderBuilder;
}
class CCHttpData;
class PopupDialog;

class CGlobalPacketReceiver : public engine::Node {
 public:
    // The one receiver, made on first use and kept for the process; its tick is (re)armed on
    // every call, so a director that was ended and restarted still drives it.
    static CGlobalPacketReceiver* sharedReceiver();

    // Releases the previous handler and retains target (when not null). selector receives the
    // error popup's button presses; the popups open on dialog.
    void setErrorHandler(engine::Ref* target, const engine::MenuCallback& selector, engine::Node* dialog);
    engine::Ref* getErrorHandlerTarget() const { return m_handlerTarget.get(); }

    // The server-error popup for code on dialog ("ErrorCode" with the code), buttons to selector.
    // A missing target, selector or dialog logs the assertion line and the call goes on.
    void onErrorCode(engine::Ref* target, const engine::MenuCallback& selector, engine::Node* dialog, int code);
    // The three error popups for the registered handler; nothing without one.
    void _onError_CURL();
    void _onError_Web();
    void _onError_Code(int code);

    // The receiver's own answer check: true when the answer is a JSON object and the server is
    // not in maintenance. Failures show the handler's popups (network, web), the debug report
    // (unreadable) or go back to the init scene (maintenance).
    [[nodiscard]] bool parse_and_checkError(const Json::CharReaderBuilder* reader, Json::Value* value,
                                            const CCHttpData* reply);

    // The reply method of guild_info_base (passed with the receiver as target).
    void res_guild_info_base(CCHttpData* reply);

    // Reports the daily-mission counters gathered in battles ("QuestPerform"); called when the
    // battle scene is left and no report waits for its answer. Sends nothing when every counter
    // is 0. Traced as "daily_mission_report" (sent or not, and the counts).
    void flushDailyMissionData();
    // The report's answer. Accepted: the counts it carried are taken from the counters (what was
    // counted meanwhile stays). Refused with a code, or maintenance: the counters stay for the
    // next report. No answer, a "404 Not Found" page or an unreadable body: the report is sent
    // again 1.0 s later, without limit, one at a time.
    void res_QuestPerform(CCHttpData* reply);
    // True from the sending of the report until its answer (retries included).
    static bool s_bWaitServerFlush;

    // The daily-mission status replies: each stores what it carries (DailyMissionState) and
    // posts its notification, with the receiver as object when stored and null when the reply
    // failed its check or was refused (the refusal's code popup goes to the error handler).
    void res_Quest_Goal_StatusGet(CCHttpData* reply);    // "nc_res_quest_goal_status_get"
    void res_QuestStatusGet_Today(CCHttpData* reply);    // "nc_res_quest_status_get_today"
    void res_QuestStatusGet_1ON1(CCHttpData* reply);     // "nc_res_quest_status_get_1on1"
    void res_GoalStatusGet_3Try(CCHttpData* reply);      // "nc_res_goal_status_get_3try"
    void res_GoalStatusGet_Attend(CCHttpData* reply);    // "nc_res_goal_status_get_attend"
    void res_GoalStatusGet_RankNClear(CCHttpData* reply);  // "nc_res_goal_status_get_rank_n_clear"

    // The tick.
    void update(float dt) override;

    // The standard error popup every reply check shows: the error sound, then (closeWaiting) the
    // dialog's popup closed, then "ZQDefualtPopup.xml" on the first floor of dialog with text in
    // label 300 and its presses to selector. Returns the popup (held weakly by its floor).
    static PopupDialog* showErrorPopup(engine::Node* dialog, const engine::MenuCallback& selector,
                                       const std::string& text, bool closeWaiting);

 private:
    CGlobalPacketReceiver();
    ~CGlobalPacketReceiver() override;

    // The report's retry, 1.0 s after a failed answer.
    void retryDailyMissionReport();
    // Runs the status reply check; false (and the notification posted with null) on a failure.
    bool checkStatus(const char* notification, Json::Value* answer, const CCHttpData* reply);

    // The counts the report in flight carries.
    std::array<std::int32_t, 6> m_reportedCounts{};
    engine::RefPtr<engine::Ref> m_handlerTarget;
    engine::MenuCallback m_handlerSelector;
    engine::WeakRef<engine::Node> m_handlerDialog;
};
