#pragma once
// Writing a message to one friend ("ZQSocial_SendMessageMiddleDialog.xml",
// SOCIAL_MAILBOX_SENDMESSAGE): the screen that opens it names the receiver, the screen to return
// to and the receiver's name in its parameter ("number:back layout:name"); the name is the rest of
// the text after the second ':', kept whole whatever its length. The send button (105) sends the
// typed text as "message_send" (an empty text sends nothing); the request builder escapes it, so
// no text can add a field to the request. The back button (106) returns. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQSocialSendMessageMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kMessageType = 0;

    // The parameter's three items.
    struct Parameter {
        int receiver = 0;
        std::string backTarget;
        std::string name;
    };
    // Reads "number:back layout:name"; a missing item reads as 0 or empty.
    static Parameter parseParameter(const std::string& parameter);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialSendMessageMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_message_send(CCHttpData* reply);

    int receiver() const { return m_nReceiver; }

 private:
    explicit ZQSocialSendMessageMiddleDialog(MiddleDialogArgs&& args);
    std::string typedText() const;
    void goBack();

    int m_nReceiver = 0;
    std::string m_strBackTarget;
};
