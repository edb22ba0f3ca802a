// The card list's sort and filter popup: its buttons, its marks and the redraw of list view 1.

#include <algorithm>

#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/data/TutorialPopupSupport.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"

namespace {

constexpr int kCloseId = 104;
// Button ids count up from here, so id 105 is position 0 of its panel and 107 is position 2.
constexpr int kFirstId = 105;
constexpr int kSortPanel = 7000;
constexpr int kAllPanel = 1000;
constexpr int kSkillPanel = 6000;

// A null parent or a missing child is skipped, so callers can pass the result of childByTag
// straight in.
void show(engine::Node* parent, int tag, bool visible) {
    if (engine::Node* child = parent ? parent->childByTag(tag) : nullptr) child->setVisible(visible);
}

}  // namespace

void ZQcardInfoData::menuSortPopupCallback(engine::Ref* sender) {
    TutorialPopupSupport::playClick();
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // A press while the list still moves would redraw it under the finger.
    if (BaseListView* list = layouts->getListView1(); list && !list->getIsListViewStateWatting()) return;

    const int tag = item->tag();
    // The tag carries the panel in its thousands and the button in the rest: 7107 gives group 7000
    // and id 107, which is sort kind 2 after kFirstId is taken off.
    const int group = tag / 1000 * 1000;
    const int id = tag - group;
    engine::trace::emit("sort_popup_button", {{"group", group}, {"id", id}});
    // Closing is the point where the choices reach the list: the popup goes, the visible list is
    // rebuilt from the new state, then it is drawn. The close id works from any panel.
    if (id == kCloseId) {
        PopupDialog* current = layouts->getCurrentPopupDialog();
        layouts->removePriorityPopupDialog(current ? current->parent() : nullptr);
        updateSortCardList();
        drawSortCardList();
        return;
    }
    if (group == kSortPanel) {
        // Keeps an id outside the sort kinds from being stored as one.
        if (id - kFirstId < 0 || id - kFirstId > kSortRank) return;
        setSortingCardType(id - kFirstId);
    } else if (!setFilterCardType(group / 1000, id - kFirstId)) {
        return;
    }
    // Reached only when the press was accepted; rejected ids return before this.
    updateSortPopupDlg();
}

// Sets the marks from the sort state alone, so it can run after any change without knowing which
// button was pressed.
void ZQcardInfoData::updateSortPopupDlg() {
    PopupDialog* popup = LayoutManager::getLayoutManager()->getCurrentPopupDialog();
    if (!popup) return;
    if (engine::Node* panel = popup->childByTag(kSortPanel)) {
        for (int kind = kSortLevel; kind <= kSortRank; ++kind) {
            // Sort buttons are tagged from 1000 upwards: kind 0 has tag 1000, kind 1 has 2000.
            engine::Node* button = panel->childByTag((kind + 1) * 1000);
            if (!button) continue;
            const bool current = kind == m_sort.kind;
            show(button, 201, !current);
            show(button, 202, !current);
            // Only the current kind shows a direction: 203 for normal order and 204 for reverse.
            show(button, 203, current && !m_sort.reverse);
            show(button, 204, current && m_sort.reverse);
        }
    }
    show(popup->childByTag(kAllPanel), 1000, !m_sort.all);
    // The order must follow the group constants from country to rank, because the loop indexes
    // this array by group.
    const int counts[] = {kCountryFilters, kElementFilters, kTypeFilters, kRankFilters};
    for (int group = kFilterGroupCountry; group <= kFilterGroupRank; ++group) {
        engine::Node* panel = popup->childByTag(group * 1000);
        for (int position = 0; position < counts[group - kFilterGroupCountry]; ++position)
            show(panel, (position + 1) * 1000, !isCardFilter(group, position));
    }
    engine::Node* skill = popup->childByTag(kSkillPanel);
    // A hidden skill panel is left untouched.
    if (skill && skill->isVisible()) {
        show(skill, 1000, m_sort.all && !m_sort.skillAll);
        show(skill, 105, m_sort.all);
        show(skill, 200, m_sort.all);
    }
}

void ZQcardInfoData::drawSortCardList() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int rows = getSortCardListRowCount();
    // The row count is set even when no list view is open. With one open, it is in place before
    // the reset and the redraw.
    layouts->setListItemRowNumofListview1(rows);
    engine::trace::emit("sort_list_drawn", {{"cards", static_cast<std::int64_t>(m_vecSortCards.size())}, {"rows", rows}});
    BaseListView* list = layouts->getListView1();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
}
