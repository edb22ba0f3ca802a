#pragma once
// A scenario told around a campaign battle ("ZQBattle_ScenarioMiddleDialog.xml",
// BATTLE_SCENARIO): the pages of the story's "Scenario" element of
// "ZQ/<locale>/data/ZQ_Scenario.xml" one at a time, with its title, the page counter "%d/%d" and
// its picture. Fed "back target:story id"; 106 turns the page (on the last one 105 and 106 give
// way to 107; with no page left it does nothing); 105 and 107 leave by the story leaving rules
// (StoryScreen). The bars are hidden while it shows. GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "game/zq/data/ZQStoryInfoData.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleScenarioMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleScenarioMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

    void changeBG();
    void createUI();
    void updateTextView();

    int page() const { return m_nPage; }
    int pageCount() const { return m_nPageCount; }

 private:
    explicit ZQBattleScenarioMiddleDialog(MiddleDialogArgs&& args);

    void leave();

    _ST_STORY_INFO m_story;
    std::unique_ptr<TiXmlDocument> m_pScenarioDoc;
    const TiXmlElement* m_pScenario = nullptr;
    const TiXmlElement* m_pText = nullptr;
    int m_nPage = 1;
    int m_nPageCount = 0;
    bool m_bLeft = false;
};
