/*
 * Judges a server reply step by step and shows the player the matching error. run closes the
 * waiting popup, classifies the transport outcome, then compares the result field with its
 * accepted value and, on a refusal, picks a text and a confirm action by code. The with... and
 * on... methods only store options and return the ladder for chaining, so they must be called
 * before run. The caller gets a ReplyResult and goes on with the reply's value only when it is ok.
 */
#include "game/zq/ui/kit/ReplyLadder.h"

#include <memory>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardSync.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/globalPacketReceiver.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

namespace screenkit {
namespace {

constexpr std::int64_t kStaleCards = 5000;

const char* verdictName(ReplyVerdict verdict) {
    switch (verdict) {
        case ReplyVerdict::Ok: return "ok";
        case ReplyVerdict::Handled: return "handled";
        case ReplyVerdict::Unreadable: return "unreadable";
    }
    return "";
}

void closePopupOf(engine::Node* screen) {
    sound(kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen);
}

}  // namespace

ReplyLadder::ReplyLadder(std::string command) : command_(std::move(command)) {}

ReplyLadder& ReplyLadder::withoutMaintenanceTest() {
    maintenanceTest_ = false;
    return *this;
}
ReplyLadder& ReplyLadder::withResultKey(std::string key, std::string okValue) {
    resultKey_ = std::move(key);
    okValue_ = std::move(okValue);
    return *this;
}
ReplyLadder& ReplyLadder::withoutResultCheck() {
    resultCheck_ = false;
    return *this;
}
ReplyLadder& ReplyLadder::withErrorKey(std::string key) {
    errorKey_ = std::move(key);
    return *this;
}
ReplyLadder& ReplyLadder::withPopupForCodeZero() {
    popupForCodeZero_ = true;
    return *this;
}
ReplyLadder& ReplyLadder::withCodeText(CodeText text) {
    codeTexts_.push_back(std::move(text));
    return *this;
}
ReplyLadder& ReplyLadder::withRetag(int id) {
    retag_ = id;
    return *this;
}
ReplyLadder& ReplyLadder::withHandler(engine::MenuCallback handler) {
    handler_ = std::move(handler);
    return *this;
}
ReplyLadder& ReplyLadder::onCardsSynced(std::function<void()> rebuild) {
    rebuild_ = std::move(rebuild);
    return *this;
}
ReplyLadder& ReplyLadder::withoutServerVersion() {
    serverVersion_ = false;
    return *this;
}
ReplyLadder& ReplyLadder::keepingWaitingPopup() {
    closeWaiting_ = false;
    return *this;
}
ReplyLadder& ReplyLadder::showingErrorsWith(ShowError show) {
    show_ = std::move(show);
    return *this;
}
ReplyLadder& ReplyLadder::onUnreadable(std::function<void()> report) {
    unreadable_ = std::move(report);
    return *this;
}
ReplyLadder& ReplyLadder::onMaintenance(std::function<void()> leave) {
    maintenance_ = std::move(leave);
    return *this;
}
ReplyLadder& ReplyLadder::onJudged(std::function<void(const ReplyResult&)> judged) {
    judged_ = std::move(judged);
    return *this;
}

// Returns a default Judged when the check is off or the field holds the accepted value, which run
// takes as success. The comparison is made on text, so okValue_ must be spelled as JsonRead::text
// renders the field.
ReplyLadder::Judged ReplyLadder::judgeResult(const Json::Value& value) const {
    Judged judged;
    if (!resultCheck_) return judged;
    const Json::Value& result = JsonRead::member(value, resultKey_.c_str());
    if (JsonRead::text(result) == okValue_) return judged;
    judged.refused = true;
    // "success" says only yes or no and leaves the code to the error key; the other result keys
    // are the code themselves.
    judged.code = resultKey_ == "success" ? JsonRead::int64(JsonRead::member(value, errorKey_.c_str()))
                                          : JsonRead::int64(result);
    return judged;
}

// The first entry listed for a code wins, so a second one for the same code has no effect.
const CodeText* ReplyLadder::codeText(std::int64_t code) const {
    for (const CodeText& text : codeTexts_)
        if (text.code == code) return &text;
    return nullptr;
}

// Picks who answers a press, in order: onConfirm, then the caller's handler_, then a plain close.
// A custom show_ replaces all of this, so the handler, the retag and onConfirm are not used with
// it.
void ReplyLadder::showError(engine::Node* screen, const ReplyResult& result, const std::string& text,
                            const std::function<void()>& onConfirm) const {
    if (show_) {
        show_(result, text);
        return;
    }
    engine::MenuCallback presses = handler_;
    if (onConfirm) {
        presses = engine::MenuCallback::named(
            "reply_ladder_confirm:" + command_,
            [screen, onConfirm](engine::Ref*) {
                // The error popup is closed first, so a popup opened by onConfirm is not the one
                // removed.
                closePopupOf(screen);
                onConfirm();
            },
            screen);
    } else if (!presses) {
        presses = engine::MenuCallback::named(
            "reply_ladder_close:" + command_, [screen](engine::Ref*) { closePopupOf(screen); }, screen);
    }
    PopupDialog* popup = CGlobalPacketReceiver::showErrorPopup(screen, presses, text, false);
    // Both button tags get the same id, so a handler shared with other popups can recognise a
    // press from this one, whichever button was used.
    if (retag_ != 0) {
        setButtonId(popup, 105, retag_);
        setButtonId(popup, 106, retag_);
    }
}

ReplyResult ReplyLadder::run(engine::Node* screen, const CCHttpData* reply) const {
    ReplyResult result;
    // Done before any error is shown, because the same call would otherwise remove the new error
    // popup.
    if (closeWaiting_) LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen);
    result.outcome = replycheck::classify(reply, result.value);
    // Captures result by reference and reports it as it stands, so verdict, code and textKey must
    // be set before each call. It also runs judged_, which therefore comes before any popup, scene
    // change or return to the caller.
    const auto trace = [&] {
        engine::trace::emit("reply_ladder", {{"cmd", command_},
                                             {"outcome", replycheck::name(result.outcome)},
                                             {"verdict", verdictName(result.verdict)},
                                             {"code", result.code},
                                             {"text", result.textKey}});
        if (judged_) judged_(result);
    };
    switch (result.outcome) {
        case replycheck::Outcome::NetworkError:
        case replycheck::Outcome::NotFound:
            result.textKey = result.outcome == replycheck::Outcome::NotFound ? "WebError" : "NetworkDisconnect";
            trace();
            showError(screen, result, text(result.textKey), {});
            return result;
        case replycheck::Outcome::Unreadable:
            result.verdict = ReplyVerdict::Unreadable;
            trace();
            if (unreadable_) {
                unreadable_();
            } else {
                ZQUserGameData::sendDebugData();
            }
            return result;
        case replycheck::Outcome::Maintenance:
            // With the test switched off, a maintenance reply leaves the switch and is judged by
            // its result field like a usable one.
            if (!maintenanceTest_) break;
            trace();
            if (maintenance_) {
                maintenance_();
            } else if (GameContext* context = GameContext::getCtx()) {
                context->CreateScene(kSceneInit);
                context->RunScene();
            }
            return result;
        case replycheck::Outcome::Usable:
            break;
    }
    // Reached for refused replies too, since the version is stored before the result is judged.
    if (serverVersion_)
        if (ZQUserGameData* game = gameData()) game->getZQUserCommonData()->SetServerVersion(result.value);
    const Judged judged = judgeResult(result.value);
    if (!judged.refused) {
        result.verdict = ReplyVerdict::Ok;
        trace();
        return result;
    }
    result.code = judged.code;
    // A refusal with code 0 shows nothing unless withPopupForCodeZero was set. The caller still
    // receives a result that is not ok and has to react to it.
    if (judged.code == 0 && !popupForCodeZero_) {
        trace();
        return result;
    }
    const CodeText* own = codeText(judged.code);
    // The caller's own entry comes first, then the stale card text, then the general one. Without
    // an own entry, code 5000 gives "SyncCard" with no arguments, and code 1234 gives "ErrorCode"
    // with 1234 as its argument.
    std::string key = own ? own->key : judged.code == kStaleCards ? "SyncCard" : "ErrorCode";
    std::vector<TextArgument> arguments{judged.code};
    if (own && own->arguments) arguments = own->arguments(result.value);
    std::function<void()> onConfirm = own ? own->onConfirm : std::function<void()>();
    // An own entry for 5000 switches the reload off. CardSync depends on this: it lists 5000
    // itself, so a second stale answer does not start another request.
    if (!own && judged.code == kStaleCards) {
        arguments.clear();
        // Held weakly because the reload's answer can arrive after the screen has gone. The
        // rebuild is copied as well, since the ladder is usually a temporary that ends with run.
        engine::WeakRef<engine::Node> weak(screen);
        onConfirm = [weak, rebuild = rebuild_] {
            // The rebuild belongs to the screen: it runs only while the screen is there.
            CardSync::send([weak, rebuild] {
                if (weak.get() && rebuild) rebuild();
            });
        };
    }
    result.textKey = key;
    trace();
    showError(screen, result, codeTextOf(key, arguments), onConfirm);
    return result;
}

void ReplyLadder::openWaitingPopup(engine::Node* screen) {
    LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(screen, screen);
}

// Turns each argument into a FormatArg, as a number or as a string, keeping the order in which the
// text's placeholders use them.
std::string codeTextOf(const std::string& key, const std::vector<TextArgument>& arguments) {
    const std::string& format = text(key);
    std::vector<FormatArg> args;
    args.reserve(arguments.size());
    for (const TextArgument& argument : arguments) {
        if (const auto* number = std::get_if<std::int64_t>(&argument)) {
            args.emplace_back(*number);
        } else {
            args.emplace_back(std::get<std::string>(argument));
        }
    }
    const FormatArg* first = args.data();
    std::optional<std::string> formatted = SafeFormat::tryFormat(format, first, args.size());
    // A text whose placeholders do not fit the arguments is shown unformatted, so the player still
    // sees a message.
    return formatted ? *formatted : format;
}

PopupDialog* openRetryPopup(engine::Node* screen, const std::string& text, int id, engine::MenuCallback handler) {
    // The flag lives on the heap so that all copies of the callback share it. A plain captured
    // bool would be separate in each copy.
    auto pressed = std::make_shared<bool>(false);
    const engine::MenuCallback once = engine::MenuCallback::named(
        "retry_popup:" + std::to_string(id),
        [pressed, handler](engine::Ref* sender) {
            // Only the first press gets through, so a quick double tap does not send the request
            // twice. The flag is set before the handler runs, which also covers a press arriving
            // while it is running.
            if (*pressed) return;
            *pressed = true;
            handler(sender);
        },
        screen);
    PopupDialog* popup = CGlobalPacketReceiver::showErrorPopup(screen, once, text, false);
    // Either button tag carries the same id, so the handler sees one retry id whichever of the two
    // the layout has.
    setButtonId(popup, 105, id);
    setButtonId(popup, 106, id);
    return popup;
}

}  // namespace screenkit
