/*
 * Draws the rows of the team menu and turns a press on one into a change of the main menu's middle
 * screen. updateData sets the guide flag that both the drawing and the press read, and draws the
 * list again when the flag comes on. menuCallback passes a press through range, guide and lock
 * checks, finds the layout with targetOf, lets prepare ready the shared game data and then asks
 * the layout manager for the new screen. Drawing and pressing use the same locked() test, so a
 * row's look and its reaction follow one rule.
 */
#include "game/zq/ui/team/ZQTeamMiddleDialog.h"

#include <tinyxml.h>

#include <utility>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamSubmenu.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::FeatureGate;
using screenkit::child;
using screenkit::gameData;

namespace {

// Rows that carry a badge. gateOf and prepare use plain numbers for the same rows, so a change of
// order has to be made there too: kHistoryRow is case 7 of gateOf, kInventoryRow is case 4 of
// prepare.
constexpr int kInventoryRow = 4;
constexpr int kAchievementRow = 6;
constexpr int kHistoryRow = 7;
const engine::Color3B kLockedTint{120, 120, 120};

}  // namespace

ZQTeamMiddleDialog::ZQTeamMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTeamMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamMiddleDialog(std::move(args)));
}

// Rows 3 to 6 fall to the default and have no gate, so locked() is false for them whatever the
// player's progress.
std::optional<FeatureGate> ZQTeamMiddleDialog::gateOf(int row) {
    switch (row) {
        case 0: return FeatureGate::TeamChange;
        case 1: return FeatureGate::CardCombine;
        case 2: return FeatureGate::CardEvolution;
        case 7: return FeatureGate::HistoryLibrary;
        default: return std::nullopt;
    }
}

// The optional is tested first, so it is dereferenced only for a row that has a gate.
bool ZQTeamMiddleDialog::locked(int row) const {
    const std::optional<FeatureGate> gate = gateOf(row);
    return gate && !screenkit::gateOpen(gameData(), *gate);
}

void ZQTeamMiddleDialog::updateData(const std::string& parameter) {
    screenkit::showNotice(screenkit::text("strNotiTeam"));
    // Set before the list is drawn again below, because drawListItemCallback reads the flag to
    // decide whether row 0 shows its pointer.
    m_bGuideMode = !parameter.empty();
    ZQUserGameData* game = gameData();
    if (m_bGuideMode) {
        // The rows were drawn when the screen was built: drawn again, row 0 shows its pointer.
        if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) {
            list->resetBaseListView();
            list->dovisit(BASELISTVIEW1, 0);
        }
    }
    if (game)
        game->getZQGuideData()->showGuidePopupNext(this, engine::MenuCallback(this, &ZQTeamMiddleDialog::menuCallback),
                                                   this, 0);
}

void ZQTeamMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= kRows) return;
    TeamSubmenu::drawLabel(cell, "ZQ_TeamMenu_Text", row);
    auto* label = child<UnitSprite>(cell, kLabelImage);
    // Worked out once, so that the lock mark, the tint and the trace at the end agree.
    const bool closed = locked(row);
    if (engine::Node* lock = cell->childByTag(kLockMark)) {
        lock->setVisible(closed);
        if (closed) {
            cell->setColor(kLockedTint);
            if (label) label->setColor(kLockedTint);
        }
    }
    if (m_bGuideMode && row == 0) {
        if (engine::Node* pointer = cell->childByTag(kPointer)) {
            pointer->setVisible(true);
            pointer->setRotation(270);
            // One round lasts 0.2 + 0.5 + 0.5 = 1.2 seconds. The moves of +10 and -10 cancel out,
            // so the pointer does not drift however often the round repeats.
            pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.5f, {10, 0}),
                 engine::MoveBy::create(0.5f, {-10, 0})})));
        }
    }
    ZQUserGameData* game = gameData();
    // Label, lock mark and pointer are already drawn by now; without game data only the badges and
    // the trace are left out.
    if (!game) return;
    switch (row) {
        case kInventoryRow: {
            const int fresh = game->getZQUserCommonData()->GetNewCardCount();
            // A zero count leaves the badge as laid out.
            if (fresh > 0) TeamSubmenu::showBadge(cell, fresh);
            break;
        }
        case kAchievementRow:
            // The update has to run first, so that the total read for the badge on the next line
            // can include its result.
            game->UpdateNewAchievementCount(true);
            TeamSubmenu::showBadge(cell, game->GetNewAchievementTotal());
            break;
        case kHistoryRow:
            TeamSubmenu::showBadge(cell, game->GetNewHistoryCount());
            break;
        default:
            break;
    }
    engine::trace::emit("team_menu_row", {{"row", row}, {"locked", closed}});
}

std::string ZQTeamMiddleDialog::targetOf(int row) const {
    return TeamSubmenu::targetOf(getElement(), row);
}

// Rows 0 to 5 each rebuild the shared card list, row 2 with a different first argument and row 5
// with another method. Rows 6 and 7 need nothing prepared and fall to the default.
void ZQTeamMiddleDialog::prepare(int row) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    switch (row) {
        case 0:
            game->InitChangeTeamData();
            cards->initSortCardList(false, false);
            game->getZQGuildData()->setBattleGuildGotoTeamChange(false);
            break;
        case 1:
            game->getZQTeamData()->initCombineData();
            cards->initSortCardList(false, false);
            break;
        case 2:
            game->getZQTeamData()->initEnchantData();
            cards->initSortCardList(true, false);
            break;
        case 3:
            cards->initSortCardList(false, false);
            break;
        case 4:
            cards->initSortCardList(false, false);
            break;
        case 5:
            cards->initTableSortCardList();
            break;
        default:
            break;
    }
}

void ZQTeamMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so a tag passes when it lies less than 1000
    // above LISTITEMDLG. The base plus 7 gives row 7; the base plus 8 passes here too, but is
    // refused by the range check below.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    if (row < 0 || row >= kRows) return;
    // Tested before the lock, so in guide mode a press on a locked row 1 is traced as "guide" and
    // shows no lock message.
    if (m_bGuideMode && row != 0) {
        engine::trace::emit("team_menu_press", {{"row", row}, {"outcome", "guide"}});
        return;
    }
    if (locked(row)) {
        engine::trace::emit("team_menu_press", {{"row", row}, {"outcome", "locked"}});
        // The gate can be dereferenced because locked(row) is true only for a row that has one.
        screenkit::showLocked(this, *gateOf(row));
        return;
    }
    const std::string target = targetOf(row);
    engine::trace::emit("team_menu_press", {{"row", row}, {"outcome", "open"}, {"target", target}});
    // A row without a target leaves before prepare, so the shared card list and team data stay
    // untouched. Its press has been traced by then, with an empty target.
    if (target.empty()) return;
    prepare(row);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target),
                                            m_bGuideMode ? "0" : nullptr);
}

void ZQTeamMiddleDialog::menuPopupCallback(engine::Ref*) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
