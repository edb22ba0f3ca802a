#pragma once
// A talk told around a campaign battle ("ZQBattle_TalkingMiddleDialog.xml", BATTLE_TALK): the
// lines of the story's "Talk" element of "ZQ/<locale>/data/ZQ_TalkBattle.xml", one at a time, each
// spoken by the top or the bottom side with its speaker's face and name, over the story's picture.
// Fed "back target:story id"; 106 shows the next line, and on the last one 105 and 106 give way to
// 107; 105 and 107 leave by the story leaving rules (StoryScreen). The bars are hidden while it
// shows. A file without the story's element, lines or picture shows nothing of what is missing.
// GL thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "game/zq/data/ZQStoryInfoData.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleTalkMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleTalkMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

    void changeBG();
    void createUI();
    void updateView();

    int lineIndex() const { return m_nTextIndex; }
    int lineCount() const { return static_cast<int>(m_vecSides.size()); }

 private:
    explicit ZQBattleTalkMiddleDialog(MiddleDialogArgs&& args);

    void leave();

    _ST_STORY_INFO m_story;
    std::unique_ptr<TiXmlDocument> m_pTalkDoc;
    const TiXmlElement* m_pTalk = nullptr;
    const TiXmlElement* m_pText = nullptr;
    int m_nTextIndex = 0;
    std::vector<bool> m_vecSides;
    int m_nTopCard = 0;
    int m_nBottomCard = 0;
    bool m_bLeft = false;
};
