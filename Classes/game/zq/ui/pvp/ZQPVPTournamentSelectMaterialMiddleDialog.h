#pragma once
// The treasure cards of the tournament ("ZQPVP_Tournament_SelectMaterialMiddleDialog.xml",
// PVP_TOURNAMENT_SELECTMATERIAL): the list of treasure cards (list view 1), the selected card's
// description bar (element 1000), its five materials with the counts owned (element 2000) and the
// shields (element 3000).
//
// The list comes from "syncdata" ("xml_TreasureInfo"; first record of an id stands; none: the
// stored treasure table), with the opening windows, the owned materials and the per-card making
// states (seconds left in 32 bits). A material tap leads to the tournament's holders of that
// material; a second press on the selected row's action picture asks to make the card (all five
// materials owned: "treasurecard_enchant_begin" with the five cards' unique numbers, answered by
// a fresh sync) or to collect it ("treasurecard_enchant"; the result screen opens with the answer).
// A making started here sets the local notifications of the selected card (the end, and one
// second later the five-minutes-left one). Every second the rows being made count down
// ("%02d:%02d:%02d"); at 0 the collect picture shows. A card made lately waits its re-make time
// ("NextEnableTime" minutes after its last completion), counted down the same way. A long touch
// on a row or a material slot opens that card's popup; the treasure guides point at the first
// card ready to make or collect. Shields are bought (1 to 99,
// "pvp_buy_shielditem_soulstar") and placed on the selected open card (1 to the shields owned,
// "pvp_addshielditem_new", then a fresh sync) through "ZQPVPBuyShieldItemPopup.xml". GL thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/OtherCardRecords.h"
#include "game/zq/data/TreasureMaking.h"
#include "game/zq/ui/settings/TreasureAlarm.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQPVPTournamentSelectMaterialMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kAlarmKey = "enablePushMakeTreasure";
    static constexpr const char* kLastPlayKey = "dtLastPlayPVP";
    static constexpr const char* kEnemyListLayout = "ZQPVP_Tournament_EnemyListMiddleDialog.xml";
    static constexpr const char* kResultLayout = "ZQETC_TreasureResultMiddleDialog.xml";
    // Popup ids.
    static constexpr int kClose = 105;
    static constexpr int kBack = 106;
    static constexpr int kStartMaking = 107;
    static constexpr int kResync = 108;
    static constexpr int kCollect = 109;
    // Guides: the PVP hub's (continued here), making and collecting, and after the first making.
    static constexpr int kPvpGuide = 10009;
    static constexpr int kMakeGuide = treasuremaking::kMakeGuide;
    static constexpr int kCollectGuide = treasuremaking::kCollectGuide;
    static constexpr int kAfterMakingGuide = 10019;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQPVPTournamentSelectMaterialMiddleDialog() override;
    std::string className() const override { return "ZQPVPTournamentSelectMaterialMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int slot, float x, float y);
    void schedule_CoolTimeTimer(float dt);

    void res_syncdata(CCHttpData* reply);
    void res_syncdata_new(CCHttpData* reply);
    void res_treasurecard_enchant(CCHttpData* reply);
    void menuBuyAndUsePopupCallback(engine::Ref* sender);
    void res_pvp_buy_shielditem_soulstar(CCHttpData* reply);
    void res_pvp_addshielditem(CCHttpData* reply);
    const treasuremaking::ShieldCount& shieldCount() const { return m_shields; }

    int selectedTreasure() const { return m_nSelectedTreasure; }
    const std::vector<_ST_TREASURECARD_INFO>& treasures() const { return m_vecTreasure; }

 private:
    explicit ZQPVPTournamentSelectMaterialMiddleDialog(MiddleDialogArgs&& args);

    // Reads a usable sync answer into the lists and the profile.
    void readSync(const Json::Value& reply);
    void initTreasureList(const Json::Value& reply);
    void setTreasureList(const Json::Value& reply);
    void scheduleAlarms(const settings::TreasureAlarmCard& card);
    int checkTreasureCardOpen(int id) const;
    const _ST_TREASURECARD_INFO* selectedInfo() const;
    // The re-make wait left on the selected card, in seconds.
    std::int64_t selectedWait() const;
    bool openByMap(const _ST_TREASURECARD_INFO& card) const;
    bool allMaterialsOwned(const _ST_TREASURECARD_INFO& card) const;
    void updateSelectSprite(int row);
    void updateMiddleDesBar();
    void updateBottomMaterialList();
    void updateBottomButton();
    void ShowTreasureCompletePopup();
    void ShowShieldItemPopup(int mode);
    void ShowTreasureCardInfo(int row);
    void ShowMaterialCardInfo(int slot);
    void ShowGuidePopup();
    // Shows the re-make wait of the idle card in row's cell; false when it has none.
    bool showRemakeWait(DefaultDialog* cell, const _ST_TREASURECARD_INFO& card) const;
    void updateShieldPopup();
    bool shieldsPlaceable() const;
    void reloadRows();
    void sendSync(bool fresh);
    DefaultDialog* rowCell(int row) const;

    std::vector<_ST_TREASURECARD_INFO> m_vecTreasure;
    std::vector<int> m_vecOpenState;
    std::vector<treasuremaking::OpenWindow> m_vecOpenWindows;
    // Server time of the player's last completion of each card.
    std::map<std::int32_t, std::int64_t> m_lastCompletions;
    int m_nSelectedTreasure = 4001;
    int m_nSelectedRow = 0;
    int m_nFirstMaterial = 6001;
    std::array<long long, 5> m_victims = {0, 0, 0, 0, 0};
    bool m_bMakingStarted = false;
    // A making started while the treasure guide runs: the next guide follows the fresh sync.
    bool m_bGuide = false;
    treasuremaking::ShieldCount m_shields;
    // The tournament event, and the treasure card it doubles.
    bool m_bEvent = false;
    int m_nEventTreasure = 0;
};
