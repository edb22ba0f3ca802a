#pragma once
// The guild's news and rankings menu ("GUILD_MENU_NEWS_N_RANK", screen 133): rows of list 40000,
// row r opening item r of the row template's "targetArray" with the parameter "%d" of r (the
// news list reads it as its message type: 0 the alliance news, 1 the war log; the rankings ignore
// it). Row pictures (201) "ZQ_Text_Guild_NewsMenu%d.png" of 1, 2 and 4 for rows 0 to 2; later
// rows keep their layout's. Traced as "guild_menu_row" (screen, row, target). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQGuildMenuNewsNRankMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuNewsNRankMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuNewsNRankMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQGuildMenuNewsNRankMiddleDialog(MiddleDialogArgs&& args);
};
