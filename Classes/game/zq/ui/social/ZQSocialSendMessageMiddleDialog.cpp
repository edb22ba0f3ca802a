/*
 * Sends a typed message to one player and then returns to the screen the user came from.
 * updateData takes the receiver, the way back and the shown name from a single text parameter, so
 * it has to run before a message is sent. The send button starts the request, its reply opens a
 * popup for success or failure, and that popup's button leads back through goBack, as does the
 * back button.
 */
#include "game/zq/ui/social/ZQSocialSendMessageMiddleDialog.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr int kPanel = 1000;
constexpr int kNameLabel = 300;
constexpr int kTextLabel = 301;
constexpr int kFrame = 201;
constexpr int kTextBox = 340;
constexpr int kSend = 105;
constexpr int kBack = 106;

}  // namespace

// Splits "receiver:back layout:name" at the first two colons only, so "42:a.xml:Al:Bo" gives 42,
// "a.xml" and "Al:Bo". Missing parts keep the defaults of Parameter.
ZQSocialSendMessageMiddleDialog::Parameter ZQSocialSendMessageMiddleDialog::parseParameter(const std::string& text) {
    Parameter parameter;
    const std::size_t first = text.find(':');
    // Without a colon, first is npos and the whole text is taken as the number.
    const std::string number = text.substr(0, first);
    try {
        std::size_t used = 0;
        const long value = number.empty() ? 0 : std::stol(number, &used);
        // The used count rejects trailing characters, so "42x" gives 0 and not 42. Zero, negative
        // values and values above the largest 32-bit signed number also become 0.
        parameter.receiver = used == number.size() && value > 0 && value <= 0x7fffffff ? static_cast<int>(value) : 0;
    } catch (...) {
        // std::stol throws when there are no digits or the number does not fit a long; both cases
        // count as no receiver.
        parameter.receiver = 0;
    }
    if (first == std::string::npos) return parameter;
    const std::size_t second = text.find(':', first + 1);
    // The length leaves out both colons: in "42:a.xml:Bo" they stand at 2 and 8, and 8 - 2 - 1 = 5
    // characters make "a.xml".
    parameter.backTarget = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) parameter.name = text.substr(second + 1);
    return parameter;
}

DefaultDialog* ZQSocialSendMessageMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialSendMessageMiddleDialog(std::move(args)));
}

// The layout's own "backtarget" is the default way back. getElement() can be called here because
// the base classes are built before the members.
ZQSocialSendMessageMiddleDialog::ZQSocialSendMessageMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_strBackTarget(layout::text(getElement(), "backtarget")) {}

void ZQSocialSendMessageMiddleDialog::updateData(const std::string& text) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSendMessage", false);
    engine::Node* panel = childByTag(kPanel);
    // An empty text keeps the receiver, the name and the way back as they are.
    if (!text.empty()) {
        const Parameter parameter = parseParameter(text);
        m_nReceiver = parameter.receiver;
        // A target in the parameter takes precedence over the layout's; an empty one leaves the
        // layout's in force.
        if (!parameter.backTarget.empty()) m_strBackTarget = parameter.backTarget;
        screenkit::setChildText(panel, kNameLabel, parameter.name);
        if (auto* frame = child<UnitSprite>(panel, kFrame)) {
            const float csf = engine::Director::instance().contentScaleFactor();
            // The scale follows the content scale factor: a factor of 2 gives 1080 by 100.
            frame->setScaleX(540 * csf);
            frame->setScaleY(50 * csf);
        }
    }
    auto* box = child<BaseEditBox>(panel, kTextBox);
    if (!box) {
        // The layout must hold the text box.
        engine::Log::assertion(__FILE__, "ZQSocialSendMessageMiddleDialog::updateData", __LINE__);
        return;
    }
    box->setLabelViewer(child<UnitTTF>(panel, kTextLabel));
}

// Gives an empty text when the box is missing, which menuCallback treats as nothing to send.
std::string ZQSocialSendMessageMiddleDialog::typedText() const {
    auto* box = child<BaseEditBox>(childByTag(kPanel), kTextBox);
    return box ? box->getEditBoxText() : std::string();
}

void ZQSocialSendMessageMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kSend: {
            const std::string message = typedText();
            if (message.empty()) return;
            ZQUserCommonData* common = GameContext::getCtx()->getZQUserGameData()->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_message_send(
                this, httpreply_selector(ZQSocialSendMessageMiddleDialog::res_message_send),
                common->GetPlayerUniqueNumber(), m_nReceiver, kMessageType, message, common->GetSecurityKey());
            return;
        }
        case kBack:
            goBack();
            return;
        default:
            return;
    }
}

// The ladder skips its result check so that a refusal reaches the code below, which picks the
// text. Replies the ladder has dealt with itself stop at ok().
void ZQSocialSendMessageMiddleDialog::res_message_send(CCHttpData* reply) {
    const engine::MenuCallback popups(this, &ZQSocialSendMessageMiddleDialog::menuPopupCallback);
    // A refusal shows this screen's own text whatever its code.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("message_send")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups)
                                              .run(this, reply);
    if (!result.ok()) return;
    // A missing "success" reads as an empty text and counts as not sent. A JSON boolean true also
    // passes, since asString() turns it into "true".
    const bool sent = result.value.isObject() && result.value.get("success", "").asString() == "true";
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(screenkit::text(sent ? "SocialMessageSend" : "SocialMessageSendError")).withHandler(popups);
    if (!sent) popup.withErrorSound();
    engine::trace::emit("message_sent", {{"receiver", m_nReceiver}, {"sent", sent}});
    screenkit::openPopup(this, popup);
}

void ZQSocialSendMessageMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps this screen alive to the end of the method, as goBack still uses its members after the
    // popup is removed.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Read before the popup is removed, because the sender may go with it.
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Both the success and the failure popup come here, so button 105 leaves the screen even when
    // the message was not sent.
    if (id == 105) goBack();
}

// Uses the target left by the constructor or updateData, and passes the next screen no parameter.
void ZQSocialSendMessageMiddleDialog::goBack() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(m_strBackTarget),
                                        nullptr);
}
