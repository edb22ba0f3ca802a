#pragma once
// The shop's coupon screen ("SHOP_SERIALNUMBER", screen 69): the player types a coupon code into
// field 340 and redeems it (105) with "redeem_receive"; the server delivers the reward to the
// mailbox. An empty field sends nothing. The code goes into the request as every typed text
// does (escaped and percent-encoded), so it can never add or change a field. The field reports an
// overrun of its character limit with tag -1, which shows "ChangeTeamNameError2".
//
// Every answer shows "ZQDefualtPopup.xml" (105 closes it). A refusal shows the code's text:
// 14048 to 14050 their "CouponEventFail…" texts, any other code, 0 included, "ErrorCode". A
// success names the coupon's event ("ucEventType" as an index into the event names of
// ZQCouponEventData; an index past the names reads the first) above "RewardsComplete" and
// "RewardsTypeDes", and "slGiftNotReceiveCounter", when given, becomes the mailbox badge. The
// typed text stays in the field. Trace: "coupon_sent" (characters, never the code),
// "coupon_redeemed" (event, name shown, gifts). GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQShopSerialNumberMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_SerialNumberMiddleDialog.xml";
    static constexpr int kCodeField = 340;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopSerialNumberMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void res_redeem_receive(CCHttpData* reply);

    // The event name of a redeemed coupon: names[eventType], names[0] when eventType lies past the
    // names (or below 0), "" without names.
    static std::string eventName(const std::vector<std::string>& names, std::int64_t eventType);

 private:
    explicit ZQShopSerialNumberMiddleDialog(MiddleDialogArgs&& args);
    engine::Node* popupParent();
    void redeem();

    bool replyAwaited_ = false;
};
