/*
 * Draws the guild home from the locally held guild data at once, then refreshes it through a chain
 * of requests in which each successful reply starts the next: member list, base information and,
 * for two positions, join requests. The base information goes through a shared receiver and
 * returns as a notification, so the dialog has to be registered before the chain starts. The
 * member list feeds the info popup, and m_bRefreshed tells whether the chain has got as far as the
 * notification. Screen presses are sorted by tag group, popup buttons by a separate callback.
 */
#include "game/zq/ui/guild/ZQGuildInfoMiddleDialog.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/guild/GuildOrderBookCountdown.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildWebPage.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCAsyncHttp.h"
#include "platform/BuildSettings.h"
#include "platform/CVkWordFilter.h"
#include "platform/JsonRead.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;
using screenkit::text;

namespace {

// The same name must be used to register and to remove the observer, and it has to match the name
// the sender posts.
constexpr const char* kBaseInfoNotice = "nc_update_guild_base_info";
// Group tags are whole thousands, so a button's tag is its group plus a small id: 3112 is row 112
// of group 3000. menuCallback depends on this layout.
constexpr int kTitleGroup = 1000;
constexpr int kNoticeGroup = 2000;
constexpr int kMenuGroup = 3000;
constexpr int kInfoGroup = 4000;
constexpr int kChatGroup = 5000;

// An activity type of 0 reads as "strBattleText", and every other value as "strAmityText".
std::string titleOf(const ZQGuildData& guild) {
    return SafeFormat::format("[%s/%s]%s", guild.getAreaCodeNamebyIndex(guild.getGuildAreaCode()),
                              text(guild.getGuildActionType() != 0 ? "strAmityText" : "strBattleText"),
                              guild.getGuildName());
}

// Statuses 1 and 2 both count as war. They are the same two values that light the marks 200 and
// 201 in updateTopInfo, so the two places must change together.
bool atWar(ZQGuildData& guild) {
    const int status = guild.getBattleStatus();
    return status == 1 || status == 2;
}

// Button 105 of group becomes a wide touch area over its panel.
void widenButton(engine::Node* group, float scaleX, float scaleY) {
    // A missing button or menu item ends the helper quietly, so a layout without one still works.
    auto* button = child<BaseButton>(group, 105);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!item) return;
    item->setScaleX(scaleX);
    item->setScaleY(scaleY);
    // Scaling stretches the item's picture along with its touch area, so the opacity is lowered to
    // 1 to keep the panel beneath readable.
    item->setOpacity(1);
}

}  // namespace

ZQGuildInfoMiddleDialog::ZQGuildInfoMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

// Undoes the registration made in updateData. Without it a later notification could be delivered
// to a destroyed dialog.
ZQGuildInfoMiddleDialog::~ZQGuildInfoMiddleDialog() {
    engine::NotificationCenter::instance().removeObserver(this, kBaseInfoNotice);
}

DefaultDialog* ZQGuildInfoMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildInfoMiddleDialog(std::move(args)));
}

// Popup ids and menu rows share numbers, 110 being both the send button of the notice popup and
// the upgrade row, so popups must not report to menuCallback.
engine::MenuCallback ZQGuildInfoMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildInfoMiddleDialog::menuPopupCallback);
}

// Shows the stored values first, so the screen is not blank while the server answers. The error
// handler and the observer are set before the first request, because the later base information
// reply reaches this dialog through them alone. Without game or guild data nothing is drawn or
// requested.
void ZQGuildInfoMiddleDialog::updateData(const std::string&) {
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (!game || !guild) return;
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Main", false);
    updateTopInfo();
    updateNoticeUpdate();
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(this, popups(), this);
    engine::NotificationCenter::instance().addObserver(this, &ZQGuildInfoMiddleDialog::callback_refreshInfoBase,
                                                       kBaseInfoNotice);
    // Reset before the chain starts, so that closing an error popup during it leads away from a
    // screen that was never refreshed.
    m_bRefreshed = false;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_member_list(
        this, httpreply_selector(ZQGuildInfoMiddleDialog::res_guild_member_list), guild->getGuildUniqueNumber(),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
    _initChattingSystem();
    widenButton(childByTag(kChatGroup), 14.0f, 3.0f);
    widenButton(childByTag(kTitleGroup), 14.0f, 1.2f);
    widenButton(childByTag(kInfoGroup), 14.0f, 1.8f);
}

void ZQGuildInfoMiddleDialog::updateRemoteDlg() {
    ZQGuildData* guild = guildscreen::guildData();
    // This is the player's own amount of goods. The guild's stock is a different value, shown in
    // child 302 of the info group.
    if (guild) screenkit::showTopBarBalance(SafeFormat::format("%s : %d", text("strMyMaterialText"), guild->getPlayerGoodsNow()));
}

// Reads everything from the guild data and keeps no state of its own, so it can run again after
// every refresh. updateData uses it for the first drawing and callback_refreshInfoBase for the
// later ones.
void ZQGuildInfoMiddleDialog::updateTopInfo() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    updateRemoteDlg();
    screenkit::setChildText(childByTag(kTitleGroup), 300, titleOf(*guild));
    engine::Node* info = childByTag(kInfoGroup);
    screenkit::setChildText(info, 300, guild->getGuildMasterName());
    screenkit::setChildText(info, 301, SafeFormat::format("%d/%d", guild->getGuildMemberNow(), guild->getGuildMemberMax()));
    screenkit::setChildText(info, 302, SafeFormat::format("%d", guild->getGuildGoodsNow()));
    screenkit::setChildText(info, 303, SafeFormat::format("%d", guild->getGuildLevel()));
    screenkit::setChildText(info, 304, guild->getAreaCodeNamebyIndex(guild->getGuildAreaCode()));
    screenkit::setChildText(info, 305, SafeFormat::format("%d/%d", guild->getOrderBook(), guild->getOrderBookMaxCount()));
    auto* menu = dynamic_cast<DefaultDialog*>(childByTag(kMenuGroup));
    // The texts above are already set at this point. Without the menu only the war marks and the
    // trace are skipped.
    if (!menu) {
        engine::Log::assertion("ZQGuildInfoMiddleDialog", "updateTopInfo", 0);
        return;
    }
    const int status = guild->getBattleStatus();
    // Both marks are set on every call, so a war that has ended hides its mark again: status 2
    // shows 201 and hides 200, status 0 hides both.
    screenkit::showChild(menu, 200, status == 1);
    screenkit::showChild(menu, 201, status == 2);
    engine::trace::emit("guild_home_drawn", {{"guild", guild->getGuildUniqueNumber()},
                                             {"members", guild->getGuildMemberNow()},
                                             {"position", guild->getPosition()},
                                             {"war", status}});
}

void ZQGuildInfoMiddleDialog::updateNoticeUpdate() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    engine::Node* group = childByTag(kNoticeGroup);
    const std::string notice = guild->getGuildNotice();
    // The replacement is for display only, and the stored notice stays empty.
    const std::string shown = notice.empty() ? text("strNoticeText") : notice;
    if (auto* slide = child<BaseSlideText>(group, 300)) slide->setString(shown);
    screenkit::setChildText(group, 300, shown);
    screenkit::showChild(group, 340, false);
    // The edit button is for position 1 alone, narrower than the join-request list, which position
    // 2 gets as well.
    screenkit::showChild(group, 105, guild->getPosition() == 1);
}

// The ladder's result check is switched off, so the presence of "member" decides here whether the
// answer is usable. An empty list passes that test, a missing one does not.
void ZQGuildInfoMiddleDialog::res_guild_member_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_member_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game) return;
    if (!JsonRead::has(result.value, "member")) {
        CGlobalPacketReceiver::sharedReceiver()->onErrorCode(this, popups(), this, 0);
        return;
    }
    // Cleared only after the checks above, so a failed answer leaves the previous list in place.
    m_vecMembers.clear();
    for (const Json::Value& entry : JsonRead::array(result.value, "member")) {
        if (entry.isNull()) continue;
        _ST_GUILDALLIANCE member;
        // Each field is read only if present. A missing one keeps the value a new record starts
        // with, and the member still counts.
        if (JsonRead::has(entry, "slPlayerUniqueNumber")) member.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
        if (JsonRead::has(entry, "ucPosition")) member.position = JsonRead::uint8(entry, "ucPosition");
        if (JsonRead::has(entry, "wstrNickName")) member.nickName = JsonRead::text(entry, "wstrNickName");
        m_vecMembers.push_back(std::move(member));
    }
    // The member figure is taken from the records just read: four entries of which one is null
    // give 3.
    game->getZQGuildData()->setGuildMemberNow(static_cast<std::int16_t>(m_vecMembers.size()));
    engine::trace::emit("guild_member_list", {{"members", static_cast<int>(m_vecMembers.size())}});
    // A second request follows, so a waiting popup is opened again. callback_refreshInfoBase takes
    // it down.
    screenkit::ReplyLadder::openWaitingPopup(this);
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    // The reply goes to the shared receiver and not to this dialog, which is why updateData gave
    // that receiver an error handler.
    NetworkManager::getNetworkManager()->req_guild_info_base(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_guild_info_base),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildInfoMiddleDialog::callback_refreshInfoBase(engine::Ref*) {
    // Set before any return below, so the refresh counts as arrived even when it reports that the
    // player has no guild.
    m_bRefreshed = true;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // A guild number of 0 or less means no guild. The chat leaves the guild room before the screen
    // changes, and no guild figures are drawn.
    if (guild->getGuildUniqueNumber() <= 0) {
        guildscreen::leaveGuildRoom();
        guildscreen::open(getMainMenuDialog(), guildscreen::kNoGuildScreen);
        return;
    }
    updateTopInfo();
    const int position = guild->getPosition();
    // Other positions stop here, before a waiting popup is opened for a request they do not make.
    if (position != 1 && position != 2) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_join_request_list(
        this, httpreply_selector(ZQGuildInfoMiddleDialog::res_guild_join_request_list), guild->getGuildUniqueNumber());
}

void ZQGuildInfoMiddleDialog::res_guild_join_request_list(CCHttpData* reply) {
    // Failures are silent: the badge keeps its count.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_join_request_list")
                                              .withoutResultCheck()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The stored count is replaced only when "success" holds the text "true". With another value
    // the earlier count stays and is the one shown below.
    if (JsonRead::text(result.value, "success") == "true") {
        int count = 0;
        for (const Json::Value& entry : JsonRead::array(result.value, "list"))
            if (!entry.isNull()) ++count;
        guild->setCountJoinRequest(count);
    }
    const int count = guild->getCountJoinRequest();
    if (count <= 0) return;
    if (auto* badge = child<BaseCounter>(childByTag(kMenuGroup), 400)) {
        badge->setVisible(true);
        ZQMainMenuLayer::showCounter(badge, count, count);
    }
}

// Counts over the received list, so it gives 0 for every position until the first member answer
// has arrived.
int ZQGuildInfoMiddleDialog::_getCountMemberOfPosition(int position) const {
    int count = 0;
    for (const _ST_GUILDALLIANCE& member : m_vecMembers)
        if (member.position == position) ++count;
    return count;
}

void ZQGuildInfoMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the id: 3110 / 1000 is 3, which gives group 3000 and leaves id 110.
    const int group = tag / 1000 * 1000;
    const int id = tag - group;
    switch (group) {
        // The id is not looked at here, so a press on any button of this group opens the input.
        case kNoticeGroup:
            openNoticeInput();
            return;
        case kMenuGroup:
            pressMenuRow(id);
            return;
        case kInfoGroup:
            if (id == 105) showInfoPopup();
            return;
        case kChatGroup:
            if (id == 105 && ZqChat::current()) MainMenuEnv::current().showChatTableView(true);
            return;
        default:
            return;
    }
}

// The two rows with their own rule are handled before the general path. The remaining rows take
// their destination from the layout, so a new row needs a "target" attribute there and no code
// here.
void ZQGuildInfoMiddleDialog::pressMenuRow(int id) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    if (id == kWebPageRow) {
        openWebPage();
        return;
    }
    // Refused before the target is read, so during a war the upgrade screen is not opened from
    // this menu.
    if (id == kUpgradeRow && atWar(*guild)) {
        guildscreen::showMessage(this, text("strGuildInBattleError_Upgrade"), popups());
        return;
    }
    const auto* button = child<BaseButton>(childByTag(kMenuGroup), id);
    const std::string target = button ? layout::text(button->getElement(), "target") : std::string();
    engine::trace::emit("guild_home_menu", {{"row", id}, {"target", target}});
    guildscreen::open(getMainMenuDialog(), target);
}

void ZQGuildInfoMiddleDialog::openWebPage() {
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (!game || !guild) return;
    // Done before the address is built, so the value is set even when no page opens.
    guild->setLastViewPageCount(1);
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    // The address is built from the guild's board URL, the player and guild numbers, the security
    // key and the host list of the build settings. It can come back empty, and then the trace
    // records that and no web view is created.
    const std::optional<std::string> page =
        guildwebpage::address(guild->getBoardURL(), profile->GetPlayerUniqueNumber(), guild->getGuildUniqueNumber(),
                              profile->GetSecurityKey(), BuildSettings::instance().text(BuildSettings::kGuildPageHosts));
    engine::trace::emit("guild_web_page", {{"opened", page.has_value()}});
    if (!page) return;
    LayoutManager::getLayoutManager()->createWebviewPopupDialog(this, popups(), *page, true, PRIORITY_1STFLOOR);
}

void ZQGuildInfoMiddleDialog::showInfoPopup() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::sound(screenkit::kErrorSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    PopupDialog* popup = screenkit::openPopup(this, screenkit::PopupDescription(kInfoPopup).withHandler(popups()));
    if (!popup) return;
    // The first member in position 2 gives the name. Without one, or before the list has arrived,
    // the "strNothingText" text stands in.
    std::string subMaster = text("strNothingText");
    for (const _ST_GUILDALLIANCE& member : m_vecMembers) {
        if (member.position == 2) {
            subMaster = member.nickName;
            break;
        }
    }
    const auto line = [](const char* key, const std::string& value) { return SafeFormat::format("%s : %s", text(key), value); };
    const auto count = [](const char* key, int now, int max) { return SafeFormat::format("%s : %d/%d", text(key), now, max); };
    screenkit::setChildText(popup, 300, guild->getGuildName());
    screenkit::setChildText(popup, 301, line("strGuildPositionText1", guild->getGuildMasterName()));
    screenkit::setChildText(popup, 302, line("strGuildPositionText2", subMaster));
    screenkit::setChildText(popup, 303, SafeFormat::format("%s : %d", text("strGuildLevel"), guild->getGuildLevel()));
    screenkit::setChildText(popup, 304, line("strGuildRegion", guild->getAreaCodeNamebyIndex(guild->getGuildAreaCode())));
    screenkit::setChildText(popup, 305, count("strGuildMember", guild->getGuildMemberNow(), guild->getGuildMemberMax()));
    screenkit::setChildText(popup, 306, SafeFormat::format("%s : %d", text("strGuildGoods"), guild->getGuildGoodsNow()));
    static const char* const kRanks[] = {"strGuildPositionText3", "strGuildPositionText4", "strGuildPositionText5"};
    // Index, position and child tag move together: i = 1 counts position 4 and writes child 308
    // with "strGuildPositionText4". The current number comes from the member list, the maximum
    // from the guild data.
    for (int i = 0; i < 3; ++i)
        screenkit::setChildText(popup, 307 + i,
                                count(kRanks[i], _getCountMemberOfPosition(3 + i), guild->getCountOfPosition(3 + i)));
    screenkit::setChildText(popup, 310, count("strGuildPaper", guild->getOrderBook(), guild->getOrderBookMaxCount()));
    if (guild->getOrderBook() < guild->getOrderBookMaxCount()) {
        schedule(&ZQGuildInfoMiddleDialog::schedule_orderBookTimer, 1.0f);
        // The timer's first tick comes a second later, so one call is made by hand to fill the
        // countdown at once.
        schedule_orderBookTimer(0);
    } else {
        screenkit::setChildText(popup, 311, "");
    }
}

// Runs once per second while order books are missing. It looks up the current popup on every tick
// instead of keeping a pointer, so a closed popup cannot leave a stale one behind. Data, too, is
// read afresh, so a new book shows on the next tick.
void ZQGuildInfoMiddleDialog::schedule_orderBookTimer(float) {
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    PopupDialog* popup = LayoutManager::getLayoutManager()->getCurrentPopupDialog();
    if (!game || !guild || !popup) return;
    const std::int64_t now = game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime();
    // Hours become seconds in 64-bit arithmetic: 2 hours give 7200.
    const std::int64_t period = std::int64_t{guild->getOrderBookRecoverHour()} * 3600;
    const std::optional<std::int64_t> remain = guildorderbook::secondsToNext(now, guild->getTimeOrderBookUseDate(), period);
    const int books = guild->getOrderBook();
    const int maximum = guild->getOrderBookMaxCount();
    // With a real period but no remaining time to show, this tick changes nothing and the timer
    // keeps running.
    if (!remain && period > 0) return;
    screenkit::setChildText(popup, 310, SafeFormat::format("%s : %d/%d", text("strGuildPaper"), books, maximum));
    // A period of 0 never brings a book: no countdown, and no timer waiting for one.
    if (remain && books < maximum) {
        screenkit::setChildText(popup, 311, guildorderbook::text(*remain));
        return;
    }
    // Reached when the books are full or no countdown exists. The timer stops itself here and
    // clears the old countdown text.
    unschedule(&ZQGuildInfoMiddleDialog::schedule_orderBookTimer);
    screenkit::setChildText(popup, 311, "");
}

void ZQGuildInfoMiddleDialog::openNoticeInput() {
    screenkit::sound(screenkit::kErrorSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Button 106 of the layout is given the id kSendNotice, so the confirm press arrives in
    // menuPopupCallback as 110.
    PopupDialog* popup = screenkit::openPopup(this, screenkit::PopupDescription(kTextInputPopup)
                                                        .withText(text("strGuildNoticePopup"))
                                                        .withButton(106, kSendNotice)
                                                        .withHandler(popups()));
    screenkit::setChildText(popup, 301, "");
}

// Runs while the input popup is still open, because the typed text lives in that popup's edit box.
// It decides what is sent and keeps it in m_strNotice for the reply handler.
void ZQGuildInfoMiddleDialog::sendNotice() {
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    PopupDialog* popup = LayoutManager::getLayoutManager()->getCurrentPopupDialog();
    if (!game || !guild) return;
    auto* box = child<BaseEditBox>(popup, 340);
    std::string typed = box ? box->getEditBoxText() : std::string();
    CVkWordFilter* filter = CVkWordFilter::instanceBadWordNickName();
    // The filter is asked before the input popup is removed and before m_strNotice changes, so a
    // refused text leaves the earlier notice alone.
    if (!typed.empty() && filter && filter->check(typed)) {
        guildscreen::showMessage(this, text("instanceBadWordError"), popups());
        return;
    }
    // Empty input is turned into a single space, so both cases meet in one comparison below: ""
    // and " " give the standard text, while "Hi" is sent as it is.
    if (typed.empty()) {
        typed = " ";
        if (box) box->setEditBoxText(typed);
    }
    // An empty notice reads as the standard one for every member.
    m_strNotice = typed == " " ? text("strNoticeText") : typed;
    // The edit box belongs to this popup, so it must not be used after this line. The text has
    // already been copied.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_notice_edit(
        this, httpreply_selector(ZQGuildInfoMiddleDialog::res_guild_notice_edit), guild->getGuildUniqueNumber(),
        profile->GetPlayerUniqueNumber(), m_strNotice, profile->GetSecurityKey());
}

void ZQGuildInfoMiddleDialog::res_guild_notice_edit(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_notice_edit").withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The stored notice changes only after the server has accepted it, and it takes the text that
    // was sent, with the standard text already filled in.
    guild->setGuildNotice(m_strNotice);
    updateNoticeUpdate();
}

void ZQGuildInfoMiddleDialog::_initChattingSystem() {
    ZqChat* chat = ZqChat::current();
    engine::Node* group = childByTag(kChatGroup);
    if (chat) {
        // The four lines are handed over from child 303 down to 300, and their order in this list
        // matters to the chat.
        chat->enterGuildMode({child<BaseSlideText>(group, 303), child<BaseSlideText>(group, 302),
                              child<BaseSlideText>(group, 301), child<BaseSlideText>(group, 300)},
                             child<engine::LabelTTF>(group, 304), false);
        // The guide line appears when the chat is in a private or open room but in no guild room:
        // private 2 and guild 0 show it, guild 1 does not.
        if ((chat->privateRoom() >= 1 || chat->openRoom() >= 1) && chat->guildRoom() < 1)
            chat->displayGuildChatGuideMsg(text("strGuildInviteChattingText").c_str());
    }
    // The connection may finish after this dialog is gone. The weak reference lets the callback
    // notice that and do nothing, where a captured raw pointer would dangle.
    engine::WeakRef<ZQGuildInfoMiddleDialog> weak(this);
    MainMenuEnv::current().connectToChatSrv(true, 1, [weak](bool connected) {
        if (weak.get() && connected) MainMenuEnv::current().flushChatMessage();
    });
}

void ZQGuildInfoMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            // Several popups close with this id, so the countdown is stopped here whichever of
            // them was open.
            unschedule(&ZQGuildInfoMiddleDialog::schedule_orderBookTimer);
            // Before the first refresh the screen shows stored values only, so closing a popup
            // then leaves it. After a refresh the player stays.
            if (!m_bRefreshed) guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        case kCloseWebView:
            // The web view is removed separately, before the popup that frames it.
            if (RBWebView* view = RBWebView::sharedWebView()) view->removeWebView();
            layouts->removePriorityPopupDialog(this);
            return;
        // The popup is not closed here, since sendNotice still has to read its edit box and
        // removes it itself.
        case kSendNotice:
            sendNotice();
            return;
        default:
            return;
    }
}
