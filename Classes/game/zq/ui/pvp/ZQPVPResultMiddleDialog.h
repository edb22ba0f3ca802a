#pragma once
// The outcome of the last PVP fight ("ZQPVP_ResultMiddleDialog.xml", PVP_RESULT): the headline
// (panel 1000: the opponent in 300, won 200 or lost 201), the rewards (panel 2000: PVP exp 300,
// points 301, money 302, soul stars 303, the winning streak 305, the system money or the missing
// material 306) and the reward card (list view 1, one row when there is a card; a long touch shows
// it). Everything shown comes from the result data the enter reply left.
//
// The rewards are booked only while the PVP show-result flag is set, and the flag is cleared as
// they are booked: the screen built again (back from the battle log, the main menu rebuilt) shows
// the same texts and books nothing. A level-up plays the PVP level-up popup (PvpLevelUp); its
// close starts guide 10018 or 10017.
//
// Buttons: rematch 105 (single combat: the opponent list with the opponent alone; tournament:
// "pvp_material_check" first, a refusal shows "strPVPEnterError2"), a won fight greys it; back
// 107 to the "backtarget" the battle type sets; battle log 108; 106 and 109 to their "target".
// GL thread only.

#include <string>

#include "game/zq/data/PvpRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQPVPResultData;
class ZQUserCommonData;
class ZQUserPVPData;
struct _ST_AVATAR;

class ZQPVPResultMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kGuideAfterLevelUp = 10018;
    static constexpr int kGuideBeforeLevelUp = 10013;
    static constexpr int kGuideOtherwise = 10017;

    // What one booking changed: the PVP exp, money and soul stars before and after.
    struct Booking {
        bool booked = false;
        int oldExp = 0;
        int newExp = 0;
        int oldMoney = 0;
        int newMoney = 0;
        int oldSoulStars = 0;
        int newSoulStars = 0;
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQPVPResultMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuEffectPopupCallback(engine::Ref* sender);
    void res_pvp_material_check(CCHttpData* reply);
    void showLevelUpEffectPopup();
    void ShowCardInfo(int row);

    // The reward money as booked and shown: the reward game money, counted as a loss (negated)
    // when it is above 0 and the fight was lost.
    static int rewardMoney(const ZQPVPResultData& result);
    // The fight's rewards into the player's data, once: nothing (booked false) unless the
    // show-result flag is set, which is then cleared. The reward card goes in by inputMyInventory.
    static Booking bookRewards(ZQUserPVPData& pvp, const ZQPVPResultData& result, ZQUserCommonData& common);
    // The reward card into the player's holdings: a character card (id 2000 or less) joins the
    // card list, a material card the treasure-material list, a strategy card the strategy list;
    // every card with an id above 0 is recorded in the collection as owned.
    static void inputMyInventory(const _ST_AVATAR& card, ZQUserCommonData& common);

    const Booking& booking() const { return m_booking; }

 private:
    explicit ZQPVPResultMiddleDialog(MiddleDialogArgs&& args);

    void showTexts();
    void rematch();
    void openPopupText(const std::string& text, bool errorSound);

    Booking m_booking;
};
