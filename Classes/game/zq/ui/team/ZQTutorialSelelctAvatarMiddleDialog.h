#pragma once
// The first screen of a new player: the start story, told line by line, then the choice of one of
// the four starter cards; the choice confirmed opens the team naming.
//
//   story     each line of "FirstStory" in "ZQ/<Locale>/data/ZQ_StartStory.xml" fades in, stays its
//             "playtime" seconds (a line of play time 0 after a shown one is passed over) and
//             gives way to the next; the last one shows the continue button 105. Skip (106) shows
//             every line at once and goes straight to the cards. A story that cannot be read does
//             not run; skip still leads on.
//   cards     list view 1 gets four rows, one starter a row; a tap asks "ZQDefualtPopup2.xml"
//             whether to take it (106 yes opens the naming), a long touch opens the card popup.
//
// The main menu's bars are hidden from the start; the naming screen shows them again once the
// first cards have arrived. GL thread only.

#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTutorialSelelctAvatarMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kStoryPanel = 204;
    static constexpr int kHint = 205;
    static constexpr int kContinue = 105;
    static constexpr int kSkip = 106;
    static constexpr const char* kStoryFile = "ZQ/en/data/ZQ_StartStory.xml";
    static constexpr const char* kNamingLayout = "ZQTutorial_TeamNamingMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTutorialSelelctAvatarMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    void startStory();
    // The end of a line's animation: the next line, or the end of the story.
    void callFucPlayEff();
    void callBackStoryEnd();
    void showUI();
    void ShowSelectCard(int index);

    // The story as read (tests): each line's play time, and the index of the line shown.
    const std::vector<float>& playTimes() const { return m_vecPlayTimes; }
    int lineIndex() const { return m_nLineIndex; }

 private:
    ZQTutorialSelelctAvatarMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* storyPanel() const { return childByTag(kStoryPanel); }
    // Starts the line with index (its sound and its fade in); nothing for an index past the end.
    void playLine(int index);
    void stopStoryEffect();

    std::vector<std::string> m_vecSounds;
    std::vector<float> m_vecPlayTimes;
    std::vector<std::string> m_vecTexts;
    int m_nLineIndex = 0;
    unsigned m_nEffectId = 0;
};
