/*
 * Shows a menu whose rows are fixed by the publisher and leads from each row to a layout or to the
 * chat. The rows are built once, in the constructor, and their order is the shared key: drawing
 * looks a row up by its index, and a press recovers the same index from the sender's tag. A row's
 * place and its target index are separate numbers, so a press has to go through m_vectRowInfo to
 * find where it leads.
 */
#include "game/zq/ui/social/ZQSocialMiddleDialog.h"

#include <utility>

#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// Without a context this gives 0, so the menu then has the rows of publisher 0.
int publisher() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

}  // namespace

ZQSocialMiddleDialog::ZQSocialMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_vectRowInfo(rowsFor(publisher())) {
    // The count comes from the finished vector, so the list has as many rows as
    // drawListItemCallback can fill.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vectRowInfo.size()));
}

DefaultDialog* ZQSocialMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialMiddleDialog(std::move(args)));
}

// The first four rows are common; from the fifth on, place and target part. Under publisher 0
// guild_invite is row 5 but has target 6, because sns (target 5) is left out; under publisher 1 it
// is row 6, also with target 6.
std::vector<ZQSocialMiddleDialog::_ROW_INFO> ZQSocialMiddleDialog::rowsFor(int publisher) {
    std::vector<_ROW_INFO> rows = {
        {1, 0, "friend_list"}, {2, 1, "friend_search"}, {3, 2, "friend_invite"}, {4, 3, "mail"}};
    if (publisher == 0) {
        rows.push_back({7, 4, "chatting"});
        rows.push_back({6, 6, "guild_invite"});
    } else if (publisher == 1) {
        rows.push_back({7, 4, "chatting"});
        rows.push_back({5, 5, "sns"});
        rows.push_back({6, 6, "guild_invite"});
    } else {
        rows.push_back({5, 5, "sns"});
        rows.push_back({6, 6, "guild_invite"});
    }
    return rows;
}

// The names must match those in rowsFor, as an unknown one counts 0. Mail adds three counts: 2
// messages, 1 friend news and 3 gifts show 6.
int ZQSocialMiddleDialog::badgeOf(const std::string& name, const ZQUserCommonData& profile) {
    if (name == "friend_invite") return profile.GetInviteCount();
    if (name == "mail") return profile.GetMessageCount() + profile.GetFriendNewsCount() + profile.GetGiftCount();
    if (name == "guild_invite") return profile.GetGuildInviteCount();
    return 0;
}

int ZQSocialMiddleDialog::getRowIndexByName(const std::string& name) const {
    for (std::size_t i = 0; i < m_vectRowInfo.size(); ++i)
        if (m_vectRowInfo[i].name == name) return static_cast<int>(i);
    return -1;
}

// The parameter is ignored, since the rows are already set by the constructor.
void ZQSocialMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiSocial"));
}

void ZQSocialMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // A cell beyond the rows is hidden, not left showing an undrawn caption.
    if (row < 0 || row >= static_cast<int>(m_vectRowInfo.size())) {
        cell->setVisible(false);
        return;
    }
    const _ROW_INFO& info = m_vectRowInfo[static_cast<std::size_t>(row)];
    if (auto* caption = child<UnitSprite>(cell, kCaptionImage))
        caption->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_SocialMenu_Text%d.png", screenkit::text("Locale"), info.image));
    ZQUserGameData* game = gameData();
    // Without game data the count is 0 and the row is still drawn, only without its badge.
    const int count = game ? badgeOf(info.name, *game->getZQUserCommonData()) : 0;
    // A row without a count keeps its badge as laid out (hidden).
    if (auto* badge = count != 0 ? child<BaseCounter>(cell, kBadge) : nullptr) {
        badge->setVisible(true);
        ZQMainMenuLayer::showCounter(badge, count, count);
    }
    engine::trace::emit("social_menu_row", {{"row", row}, {"name", info.name}, {"badge", count}});
}

void ZQSocialMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so rows 0 to 999 above LISTITEMDLG pass:
    // LISTITEMDLG + 3 is row 3. This needs LISTITEMDLG to be a multiple of 1000.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    // The opened list starts fresh.
    if (ZQUserGameData* game = gameData()) {
        // This comes before the row and its target are checked, so a press that opens nothing
        // resets the list position too.
        ZQSocialData* social = game->getZQSocialData();
        social->ClearCurType();
        social->ClearCurPage();
        social->ClearCurRow();
    }
    if (row < 0 || row >= static_cast<int>(m_vectRowInfo.size())) return;
    const _ROW_INFO& info = m_vectRowInfo[static_cast<std::size_t>(row)];
    const std::string target = screenkit::listTarget(getElement(), info.target);
    engine::trace::emit("social_menu_press", {{"row", row}, {"name", info.name}, {"target", target}});
    if (target.empty()) return;
    // The chat item is no layout file, so it must branch off before the target is loaded as one.
    if (target == kChatTarget) {
        connectChat();
        return;
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}

// The completion may run after this menu is gone, so it captures a weak reference and not the menu
// itself.
void ZQSocialMiddleDialog::connectChat() {
    engine::WeakRef<ZQSocialMiddleDialog> weak(this);
    MainMenuEnv::current().connectToChatSrv(false, 0, [weak](bool connected) {
        // A menu that went before the connection was made opens nothing.
        if (!weak.get() || !connected) return;
        MainMenuEnv::current().showChatTableView(false);
    });
}

void ZQSocialMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // Other actions only play the sound and leave the popup open.
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
