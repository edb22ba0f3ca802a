/*
 * Sends push and notification requests to the Java part and keeps what comes back: token, device
 * id, and the latest message with its state. setPushMessage decides whether a message is kept, and
 * showPushPopup, called later, decides where it is shown. The message screen stays registered from
 * one message to the next, while the switch screen waits in a slot for a single answer.
 */
#include "platform/CCPNS.h"

#include <charconv>
#include <cstring>

#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformJson.h"
#include "platform/PlatformTrace.h"

namespace {

engine::RefPtr<CCPNS>& sharedSlot() {
    static engine::RefPtr<CCPNS> instance;
    return instance;
}

constexpr const char* kBridge = "push";

int send(int channel, const char* text, int a, int b) {
    return PlatformEnv::current().sendJavaEvent(channel, text, a, b, "");
}

// The leading decimal number of text, as the C library's atoi reads it (blanks, a sign, digits);
// 0 when there is none or it does not fit an int.
int leadingNumber(const char* text) {
    if (!text) return 0;
    // std::from_chars skips neither blanks nor a plus sign, so both are passed over by hand; it
    // reads a minus itself. " +12ab" gives 12 and "-3" gives -3.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    if (*text == '+') ++text;
    int value = 0;
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, value);
    // Covers text without digits and numbers too large for an int, such as 99999999999. The 0 then
    // means anybody in setPushMessage.
    if (result.ec != std::errc()) return 0;
    return value;
}

}  // namespace

CCPNS* CCPNS::sharedPNS() {
    auto& slot = sharedSlot();
    if (!slot) slot = engine::RefPtr<CCPNS>::adopt(new CCPNS());
    return slot.get();
}

void CCPNS::end() {
    // The token, device id, owner and kept message go too: the next instance starts with owner 0
    // and is not ready until both ids are set again.
    sharedSlot().reset();
}

void CCPNS::registerGCMToken() {
    send(JavaChannel::kPushRegister, "", 0, 0);
}

void CCPNS::setToken(const char* token) {
    if (!token) return;
    m_strToken = token;
    m_bTokenSet = true;
}

void CCPNS::setUuid(const char* id) {
    m_strUuid = id ? id : "";
    m_bUuidSet = true;
}

std::string CCPNS::notificationBody(const char* ticker, const char* title, const char* message) {
    Json::Value notification(Json::objectValue);
    notification["ticker"] = ticker ? ticker : "";
    notification["title"] = title ? title : "";
    notification["message"] = message ? message : "";
    Json::Value body(Json::arrayValue);
    body.append(notification);
    return writePlatformJson(body);
}

void CCPNS::add(int id, int delaySeconds, const char* ticker, const char* title, const char* message) {
    // notificationBody would turn a missing text into an empty one, so this test is what stops an
    // incomplete notification from being scheduled.
    if (!ticker || !title || !message) return;
    const std::string body = notificationBody(ticker, title, message);
    send(JavaChannel::kLocalNotificationAdd, body.c_str(), id, delaySeconds);
}

void CCPNS::remove(int id) {
    if (id <= 0) return;
    send(JavaChannel::kLocalNotificationRemove, "", id, 0);
}

void CCPNS::setPushMessage(const char* message, const char* ownerText, int state) {
    m_nState = state;
    const int owner = leadingNumber(ownerText);
    // Before setOwner the stored owner is 0, so a message for player 7 counts as another player's.
    // An earlier message stays in m_strMessage, and state 0 makes showPushPopup offer it to the
    // registered screen, not to the Java part.
    if (owner != 0 && owner != m_nOwner) {
        // A message for another player who uses this device.
        m_nState = 0;
        return;
    }
    m_strMessage = message ? message : "";
}

void CCPNS::showPushPopup() {
    if (m_strMessage.empty()) return;
    // Both conditions must hold: state 2 outside the main menu goes to the Java part, while state
    // 0, or any state in the main menu, goes to the registered screen.
    if (!PlatformEnv::current().inMainMenu() && m_nState > 0) {
        send(JavaChannel::kShowPushMessage, m_strMessage.c_str(), 0, 0);
        return;
    }
    // With no screen registered the message stays kept, so a later call can still show it.
    if (!m_pMessageTarget || !m_pMessageSelector) return;
    // Held for the call and copied: the screen may unregister itself, or a message may arrive.
    engine::RefPtr<engine::Ref> target = m_pMessageTarget;
    const SEL_PushMessage selector = m_pMessageSelector;
    const std::string message = m_strMessage;
    (target.get()->*selector)(nullptr, nullptr, message.c_str());
}

void CCPNS::setPushMessageCallback(engine::Ref* target, SEL_PushMessage selector) {
    // Target and selector are set and cleared together, so a half registration is never stored.
    if (!target || !selector) {
        m_pMessageTarget.reset();
        m_pMessageSelector = nullptr;
        return;
    }
    m_pMessageTarget = engine::RefPtr<engine::Ref>(target);
    m_pMessageSelector = selector;
}

void CCPNS::setPushValue(engine::Ref* target, SEL_PushValue selector, int first, int second) {
    // Shares the slot and the answer resultPushValue with getPushValue, so the later request of
    // the two replaces the earlier. The slot is filled before the send, so an early answer finds
    // it.
    switches_.set(target, selector);
    send(JavaChannel::kPushSetSwitches, "", first, second);
}

void CCPNS::getPushValue(engine::Ref* target, SEL_PushValue selector) {
    switches_.set(target, selector);
    send(JavaChannel::kPushReadSwitches, "", 0, 0);
}

void CCPNS::resultPushValue(int first, int second) {
    // The values are not stored here: if no screen waits they are dropped, and a screen that needs
    // them must ask with getPushValue.
    platformAnswer(kBridge, "resultPushValue", switches_.answer(first, second));
}

void CCPNS::finishApp() {
    send(JavaChannel::kFinishApp, "", 0, 0);
}
