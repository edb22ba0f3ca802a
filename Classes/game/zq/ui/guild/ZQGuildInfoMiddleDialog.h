#pragma once
// The guild home, the first screen of a guild member. Fed, it asks for the member list; its answer
// (without "member": the "ErrorCode" popup with code 0) asks for the guild base information
// through the global reply receiver, whose notification "nc_update_guild_base_info" redraws the
// screen: the title "[area/activity]name", the master, members, goods, level, area and order
// books, the war marks 200/201 and, for the master and the sub-master, the join-request badge
// ("guild_join_request_list"). A refresh reporting no guild takes the chat out of the guild room
// and opens the no-guild screen. Until the first refresh arrives, closing a popup with 105
// leaves for the back target.
//
//   notice     sliding text 300 of group 2000 ("strNoticeText" when empty); the master's edit
//              button opens "ZQTextInputPopup.xml" (35 characters); its confirm (110) refuses a
//              filtered text, sends an empty or " " notice as the "strNoticeText" text
//              ("guild_notice_edit") and shows the sent text once accepted.
//   info       button 105 of group 4000: "ZQGuildInfoPopup.xml" with the guild's figures and,
//              while the books are below the maximum, the countdown to the next order book
//              (GuildOrderBookCountdown), redrawn every second until the popup closes.
//   menu       group 3000's rows open their "target"; the upgrade row (110) is refused during a
//              war; the web page row (112) opens the guild's page (GuildWebPage) in the web view
//              popup, whose 108 closes it.
//   mini chat  group 5000: the chat in guild mode with four lines and the guide line, connected
//              for the guild (mode 1); its button opens the chat room.
//
// GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildInfoMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kInfoPopup = "ZQGuildInfoPopup.xml";
    static constexpr const char* kTextInputPopup = "ZQTextInputPopup.xml";
    static constexpr int kNoticeLimit = 35;
    // Popup ids: close, close the web view, send the notice.
    static constexpr int kClose = 105;
    static constexpr int kCloseWebView = 108;
    static constexpr int kSendNotice = 110;
    // Menu rows with their own rule.
    static constexpr int kUpgradeRow = 110;
    static constexpr int kWebPageRow = 112;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildInfoMiddleDialog() override;
    std::string className() const override { return "ZQGuildInfoMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void updateTopInfo();
    void updateNoticeUpdate();
    void callback_refreshInfoBase(engine::Ref* notification);
    void schedule_orderBookTimer(float dt);
    int _getCountMemberOfPosition(int position) const;

    void res_guild_member_list(CCHttpData* reply);
    void res_guild_join_request_list(CCHttpData* reply);
    void res_guild_notice_edit(CCHttpData* reply);

    const std::vector<_ST_GUILDALLIANCE>& members() const { return m_vecMembers; }
    bool refreshed() const { return m_bRefreshed; }

 private:
    explicit ZQGuildInfoMiddleDialog(MiddleDialogArgs&& args);

    void _initChattingSystem();
    void showInfoPopup();
    void openNoticeInput();
    void sendNotice();
    void openWebPage();
    void pressMenuRow(int id);
    engine::MenuCallback popups();

    std::vector<_ST_GUILDALLIANCE> m_vecMembers;
    std::string m_strNotice;
    bool m_bRefreshed = false;
};
