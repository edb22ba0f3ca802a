#pragma once
// The talk a claimed story or idiom achievement opens (the same screen for both, told apart by the
// class name it is built for: ZQTeamAchievementStoryTalkDialog, ZQTeamAchievementIdiomTalkDialog).
// The bars go while it is shown. Its scene is the element of the family's selected achievement in
// the localised scene file ("Story" or "Idiom" elements of "ZQ/<locale>/data/AchievementStoryTitle.xml"
// or "...AchievementIdiomTitle.xml"): its "bg" for the main menu's background, its "Text" lines
// (speaker "slFaceXmlUnique", 0 or none: member 0 of the PVE team; side "bTop", lines without it
// not counted; "fadein" seconds). The talk frame (dialog 1000) shows the top line in 300 with face
// 202 and name 302, the bottom line in 301 with face 207 and name 303; next (106) shows the next
// line, and on the last one only close (107) stays; skip (105) and close go back to the family's
// item screen with the bars back. A missing scene, or one without "bg", shows the talk without it.
// GL thread only.

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamAchievementTalkDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kFrame = 1000;
    static constexpr int kSkip = 105;
    static constexpr int kNext = 106;
    static constexpr int kClose = 107;

    struct Family {
        int index;
        const char* talkClass;
        const char* sceneFile;  // formatted with the locale
        const char* sceneElement;
        const char* itemLayout;
    };

    // Built for one of the two talk classes; null for any other entry.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return m_family.talkClass; }
    ~ZQTeamAchievementTalkDialog() override;

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

    int lineCount() const { return static_cast<int>(m_sides.size()); }

 private:
    ZQTeamAchievementTalkDialog(const Family& family, MiddleDialogArgs&& args);
    void createUI();
    void updateView();
    void leave();

    Family m_family;
    std::unique_ptr<TiXmlElement> m_scene;
    const TiXmlElement* m_line = nullptr;  // inside m_scene
    std::vector<bool> m_sides;             // per counted line: true at the top
    int m_index = 0;
    int m_topSpeaker = 0;
    int m_bottomSpeaker = 0;
    bool m_fullScreen = false;
};
