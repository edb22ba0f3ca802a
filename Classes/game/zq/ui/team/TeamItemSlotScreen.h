#pragma once
// The inventories of item cards on the team grid, one cell per card id the player holds, in id
// order: its picture 200 and the count in label 300. The strategy cards
// (ZQTeamSlotSecretPlanMiddleDialog) also show the holdings against the capacity in the top bar;
// the treasure materials (ZQTeamSlotTreasureMiddleDialog) do not. A long touch opens the item-card
// popup. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/ui/team/TeamGridScreen.h"

class TeamItemSlotScreen : public TeamGridScreen {
 public:
    void updateData(const std::string& parameter) override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;

    struct Entry {
        std::int32_t cardId = 0;
        std::int32_t count = 0;
    };
    const std::vector<Entry>& entries() const { return m_vecEntries; }

    struct Kind {
        int itemKind;            // as _ST_BAKE_ITEMCARD counts them
        const char* notice;      // the notice line's string key
        const char* countFormat; // label 300's format of the count
        bool strategy;           // the top bar shows the holdings; the popup has the info box
    };

 protected:
    TeamItemSlotScreen(MiddleDialogArgs&& args, const Kind& kind);
    std::size_t entryCount() const override { return m_vecEntries.size(); }

 private:
    const Kind& m_kind;
    std::vector<Entry> m_vecEntries;
};
