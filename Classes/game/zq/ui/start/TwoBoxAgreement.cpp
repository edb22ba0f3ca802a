/*
 * Runs an agreement popup with two check boxes on a start layer, from filling in the texts to
 * judging the server's answer. show() opens the popup, and the handler given at construction is
 * expected to pass its button presses to press(), which toggles a box, opens a full text in a web
 * popup or sends the agreement. Whether a box is checked is read from the visibility of its image
 * in the open popup. After sending, answer() takes one reply, and a failure opens a popup whose
 * buttons lead back to show().
 */
#include "game/zq/ui/start/TwoBoxAgreement.h"

#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "game/zq/ui/start/AgreementTexts.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "platform/CCPNS.h"
#include "platform/RBWebView.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace {

constexpr engine::Color3B kEnabledTint{255, 255, 255};
constexpr engine::Color3B kDisabledTint{100, 100, 100};

PopupDialog* firstFloor() {
    return LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR);
}

}  // namespace

// The layer is used by reference in later calls, so it has to outlive this object.
TwoBoxAgreement::TwoBoxAgreement(AbsStartLayer& layer, Links links, engine::MenuCallback handler,
                                 SEL_HttpReply reply)
    : layer_(layer), links_(links), handler_(std::move(handler)), reply_(reply) {}

bool TwoBoxAgreement::load() {
    return AgreementTexts::load(texts_);
}

void TwoBoxAgreement::show() {
    // Texts once loaded are reused each time the popup is reopened. After a failed load the list
    // is still empty, so the next show() tries the file again; the popup opens either way.
    if (texts_.empty()) load();
    PopupDialog* popup = screenkit::openPopup(&layer_, screenkit::PopupDescription(kPopup).withHandler(handler_));
    engine::trace::emit("start_agreement", {{"texts", static_cast<int>(texts_.size())}});
    if (!popup) return;
    const int groups[] = {kFirstTextGroup, kSecondTextGroup};
    // Texts pair with groups by position, and any beyond the second are ignored. With one text,
    // only the first group's label is set and the second keeps what the layout gave it.
    for (std::size_t i = 0; i < 2 && i < texts_.size(); ++i) {
        if (auto* label = screenkit::child<engine::LabelTTF>(popup->childByTag(groups[i]), kText)) {
            label->setString(texts_[i]);
        }
    }
    // Brings the confirm button in line with the boxes before the first press.
    updateConfirmButton();
}

bool TwoBoxAgreement::checked(int group) const {
    auto* check = screenkit::child<engine::Node>(screenkit::child<engine::Node>(firstFloor(), group), kCheckImage);
    // A missing popup, group or image counts as unchecked, which keeps confirming disabled.
    return check && check->isVisible();
}

void TwoBoxAgreement::updateConfirmButton() {
    auto* button = screenkit::child<BaseButton>(firstFloor(), kConfirmButton);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    const bool first = checked(kFirstTextGroup);
    const bool second = checked(kSecondTextGroup);
    const bool both = first && second;
    if (item) {
        // press() does not test the boxes when confirming; it relies on the item being enabled
        // only while both are checked.
        item->setEnabled(both);
        item->setColor(both ? kEnabledTint : kDisabledTint);
    }
    engine::trace::emit("start_agreement_checks", {{"first", first}, {"second", second}, {"confirm", both}});
}

void TwoBoxAgreement::press(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // A button inside a group carries the group's number plus its own action id as tag, so
    // subtracting the id leaves the group. A button whose tag equals its id gives group 0.
    const int group = screenkit::tagOf(sender) - id;
    const bool inTextGroup = group == kFirstTextGroup || group == kSecondTextGroup;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    switch (id) {
        case kCheckButton:
            if (!inTextGroup) return;
            if (auto* check =
                    screenkit::child<engine::Node>(screenkit::child<engine::Node>(firstFloor(), group), kCheckImage)) {
                check->setVisible(!check->isVisible());
            }
            // Must follow the toggle, because the button state is worked out from the images'
            // visibility.
            updateConfirmButton();
            return;
        case kFullTextButton: {
            if (!inTextGroup) return;
            ZQUserGameData* game = screenkit::gameData();
            const int link = group == kFirstTextGroup ? links_.first : links_.second;
            const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(link) : std::string();
            // The agreement popup makes way for the web popup, which takes the same first-floor
            // priority; show() builds it anew when the web popup is closed.
            layout->removePriorityPopupDialog(&layer_);
            PopupDialog* web = layout->createWebviewPopupDialog(&layer_, handler_, url, false, PRIORITY_1STFLOOR);
            if (web) {
                if (engine::Node* image = web->childByTag(200)) image->setVisible(true);
                // Gives the web popup's button its own id, so that its press arrives at the
                // kWebClose case below.
                screenkit::setButtonId(web, 105, kWebClose);
            }
            return;
        }
        case kConfirmButton:
            layout->removePriorityPopupDialog(&layer_);
            // Set before the request, since answer() ignores a reply that arrives while this is
            // false.
            awaited_ = true;
            engine::trace::emit("start_agreement_sent", {});
            NetworkManager::getNetworkManager()->req_setAgreementInfo(&layer_, reply_, CCPNS::sharedPNS()->getUuid());
            return;
        case kWebClose:
            // The web view is taken down separately from the popup that frames it, and both go
            // before the agreement is shown again.
            RBWebView::sharedWebView()->removeWebView();
            layout->removePriorityPopupDialog(&layer_);
            show();
            return;
        case kAgain:
            layout->removePriorityPopupDialog(&layer_);
            show();
            return;
        default:
            return;
    }
}

bool TwoBoxAgreement::answer(CCHttpData* reply) {
    if (!awaited_) return false;
    // Each confirmation is good for one answer; a repeated reply returns false without touching
    // the popups.
    awaited_ = false;
    // Removed before the judging, because judgeAnswer() may open the error popup, which a later
    // removal could take away again.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(&layer_);
    return judgeAnswer(layer_, reply, handler_, kAgain);
}

namespace {

// The error popup whose buttons both offer the agreement again.
void offerAgain(AbsStartLayer& layer, const engine::MenuCallback& handler, int retryId, const std::string& text) {
    // Both buttons get the same id, so either choice leads to the same action; answer() passes
    // kAgain, which press() turns into a new show().
    screenkit::openPopup(&layer, screenkit::PopupDescription(AbsStartLayer::kPopupLayout)
                                     .withText(text)
                                     .withHandler(handler)
                                     .withButton(105, retryId)
                                     .withButton(106, retryId)
                                     .withErrorSound());
}

}  // namespace

// Works from its arguments alone and reads no member, so the caller decides which handler and
// retry id the error popup uses. The callbacks copy the handler and the id but refer to the layer,
// which must stay alive as long as they can run.
bool TwoBoxAgreement::judgeAnswer(AbsStartLayer& layer, CCHttpData* reply, const engine::MenuCallback& handler,
                                  int retryId) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("setAgreementInfo")
            .keepingWaitingPopup()
            .withoutServerVersion()
            .withPopupForCodeZero()
            .withoutMaintenanceTest()
            .showingErrorsWith([&layer, handler, retryId](const screenkit::ReplyResult&, const std::string& text) {
                offerAgain(layer, handler, retryId, text);
            })
            .onUnreadable([&layer, handler, retryId] { offerAgain(layer, handler, retryId, screenkit::text("WebError")); })
            .run(&layer, reply);
    // The sign-in follows only an agreement the server recorded: a lost, refused or unreadable
    // answer offers the agreement again.
    return result.ok();
}
