#pragma once
// One post of the guild board ("ZQGuild_MenuBoard_ViewMiddleDialog.xml", GUILD_MENU_BOARD_VIEW),
// or the empty form of a new one. Opened with a post's number (the post itself kept in the guild
// data) it reads: title 300, content 301, back 106, replies 107, and for the post's author only
// modify 108 and remove 109. Opened without a parameter it writes: title box 340, content box
// 341, submit 105. Modifying fills the boxes with the post (submit 110, cancel 111). An empty title
// or content is refused before any request ("strBoardError", "strBoardError2"); a filled one is
// asked once more ("ZQDefualtPopup2.xml"), then sent ("guild_board_write", "_modify", "_remove",
// each with the player's key). A written or modified post opens again in read mode with the
// texts as typed, whatever they hold; a removed one leads back to the list. GL thread only.

#include <string>

#include "engine/Callback.h"
#include "game/zq/data/GuildBoardPost.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBoardViewMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBoard_ViewMiddleDialog.xml";
    static constexpr const char* kReplyLayout = "ZQGuild_MenuBoard_ReplyListMiddleDialog.xml";
    // Screen buttons.
    enum Button : int {
        kSubmit = 105,
        kBack = 106,
        kReplies = 107,
        kModify = 108,
        kRemove = 109,
        kSubmitChange = 110,
        kCancelChange = 111,
    };
    // Popup ids: close, and the three requests the question popups' yes buttons send.
    enum PopupAction : int { kClose = 105, kSendWrite = 106, kSendModify = 107, kSendRemove = 108 };
    enum class Mode { Read, Write, Modify };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBoardViewMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void changeModifyMode();

    void res_guild_board_write(CCHttpData* reply);
    void res_guild_board_modify(CCHttpData* reply);
    void res_guild_board_remove(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const _ST_GUILDBOARD& post() const { return m_post; }
    Mode mode() const { return m_mode; }

 private:
    explicit ZQGuildMenuBoardViewMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    std::string boxText(int tag) const;
    // The typed title and content are both filled; otherwise the refusal's popup, false.
    bool checkBoxes();
    void ask(const char* key, int yesId);
    // The post kept in the guild data and the view opened again with it.
    void reopenWith(const _ST_GUILDBOARD& post);

    _ST_GUILDBOARD m_post;
    Mode m_mode = Mode::Write;
};
