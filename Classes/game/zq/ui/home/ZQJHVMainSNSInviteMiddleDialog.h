#pragma once
// The invitation screen by recommend code: the player types a friend's account id in edit box 340
// and 106 asks the server for the reward of being recommended; 105 opens the recommend page of
// community link 110 for the player's own id. Texts 300 to 308 explain it; 305 shows the gifts
// received of the most that can be (from "get_recommend_info_for_HVJ"). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQJHVMainSNSInviteMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPageLink = 110;
    static constexpr int kCodeBox = 340;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQJHVMainSNSInviteMiddleDialog"; }

    // The recommend page's address for the player: link with "?id=" and the id percent-encoded;
    // empty unless link is an https address.
    static std::string pageAddress(const std::string& link, const std::string& playerId);
    // The text key of a refused reward's code.
    static std::string errorKey(std::int64_t code);

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void menuNetworkPopupCallback(engine::Ref* sender);

    void res_get_recommend_info_for_HVJ(CCHttpData* reply);
    void res_reward_invited_friend_for_HVJ(CCHttpData* reply);

 private:
    explicit ZQJHVMainSNSInviteMiddleDialog(MiddleDialogArgs&& args);
    void askInfo();
    void showCounts();
    void showPopup(const std::string& text);

    int m_nReceived = 0;
    int m_nMaximum = 0;
};
