#include "game/zq/ui/start/ZQStartLayer.h"

#include <json/value.h>

#include "engine/Node.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BaseDialog.h"

using screenkit::gameData;

ZQStartLayer* ZQStartLayer::create() {
    return engine::makeNode<ZQStartLayer>();
}

void ZQStartLayer::CreateUI() {
    m_iGroup = kRootGroup;
    createBaseUI(m_pDialog);
}

void ZQStartLayer::LoginStart() {
    req_Login();
}

void ZQStartLayer::InitLoginUI() {}

void ZQStartLayer::req_Login() {
    if (m_iLoginType == -1) m_iLoginType = 0;
    sendGuestLogin();
}

void ZQStartLayer::loginEnd(const Json::Value& /*reply*/) {
    // The sign-in identity was saved with the reply, in one write (ZQUserGameData::setLogin).
    req_loadData(nullptr);
}

void ZQStartLayer::showLoadingEndUI() {
    showLoadingEndBase();
}

void ZQStartLayer::menuCallback(engine::Ref* sender) {
    if (showUpdateIfRequired()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node && node->tag() == m_iGroup + kStartButton) pressStart();
}

void ZQStartLayer::menuNetworkPopupCallback(engine::Ref* sender) {
    // 105 opens the store page; 116 after a refused login and every other id only close.
    handleOwnPopupPress(sender);
}
