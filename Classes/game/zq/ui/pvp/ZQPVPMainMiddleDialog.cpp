/*
 * Fills the PVP hub's three panels with text, shows how many new history entries there are, and
 * turns a button press into a change of the middle layout. Building it also sets the PVP flag in
 * the shared user data, which outlasts this dialog. Targets come from the layout's button
 * elements, so the code knows only which panel holds which button.
 */
#include "game/zq/ui/pvp/ZQPVPMainMiddleDialog.h"

#include <utility>

#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutElement.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// Guides that can have a step on this screen; updateData continues one only when it is the current
// guide.
constexpr int kGuides[] = {10009, 10018};

// Each button id and the panel that holds it.
struct PanelButton {
    int id;
    int panel;
};
constexpr PanelButton kButtons[] = {{105, ZQPVPMainMiddleDialog::kTournamentPanel},
                                    {106, ZQPVPMainMiddleDialog::kSingleCombatPanel},
                                    {107, ZQPVPMainMiddleDialog::kInfoPanel}};

}  // namespace

ZQPVPMainMiddleDialog::ZQPVPMainMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // From here on the party screens and the deck accessors work on the PVP decks.
    if (ZQUserGameData* game = gameData()) game->getZQUserCommonData()->isPVP(1);
}

DefaultDialog* ZQPVPMainMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPMainMiddleDialog(std::move(args)));
}

// Notice and descriptions come first, so they appear even when there is no game data and the rest
// is skipped. The three descriptions share child tag 300, each inside its own panel.
void ZQPVPMainMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiPVPMain"));
    screenkit::setChildText(childByTag(kTournamentPanel), kDescription, screenkit::text("strPVPTounamentDes"));
    screenkit::setChildText(childByTag(kSingleCombatPanel), kDescription, screenkit::text("strPVPSingleCombatDes"));
    screenkit::setChildText(childByTag(kInfoPanel), kDescription, screenkit::text("strPVPLogDes"));
    ZQUserGameData* game = gameData();
    if (!game) return;
    const int history = game->getZQUserCommonData()->GetPVPHistoryCount();
    // No new entry leaves the badge as laid out.
    if (auto* badge = history > 0 ? child<BaseCounter>(childByTag(kInfoPanel), kHistoryBadge) : nullptr) {
        badge->setVisible(true);
        ZQMainMenuLayer::showCounter(badge, history, history);
    }
    // isPVP without an argument reads the flag that the constructor set with isPVP(1).
    engine::trace::emit("pvp_hub", {{"history", history}, {"pvpTeams", game->getZQUserCommonData()->isPVP()}});
    ZQGuideData* guides = game->getZQGuideData();
    // The id is read once before the loop, so a guide step that changes the current guide cannot
    // start a second popup in the same pass.
    const int guide = guides->getCurGuideInfo().id;
    for (int id : kGuides)
        if (guide == id)
            guides->showGuidePopupNext(this, engine::MenuCallback(this, &ZQPVPMainMiddleDialog::menuCallback), this, id);
}

// Goes from the id to its panel and then to the button in it: 106 gives panel 2000, whose button
// 106 holds the "target". An id not in the table falls through to an empty string.
std::string ZQPVPMainMiddleDialog::targetOf(int id) const {
    for (const PanelButton& button : kButtons) {
        if (button.id != id) continue;
        const auto* pressed = child<BaseButton>(childByTag(button.panel), id);
        return pressed ? layout::text(pressed->getElement(), "target") : std::string();
    }
    return std::string();
}

// Also serves as the guide popups' callback. Ids that belong to no hub button get an empty target
// and change nothing, though the press is traced.
void ZQPVPMainMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    const std::string target = targetOf(id);
    engine::trace::emit("pvp_hub_press", {{"id", id}, {"target", target}});
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}
