#pragma once
// The no-guild screen: where a player without a guild founds one (group 1000) or looks for one
// (group 2000). Fed, it asks for the guild base information through the global reply receiver
// (which shows its error popups here) and, should the answer say the player is in a guild after
// all, moves to the guild home.
//
//   found   the condition popup "ZQGuildCreateConditionPopup.xml" (level 1000 and price 2000
//           lines; an unmet one greyed and its mark 203 hidden); its yes (106) checks the level
//           ("strGuildCreateError" with the limit), then the premium balance against the founding
//           price ("strUseRazideRadeError" in the question popup, whose yes (111) leads to the
//           premium shop), then asks the server ("guild_create_check").
//   join    checks the level ("strGuildJoinError" with the limit), then asks "guild_join_check".
//   answers each check's "slResult" (GuildCheckAnswer); a transport or "404 Not Found" failure
//           shows its popup with a button that runs the same check again.
//
// GL thread only.

#include <string>

#include "game/zq/ui/guild/GuildCheckAnswer.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQGuildMainMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kConditionPopup = "ZQGuildCreateConditionPopup.xml";
    static constexpr int kFoundGroup = 1000;
    static constexpr int kJoinGroup = 2000;
    // Popup ids: close, the creation checks, reopen this screen, the join check, the premium shop.
    static constexpr int kClose = 105;
    static constexpr int kCreateChecks = 106;
    static constexpr int kReopen = guildcheck::kReopenNoGuildScreen;
    static constexpr int kJoinCheck = 108;
    static constexpr int kToShop = 111;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMainMiddleDialog() override;
    std::string className() const override { return "ZQGuildMainMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void callback_refreshInfoBase(engine::Ref* notification);
    void showCreateConditionPopup();
    void res_guild_create_check(CCHttpData* reply);
    void res_guild_join_check(CCHttpData* reply);

 private:
    explicit ZQGuildMainMiddleDialog(MiddleDialogArgs&& args);

    void createChecks();
    void joinCheck();
    void answerCheck(guildcheck::Check check, CCHttpData* reply);
    engine::MenuCallback popups();
};
