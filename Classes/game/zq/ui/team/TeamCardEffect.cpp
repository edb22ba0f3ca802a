/*
 * Plays a named motion from the menu effects file, puts a card picture onto one of its child nodes
 * and switches the main menu's areas on or off. A caller starts the motion first and passes the
 * returned node to showCard, which ignores a null effect.
 */
#include "game/zq/ui/team/TeamCardEffect.h"

#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace TeamCardEffect {

engine::Node* start(const std::string& name, float* duration) {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    // When the file cannot be loaded, duration is not written.
    if (!motions->getMotion(kMotionFile) && !motions->LoadXML(kMotionFile)) return nullptr;
    return motions->startEffectStop(kMotionFile, name, duration, false, false, 0, 1);
}

void showCard(engine::Node* effect, int child, const _ST_AVATAR& card, int level, float scale) {
    engine::Node* node = effect ? effect->childByTag(child) : nullptr;
    if (!node || card.cardId <= 0) return;
    BaseSprite* picture = dynamic_cast<BaseSprite*>(node->childByTag(1));
    // A picture left by an earlier call is reused, so repeated calls redraw it instead of stacking
    // sprites.
    if (!picture) {
        picture = UnitSprite::create(nullptr, nullptr);
        if (!picture) return;
        node->addChild(picture, 0, 1);
    }
    picture->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(card, level, scale));
}

void showMenuAreas(DefaultDialog* mainMenu, bool shown) {
    for (int tag : {DEFAULTDLG_BOTTOM, DEFAULTDLG_TOP, DEFAULTDLG_MIDDLE})
        if (engine::Node* area = mainMenu ? mainMenu->childByTag(tag) : nullptr) area->setVisible(shown);
}

}  // namespace TeamCardEffect
