/*
 * Takes a typed name, checks its length where the edition asks for it and passes it on to the
 * result screen. No request is sent from here: the name travels as the parameter of the layout
 * change. A refused name opens a popup and leaves this screen in place, so the user can try again.
 */
#include "game/zq/ui/social/ZQSocialSearchFriendMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/LayoutElement.h"

namespace {

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr int kTitleLabel = 300;
constexpr int kTextBox = 340;
// The same number as kClose, but for a different sender: menuCallback compares it with the
// screen's button, menuPopupCallback compares kClose with the popup's.
constexpr int kSearch = 105;
constexpr int kClose = 105;

// A missing context counts as edition 0, so the length check applies then as well.
int publisher() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

}  // namespace

DefaultDialog* ZQSocialSearchFriendMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialSearchFriendMiddleDialog(std::move(args)));
}

ZQSocialSearchFriendMiddleDialog::ZQSocialSearchFriendMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

// Under editions 0 and 1 "Al" is refused and "Ali" passes; under edition 2 both pass. Two
// characters of three bytes each are refused too, although they take six bytes.
std::string ZQSocialSearchFriendMiddleDialog::refusalOf(const std::string& typed, int edition) {
    if ((edition == 0 || edition == 1) && StringManager::getUTF8_Length(typed) < kShortestName)
        return "ChangeTeamNameError3";
    return {};
}

void ZQSocialSearchFriendMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSearchFriend", false);
    screenkit::setChildText(this, kTitleLabel, screenkit::text("FindFriendID"));
}

void ZQSocialSearchFriendMiddleDialog::menuCallback(engine::Ref* sender) {
    // A tag of -1 is answered with a text of its own, before the action or the text box is looked
    // at.
    if (screenkit::tagOf(sender) == -1) return refuse("ChangeTeamNameError2");
    if (screenkit::actionOf(sender) != kSearch) return;
    auto* box = screenkit::child<BaseEditBox>(this, kTextBox);
    const std::string typed = box ? box->getEditBoxText() : std::string();
    // A missing box and an empty one both end here, without a popup.
    if (typed.empty()) return;
    const std::string refusal = refusalOf(typed, publisher());
    engine::trace::emit("friend_search_entry",
                        {{"characters", StringManager::getUTF8_Length(typed)}, {"refused", refusal}});
    if (!refusal.empty()) return refuse(refusal);
    auto* button = screenkit::child<BaseButton>(this, kSearch);
    // The next screen is named by the button's own layout element, so a button without a target
    // makes the press do nothing.
    const std::string target = button ? layout::text(button->getElement(), "target") : std::string();
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target),
                                        typed.c_str());
}

void ZQSocialSearchFriendMiddleDialog::refuse(const std::string& key) {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(screenkit::text(key))
                                   .withErrorSound()
                                   .withHandler(engine::MenuCallback(
                                       this, &ZQSocialSearchFriendMiddleDialog::menuPopupCallback)));
}

void ZQSocialSearchFriendMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // Only the popup goes; the text box is not touched.
    if (screenkit::actionOf(sender) == kClose)
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
