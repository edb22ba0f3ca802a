#pragma once
// Inviting friends into the guild ("ZQGuild_MenuAllianceInviteMiddleDialog.xml",
// GUILD_MENU_ALLIANCEINVITE): the player's friends the guild may invite, five a page (six asked
// for: a sixth tells of a further page; a previous-page row from the second page on). A friend's
// row asks to invite (107; "guild_invite_friend"); an invited friend's button is greyed at once and
// stays so on this page. A guild that may invite nobody shows "strNothing", whose button leads to
// the members menu. Only the master goes back to the layout's own back target. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/SocialRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuAllianceInviteMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup ids.
    enum PopupAction : int { kClose = 105, kMembersMenu = 106, kInvite = 107 };
    static constexpr const char* kLayout = "ZQGuild_MenuAllianceInviteMiddleDialog.xml";
    static constexpr int kPageSize = 5;
    static constexpr int kAskCount = 6;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuAllianceInviteMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(const _ST_FRIEND& candidate);

    void res_guild_invite_list(CCHttpData* reply);
    void res_guild_invite_friend(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace); a candidate's extraValue is its "ucCheck".
    const std::vector<_ST_FRIEND>& candidates() const { return m_vecCandidates; }
    const screenkit::ListPaging& paging() const { return m_paging; }

 private:
    struct RowFriend {
        int playerUniqueNumber = 0;
        std::string nickName;
    };

    explicit ZQGuildMenuAllianceInviteMiddleDialog(MiddleDialogArgs&& args);
    void askPage();
    engine::MenuCallback popups();

    std::vector<_ST_FRIEND> m_vecCandidates;
    std::map<int, RowFriend> m_mapRowFriend;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    RowFriend m_target;
    int m_nTargetRow = 0;
};
