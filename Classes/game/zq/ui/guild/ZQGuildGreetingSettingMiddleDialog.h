#pragma once
// The guild's greeting: the founding's last screen and, for a member, the greeting the guild
// management edits. Button 105 reads edit box 340 of group 1000: an empty text does nothing, one
// the nickname filter refuses shows "instanceBadWordError" (its button returns to the back
// target). Otherwise, in a guild "guild_info_introduce" saves it; when founding, "guild_create"
// sends the staged name, region and activity with it. A founding the server refuses costs
// nothing: the premium balance is lowered by the founding price only on the success answer, which
// also makes the player a member with the answer's guild information and opens the guild home.
// A refusal shows "strGuildCreateError24Hour" (10012) or "ErrorCode" with the code (0 too), its
// button back to the no-guild screen. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildGreetingSettingMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kSave = 105;
    static constexpr int kTextBox = 340;
    // Popup ids: back target (105, 107), close (106), the no-guild screen (109).
    static constexpr int kBack = 105;
    static constexpr int kClose = 106;
    static constexpr int kBackAfterSave = 107;
    static constexpr int kNoGuildScreen = 109;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildGreetingSettingMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_info_introduce(CCHttpData* reply);
    void res_guild_create(CCHttpData* reply);

 private:
    explicit ZQGuildGreetingSettingMiddleDialog(MiddleDialogArgs&& args);
    bool inGuild() const;
    engine::MenuCallback popups();

    std::string m_strText;
};
