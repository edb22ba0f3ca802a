#pragma once
// The tournament's opponents for one material card of a treasure
// ("ZQPVP_Tournament_EnemyListMiddleDialog.xml", PVP_TOURNAMENT_ENEMYLIST): the players who hold
// the material, and the fight for it.
//
// Fed "MATERIAL" the screen asks "pvp_tournamentenemylist" for the holders, always from 0 and 100
// of them; the page rows page through that answer here (fifty a page), each press asking for the
// same list again so the page shows the holders as they are now. Fed "MATERIAL:OPPONENT" (a
// rematch from the result screen) the last fight's opponent is the only row and nothing is asked.
// Fed nothing the list stays empty. No holder: "strTreasureErr2" for error 15040, else
// "TreasureNotHave", and the popup's button leaves for the back target.
//
// The fight ("pvp_entertournament") needs a material and an opponent; it carries the push texts
// for the opponent. Refusal 21015 leaves for the back target. When the opponent's shield caught the
// player ("shielditem" 1 or more) there is no fight: the rewards, the material and the opponent
// are stored, the trap effect plays over the whole screen and the result screen opens (at once
// when the effect cannot play); the last fight's replay data stay as they were. Otherwise the
// answer's fight is read, the pictures fetched and the replay (scene 5) starts. GL thread only.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/zq/ui/pvp/PvpEnemyListScreen.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"

class CCHttpData;

class ZQPVPTournamentEnemyListMiddleDialog : public PvpEnemyListScreen {
 public:
    static constexpr int kNoSuchMaterial = 15040;
    // The refusal whose button leaves for the back target.
    static constexpr int kLeavingRefusal = 21015;
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
    static constexpr const char* kTrapEffect = "TreasureTrapEffect";
    static constexpr const char* kResultLayout = "ZQPVP_ResultMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQPVPTournamentEnemyListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;

    void updateEnemyList() override;
    void res_pvp_tournamentenemylist(CCHttpData* reply);
    void res_pvp_entertournament(CCHttpData* reply);

    void showTreasureTrapEffect();
    void callfunc_EffectEnd();
    void menuEffPopupCallback(engine::Ref* sender);

    int material() const { return m_nMaterial; }

 protected:
    void showRowFigures(engine::Node* panel, const _ST_PVP_ENEMY& enemy) override;
    bool sendEntry() override;
    bool refusalLeaves(std::int64_t code) const override;

 private:
    explicit ZQPVPTournamentEnemyListMiddleDialog(MiddleDialogArgs&& args);

    void showEnergyButton();
    void applyFight(const Json::Value& reply);
    // The main menu's bars and middle area shown or hidden around the trap effect.
    void showFrame(bool shown);

    int m_nMaterial = 0;
};
