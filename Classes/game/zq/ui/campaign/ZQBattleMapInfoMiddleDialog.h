#pragma once
// The map information screen ("ZQBattle_MapInfoMiddleDialog.xml", BATTLE_MAPINFO): the current
// map's name and text, its enemy cards (list 40000 of panel 1000, boss stages first, each card once,
// drawn as far as the collection knows them; a long touch shows the card), the share of them
// collected (panel 2000), a running stamina event (panel 3000), and the buttons start (105), back
// (106) and story (107).
//
// Its parameter and the map's zone set how it leads on (MapInfoContent::open): "0" starts the battle
// start screen directly; otherwise start checks the two card inventories and opens the reinforcement
// choice with an emptied list. The guild mission zone and the exchange zones set back targets of
// their own. The screen sends no request. GL thread.

#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleMapInfoMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids: close, the party menu, the strategy-card sale.
    enum PopupAction : int { kClose = 105, kPartyMenu = 106, kSellStrategyCards = 107 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleMapInfoMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void drawEnemyList(int cardId, DefaultDialog* cell);
    void ShowCardInfo(int row);
    void settingAchiveEnemy();
    void showEventCloseTime();

    const std::vector<int>& enemyCards() const { return m_vecEnemyCards; }
    bool directStart() const { return m_bDirectStart; }

 private:
    explicit ZQBattleMapInfoMiddleDialog(MiddleDialogArgs&& args);

    void start();
    void openStory();

    int m_nMapId = 0;
    std::vector<int> m_vecEnemyCards;
    int m_nCollected = 0;
    bool m_bDirectStart = false;
};
