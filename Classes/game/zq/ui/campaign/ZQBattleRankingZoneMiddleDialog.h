#pragma once
// The ranking zone's entry ("ZQBattle_RankingzoneMiddleDialog.xml", BATTLE_RANKINGZONE) for the
// current map: its name and ranking week, the week's top three (groups 1000, 2000, 3000) and the
// player's own rank and score as "get_myrank" answers, and the map's cool time counting down each
// second. 105 and 106 open the total and the friends' rank lists; 107 enters: a level outside the
// map's window is refused, a free entry goes on to the reinforcement choice, and while the cool
// time runs its paid reset is offered ("dungeon_cooltime_reset"; a short balance leads to the
// premium shop instead). GL thread.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/zq/ui/campaign/RankingZoneRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQBattleRankingZoneMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Ids the popup buttons report: close, back (the layout's back target), the paid reset, the
    // premium shop.
    enum PopupAction : int { kClose = 105, kBack = 107, kReset = 110, kToShop = 111 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQBattleRankingZoneMiddleDialog() override;

    std::string className() const override { return "ZQBattleRankingZoneMiddleDialog"; }

    // The parameter is not read.
    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void menuPopupCallback(engine::Ref* sender);

    void schedule_CoolTimeTimer(float dt);
    // Draws entry into group (1000, 2000, 3000); a group the layout lacks is skipped.
    void draw_TopRankInfo(int group, const _ST_RANKINFO& entry);

    void res_get_myrank(CCHttpData* reply);
    void res_dungeon_cooltime_reset(CCHttpData* reply);

    // picture stretched to width × height design points; a picture without a size keeps its scale.
    static void stretch(engine::Node* picture, float width, float height);

    int myScore() const { return m_nMyScore; }
    std::int64_t coolTime() const { return m_nCoolTime; }
    bool entryFree() const { return m_bEntryFree; }

 private:
    explicit ZQBattleRankingZoneMiddleDialog(MiddleDialogArgs&& args);

    void pressEnter();
    void askReset();
    void showPopup(const char* layout, const std::string& text, int button, int id, bool errorSound);

    int m_nMyScore = 0;
    std::int64_t m_nCoolTime = 0;
    bool m_bEntryFree = true;
};
