#pragma once
// The result of a won campaign battle ("ZQBattle_ResultMiddleDialog.xml", BATTLE_RESULT). The
// battle's report already put its rewards in the game data (cards in the player's lists, soul
// stars and the reward picture in the result data); this screen books the rest once, when fed
// "0": the map's clear, the money and friend points, the experience with its levels. Fed nothing
// (coming back from the boast screen) it only shows its texts.
//
// The experience bar ticks every 0.8 s (sound 09) through every level gained; a level gained
// opens "ZQDummyPopup.xml" with the level-up effects and the new level's row, which is applied
// whether or not the effects play. Once the rewards are shown the notice chain runs
// (showNotiPopup): soul stars, add friend, perfect-clear reward, field and card show-offs,
// tutorial popups and at most one feature guide, one popup at a time.
//
// Buttons: next map (105), zone list (106), back (107, the guild mission zone's). GL thread.

#include <string>
#include <vector>

#include "game/zq/data/SocialRecords.h"
#include "game/zq/data/MapRecords.h"
#include "game/zq/ui/campaign/BattleResultBooking.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQBattleResultMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Ids the screen's popup buttons carry.
    enum PopupAction : int {
        kClose = 105,
        kInvite = 106,
        kNewField = 107,
        kContinue = 108,
        kTakeSoulStars = 109,
        kStop = 110,
        kStaminaOffer = 111,
        kBackTarget = 112,
        kPartyMenu = 113,
        kSellStrategyCards = 114,
        kGuideLastStep = 117,
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleResultMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void ShowCardInfo(int row);

    void schedule_updateExpBar(float dt);
    void callfunc_EffectLevelUpStart();
    void callfunc_EffectInfoStart();
    void callfunc_EffectEnd();

    // ---- The notice chain.
    void updateShowOffGetNewSoul();
    void showNotiPopup();
    void showAddFriendPop();
    void updateFriendData(PopupDialog* popup, const _ST_FRIEND& partner);
    void showPerfectRewardPop();
    void showOffNewMapClearPop();
    void showOffGetNewSoulPop();
    void menuPerfectRewardPopupCallback(engine::Ref* sender);
    void menuShowOffPopupCallback(engine::Ref* sender);
    void menuTutorialPopupCallback(engine::Ref* sender);
    void res_set_friend_invite(CCHttpData* reply);
    void res_dungeon_perfectreward(CCHttpData* reply);
    void res_showoff_map_firstclear(CCHttpData* reply);

    const BattleResultBooking::ExpProgress& expProgress() const { return m_exp; }
    const std::string& boastText() const { return m_strBoastText; }
    const std::string& boastParameter() const { return m_strBoastParameter; }

 private:
    explicit ZQBattleResultMiddleDialog(MiddleDialogArgs&& args);

    void showTexts();
    void book();
    void nextMap();
    void zoneList();
    bool slotsFull();
    void openPopupText(const char* layout, const std::string& text, int buttonId, bool errorSound);
    void takeSoulStars();
    bool showGuide();
    void startGuide(int guideId);
    void showTutorialResult(bool reward);

    int m_nMapId = 0;
    _ST_BATTLEMAP_INFO m_map;
    int m_nMoney = 0;
    int m_nExpGained = 0;
    int m_nExpStep = 0;
    BattleResultBooking::ExpProgress m_exp;
    engine::WeakRef<PopupDialog> m_levelUpPopup;

    // Pending notices; each is cleared as it is shown.
    bool m_bSoulStarReward = false;
    bool m_bAddFriend = false;
    bool m_bPerfectReward = false;
    bool m_bNewFieldShowOff = false;
    bool m_bNewCardShowOff = false;
    bool m_bGuideChecked = false;
    int m_nTutorialStep = 1;
    std::string m_strBoastText;
    std::string m_strBoastParameter = "[]";
};
