#pragma once
// The goods distribution ("ZQGuild_MenuManageDistributionMiddleDialog.xml",
// GUILD_MENU_MANAGE_DISTRIBUTION): for each position (1..6) an amount every member of that
// position receives. The counts come from "guild_position_count"; a position without members has
// its box disabled and its labels grey. A typed amount is taken only as a whole number from 1 to
// 2147483647 (GuildManageRules::readAmount; 0, "abc", a sign or a longer number keep the old
// amount); the total, summed in 64 bits, may not pass the guild's goods ("strUseGameGuildMaterialError",
// the amount rolled back). Distribute (105) asks (yes 107) and sends "guild_manage_distribution";
// while the cool time since the last distribution runs the button is off and label 312 counts it
// down every second. GL thread only.

#include <array>
#include <cstdint>
#include <string>

#include "game/zq/ui/guild/GuildManageRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuManageDistributionMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuManageDistributionMiddleDialog.xml";
    static constexpr int kDistribute = 105;
    static constexpr int kFirstBox = 340;
    enum PopupAction : int { kClose = 105, kBack = 106, kSend = 107, kGuildHome = 108 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMenuManageDistributionMiddleDialog() override;
    std::string className() const override { return "ZQGuildMenuManageDistributionMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void updateRemoteDlg() override;

    void updateMemberCount();
    void updateLeaveGuildMaterial();
    void schedule_CoolTimeTimer(float dt);
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_position_count(CCHttpData* reply);
    void res_guild_manage_distribution(CCHttpData* reply);

    // ---- What the screen holds (tests).
    const std::array<std::int32_t, guildmanage::kPositions>& amounts() const { return m_amounts; }
    std::int64_t total() const { return guildmanage::distributionTotal(m_counts, m_amounts); }

 private:
    explicit ZQGuildMenuManageDistributionMiddleDialog(MiddleDialogArgs&& args);
    void typeAmount(int position);
    std::int64_t coolTimeLeft() const;
    engine::MenuCallback popups();

    std::array<std::int32_t, guildmanage::kPositions> m_counts{};
    std::array<std::int32_t, guildmanage::kPositions> m_amounts{};
};
