#include "host/GuideSteps.h"

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"

namespace host {

namespace {

// The screen a scripted guide reports to: it only tells what it was handed.
class GuideScreen : public engine::Ref {
 public:
    static GuideScreen& instance() {
        static GuideScreen* screen = new GuideScreen();  // lives for the process
        return *screen;
    }
    // A sender that is null or is no node is traced with tag 0.
    void pressed(engine::Ref* sender) {
        auto* item = dynamic_cast<engine::Node*>(sender);
        engine::trace::emit("screen_menu", {{"tag", item ? item->tag() : 0}});
    }
    bool touched(int dialog, int widget, float, float) {
        engine::trace::emit("screen_touch", {{"dialog", dialog}, {"widget", widget}});
        return true;
    }
};

ZQGuideData* guides(std::string& error) {
    ZQUserGameData* data = GameContext::getCtx()->getZQUserGameData();
    if (!data) {
        error = "no game data yet (the load chain makes it)";
        return nullptr;
    }
    return data->getZQGuideData();
}

DefaultDialog* screenRoot(std::string& error) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    if (!root) error = "no root dialog to open the guide on";
    return root;
}

}  // namespace

bool startScriptGuide(int guideId, int firstStep, std::string& error) {
    ZQGuideData* guide = guides(error);
    // The dialog is looked up only when the guide data exists, so error keeps the first reason and
    // the one test on root covers both failures.
    DefaultDialog* root = guide ? screenRoot(error) : nullptr;
    if (!root) return false;
    GuideScreen& screen = GuideScreen::instance();
    guide->showGuidePopup(root, engine::MenuCallback(&screen, &GuideScreen::pressed), root, guideId, firstStep);
    return true;
}

bool resumeScriptGuide(int guideId, std::string& error) {
    ZQGuideData* guide = guides(error);
    DefaultDialog* root = guide ? screenRoot(error) : nullptr;
    if (!root) return false;
    GuideScreen& screen = GuideScreen::instance();
    guide->showGuidePopupNext(root, engine::MenuCallback(&screen, &GuideScreen::pressed), root, guideId);
    return true;
}

}  // namespace host
