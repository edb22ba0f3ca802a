#pragma once
// The prizes of a collected treasure card ("ZQETC_TreasureResultMiddleDialog.xml",
// ETC_TREASURERESULT), opened by the treasure-card screen with the collect answer's text as its
// parameter. It books what the answer grants (treasureresult::book), names the card (element
// 1000), lists the prizes (element 2000: PVP experience 300, PVP points 301, game money 302,
// premium currency 303, the booty line 304) and the cards received (list view 1, one card a row,
// a long touch opens the card's popup); the top bar's counters 402 (game money) and 401 (premium
// currency) count from the old to the new amount.
//
// Then the completion effect plays over the whole main menu in "ZQDummyPopup.xml", which the
// player cannot close: the five materials in the effect's children 1..5 and the treasure card,
// composed by the card baker, in child 6. At its end the popup closes and the main menu's bars and
// middle area show again; when the PVP experience changed the PVP level, the level-up follows
// (left to the shared PVP level-up popup); otherwise the treasure guide (10014) starts when it is
// due and the player's count of completed treasure cards grows by one. "back" returns to the
// treasure cards.
//
// An answer that is no JSON object goes to the debug report; the effect still plays, for
// treasure card 0 (no materials, no card), one floor above the report's offer so that the offer
// is not closed by it. Without the effect nothing plays and the bars show at
// once. Trace: "treasure_result_booked", "treasure_result_effect", "treasure_result_effect_end".
// GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQETCTreasureResultMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
    static constexpr const char* kCompleteEffect = "TreasuerCompleteEffect";
    static constexpr const char* kEffectPopup = "ZQDummyPopup.xml";
    static constexpr const char* kBackTarget = "ZQPVP_Tournament_SelectMaterialMiddleDialog.xml";
    static constexpr const char* kCompleteSound = "ZQ/Sound/ZQ_TREASURE_COMPLETE_01.mp3";
    static constexpr int kTreasureGuide = 10014;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQETCTreasureResultMiddleDialog() override;
    std::string className() const override { return "ZQETCTreasureResultMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    // The effect popup's presses: nothing closes it but its own end.
    void menuPopupCallback(engine::Ref* sender);
    // The PVP level-up popup's window: closes it.
    void menuLevelUpPopupCallback(engine::Ref* sender);

    const std::vector<_ST_AVATAR>& cards() const { return m_vecCards; }
    int treasureId() const { return m_nTreasureId; }

 private:
    explicit ZQETCTreasureResultMiddleDialog(MiddleDialogArgs&& args);

    void updateInfoData(const std::string& text);
    void showTreasuerCompleteEffect();
    void callfunc_EffectEnd();
    void ShowCardInfo(int row);
    int effectFloor() const;

    std::vector<_ST_AVATAR> m_vecCards;
    int m_nTreasureId = 0;
    int m_nOldExp = 0;
    int m_nNewExp = 0;
    bool m_bDebugReportOffered = false;
};
