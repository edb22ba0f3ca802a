/*
 * Shared drawing and press handling for screens that list a set of rows in list view 1. A screen
 * calls showRows to set the count and rebuild, fills cells through rowCell, drawResetRow and
 * showCondition, and turns a later press back into a row with rowOf. No state is held here; the
 * list, its cells and the tags on the buttons carry it.
 */
#include "game/zq/ui/guild/GuildSetScreen.h"

#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace guildset {

void showPlayerGoods() {
    if (ZQGuildData* guild = guildscreen::guildData())
        screenkit::showTopBarBalance(
            SafeFormat::format("%s : %d", screenkit::text("strMyMaterialText"), guild->getPlayerGoodsNow()));
}

namespace {
constexpr int kListCell = 45000;
constexpr int kSecondCell = 46000;
constexpr int kCellBackdrop = 54000;
constexpr int kResetButton = 108;
}  // namespace

int rowOf(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits: 45003 gives group 45000 and row 3. The same
    // row comes from 46003, so callers need not know which group was pressed. Rows have to stay
    // below 1000, or they would run into the next group.
    const int group = tag / 1000 * 1000;
    return group == kListCell || group == kSecondCell ? tag - group : tag % 1000;
}

void showRows(int rows) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The count is set before the list is reset and visited, so the rebuild works from the new
    // number.
    layouts->setListItemRowNumofListview1(rows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
        list->setClickEnable(false);
    }
}

DefaultDialog* rowCell(int row) {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    // Negative rows are turned away before the cast, which would make -1 a huge unsigned row.
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    return cell ? dynamic_cast<DefaultDialog*>(cell->childByTag(kListCell)) : nullptr;
}

void drawResetRow(DefaultDialog* cell, int row, int lastImage) {
    if (!cell) return;
    screenkit::showChild(cell, kCellBackdrop, false);
    for (int tag = 200; tag <= lastImage; ++tag) screenkit::showChild(cell, tag, false);
    for (int tag = 105; tag <= kResetButton; ++tag) screenkit::showChild(cell, tag, false);
    // The loop above hides this button as well, so showing it has to come after.
    screenkit::showChild(cell, kResetButton, true);
    // The button carries the bare row, which rowOf hands back unchanged: 4 % 1000 is 4.
    if (auto* button = screenkit::child<BaseButton>(cell, kResetButton)) button->setTagCCMenuItem(row);
    cell->initWithFile("ZQ/Image/zeropoint.png");
}

std::string rewardsText(int playerGoods, int contribution, int guildGoods) {
    using screenkit::text;
    return SafeFormat::format("[%s] %s:%d  %s:%d\n[%s] %s:%d", text("strNormalRewardText"), text("strMaterialText"),
                              playerGoods, text("strContributionText"), contribution, text("strGuildRewardText"),
                              text("strMaterialText"), guildGoods);
}

void showCondition(engine::Node* cell, int tag, const std::string& text, bool falling_short) {
    if (auto* label = screenkit::child<UnitTTF>(cell, tag)) {
        // The colour is set in both cases, so a label that was red turns white again once the
        // condition is met.
        label->setString(text);
        label->setColor(falling_short ? engine::Color3B(255, 0, 0) : engine::Color3B(255, 255, 255));
    }
}

void askAcknowledgement(engine::Node* screen, const engine::MenuCallback& popups, const Json::Value& reply,
                        const char* needKey, const char* first, const char* second, int id) {
    if (JsonRead::integer(reply, needKey) != 1) return;
    // The nickname is filled into first, and that result goes in as an argument of the outer
    // format, so a percent sign in a nickname is not read as a placeholder.
    const std::string message = SafeFormat::format(
        "%s\n%s", SafeFormat::format(screenkit::text(first), JsonRead::text(reply, "wstrInitializePlayerNickName")),
        screenkit::text(second));
    screenkit::openPopup(screen, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                     .withText(message)
                                     .withButton(106, id)
                                     .withHandler(popups));
}

}  // namespace guildset
