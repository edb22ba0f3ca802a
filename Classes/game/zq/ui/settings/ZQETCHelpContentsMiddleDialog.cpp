/*
 * Shows one page of help text in the main menu: updateData turns the topic number it is given into
 * a string-table key and puts that text into the page label, and the popup handler acts only on
 * the close button.
 */
#include "game/zq/ui/settings/ZQETCHelpContentsMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "manager/LayoutManager.h"

ZQETCHelpContentsMiddleDialog::ZQETCHelpContentsMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQETCHelpContentsMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCHelpContentsMiddleDialog(std::move(args)));
}

void ZQETCHelpContentsMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    // The notice text above is set even without a topic; the page label then keeps what it had.
    // Topic "3" gives the key "ETCHelpText3".
    if (parameter.empty()) return;
    const std::string key = "ETCHelpText" + parameter;
    screenkit::setChildText(this, kPageText, screenkit::text(key));
    engine::trace::emit("etc_help_page", {{"key", key}});
}

void ZQETCHelpContentsMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == settings::kPopupClose) settings::closePopup(this, settings::kPopupClose);
}
