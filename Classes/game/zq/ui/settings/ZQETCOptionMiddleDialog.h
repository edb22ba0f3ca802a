#pragma once
// The option screen of the ETC menu. Every switch is an on/off button pair (SettingsKit's
// showSwitch) in container 1000 or a container inside it:
//
//   music            105 / 106          local "SOUNDBGM"           the music pauses or resumes at once
//   effects          107 / 108          local "SOUNDEFF"
//   picture open     115 / 116 (1000)   server, "publisher_picture_setting"
//   information open 117 / 118 (2000)   server, "publisher_info_setting"
//   push A           119 / 120 (3000)   the Java part (channel 20; read on channel 21)
//   push B           121 / 122 (4000)   the Java part
//   treasure alarm   123 / 124 (5000)   local "enablePushMakeTreasure", then "syncdata" schedules
//                                       the local reminders (TreasureAlarm.h)
//
// The openness pairs are shown for publisher 1 only; a guest sees both closed, its "open" press
// gets the guest popup and sends nothing. A server switch changes only on a successful answer,
// which toggles the stored flag. The push switches are asked of the Java part each time the
// screen is fed, behind the waiting popup; without an answer within 10 s the popup closes and the
// switches stay as they were. While push A is off the alarm pair is covered (203 of 5000) and
// takes no press.
//
// 114 offers the full download (ZQDefualtPopup3.xml, "FullVersionDownLoad"); its yes fetches, one
// file a frame behind the progress popup, either the option archives of
// "ZQ/data/ZQOptionZipFileDownloadList.xml" not fetched yet (zip mode, when it is enabled and
// lists any) or every card picture of the card table in id order (card mode). An archive is unpacked into the writable
// folder through the safe join and counts as fetched only once every entry was written; a file
// that fails, or an archive that does not unpack, ends the download with "NetworkDisconnect".
// The progress popup's button cancels: the transport is purged (the next request of any screen
// builds a new one) and nothing more is fetched.
//
// Traces "option_switch" (setting, value), "option_push" (source, a, b), "option_alarm"
// (TreasureAlarm) and "option_download" (state, mode, index, total, name). GL thread only.

#include <array>
#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQETCOptionMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPanel = 1000;
    static constexpr int kPictureBox = 1000;
    static constexpr int kInfoBox = 2000;
    static constexpr int kPushABox = 3000;
    static constexpr int kPushBBox = 4000;
    static constexpr int kAlarmBox = 5000;
    static constexpr int kAlarmCover = 203;
    // Seconds the screen waits for the Java part's push switches.
    static constexpr float kPushWaitSeconds = 10.0f;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCOptionMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_getPushValue(int first, int second);
    void res_setPushValue(int first, int second);
    void res_publisher_picture_setting(CCHttpData* reply);
    void res_publisher_info_setting(CCHttpData* reply);
    void res_SettingPVPAlarm(CCHttpData* reply);
    void downloadCallback(bool ok);

    bool pushA() const { return m_bPushA; }
    bool pushB() const { return m_bPushB; }

 private:
    explicit ZQETCOptionMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* panel() const;
    engine::Node* box(int tag) const;
    bool isCurrentScreen() const;
    bool isGuest() const;

    void setMusic(bool on);
    void setEffects(bool on);
    void showOpenness();
    void sendOpenness(bool picture, bool open);
    void setAlarm(bool on);
    void sendAlarmSync();

    void askPush();
    void sendPush(int first, int second);
    void pushAnswered(const char* source, int first, int second);
    void pushWaitTimedOut(float);
    void updatePushInfo();

    // The full download (ZQETCOptionMiddleDialog_download.cpp).
    void offerFullDownload();
    void startFullDownload();
    void schedule_downloadStep(float);
    void schedule_downloadProgress(float);
    void finishDownload(bool ok, const char* reason);
    void cancelDownload();
    PopupDialog* progressPopup() const;
    void showCounter(int tag, int value) const;

    bool m_bPushA = true;
    bool m_bPushB = true;
    // The switches the Java part reported last, kept when it does not answer.
    std::array<bool, 2> m_lastPush{{true, true}};
    bool m_bWaitingPush = false;

    // The card pictures in card id order, taken when the screen is built.
    std::vector<std::string> m_vecCardImages;
    std::vector<std::string> m_vecDownloadFiles;
    // Zip mode: the list row of each file.
    std::vector<int> m_vecArchiveRows;
    int m_nDownloadIndex = 0;
    int m_nDownloadTotal = 0;
    bool m_bZipMode = false;
    bool m_bDownloading = false;
};
