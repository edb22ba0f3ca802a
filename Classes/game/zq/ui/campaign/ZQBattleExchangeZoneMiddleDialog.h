#pragma once
// An exchange zone's map list ("ZQBattle_ExchangeZoneMiddleDialog.xml", BATTLE_EXCHANGE_ZONE): the
// open maps of the current zone (material dungeons 2014 and 2021 to 2030, key dungeons 2015 and
// 2031 to 2040), one a row of list 1, each with the materials its entry takes (cells 1000..4000),
// the player's holdings and the entries left today (305). The trades live in the game data's
// exchange list 4, one per open map in the open maps' order; the screen asks for them
// ("material_dungeon_getlist") unless it comes back from the card choice or the map information,
// which keep the list.
//
// Outside key mode a card or group material with more fitting cards than needed (at least two,
// at most five needed) opens the card choice on a tap of its picture. A row tap acts 0.5 s later:
// a trade that cannot be made is refused ("strErrMatBattleEnter1/2/4"); in material mode a card
// of rank A or above among the cards to be given asks first ("strAskMatBattleZoneABRank"); then
// the stamina is checked (halved by a running half-cost event) and the map's information opens,
// from which the battle start enters with the trade's materials. A tap past the trades, or a list
// whose trades do not match its open maps, asks for the list again.
//
// Trace: "exchange_zone_list" (zone, keys: key mode, maps, trades), "exchange_zone_tapped" (row, outcome).
// GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/ExchangeHouse.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
struct _ST_BATTLEMAP_INFO;

class ZQBattleExchangeZoneMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQBattle_ExchangeZoneMiddleDialog.xml";
    static constexpr const char* kCardSelectLayout = "ZQBattle_ExchangeZoneCardSelectMiddleDialog.xml";
    static constexpr float kTapDelay = 0.5f;
    // Popup ids: close, the stamina recovery, sign in again, enter after the rank question.
    enum PopupAction : int { kClose = 105, kRecoverStamina = 106, kSignInAgain = 108, kEnterAnyway = 109 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleExchangeZoneMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int value, float x, float y);
    void res_material_dungeon_getlist(CCHttpData* reply);

    // Rebuilds the open maps of the current zone; their number.
    int buildCurOpenSpecialMap();
    // The delayed half of a row tap.
    void _menuCallback_Delayed(int row);
    void _enterBattleField();

    bool keyMode() const { return m_bKeyMode; }
    const std::vector<int>& openMaps() const { return m_vecOpenMaps; }

 private:
    explicit ZQBattleExchangeZoneMiddleDialog(MiddleDialogArgs&& args);
    engine::Node* popupParent();
    nsExchangeHouse::_INFO* list() const;
    void requestList();
    void redraw();
    void _rebuildExchangeTradeInfo();
    void showPopup(const char* layout, const std::string& text, int button, int id, bool errorSound);
    void updateCellData(const _ST_BATTLEMAP_INFO& map, DefaultDialog* cell);
    void _updateMaterialData(DefaultDialog* cell, int row);
    bool fillMaterial(DefaultDialog* cell, const nsExchangeHouse::_TRADE& trade, int row, int slot);

    bool m_bKeyMode = false;
    std::vector<int> m_vecOpenMaps;
    std::vector<nsExchangeHouse::_TRADE> m_vecReplyTrades;
    int m_nTappedRow = -1;
};
