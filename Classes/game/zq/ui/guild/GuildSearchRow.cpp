/*
 * Prepares the drawn search row of list view 2 and turns what the player typed into text worth
 * sending. Both prepare and typedSearch look the row up again through row, so nothing is kept here
 * between calls.
 */
#include "game/zq/ui/guild/GuildSearchRow.h"

#include "engine/Trace.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"

namespace guildsearchrow {

engine::Node* row() {
    return screenkit::listRowContent(LayoutManager::getLayoutManager()->getListView2(), 0);
}

void prepare() {
    engine::Node* searchRow = row();
    screenkit::setChildText(searchRow, 300, screenkit::text("strNameText"));
    for (int button : {kSearch, kRecommended})
        if (auto* item = screenkit::child<BaseButton>(searchRow, button)) item->setTagCCMenuItem(button);
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView2()) list->setClickEnable(false);
}

std::optional<std::string> typedSearch(engine::Node* parent, const engine::MenuCallback& handler) {
    auto* box = screenkit::child<BaseEditBox>(row(), 340);
    const std::string typed = box ? box->getEditBoxText() : std::string();
    // A missing edit box reads as empty text too, and both leave before the trace, so only real
    // attempts are recorded.
    if (typed.empty()) return std::nullopt;
    // Characters are counted, not bytes: two characters of three bytes each count as 2 and are
    // refused.
    const int characters = StringManager::getUTF8_Length(typed);
    const bool sent = characters >= kShortestSearch;
    engine::trace::emit("guild_search", {{"characters", characters}, {"sent", sent}});
    if (!sent) {
        guildscreen::showMessage(parent, screenkit::text("ChangeTeamNameError3"), handler);
        return std::nullopt;
    }
    return typed;
}

}  // namespace guildsearchrow
