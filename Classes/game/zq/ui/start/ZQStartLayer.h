#pragma once
// The start layer of every plain edition: no sign-in choice, the player is signed in at once as
// this device's guest (the stored "PlayerID", empty on the first start, and the guest password
// setting), the data-load chain follows, and the start press opens the main menu. The root
// dialog of the start layout is its group (50000): the start press arrives as 50105. A refused
// login leaves the start screen with its message; the popup's button only closes it. GL thread.

#include "game/zq/ui/start/AbsStartLayer.h"

class ZQStartLayer : public AbsStartLayer {
 public:
    static ZQStartLayer* create();

    std::string className() const override { return "ZQStartLayer"; }

    void menuCallback(engine::Ref* sender) override;
    void menuNetworkPopupCallback(engine::Ref* sender) override;
    void CreateUI() override;
    void LoginStart() override;
    void InitLoginUI() override;
    void req_Login() override;
    void loginEnd(const Json::Value& reply) override;
    void showLoadingEndUI() override;
};
