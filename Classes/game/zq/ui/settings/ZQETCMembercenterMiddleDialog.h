#pragma once
// The member centre of the ETC menu: the signed-in account and the client version, sign-out,
// withdrawal, the premium currency's detail, the account id for safekeeping, and the publisher's
// member and support pages.
//
// Sign-out by login type: a guest's needs no request; Kakao and Facebook sign out on the platform
// first and change nothing when it refuses. Withdrawal asks first ("strDropOut"); a Kakao account
// leaves the app link (channel 27) and only then is "withdrawal" sent; the account is cleared only
// when that answer's "success" is "true". Either way what is cleared is exactly the stored
// "PlayerID" and "LoginType" (in one write, so a kill never leaves one without the other) and,
// except for the guest sign-out, the social account's id and token; then the init scene runs.
//
// Every request and platform call runs behind the waiting popup, which its answer closes, so no
// other press can come between. The account-id popup shows the id and never a password; the
// clipboard gets "ID:" and the id. Web links reach the platform only as http(s). Traces
// "member_signed_out" (login type, how) and "member_point_detail". GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQETCMembercenterMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPanel = 1000;
    static constexpr int kFacebookLogout = 107;
    static constexpr int kSupport = 108;
    static constexpr int kKakaoLogout = 109;
    static constexpr int kOtherLogout = 113;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCMembercenterMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_SNSLogout(bool ok, int code, const char* message);
    void res_SNSDropout(bool ok, int code, const char* message);
    void res_withdrawal(CCHttpData* reply);
    void res_get_user_point_detail_info(CCHttpData* reply);

 private:
    explicit ZQETCMembercenterMiddleDialog(MiddleDialogArgs&& args);

    int loginType() const;
    void gameLogout();
    void gameDropout();
    void sendWithdrawal();
    // Clears the account as sign-out and withdrawal do and runs the init scene.
    void leaveAccount(bool clearSocial, const char* how);
    void showPlatformFailure(const char* message);
    void showAccountId();
    void openWebLink(int link, bool loading);
};
