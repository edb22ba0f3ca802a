#pragma once
// The guild invitations the player received ("ZQSocial_InviteGuildMiddleDialog.xml",
// SOCIAL_INVITEGUILD), 50 a page (list 1: a previous-page row from the second page on, the
// invitations, a next-page row when the server had a 51st). An invitation's row opens the guild's
// details ("ZQGuildDetailInfoPopup.xml"), from which the player joins the guild (107;
// "guild_join_accept_invite" with the invitation's first field as the guild's number, which leads
// to the guild home) or deletes the invitation (108; "message_remove"). A player in a guild, or
// an invitation from a full guild, has its row's button greyed. Entering shows the first page and
// clears the guild-invitation count of the social badge. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQSocialInviteGuildMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup ids.
    enum PopupAction : int { kClose = 105, kLeave = 106, kJoin = 107, kDelete = 108 };
    static constexpr const char* kLayout = "ZQSocial_InviteGuildMiddleDialog.xml";
    static constexpr const char* kDetailPopup = "ZQGuildDetailInfoPopup.xml";
    // Invitations a page, and asked for (the one more tells of a further page).
    static constexpr int kPageSize = 50;
    static constexpr int kAskCount = 51;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialInviteGuildMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void updateCellData(DefaultDialog* cell, const _ST_GUILD& guild);
    void showGuildDetailInfo();

    void res_guild_invite_message(CCHttpData* reply);
    void res_guild_join_accept_invite(CCHttpData* reply);
    void res_message_remove(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILD>& invitations() const { return m_vecGuild; }
    const screenkit::ListPaging& paging() const { return m_paging; }
    int chosenIndex() const { return m_nChosenIndex; }

 private:
    explicit ZQSocialInviteGuildMiddleDialog(MiddleDialogArgs&& args);
    void askPage();
    // The invitation a row shows; -1 for a page row or a row past the list.
    int invitationOfRow(int row) const;
    engine::MenuCallback popups();
    void showNothing();

    std::vector<_ST_GUILD> m_vecGuild;
    std::map<int, int> m_mapMessageNumber;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    int m_nChosenNumber = 0;
    int m_nChosenIndex = 0;
};
