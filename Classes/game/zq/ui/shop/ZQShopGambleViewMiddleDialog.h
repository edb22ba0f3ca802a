#pragma once
// The card draw's results ("SHOP_GAMBLE_VIEW", screen 68). Fed the offer's row by the card draw
// screen, it credits the card table's last draw result once (DrawCredit: a result shown again
// credits nothing), hides the main menu's bars and plays the reveal: the popup
// "ZQGambleEffectPopup.xml" holds the draw motion of "ZQ/effect/MenuEffect.xml" (child 1 and 2
// the offer's deck and ball, 3 the record on show, 4 the rare effect) with the record's rank
// letters (201 to 203), "GambleSkip" (300) and "( k / n )" (301). Its full-window button 105
// wakes at the motion's end less 0.1 s; each later record follows 3 s after the one before. A
// press before the second to last record skips to the last; after that it closes the popup and
// the list follows: four records to a row (TeamGridScreen: list view 40000, cells 1000 to
// 4000, picture 200, a long touch the card's popup). A draw without its motion goes to the list at once, the bars shown. A character card of
// rank group above 3 drawn by a player signed in with Kakao (stored "LoginType" 3) is offered to
// boast of ("ZQDefualtPopup2.xml"; its yes opens the boast screen when a social friend is left
// to invite). Fed nothing (back from the boast screen) it shows the list of the last draw.
//
// Trace: "gamble_credit" (cards, items, premium, shields, slots, credited), "gamble_reveal"
// (step: started, ready, shown, skipped, closed, missing; index, total), "gamble_list" (rows,
// records), "gamble_boast" (name, ids). GL thread only.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/GambleRecords.h"
#include "game/zq/ui/team/TeamGridScreen.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"

class PopupDialog;

class ZQShopGambleViewMiddleDialog : public TeamGridScreen {
 public:
    static constexpr const char* kLayout = "ZQShop_GambleViewMiddleDialog.xml";
    static constexpr const char* kEffectPopup = "ZQGambleEffectPopup.xml";
    static constexpr int kPerRow = 4;
    // The seconds a record stays before the next one shows.
    static constexpr float kRecordSeconds = 3.0f;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopGambleViewMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;
    void menuEffPopupCallback(engine::Ref* sender);
    void menuPopupCallback(engine::Ref* sender);

    // The boast offer of records: the card name text and the ids text ("[<id>]"); both empty when
    // no character card of rank group above 3 is among them.
    static std::pair<std::string, std::string> boastOf(const std::vector<_ST_AVATAR>& records);

    int revealIndex() const { return m_nRevealIndex; }
    bool revealShown() const { return m_effectPopup.get() != nullptr; }

 private:
    explicit ZQShopGambleViewMiddleDialog(MiddleDialogArgs&& args);
    std::size_t entryCount() const override { return m_listShown ? m_vecRecords.size() : 0; }
    void onButton(int id) override;
    void credit();
    void showGachaEffectPopup();
    void callfunc_EffectEnd();
    void changeCardEffect();
    void showRecord(const _ST_AVATAR& record, float scale, bool first);
    void closeReveal();
    void updateKindofUI();
    void showBoastGetNewCardPopup();
    void showBars(bool shown);

    std::vector<_ST_AVATAR> m_vecRecords;
    _ST_GAMBLE_INFO m_offer;
    int m_nDrawRow = 0;
    int m_nRevealIndex = 0;
    bool m_listShown = false;
    bool m_bBoastable = false;
    bool m_bRareDraw = false;
    std::string m_strBoastCardName;
    std::string m_strBoastCardIds;
    engine::WeakRef<PopupDialog> m_effectPopup;
    engine::WeakRef<engine::Node> m_effect;
};
