#pragma once
// The social menu: one row a social screen (list view 40000), each with its caption image 201
// ("ZQ/<locale>/Image/ZQ_SocialMenu_Text<n>.png") and, for friend requests, mail and guild
// invitations, a count badge 400. Which rows there are depends on the publisher: publishers 0 and
// 1 have the chat row, any other publisher has none. A row opens the layout at its target index
// in the row template's "targetArray"; the item "chat" instead connects the chat (the main
// menu's connectToChatSrv without the guild flag) and, once connected, opens its room list. A
// completion that arrives after the menu went does nothing. GL thread only.

#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQUserCommonData;

class ZQSocialMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kCaptionImage = 201;
    static constexpr int kBadge = 400;
    static constexpr const char* kChatTarget = "chat";

    // One row: its caption image number, its index into "targetArray" and its name.
    struct _ROW_INFO {
        int image;
        int target;
        std::string name;
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialMiddleDialog"; }

    // The rows of a publisher, in order.
    static std::vector<_ROW_INFO> rowsFor(int publisher);
    // The count a row's badge shows (0: none).
    static int badgeOf(const std::string& name, const ZQUserCommonData& profile);
    // The place of the first row named name; -1 when there is none.
    int getRowIndexByName(const std::string& name) const;
    const std::vector<_ROW_INFO>& rows() const { return m_vectRowInfo; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQSocialMiddleDialog(MiddleDialogArgs&& args);
    void connectChat();

    std::vector<_ROW_INFO> m_vectRowInfo;
};
