/*
 * Draws the attendance calendar from the shared DailyMissionState::attend() record and claims
 * today's reward. When a status arrives, statusArrived first makes sure there is something to
 * draw, putting in blank days after a failure, and _refreshUI then fills the cells one by one. The
 * reward's type decides whether a cell gets an item icon or a card picture. Drawing and claiming
 * both take today's record from the same state, so the button and the request agree on the day.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionAttendMiddleDialog.h"

#include "engine/Node.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kFirstWeek = 3000;
constexpr int kSecondWeek = 4000;
constexpr int kClaim = 105;
// The claim button is found by 105 directly under the dialog, but its tap arrives with the tag
// 52105.
constexpr int kClaimItem = 52000 + kClaim;
constexpr int kPanel = 2000;
constexpr int kDescription = 300;
constexpr int kDayText = 301;
constexpr int kReward = 201;
constexpr int kStamp = 203;
constexpr int kMark = 206;
constexpr int kDayNumber = 330;
constexpr int kCardReward = 3;
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kGrey{100, 100, 100};

}  // namespace

ZQBattleDailyMissionAttendMiddleDialog::ZQBattleDailyMissionAttendMiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_goal_status_get_attend", "strNotiBattle_DailyMissionAttend") {}

DefaultDialog* ZQBattleDailyMissionAttendMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMissionAttendMiddleDialog(std::move(args)));
}

void ZQBattleDailyMissionAttendMiddleDialog::resetToday() {
    DailyMissionState::resetToday(DailyMissionState::attend(), UiGameEnv::current().serverTime());
}

std::string ZQBattleDailyMissionAttendMiddleDialog::rewardPicture(int rewardType) {
    // The listed types have an icon numbered after them; all others share the card gacha picture.
    // _refreshUI sends card rewards (type 3) to the avatar method instead, so they do not come
    // through here.
    switch (rewardType) {
        case 0: case 1: case 2: case 4: case 7: case 8: case 9:
            return SafeFormat::format("ZQ/Image/ZQ_Exchange_Icon_Type_%d.png", rewardType);
        default:
            return "ZQ/Image/ZQ_Exchange_Reward_Type_CardGacha.png";
    }
}

void ZQBattleDailyMissionAttendMiddleDialog::sendStatusRequest() {
    NetworkManager::getNetworkManager()->req_GoalStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_GoalStatusGet_Attend),
        UiGameEnv::current().playerUniqueNumber(), kGoalType);
}

void ZQBattleDailyMissionAttendMiddleDialog::statusArrived(bool stored) {
    if (!stored) {
        // Fourteen empty days; day 1 counts as received, so nothing can be claimed.
        DailyMissionState::DailyGoal& goal = DailyMissionState::attend();
        // This overwrites the shared state, which the daily mission menu's attendance row reads
        // too. The list must be filled before list[0] is touched.
        goal.list.assign(kDays, _GOAL_STATUS());
        goal.idxToday = 0;
        goal.list[0].received = 1;
    }
    _refreshUI();
}

engine::Node* ZQBattleDailyMissionAttendMiddleDialog::dayCell(int i) const {
    // Days 0 to 6 are in the first row, 7 to 13 in the second, and cells in each row are tagged
    // 2000, 3000 and so on: i = 9 is the third cell of the second row, tag 4000.
    engine::Node* row = childByTag(i < 7 ? kFirstWeek : kSecondWeek);
    return row ? row->childByTag(2000 + 1000 * (i < 7 ? i : i - 7)) : nullptr;
}

void ZQBattleDailyMissionAttendMiddleDialog::_refreshUI() {
    const DailyMissionState::DailyGoal& goal = DailyMissionState::attend();
    const int count = static_cast<int>(goal.list.size());
    // An empty list turns the claim off and leaves the cells and texts as they are.
    if (count == 0) {
        setClaimable(itemOf(this, kClaim), false);
        return;
    }
    // Bounded by both the list and the layout: a shorter list leaves the remaining cells
    // untouched, and records past the fourteenth are not drawn.
    for (int i = 0; i < count && i < kDays; ++i) {
        const _GOAL_STATUS& record = goal.list[static_cast<std::size_t>(i)];
        engine::Node* cell = dayCell(i);
        if (!cell) continue;
        // Day 7 and the last day keep the layout's own pictures.
        if (i != 6 && i != count - 1) {
            if (record.rewardType == kCardReward)
                _fill_rewardData_with_avatar(record, cell);
            else
                _fill_rewardData_with_item(record, cell);
            // Inside the branch, so the stamp of day 7 and of the last day is left alone as well;
            // those days show receipt through the colour, mark and number below.
            if (engine::Node* stamp = cell->childByTag(kStamp)) stamp->setVisible(record.received == 1);
        }
        // Rewards not yet received are dimmed. The colour and the mark take any non-zero value as
        // received, the stamp and the day number only 1.
        if (engine::Node* picture = cell->childByTag(kReward)) picture->setColor(record.received != 0 ? kWhite : kGrey);
        if (engine::Node* mark = cell->childByTag(kMark)) mark->setVisible(record.received != 0);
        if (auto* day = screenkit::child<UnitBMFont>(cell, kDayNumber)) {
            day->setVisible(record.received == 1);
            day->setString(SafeFormat::format("%d", i + 1));
        }
    }
    // Without a record for today the claim is off and the day text says 0. Otherwise the text
    // counts today once it is completed: idxToday 4 gives 4 before and 5 after.
    const _GOAL_STATUS* today = goal.todayRecord();
    setClaimable(itemOf(this, kClaim), today && today->received != 1);
    engine::Node* panel = childByTag(kPanel);
    if (auto* description = screenkit::child<UnitTTF>(panel, kDescription))
        description->setString(screenkit::text("strDailyMissionAttendDesc"));
    if (auto* days = screenkit::child<UnitTTF>(panel, kDayText))
        days->setString(SafeFormat::format(screenkit::text("strDailyMissionAttendDay"),
                                           today ? goal.idxToday + (today->completed == 1 ? 1 : 0) : 0));
}

void ZQBattleDailyMissionAttendMiddleDialog::_fill_rewardData_with_item(const _GOAL_STATUS& record, engine::Node* cell) {
    if (auto* picture = screenkit::child<UnitSprite>(cell, kReward)) picture->initWithFile(rewardPicture(record.rewardType));
}

void ZQBattleDailyMissionAttendMiddleDialog::_fill_rewardData_with_avatar(const _GOAL_STATUS& record,
                                                                         engine::Node* cell) {
    auto* picture = screenkit::child<UnitSprite>(cell, kReward);
    if (!picture) return;
    // For a card reward rewardParam is the card's ID. Strategy cards share one picture, a
    // character card has its own (ID 120 gives "ZQ_a120.png"), and any other kind keeps the
    // picture already in the cell.
    switch (ZQcardInfoData::getCardTypebyID(record.rewardParam)) {
        case ZQcardInfoData::kCardKindStrategy:
            picture->initWithFile("ZQ/Image/ZQ_Exchange_SecreatPlan.png");
            break;
        case ZQcardInfoData::kCardKindCharacter:
            picture->initWithFile(SafeFormat::format("ZQ_a%d.png", record.rewardParam));
            break;
        default:
            break;
    }
}

void ZQBattleDailyMissionAttendMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) != kClaimItem) return;
    const _GOAL_STATUS* today = DailyMissionState::attend().todayRecord();
    // Checked again at the tap, so a reward received since the last refresh is not claimed a
    // second time.
    if (!today || today->received == 1) return;
    claimGoal(kGoalType, today->goalParam);
}
