/*
 * Shows push messages over the main menu, arriving by two paths that both end in showPopup.
 * CreateUI feeds it the message stored before the layer was built, and the push service calls it
 * directly while the layer is on stage. Each call builds a fresh root dialog under the layer and
 * hangs the popup in that dialog, while popup_ only refers to it weakly. CreateUI has to run
 * first, because showPopup reads its root element from document_.
 */
#include "game/zq/ui/mainmenu/ZQPopupLayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/CCPNS.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr const char* kLayout = "ZQPopupLayer.xml";
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr int kPopupZOrder = 2000;
constexpr int kMessageLabel = 300;
constexpr int kCloseButton = 105;

// Clears the stored push message (and its state).
void forgetPushMessage() {
    CCPNS::sharedPNS()->setPushMessage("", nullptr, 0);
}

}  // namespace

// The node comes back without its contents; the scene adds it as a child and then calls initView.
ZQPopupLayer* ZQPopupLayer::create() {
    return engine::makeNode<ZQPopupLayer>();
}

ZQPopupLayer::~ZQPopupLayer() = default;

bool ZQPopupLayer::initView() {
    CreateUI();
    return true;
}

void ZQPopupLayer::onEnter() {
    engine::Layer::onEnter();
    // Registered on stage only: a menu replacing another registers after the old one let go.
    CCPNS::sharedPNS()->setPushMessageCallback(this, static_cast<CCPNS::SEL_PushMessage>(&ZQPopupLayer::showPopup));
}

void ZQPopupLayer::onExit() {
    // The push service holds its message screen: let go of it when the menu leaves the stage.
    CCPNS::sharedPNS()->setPushMessageCallback(nullptr, nullptr);
    engine::Layer::onExit();
}

void ZQPopupLayer::CreateUI() {
    document_ = LayoutManager::getLayoutManager()->getXmlDocWithFile(kLayout);
    // The text is copied into a local string before the stored one is cleared. Clearing it here
    // means a menu built later does not show the same message again.
    const std::string message = CCPNS::sharedPNS()->getPushMessage();
    forgetPushMessage();
    if (!message.empty()) showPopup(nullptr, nullptr, message.c_str());
}

void ZQPopupLayer::showPopup(const char*, const char*, const char* message) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const TiXmlElement* root = layout::rootChild(document_.get(), "DefaultDialog");
    if (root && String2DLGTAGEnum(layout::raw(root, "tag")) == DEFAULTDLG_ROOT) {
        // The dialog of an earlier message goes first, and its popup with it, so messages do not
        // pile up under this tag.
        removeChildByTag(DEFAULTDLG_ROOT, true);
        DefaultDialog* dialog =
            DefaultDialog::create(this, root, engine::MenuCallback(this, &ZQPopupLayer::menuCallback));
        if (dialog) {
            dialog->initWithFile(layouts->convertFolderToCurLocale(layout::text(root, "src")));
            addChild(dialog, 1, DEFAULTDLG_ROOT);
            const engine::Director& director = engine::Director::instance();
            const engine::Size window = director.winSize();
            const float content = director.contentScaleFactor();
            dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            dialog->setPosition(window.width / 2, window.height / 2);
            // The smaller ratio keeps the whole design area inside the window: ratios of 1.5
            // across and 1.2 down give a scale of 1.2.
            dialog->setScale(std::min(window.width * content / LayoutManager::kDesignWidth,
                                      window.height * content / LayoutManager::kDesignHeight));

            std::unique_ptr<TiXmlDocument> popupDocument = layouts->getXmlDocWithFile(kPopupLayout);
            TiXmlElement* element = layout::rootChild(popupDocument.get(), "PopupDialog");
            if (element) {
                // The priority has to be on the element before buildPopup, which builds the popup
                // from it.
                LayoutManager::addHandlerPriorityChildren(element, kPopupPriority);
                PopupDialog* popup =
                    layouts->buildPopup(dialog, engine::MenuCallback(this, &ZQPopupLayer::menuCallback), element);
                if (popup) {
                    if (auto* label = screenkit::child<UnitTTF>(popup, kMessageLabel))
                        label->setString(message ? message : "");
                    dialog->addChild(popup, kPopupZOrder, popup->tag());
                    popup_.reset(popup);
                }
            }
        }
    }
    // Reached even when no dialog or popup could be built, so the trace and the push state below
    // do not depend on the layout.
    engine::trace::emit("push_popup", {{"message", message ? message : ""}, {"shown", popup_.get() != nullptr}});
    const int state = CCPNS::sharedPNS()->getPushState();
    if (state >= 1) layouts->UpdateBottomGuildBattleUI(static_cast<std::uint8_t>(state & 0xff));
}

void ZQPopupLayer::menuCallback(engine::Ref* sender) {
    // Only the last three digits of the tag count, so 105 and 2105 both close the popup.
    if (screenkit::tagOf(sender) % 1000 != kCloseButton) return;
    if (PopupDialog* shown = popup_.get()) shown->removeFromParent();
    popup_.reset();
    forgetPushMessage();
    engine::trace::emit("push_popup_closed");
}
