#pragma once
// The guild news ("ZQGuild_MenuNewsListMiddleDialog.xml", GUILD_MENU_NEWSLIST), opened with the
// message type as its parameter ("0" the alliance news, "1" the war log; "guild_message_list"):
// each item's event text ("strGuildAllianceNewsSection%d" or "strGuildBattleNewsSection%d" with
// the names it takes), how long ago ("dtNowBefore", "dtMinutesBefore", "dtHourBefore",
// "dtDayBefore") and the card of the member it concerns (a long touch shows the card). A goods
// distribution (section 10) has a breakdown button: "guild_distribution_history" by the item's
// 64-bit number, shown as the members and goods of each position ("ZQGuildDistributionInfoPopup.xml").
// No news says so ("strNothing") with a button that leads back. GL thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildNewsItem.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuNewsListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuNewsListMiddleDialog.xml";
    static constexpr const char* kDistributionPopup = "ZQGuildDistributionInfoPopup.xml";
    // Popup ids.
    enum PopupAction : int { kClose = 105, kBack = 106 };
    static constexpr int kPositions = 6;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuNewsListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(const _ST_GUILDMESSAGE& item);

    void res_guild_message_list(CCHttpData* reply);
    void res_guild_distribution_history(CCHttpData* reply);

    // The event text of item in the news of type (empty for a type that is neither).
    static std::string eventText(int type, const _ST_GUILDMESSAGE& item);
    // How long ago item happened, as shown.
    static std::string ageText(int minutes);

    // ---- What the screen holds (tests and the trace).
    int messageType() const { return m_ucMessageType; }
    const std::vector<_ST_GUILDMESSAGE>& items() const { return m_vecMessage; }

 private:
    explicit ZQGuildMenuNewsListMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void updateCellData(DefaultDialog* cell, const _ST_GUILDMESSAGE& item, int row);
    void showDistribution();

    std::uint8_t m_ucMessageType = 0;
    std::vector<_ST_GUILDMESSAGE> m_vecMessage;
    int m_nSelected = 0;
    // Per position: members, and goods each of them received.
    std::array<std::int32_t, kPositions> m_counts{};
    std::array<std::int32_t, kPositions> m_goods{};
};
