/*
 * The no-guild screen filters what it can locally and leaves the final word to the server. A press
 * on either group leads to a level test, and founding adds a price test; only then does a check
 * request go out behind a waiting popup. Both replies meet in answerCheck, which opens the next
 * screen, shows a message or does nothing. Popup buttons come back through menuPopupCallback as
 * action ids, so a retry or a confirmation re-enters the same check from its start. The base
 * information takes another path: the global receiver gets the reply, and this screen learns of it
 * by notification.
 */
#include "game/zq/ui/guild/ZQGuildMainMiddleDialog.h"

#include <cstdint>
#include <utility>

#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kBaseInfoNotice = "nc_update_guild_base_info";

// Yields 0 when there is no game data; the callers pass the number on untested.
int playerNumber() {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

// A condition line of the popup: its picture 200 sized by its layout; met, it shows its mark 203;
// unmet, the mark goes and its text 201 greys.
void showCondition(engine::Node* popup, int group, bool met) {
    engine::Node* line = popup ? popup->childByTag(group) : nullptr;
    if (!line) return;
    screenkit::scaleByLayoutSize(line->childByTag(200));
    // A met line needs nothing more, since its mark and text colour stay as the layout set them.
    if (met) return;
    screenkit::showChild(line, 203, false);
    if (auto* label = child<UnitTTF>(line, 201)) label->setColor(engine::Color3B(150, 150, 150));
}

}  // namespace

// DefaultDialog is built first and reads the plain fields of args; only the document is moved out,
// for the second base.
ZQGuildMainMiddleDialog::ZQGuildMainMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

ZQGuildMainMiddleDialog::~ZQGuildMainMiddleDialog() {
    // The registration made in updateData names this object, so it has to end with it, or the
    // notice could reach a destroyed screen.
    engine::NotificationCenter::instance().removeObserver(this, kBaseInfoNotice);
}

DefaultDialog* ZQGuildMainMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMainMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMainMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMainMiddleDialog::menuPopupCallback);
}

void ZQGuildMainMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_CreateJoin", false);
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    receiver->setErrorHandler(this, popups(), this);
    // Registered before the request goes out, so the notice cannot arrive while nobody listens.
    engine::NotificationCenter::instance().addObserver(this, &ZQGuildMainMiddleDialog::callback_refreshInfoBase,
                                                       kBaseInfoNotice);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_info_base(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_guild_info_base), playerNumber());
}

void ZQGuildMainMiddleDialog::callback_refreshInfoBase(engine::Ref*) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // With no guild data, or a guild number of 0, the player simply stays on this screen.
    ZQGuildData* guild = guildscreen::guildData();
    // The player is in a guild after all (joined elsewhere, or the check said so).
    if (guild && guild->getGuildUniqueNumber() > 0) guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
}

void ZQGuildMainMiddleDialog::menuCallback(engine::Ref* sender) {
    // Integer division drops the last three digits, so any button inside a group counts as that
    // group: 1105 / 1000 * 1000 gives 1000, and 2106 gives 2000. A tag below 1000 becomes 0 and
    // matches neither.
    const int group = screenkit::tagOf(sender) / 1000 * 1000;
    if (group == kFoundGroup) showCreateConditionPopup();
    if (group == kJoinGroup) joinCheck();
}

// The popup only informs: an unmet line does not stop the flow here, because createChecks compares
// level and price again once the player says yes.
void ZQGuildMainMiddleDialog::showCreateConditionPopup() {
    ZQGuildData* guild = guildscreen::guildData();
    ZQUserGameData* game = gameData();
    if (!guild || !game) return;
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kConditionPopup).withText(screenkit::text("strGuildConditionDes")).withHandler(popups()));
    // Reaching the limit exactly is enough: with a limit of 20, level 20 is met and level 19 is
    // not. createChecks and joinCheck refuse with the matching "less than" test.
    const bool levelMet = guildscreen::playerLevel() >= guild->getGuildCreatePlayerLevelLimit();
    const bool priceMet = game->getZQUserCommonData()->GetRazideRadeCount() >= guildscreen::foundingPrice();
    // These tags are lines inside the popup; they only happen to equal the screen's own group
    // numbers.
    showCondition(popup, 1000, levelMet);
    showCondition(popup, 2000, priceMet);
    engine::trace::emit("guild_create_conditions", {{"level", levelMet}, {"price", priceMet}});
}

// Runs after the condition popup's yes and again from the retry button of a failed request, so the
// local tests are repeated each time. The first one that fails shows its popup and ends the run
// before anything is sent.
void ZQGuildMainMiddleDialog::createChecks() {
    ZQGuildData* guild = guildscreen::guildData();
    ZQUserGameData* game = gameData();
    if (!guild || !game) return;
    const int limit = guild->getGuildCreatePlayerLevelLimit();
    if (guildscreen::playerLevel() < limit) {
        guildscreen::showMessage(this, SafeFormat::format(screenkit::text("strGuildCreateError"), limit), popups());
        return;
    }
    if (game->getZQUserCommonData()->GetRazideRadeCount() < guildscreen::foundingPrice()) {
        // Button 106 is given the action kToShop here, so pressing it arrives as 111 and not as
        // kCreateChecks, which has the value 106.
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(screenkit::text("strUseRazideRadeError"))
                                       .withButton(106, kToShop)
                                       .withHandler(popups())
                                       .withErrorSound());
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_create_check(
        this, httpreply_selector(ZQGuildMainMiddleDialog::res_guild_create_check), playerNumber());
}

void ZQGuildMainMiddleDialog::joinCheck() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    const int limit = guild->getGuildJoinPlayerLevelLimit();
    if (guildscreen::playerLevel() < limit) {
        guildscreen::showMessage(this, SafeFormat::format(screenkit::text("strGuildJoinError"), limit), popups());
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_join_check(
        this, httpreply_selector(ZQGuildMainMiddleDialog::res_guild_join_check), playerNumber());
}

// A reply callback receives only the reply, so each request gets its own method to tell
// answerCheck which check was asked.
void ZQGuildMainMiddleDialog::res_guild_create_check(CCHttpData* reply) {
    answerCheck(guildcheck::Check::Create, reply);
}

void ZQGuildMainMiddleDialog::res_guild_join_check(CCHttpData* reply) {
    answerCheck(guildcheck::Check::Join, reply);
}

void ZQGuildMainMiddleDialog::answerCheck(guildcheck::Check check, CCHttpData* reply) {
    const bool create = check == guildcheck::Check::Create;
    // The checks read their own result; a failed transport offers the same check again.
    const screenkit::ReplyResult result = screenkit::ReplyLadder(create ? "guild_create_check" : "guild_join_check")
                                              .withoutResultCheck()
                                              .withoutServerVersion()
                                              .withRetag(create ? kCreateChecks : kJoinCheck)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    const guildcheck::Answer answer = guildcheck::answerOf(check, code);
    engine::trace::emit("guild_check_answer",
                        {{"check", create ? "create" : "join"}, {"result", code}, {"text_key", answer.key}});
    switch (answer.kind) {
        case guildcheck::Answer::Kind::Nothing:
            return;
        case guildcheck::Answer::Kind::GoOn:
            guildscreen::open(getMainMenuDialog(), create ? guildscreen::kNamingScreen : guildscreen::kSearchScreen);
            return;
        case guildcheck::Answer::Kind::Message: {
            ZQGuildData* guild = guildscreen::guildData();
            std::string text = screenkit::text(answer.key);
            // Only answers flagged withLevelLimit have the number filled in, and it is the limit
            // of the check that ran: founding and joining have separate ones.
            if (answer.withLevelLimit && guild)
                text = SafeFormat::format(text, create ? guild->getGuildCreatePlayerLevelLimit()
                                                       : guild->getGuildJoinPlayerLevelLimit());
            // The answer also picks the action of the message's button, which decides the case
            // menuPopupCallback takes next, for example kReopen.
            guildscreen::showMessage(this, text, popups(), answer.buttonId);
            return;
        }
    }
}

// In each handled case the pressed popup is removed before the next step. createChecks and
// joinCheck may open a popup of their own, and removing afterwards could take away the new one. An
// id not listed leaves the popup open.
void ZQGuildMainMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kCreateChecks:
            layouts->removePriorityPopupDialog(this);
            createChecks();
            return;
        case kJoinCheck:
            layouts->removePriorityPopupDialog(this);
            joinCheck();
            return;
        case kReopen:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kNoGuildScreen);
            return;
        case kToShop:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kPremiumShop);
            return;
        default:
            return;
    }
}
