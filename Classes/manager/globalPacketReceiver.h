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

    // Sends the daily-mission counters gathered in battles; called when the battle scene is left
    // and no flush waits for its answer. The counters and their request come with the daily
    // missions; until then the call is traced as reaching nothing and sends nothing.
    void flushDailyMissionData();
    // True from the sending of the daily-mission counters until the server has taken them.
    static bool s_bWaitServerFlush;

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

    engine::RefPtr<engine::Ref> m_handlerTarget;
    engine::MenuCallback m_handlerSelector;
    engine::WeakRef<engine::Node> m_handlerDialog;
};
