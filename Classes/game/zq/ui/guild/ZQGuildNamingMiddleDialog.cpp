/*
 * Takes a guild name from the edit box through a local check, a question popup and a server check,
 * then opens the next founding screen. The name is stored in m_strName only once the local check
 * passes, and from there on that copy is used, not the edit box. The button handler and the popup
 * handler are separate, which matters because kOk and kClose are both 105.
 */
#include "game/zq/ui/guild/ZQGuildNamingMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CVkWordFilter.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseEditBox.h"

using screenkit::child;

namespace {

// The team name's rules with the length always required (as for the publishers that require it).
constexpr int kPublisherNeedingLength = 0;

}  // namespace

ZQGuildNamingMiddleDialog::ZQGuildNamingMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQGuildNamingMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildNamingMiddleDialog(std::move(args)));
}

void ZQGuildNamingMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_SetName", false);
    screenkit::setChildText(this, 300, screenkit::text("strGuildNaming") + "\n\n" + screenkit::text("strTutorialTeamNaming2"));
    screenkit::setChildText(this, 301, screenkit::text("strNameText"));
}

void ZQGuildNamingMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kOk) return;
    auto* box = child<BaseEditBox>(this, kNameBox);
    // A missing edit box gives an empty name, which ends in the Empty case.
    const std::string name = box ? box->getEditBoxText() : std::string();
    using Check = ZQTutorialTeamNamingMiddleDialog::NameCheck;
    const Check check =
        ZQTutorialTeamNamingMiddleDialog::checkName(name, kPublisherNeedingLength, CVkWordFilter::instanceBadWordNickName());
    // Indexed by the check's enum value, so the order must follow NameCheck. The trace comes
    // before the switch and so records refused names too.
    static const char* const kChecks[] = {"empty", "too_short", "filtered", "good"};
    engine::trace::emit("guild_name_checked",
                        {{"verdict", kChecks[static_cast<int>(check)]}, {"chars", StringManager::getUTF8_Length(name)}});
    const engine::MenuCallback popups(this, &ZQGuildNamingMiddleDialog::menuPopupCallback);
    switch (check) {
        case Check::Empty:
            return;
        case Check::TooShort:
            guildscreen::showMessage(this, screenkit::text("ChangeTeamNameError3"), popups);
            return;
        case Check::Filtered:
            guildscreen::showMessage(this, screenkit::text("ChangeTeamNameError4"), popups);
            return;
        case Check::Good:
            break;
    }
    // Stored before the question opens, because the popup's yes button sends this copy.
    m_strName = name;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(name + screenkit::text("strTutorialTeamNamingCheck2"))
                                   .withHandler(popups));
}

void ZQGuildNamingMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id == kClose) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // A close press also ends here, as 105 is not kSendName. The empty test stops a request when
    // no name has passed the check yet.
    if (id != kSendName || m_strName.empty()) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_check_name(
        this, httpreply_selector(ZQGuildNamingMiddleDialog::res_guild_check_name), m_strName);
}

void ZQGuildNamingMiddleDialog::res_guild_check_name(CCHttpData* reply) {
    const engine::MenuCallback popups(this, &ZQGuildNamingMiddleDialog::menuPopupCallback);
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_check_name").withoutResultCheck().withHandler(popups).run(this, reply);
    if (!result.ok()) return;
    // Any refusal reads as a name in use, whatever its code.
    if (JsonRead::text(result.value, "success") != "true") {
        guildscreen::showMessage(this, screenkit::text("ChangeTeamNameError"), popups);
        return;
    }
    // The name is put into the guild data before the next screen opens, so it is already there
    // when that screen starts.
    if (ZQGuildData* guild = guildscreen::guildData()) guild->setGuildName(m_strName);
    // The popup belongs to this dialog, so it is removed before another screen is opened.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    guildscreen::open(getMainMenuDialog(), guildscreen::kCreateScreen);
}
