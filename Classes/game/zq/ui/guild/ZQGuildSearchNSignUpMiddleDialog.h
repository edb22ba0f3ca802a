#pragma once
// Finding a guild to join ("ZQGuild_SearchNSignUpMiddleDialog.xml", GUILD_SEARCHNSIGNUP): the
// guilds the server recommends, or those whose name holds a searched text (list 2's search row:
// edit box 340, search 105 for three characters or more, back to the recommended list 106), each
// with its master, rank, goods and members. A guild's row opens its details
// ("ZQGuildDetailInfoPopup.xml"), from which the player asks to join (106;
// "guild_join_request"); the guild's row is then greyed, as it is for every guild already asked.
// Row buttons carry the list-cell group (45000 + row), so no row reads as the search buttons
// however long the list. GL thread only.

#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildSearchNSignUpMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Screen buttons.
    static constexpr int kSearch = 105;
    static constexpr int kRecommended = 106;
    // Popup ids.
    enum PopupAction : int { kClose = 105, kJoin = 106, kNoGuildScreen = 107 };
    static constexpr const char* kLayout = "ZQGuild_SearchNSignUpMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildSearchNSignUpMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void updateCellData(DefaultDialog* cell, const _ST_GUILD& guild);
    void showGuildDetailInfo();

    void res_guild_info_base_list(CCHttpData* reply);
    void res_guild_join_request(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILD>& guilds() const { return m_vecGuild; }
    int selected() const { return m_nSelected; }

 private:
    explicit ZQGuildSearchNSignUpMiddleDialog(MiddleDialogArgs&& args);
    void askRecommended();
    void search();
    void redrawList();
    engine::MenuCallback popups();

    std::vector<_ST_GUILD> m_vecGuild;
    int m_nSelected = 0;
};
