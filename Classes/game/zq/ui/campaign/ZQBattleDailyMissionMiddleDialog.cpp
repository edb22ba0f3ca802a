/*
 * Lists the daily missions with a progress figure each and opens the screen of the row that is
 * tapped. The list stays at zero rows until a status has been stored; statusArrived then sets the
 * row count and makes the list draw itself. Each cell gets its figure from rowFigure, which reads
 * the shared DailyMissionState, so the figures are as recent as that state. The row number ties
 * everything together: title picture, figure, tap tag and target screen.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"

namespace {

constexpr int kListGroup = 45000;
constexpr int kTitle = 201;
constexpr int kFigure = 330;
constexpr int kAttendMark = 202;
// The order is fixed by the title pictures, numbered row + 1, and by the cell template's targets;
// moving a row means moving those too.
enum Row { kToday = 0, kThreeTry = 1, kRankNClear = 2, kAttend = 3, kOneOnOne = 4 };

// Today's index plus one when today's record is done: the days done so far.
int daysDone(DailyMissionState::DailyGoal& goal) {
    // Today is worked out anew from the server time, as the day may have changed since the list
    // was stored. On the third day (idxToday 2) the result is 2, or 3 once today's record is
    // completed; with no record for today it is idxToday alone.
    DailyMissionState::resetToday(goal, UiGameEnv::current().serverTime());
    const _GOAL_STATUS* today = goal.todayRecord();
    return goal.idxToday + (today && today->completed == 1 ? 1 : 0);
}

}  // namespace

ZQBattleDailyMissionMiddleDialog::ZQBattleDailyMissionMiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_quest_goal_status_get", "strNotiBattle_DailyMission") {
    // The row count is held by the shared LayoutManager, so it is cleared here to keep rows from
    // being drawn before the status is in.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQBattleDailyMissionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMissionMiddleDialog(std::move(args)));
}

void ZQBattleDailyMissionMiddleDialog::sendStatusRequest() {
    CGlobalPacketReceiver* receiver = CGlobalPacketReceiver::sharedReceiver();
    NetworkManager::getNetworkManager()->req_Quest_Goal_StatusGet(
        receiver, httpreply_selector(CGlobalPacketReceiver::res_Quest_Goal_StatusGet),
        UiGameEnv::current().playerUniqueNumber());
}

void ZQBattleDailyMissionMiddleDialog::statusArrived(bool stored) {
    if (!stored) return;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // The count has to be set before the list is reset and visited, since the redraw goes by it.
    layout->setListItemRowNumofListview1(kRows);
    if (BaseListView* list = layout->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
}

std::string ZQBattleDailyMissionMiddleDialog::rowFigure(int row) {
    switch (row) {
        case kToday: {
            const std::vector<_MISSION>& list = DailyMissionState::today().list;
            int done = 0;
            // Done missions against all of today's; an empty list gives "0/0".
            for (const _MISSION& mission : list) done += mission.complete() ? 1 : 0;
            return SafeFormat::format("%d/%d", done, static_cast<int>(list.size()));
        }
        case kThreeTry: {
            DailyMissionState::DailyGoal& goal = DailyMissionState::threeTry();
            return SafeFormat::format("%d/%d", daysDone(goal), static_cast<int>(goal.list.size()));
        }
        case kRankNClear: {
            const std::vector<_GOAL_STATUS>& goals = DailyMissionState::rankNClear();
            int claimable = 0;
            // Unlike the other rows, this one counts rewards waiting to be claimed, not progress:
            // of five goals with two completed and one of those received, it shows "1/5". Claiming
            // lowers the number.
            for (const _GOAL_STATUS& goal : goals) claimable += goal.completed != 0 && goal.received == 0 ? 1 : 0;
            return SafeFormat::format("%d/%d", claimable, static_cast<int>(goals.size()));
        }
        case kAttend:
            // Only the days done, without a total.
            return SafeFormat::format("%d", daysDone(DailyMissionState::attend()));
        case kOneOnOne: {
            const _MISSION& mission = DailyMissionState::oneOnOne().mission;
            return SafeFormat::format("%d/%d", mission.count, mission.maximum);
        }
        default:
            return std::string();
    }
}

void ZQBattleDailyMissionMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= kRows) return;
    if (auto* title = screenkit::child<UnitSprite>(cell, kTitle)) {
        const std::string locale = screenkit::text("Locale");
        // Titles are pictures with text, so they come from the folder of the current locale; row 0
        // uses Menu1.
        title->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_Text_Battle_DailyMissionMenu%d.png", locale, row + 1));
    }
    auto* figure = screenkit::child<UnitBMFont>(cell, kFigure);
    if (figure) figure->setString(rowFigure(row));
    // Set for every row, not just the attendance one, so a cell drawn for another row does not
    // keep the mark.
    if (engine::Node* mark = cell->childByTag(kAttendMark)) mark->setVisible(row == kAttend);
    if (figure && row == kAttend) {
        // Beside the attendance mark.
        figure->setPositionfromElement();
        // The offset is taken from the layout position restored just above; without that, each
        // redraw would push the figure another 40 to the left.
        figure->setPosition(figure->position().x - 40, figure->position().y);
    }
}

void ZQBattleDailyMissionMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Row buttons are tagged from 45000 upwards, so the tag less 45000 is the row; taps from
    // anything else are ignored.
    if (tag < kListGroup || tag >= kListGroup + kRows) return;
    const int row = tag - kListGroup;
    // The cell template names the screen of each row.
    const std::string target = screenkit::listTarget(getElement(), row);
    engine::trace::emit("daily_mission_menu_row", {{"row", row}, {"target", target}});
    // A row without a target in the template opens nothing, though the tap has been traced.
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}
