#pragma once
// A full story told around a campaign battle ("ZQBattle_FullStoryMiddleDialog.xml",
// BATTLE_FULLSTORY): one full-screen picture with a text image and a timed series of sounds, from
// the story's archive. Fed "back target:story id", it fetches the archive, unpacks it into the
// writable folder and blanks it; a failed fetch or a failed unpacking shows "NetworkDisconnect",
// whose button (106) fetches again, and blanks nothing. Once the picture and the text image have
// faded in the sounds play one after another, each after the play time of the one before, and the
// continue mark (202) blinks after the last. 105 and 106 leave by the story leaving rules
// (StoryScreen), once. The bars are hidden while it shows. GL thread.

#include <string>

#include "game/zq/data/ZQStoryInfoData.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleFullStoryMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // The failure popup's retry.
    static constexpr int kRetry = 106;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleFullStoryMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

    void ZipDownloadCallback(bool success);
    void menuPopupCallback(engine::Ref* sender);
    void changeBG();
    void createUI();
    void callFucPlayEff();
    void callFucPlayEnd();

    bool playing() const { return m_bPlaying; }

 private:
    explicit ZQBattleFullStoryMiddleDialog(MiddleDialogArgs&& args);

    void fetchArchive();
    void showFailure();

    _ST_STORY_INFO m_story;
    std::size_t m_nNextSound = 0;
    unsigned m_nLastSoundId = 0;
    bool m_bPlaying = true;
};
