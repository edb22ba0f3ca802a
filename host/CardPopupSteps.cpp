/*
 * Opens the card popup for a script step, checking first the game data, then a parent node, then
 * the built layout. Each check fills error and returns before the next step uses what is missing.
 */
#include "host/CardPopupSteps.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace host {

namespace {

// The id the scripted popup reports with.
constexpr int kScriptPopupId = 1;

}  // namespace

bool openScriptCardPopup(int cardId, int experience, std::string& error) {
    GameContext* context = GameContext::getCtx();
    if (!context->getZQUserGameData() || !context->getZQCardManager()) {
        error = "no game data or card composer yet (the load chain makes them)";
        return false;
    }
    LayoutManager* manager = LayoutManager::getLayoutManager();
    // The root dialog is preferred; the bare scene is the parent only while no such dialog stands.
    engine::Node* parent = manager->getRootDialog();
    if (!parent) parent = engine::Director::instance().runningScene();
    if (!parent) {
        error = "no running scene to open the card popup on";
        return false;
    }
    ZQPoupupCardInfo* popup = manager->createZQPoupupAvatarCardInfoDialog(parent, manager);
    if (!popup) {
        error = "the card popup layout built nothing";
        return false;
    }
    popup->setData(kScriptPopupId, ZQPoupupCardInfo::TouchReport(manager, &LayoutManager::callBackCardInfoPopup),
                   nullptr);
    // Only cardId and experience come from the step; the other arguments are fixed, so steps with
    // equal numbers ask for the same popup.
    popup->initWithCardInfo(cardId, experience, 0, 0, 1, false, false, 0, nullptr);
    return true;
}

}  // namespace host
