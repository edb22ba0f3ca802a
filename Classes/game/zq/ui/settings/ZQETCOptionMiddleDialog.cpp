/*
 * Shows the player's option switches and carries out their presses. updateData draws the stored
 * sound and openness settings, then asks CCPNS for the push switches. menuCallback routes the
 * screen's own buttons, while popup buttons arrive apart from them in menuPopupCallback. Local
 * settings change at once, the two openness settings only in their res_ callbacks after an ok
 * answer, and the push switches in pushAnswered or pushWaitTimedOut. Requests open a waiting popup
 * first, and m_bWaitingPush tells whether the one for the push switches is still up and has to be
 * closed.
 */
#include "game/zq/ui/settings/ZQETCOptionMiddleDialog.h"

#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "game/zq/ui/settings/TreasureAlarm.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "platform/CCPNS.h"

using screenkit::gameData;

namespace {

constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";
// Names both the stored user value and the trace setting. The screen writes 0 or 1 and reads 1 or
// more as on.
constexpr const char* kAlarmKey = "enablePushMakeTreasure";

// Buttons.
constexpr int kMusicOn = 105;
constexpr int kMusicOff = 106;
constexpr int kEffectsOn = 107;
constexpr int kEffectsOff = 108;
constexpr int kFullDownload = 114;
// From here on each pair sits in a box of its own inside the panel, so showSwitch is given
// box(...) for it; the sound pairs above sit on the panel itself.
constexpr int kPictureOpen = 115;
constexpr int kPictureClosed = 116;
constexpr int kInfoOpen = 117;
constexpr int kInfoClosed = 118;
constexpr int kPushAOn = 119;
constexpr int kPushAOff = 120;
constexpr int kPushBOn = 121;
constexpr int kPushBOff = 122;
constexpr int kAlarmOn = 123;
constexpr int kAlarmOff = 124;
// Popup presses: the offer's yes carries an id of its own, as the 106 of any other popup (the
// error popups have one) must never start a download.
constexpr int kPopupStartDownload = 131;
// 107 and 108 are also the effects buttons of the screen. The numbers do not clash because popup
// presses go to menuPopupCallback and screen presses to menuCallback, so the two handlers must
// stay apart.
constexpr int kPopupCancelDownload = 107;
constexpr int kPopupRetryAlarm = 108;

// The value is 1 for on or open and 0 for off or closed. The openness switches are traced only
// after their ok answer, the local ones as soon as they are pressed.
void traceSwitch(const char* setting, int value) {
    engine::trace::emit("option_switch", {{"setting", setting}, {"value", value}});
}

}  // namespace

// DefaultDialog is the first base and so is built first: it has read the element before the
// document is moved out of the arguments for the second base.
ZQETCOptionMiddleDialog::ZQETCOptionMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The picture names are copied once, here, so a card table that changes later does not reach
    // the card mode of the full download. Without user data the list stays empty.
    if (ZQUserGameData* game = gameData())
        for (const auto& [id, card] : game->getZQcardInfoData()->cardInfoTable())
            m_vecCardImages.push_back(card.normalImage);
}

DefaultDialog* ZQETCOptionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCOptionMiddleDialog(std::move(args)));
}

engine::Node* ZQETCOptionMiddleDialog::panel() const {
    return childByTag(kPanel);
}

// Looks inside the panel, not in the dialog. This matters for tag 1000, which is both the panel
// and the picture box: box(1000) is the 1000 within the 1000. Null when the panel is missing.
engine::Node* ZQETCOptionMiddleDialog::box(int tag) const {
    engine::Node* outer = panel();
    return outer ? outer->childByTag(tag) : nullptr;
}

// A server answer can arrive after another screen has taken the middle place. The res_ callbacks
// for server replies test this first, so that such an answer changes no setting and opens no
// popup.
bool ZQETCOptionMiddleDialog::isCurrentScreen() const {
    return LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode() == this;
}

// A login type of 0 is a guest. Missing user data also gives false, so callers test for the data
// before they rely on the answer.
bool ZQETCOptionMiddleDialog::isGuest() const {
    ZQUserGameData* game = gameData();
    return game && game->getIntValue("LoginType") == 0;
}

void ZQETCOptionMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiOption", false);
    ZQUserGameData* game = gameData();
    // Without user data both sounds are shown as on; otherwise any value but 0 counts as on.
    const bool music = !game || game->getIntValue("SOUNDBGM") != 0;
    const bool effects = !game || game->getIntValue("SOUNDEFF") != 0;
    settings::showSwitch(panel(), kMusicOn, kMusicOff, music);
    settings::showSwitch(panel(), kEffectsOn, kEffectsOff, effects);
    screenkit::setChildText(this, 300, screenkit::text("OptionText1"));
    screenkit::setChildText(this, 301, screenkit::text("OptionText2"));
    screenkit::setChildText(this, 303, screenkit::text("OptionText4"));
    showOpenness();
    screenkit::showChild(panel(), kPushABox, true);
    screenkit::showChild(panel(), kPushBBox, true);
    // Push and alarm pairs are not drawn above: updatePushInfo draws them once the answer has come
    // or the wait has run out.
    askPush();
}

void ZQETCOptionMiddleDialog::showOpenness() {
    const GameContext* context = GameContext::getCtx();
    // The publisher decides before the user data is looked at, so the two boxes are hidden for
    // other publishers even when there is no data.
    if (!context || context->getPublisher() != 1) {
        screenkit::showChild(panel(), kPictureBox, false);
        screenkit::showChild(panel(), kInfoBox, false);
        return;
    }
    ZQUserGameData* game = gameData();
    if (!game) return;
    // For a guest the stored flags are not even read: a flag left at true still shows as closed.
    const bool signedIn = !isGuest();
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    settings::showSwitch(box(kPictureBox), kPictureOpen, kPictureClosed, signedIn && profile->GetSNSOpenInfo());
    settings::showSwitch(box(kInfoBox), kInfoOpen, kInfoClosed, signedIn && profile->GetSNSGetMessage());
}

// ---- Sound ------------------------------------------------------------------------------------

void ZQETCOptionMiddleDialog::setMusic(bool on) {
    // The picture and the sound follow the press even without user data, but then nothing is
    // stored, and the next updateData would draw the music as on again.
    settings::showSwitch(panel(), kMusicOn, kMusicOff, on);
    SoundManager::getSoundManager()->soundBGMOnOff(on);
    if (ZQUserGameData* game = gameData()) game->setIntValue("SOUNDBGM", on ? 1 : 0);
    traceSwitch("SOUNDBGM", on ? 1 : 0);
}

void ZQETCOptionMiddleDialog::setEffects(bool on) {
    settings::showSwitch(panel(), kEffectsOn, kEffectsOff, on);
    SoundManager::getSoundManager()->soundEFFOnOff(on);
    // Played after the manager has been told, so the press is heard under the new setting.
    // Switching off plays nothing here.
    if (on) screenkit::sound(screenkit::kButtonSound);
    if (ZQUserGameData* game = gameData()) game->setIntValue("SOUNDEFF", on ? 1 : 0);
    traceSwitch("SOUNDEFF", on ? 1 : 0);
}

// ---- Openness ---------------------------------------------------------------------------------

void ZQETCOptionMiddleDialog::sendOpenness(bool picture, bool open) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Only opening is held back for a guest; closing goes on to the request below.
    if (open && isGuest()) {
        screenkit::openPopup(settings::popupParent(this),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text(picture ? "strGuestSetInfoOpen" : "strGuestSendGiftOnOff"))
                                 .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback)));
        return;
    }
    // Neither the stored flag nor the switch is touched here, so a refused or lost request leaves
    // both as they were.
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    NetworkManager* network = NetworkManager::getNetworkManager();
    if (picture)
        network->req_publisher_picture_setting(this,
                                               httpreply_selector(ZQETCOptionMiddleDialog::res_publisher_picture_setting),
                                               profile->GetPlayerUniqueNumber(), open ? 1 : 0, profile->GetSecurityKey());
    else
        network->req_publisher_info_setting(this, httpreply_selector(ZQETCOptionMiddleDialog::res_publisher_info_setting),
                                            profile->GetPlayerUniqueNumber(), open ? 1 : 0, profile->GetSecurityKey());
}

// The reply is not asked for the new state: the opposite of the stored flag is taken. Stored true
// becomes false, the pair shows closed and the trace says 0. One press must therefore lead to one
// handled answer, since a second would flip the flag back.
void ZQETCOptionMiddleDialog::res_publisher_picture_setting(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("publisher_picture_setting")
            .withoutMaintenanceTest()
            .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback))
            .run(settings::popupParent(this), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Read before the setter runs, as the switch and the trace below are both worked out from the
    // old value.
    const bool was = profile->GetSNSOpenInfo();
    profile->SetSNSOpenInfo(!was);
    settings::showSwitch(box(kPictureBox), kPictureOpen, kPictureClosed, !was);
    traceSwitch("picture_open", was ? 0 : 1);
}

void ZQETCOptionMiddleDialog::res_publisher_info_setting(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("publisher_info_setting")
            .withoutMaintenanceTest()
            .withPopupForCodeZero()
            .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback))
            .run(settings::popupParent(this), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Here the variable holds the new state, unlike in the picture callback, which keeps the old
    // one. The popup at the end depends on this: it appears only when the setting has just been
    // opened and the profile also has messages blocked.
    const bool open = !profile->GetSNSGetMessage();
    profile->SetSNSGetMessage(open);
    settings::showSwitch(box(kInfoBox), kInfoOpen, kInfoClosed, open);
    traceSwitch("info_open", open ? 1 : 0);
    if (open && profile->GetSNSMessageBlocked())
        screenkit::openPopup(settings::popupParent(this),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text("strGetGiftOnOnly"))
                                 .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback)));
}

// ---- Push switches ----------------------------------------------------------------------------

void ZQETCOptionMiddleDialog::askPush() {
    // These are placeholders for the time of the wait. They do not outlive it: an answer
    // overwrites both, and a timeout puts the values of m_lastPush back.
    m_bPushA = true;
    m_bPushB = true;
    // Set before the question is asked, so that an answer delivered during the call itself would
    // still find the wait open and close the popup.
    m_bWaitingPush = true;
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    // Drops the timer of an earlier question, so each one gets its full 10 seconds. A question at
    // second 6 after an unanswered one at second 0 runs out at 16, not at 10.
    unschedule(&ZQETCOptionMiddleDialog::pushWaitTimedOut);
    scheduleOnce(&ZQETCOptionMiddleDialog::pushWaitTimedOut, kPushWaitSeconds);
    CCPNS::sharedPNS()->getPushValue(this, pushvalue_selector(ZQETCOptionMiddleDialog::res_getPushValue));
}

// Both switches travel together, so the caller passes the current value of the one that was not
// pressed. The members stay unchanged until the answer, which is why a timeout can simply fall
// back to the last report.
void ZQETCOptionMiddleDialog::sendPush(int first, int second) {
    m_bWaitingPush = true;
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    unschedule(&ZQETCOptionMiddleDialog::pushWaitTimedOut);
    scheduleOnce(&ZQETCOptionMiddleDialog::pushWaitTimedOut, kPushWaitSeconds);
    CCPNS::sharedPNS()->setPushValue(this, pushvalue_selector(ZQETCOptionMiddleDialog::res_setPushValue), first,
                                     second);
}

// The common end of reading and setting. The reported values are taken as the truth, whatever was
// asked for; 1 and 0 give A on and B off, and any value but 0 is on.
void ZQETCOptionMiddleDialog::pushAnswered(const char* source, int first, int second) {
    // An answer after the wait gave up only updates the switches: the popup on top is not ours.
    if (m_bWaitingPush) {
        m_bWaitingPush = false;
        unschedule(&ZQETCOptionMiddleDialog::pushWaitTimedOut);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    }
    m_bPushA = first != 0;
    m_bPushB = second != 0;
    // Only real answers are kept here, never a timeout, so pushWaitTimedOut has the last reported
    // state to return to.
    m_lastPush = {{m_bPushA, m_bPushB}};
    engine::trace::emit("option_push", {{"source", source}, {"a", m_bPushA ? 1 : 0}, {"b", m_bPushB ? 1 : 0}});
    updatePushInfo();
}

void ZQETCOptionMiddleDialog::res_getPushValue(int first, int second) {
    pushAnswered("read", first, second);
}

void ZQETCOptionMiddleDialog::res_setPushValue(int first, int second) {
    pushAnswered("set", first, second);
}

// Clearing the flag passes the popup's removal to this side: an answer that comes later skips the
// removal and only updates the switches.
void ZQETCOptionMiddleDialog::pushWaitTimedOut(float) {
    if (!m_bWaitingPush) return;
    m_bWaitingPush = false;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    // If nothing has been reported since the screen was built, this gives the initial values, both
    // on.
    m_bPushA = m_lastPush[0];
    m_bPushB = m_lastPush[1];
    engine::trace::emit("option_push", {{"source", "timeout"}, {"a", m_bPushA ? 1 : 0}, {"b", m_bPushB ? 1 : 0}});
    updatePushInfo();
}

// The alarm pair is redrawn with the push switches because its cover depends on push A. With A off
// the cover appears, while the stored alarm value stays as it is and shows again once A is back
// on.
void ZQETCOptionMiddleDialog::updatePushInfo() {
    settings::showSwitch(box(kPushABox), kPushAOn, kPushAOff, m_bPushA);
    settings::showSwitch(box(kPushBBox), kPushBOn, kPushBOff, m_bPushB);
    ZQUserGameData* game = gameData();
    settings::showSwitch(box(kAlarmBox), kAlarmOn, kAlarmOff, game && game->getIntValue(kAlarmKey) >= 1);
    screenkit::showChild(box(kAlarmBox), kAlarmCover, !m_bPushA);
}

// ---- Treasure alarm ---------------------------------------------------------------------------

void ZQETCOptionMiddleDialog::setAlarm(bool on) {
    // Refuses the press in code as well, so the rule does not rest on the cover alone.
    if (!m_bPushA) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Stored before the request goes out, because the answer reads the setting back from here to
    // decide whether reminders are wanted.
    game->setIntValue(kAlarmKey, on ? 1 : 0);
    settings::showSwitch(box(kAlarmBox), kAlarmOn, kAlarmOff, on);
    traceSwitch(kAlarmKey, on ? 1 : 0);
    sendAlarmSync();
}

// Kept apart from setAlarm so that the retry button can repeat the request without changing the
// setting or tracing it again.
void ZQETCOptionMiddleDialog::sendAlarmSync() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    NetworkManager::getNetworkManager()->req_syncdata(this, httpreply_selector(ZQETCOptionMiddleDialog::res_SettingPVPAlarm),
                                                      game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQETCOptionMiddleDialog::res_SettingPVPAlarm(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("syncdata")
            .withoutMaintenanceTest()
            .withRetag(kPopupRetryAlarm)
            .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback))
            .run(settings::popupParent(this), reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    ZQPushNotificationData& notifications = *game->getZQPushNotificationData();
    // Taken from the stored setting at the time of the answer, not from the press that sent the
    // request. When it is off the cards are still gone through, and each is handed on with false.
    const bool on = game->getIntValue(kAlarmKey) >= 1;
    for (const settings::TreasureAlarmCard& card : settings::treasureAlarmCards(result.value)) {
        settings::alarmMade(notifications, on, card);
        // The second reminder follows a second later, on this screen: left before then, it is not set.
        runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([card] {
                                                // Runs a second later, so the user data and the
                                                // setting are looked up afresh: an alarm switched
                                                // off in between is passed on as off. The card is
                                                // captured by value because the loop's list is gone
                                                // by then.
                                                ZQUserGameData* data = gameData();
                                                if (!data) return;
                                                settings::alarmSoon(*data->getZQPushNotificationData(),
                                                                    data->getIntValue(kAlarmKey) >= 1, card);
                                            })}));
    }
}

// ---- Presses ----------------------------------------------------------------------------------

void ZQETCOptionMiddleDialog::menuCallback(engine::Ref* sender) {
    // The first flag of sendOpenness picks picture or information, the second open or closed. A
    // push press sends its own new value with the other switch as it stands: with B on, pressing A
    // off sends 0 and 1.
    switch (screenkit::actionOf(sender)) {
        case kMusicOn: setMusic(true); return;
        case kMusicOff: setMusic(false); return;
        case kEffectsOn: setEffects(true); return;
        case kEffectsOff: setEffects(false); return;
        case kFullDownload: offerFullDownload(); return;
        case kPictureOpen: sendOpenness(true, true); return;
        case kPictureClosed: sendOpenness(true, false); return;
        case kInfoOpen: sendOpenness(false, true); return;
        case kInfoClosed: sendOpenness(false, false); return;
        case kPushAOn: sendPush(1, m_bPushB ? 1 : 0); return;
        case kPushAOff: sendPush(0, m_bPushB ? 1 : 0); return;
        case kPushBOn: sendPush(m_bPushA ? 1 : 0, 1); return;
        case kPushBOff: sendPush(m_bPushA ? 1 : 0, 0); return;
        case kAlarmOn: setAlarm(true); return;
        case kAlarmOff: setAlarm(false); return;
        default: return;
    }
}

void ZQETCOptionMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        // Starting and cancelling close the current popup themselves. Closing it here too would
        // remove a second one.
        case kPopupStartDownload:
            startFullDownload();
            return;
        case kPopupCancelDownload:
            cancelDownload();
            return;
        case kPopupRetryAlarm:
            // Must come before the request, which opens a waiting popup; removing afterwards could
            // take that one instead.
            layouts->removePriorityPopupDialog(settings::popupParent(this));
            sendAlarmSync();
            return;
        default:
            // Any other button of a popup of this screen (105, the error popups' 106) closes it.
            layouts->removePriorityPopupDialog(settings::popupParent(this));
            return;
    }
}
