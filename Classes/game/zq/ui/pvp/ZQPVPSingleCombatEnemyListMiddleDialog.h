#pragma once
// The single-combat opponents ("ZQPVP_SingleCombat_EnemyListMiddleDialog.xml",
// PVP_SINGLECOMBAT_ENEMYLIST): the server's opponents a page at a time (list 1, as every PVP
// opponent list draws it), the one-on-one quest's cell (list 2) once its status came, and the
// fight.
//
// An opponent's row opens the team confirmation with the money to win or lose; its fight sends
// "pvp_entersinglecombat" with the deck shown. The reply is the whole fight (PvpEnterReply reads
// it into the game data, with the winning streak); the last fight's time is stored, the pictures
// of both teams are fetched and the replay (scene 5) starts.
//
// Opened with a parameter (a rematch from the result screen) the list is the last opponent
// alone and no list is asked for. GL thread only.

#include <string>

#include "engine/Ref.h"
#include "game/zq/ui/pvp/PvpEnemyListScreen.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;

class ZQPVPSingleCombatEnemyListMiddleDialog : public PvpEnemyListScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQPVPSingleCombatEnemyListMiddleDialog() override;

    std::string className() const override { return "ZQPVPSingleCombatEnemyListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;

    void updateEnemyList() override;
    void res_pvp_singlecombatenemylist(CCHttpData* reply);
    void res_pvp_entersinglecombat(CCHttpData* reply);

 protected:
    void showRowFigures(engine::Node* panel, const _ST_PVP_ENEMY& enemy) override;
    void showExpectedMoney(PopupDialog* popup, const _ST_PVP_ENEMY& enemy) override;
    bool sendEntry() override;

 private:
    explicit ZQPVPSingleCombatEnemyListMiddleDialog(MiddleDialogArgs&& args);

    void drawQuestCell(DefaultDialog* cell);
    void askQuestStatus();
    void questStatusNotified(engine::Ref* object);
    void applyFight(const Json::Value& reply);

    bool m_bObserving = false;
    engine::WeakRef<PopupDialog> m_questWaiting;
};
