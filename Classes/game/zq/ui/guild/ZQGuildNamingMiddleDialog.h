#pragma once
// The guild's name, the founding's first screen: OK (105) reads edit box 340. An empty name does
// nothing; one of 2 UTF-8 characters or fewer ("ChangeTeamNameError3") or holding a word of the
// nickname filter ("ChangeTeamNameError4") is refused before anything is sent; a good one is
// confirmed in the question popup, whose yes (106) asks the server ("guild_check_name"). A name
// the server refuses ("success" not "true", whatever the code) shows "ChangeTeamNameError" and
// the screen stays as it was; an accepted one is staged in the guild data and the region and
// activity screen opens. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildNamingMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kOk = 105;
    static constexpr int kNameBox = 340;
    static constexpr int kClose = 105;
    static constexpr int kSendName = 106;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildNamingMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_check_name(CCHttpData* reply);

 private:
    explicit ZQGuildNamingMiddleDialog(MiddleDialogArgs&& args);

    std::string m_strName;
};
