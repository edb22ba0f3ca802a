#pragma once
// The one judgement of a screen's reply. A screen's reply method hands its reply to a ladder built
// with the command's options and acts on the result; the ladder takes these steps, in order:
//
//   1. closes the screen's waiting popup;
//   2. no reply, no body or a transport error: the error popup with "NetworkDisconnect";
//   3. a body that is not a JSON object and holds "404 Not Found": the error popup with "WebError";
//   4. any other body that is not a JSON object: the debug report, and nothing else;
//   5. "ucMaintainenceMode" true (when the command tests it): back to the init scene;
//   6. the server version of the reply is stored;
//   7. the result key is compared with its ok value; when it differs the code is read and, unless
//      it is 0 (or the command shows code 0 too), the error popup opens with the code's text.
//
// The error popup is the standard one (sound 20, "ZQDefualtPopup.xml" on the first floor, the text
// in label 300), the same popup the global reply receiver shows. Each reply shows in the trace as
// one "reply_ladder" event (command, outcome, verdict, code, text key), before its answer.
//
//     const screenkit::ReplyResult result =
//         screenkit::ReplyLadder("get_ranks_pvpinfo").withHandler(popups).run(this, reply);
//     if (!result.ok()) return;
//     ... result.value ...
//
// GL thread only, as the screens are.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <json/value.h>

#include "engine/Callback.h"
#include "manager/ReplyCheck.h"

namespace engine {
class Node;
}
class CCHttpData;
class PopupDialog;

namespace screenkit {

enum class ReplyVerdict {
    Ok,          // a usable reply whose result is ok: the screen does its own work with value
    Handled,     // the ladder answered it (a popup, the init scene, or nothing for code 0)
    Unreadable,  // the body was not a JSON object: it went to the debug report
};

struct ReplyResult {
    ReplyVerdict verdict = ReplyVerdict::Handled;
    replycheck::Outcome outcome = replycheck::Outcome::NetworkError;
    // The code read when the result was not ok (0 otherwise).
    std::int64_t code = 0;
    // The string key of the text the error popup showed; empty when none opened.
    std::string textKey;
    // The reply object (usable and maintenance replies; null otherwise).
    Json::Value value;

    bool ok() const { return verdict == ReplyVerdict::Ok; }
};

// One argument of a code's text: a number or a text.
using TextArgument = std::variant<std::int64_t, std::string>;

// The arguments of a code's text whose format takes none (not even the code).
inline std::vector<TextArgument> noTextArguments(const Json::Value&) {
    return {};
}

// A command's own text for one code: the string key, the arguments its format takes from the reply
// (none given: the code itself), and what the popup's press does besides closing it.
struct CodeText {
    std::int64_t code = 0;
    std::string key;
    std::function<std::vector<TextArgument>(const Json::Value& reply)> arguments;
    std::function<void()> onConfirm;
};

class ReplyLadder {
 public:
    // command names the reply in the trace.
    explicit ReplyLadder(std::string command);

    // ---- The command's options.
    // Without the test a maintenance answer is read on like any other.
    ReplyLadder& withoutMaintenanceTest();
    // The result key and the text its ok value reads as ("success" and "true" by default). With a
    // key other than "success" the result's own value is the code ("slResult", "ucResult").
    ReplyLadder& withResultKey(std::string key, std::string okValue);
    // The reply is usable whatever its result says: the screen reads it itself.
    ReplyLadder& withoutResultCheck();
    // The key the code is read from when the result is not ok ("errcode" by default).
    ReplyLadder& withErrorKey(std::string key);
    // Code 0 opens the error popup too (by default a code of 0 shows nothing).
    ReplyLadder& withPopupForCodeZero();
    // The command's own text for a code; the first given for a code wins over the defaults
    // ("ErrorCode" with the code, and 5000's "SyncCard", whose confirm reloads the cards).
    ReplyLadder& withCodeText(CodeText text);
    // The popup's buttons (items 1105 and 1106) carry id, so their press reaches the handler as id.
    ReplyLadder& withRetag(int id);
    // Where the error popup's presses go (none: a press closes the popup).
    ReplyLadder& withHandler(engine::MenuCallback handler);
    // The screen is rebuilt this way once the cards are reloaded after code 5000.
    ReplyLadder& onCardsSynced(std::function<void()> rebuild);
    // The server version is left for the screen to store (it does so itself, or never did).
    ReplyLadder& withoutServerVersion();
    // The waiting popup is left open (the screen closes it itself).
    ReplyLadder& keepingWaitingPopup();

    // ---- Screens whose answers are their own (a start road without a main menu, a battle that
    // keeps its popups on its own floor): the ladder still judges, the screen answers.
    // Called with the judged result (its outcome, code and text key) and the text instead of the
    // standard error popup.
    using ShowError = std::function<void(const ReplyResult& result, const std::string& text)>;
    ReplyLadder& showingErrorsWith(ShowError show);
    // Instead of the debug report of the game data.
    ReplyLadder& onUnreadable(std::function<void()> report);
    // Instead of the init scene.
    ReplyLadder& onMaintenance(std::function<void()> leave);
    // Called with the judged result just before the ladder answers it (or hands it back as ok):
    // for the screen's own trace and for figures a reply carries whatever its outcome.
    ReplyLadder& onJudged(std::function<void(const ReplyResult& result)> judged);

    // Judges reply for screen (the node the popups open on) and answers it as above.
    ReplyResult run(engine::Node* screen, const CCHttpData* reply) const;

    // The request side: the waiting popup on screen, before a request goes out.
    static void openWaitingPopup(engine::Node* screen);

 private:
    struct Judged {
        std::int64_t code = 0;
        bool refused = false;
    };
    Judged judgeResult(const Json::Value& value) const;
    const CodeText* codeText(std::int64_t code) const;
    void showError(engine::Node* screen, const ReplyResult& result, const std::string& text,
                   const std::function<void()>& onConfirm) const;

    std::string command_;
    bool maintenanceTest_ = true;
    bool resultCheck_ = true;
    std::string resultKey_ = "success";
    std::string okValue_ = "true";
    std::string errorKey_ = "errcode";
    bool popupForCodeZero_ = false;
    std::vector<CodeText> codeTexts_;
    int retag_ = 0;
    engine::MenuCallback handler_;
    std::function<void()> rebuild_;
    bool serverVersion_ = true;
    bool closeWaiting_ = true;
    ShowError show_;
    std::function<void()> unreadable_;
    std::function<void()> maintenance_;
    std::function<void(const ReplyResult&)> judged_;
};

// The text of a code: key's format with arguments through the checked formatter (a format that does
// not match its arguments is shown as it is).
std::string codeTextOf(const std::string& key, const std::vector<TextArgument>& arguments);

// The retry popup: the standard error popup with text, both buttons re-tagged to id, and handler
// called once, for the first press (later presses of the same popup do nothing).
PopupDialog* openRetryPopup(engine::Node* screen, const std::string& text, int id, engine::MenuCallback handler);

}  // namespace screenkit
