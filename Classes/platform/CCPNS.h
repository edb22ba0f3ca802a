#pragma once
// Push messages and local notifications through the Java part: registration for push messages
// (the answer brings the token and the device id), the two push switches, scheduling and
// cancelling local notifications, received push messages and closing the app.
//
// A received push message is kept (setPushMessage) unless it names another player of this device
// as its owner. showPushPopup shows it: outside the main menu, with a positive state, it goes back
// to the Java part to be shown there; otherwise the registered message screen gets it. It stays
// kept until the next message replaces it.
//
// The message screen is retained while registered (setPushMessageCallback); the screen waiting for
// the push switches is retained until their answer reaches it, or a new request replaces it.
// GL thread only.

#include <string>

#include "engine/Ref.h"
#include "platform/PendingAnswer.h"

class CCPNS : public engine::Ref {
 public:
    // The message screen's method: (null, null, message).
    typedef void (engine::Ref::*SEL_PushMessage)(const char*, const char*, const char* message);
    // The switch screen's method: (first switch, second switch).
    typedef void (engine::Ref::*SEL_PushValue)(int first, int second);

    static CCPNS* sharedPNS();
    // Releases and forgets the shared instance and the screens it holds.
    static void end();

    // Channel 18; the answer calls setToken and setUuid.
    void registerGCMToken();
    // An absent token is ignored; otherwise it is kept and counts as set.
    void setToken(const char* token);
    const std::string& getToken() const { return m_strToken; }
    // Kept (absent: empty); counts as set.
    void setUuid(const char* id);
    const std::string& getUuid() const { return m_strUuid; }
    // Both the token and the device id were set.
    bool isReady() const { return m_bTokenSet && m_bUuidSet; }

    // Schedules a local notification (channel 23): the first text is a JSON array of one object
    // {"message", "ticker", "title"}, a = id, b = delaySeconds. Nothing happens unless all three
    // texts are given.
    void add(int id, int delaySeconds, const char* ticker, const char* title, const char* message);
    // Cancels one (channel 24) when id is above 0; nothing otherwise.
    void remove(int id);
    // The JSON text of channel 23.
    static std::string notificationBody(const char* ticker, const char* title, const char* message);

    // The player's unique number, set at login.
    void setOwner(int playerNumber) { m_nOwner = playerNumber; }
    int getOwner() const { return m_nOwner; }

    // A received push message (native event 19). ownerText is the decimal number of the player it
    // is for (absent, or not a number: 0, anybody). For anybody or for the stored owner the message
    // (absent: empty) and state are kept; for another player it is dropped and the state becomes 0.
    void setPushMessage(const char* message, const char* ownerText, int state);
    const std::string& getPushMessage() const { return m_strMessage; }
    int getPushState() const { return m_nState; }
    // Shows the kept message (native event 22); with no message nothing happens.
    void showPushPopup();
    // Registers the message screen (retained); null target or selector unregisters and releases it.
    void setPushMessageCallback(engine::Ref* target, SEL_PushMessage selector);

    // Channel 20 with a = first, b = second; the answer goes to selector.
    void setPushValue(engine::Ref* target, SEL_PushValue selector, int first, int second);
    // Channel 21; the answer goes to selector.
    void getPushValue(engine::Ref* target, SEL_PushValue selector);
    // The switches' answer (native events 20 and 21): the waiting screen gets both values once.
    void resultPushValue(int first, int second);

    // Channel 41.
    void finishApp();

 private:
    CCPNS() = default;
    ~CCPNS() override = default;

    engine::RefPtr<engine::Ref> m_pMessageTarget;
    SEL_PushMessage m_pMessageSelector = nullptr;
    PendingAnswer<SEL_PushValue> switches_;
    std::string m_strToken;
    std::string m_strUuid;
    std::string m_strMessage;
    int m_nOwner = 0;
    int m_nState = 0;
    bool m_bTokenSet = false;
    bool m_bUuidSet = false;
};

#define pushmessage_selector(_SELECTOR) static_cast<CCPNS::SEL_PushMessage>(&_SELECTOR)
#define pushvalue_selector(_SELECTOR) static_cast<CCPNS::SEL_PushValue>(&_SELECTOR)
