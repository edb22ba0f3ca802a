/*
 * Decides whether a progress-locked menu entry is open and tells the player what opens it.
 * gateOpen passes the question to the guide data, while showLocked turns the gate into a map
 * number, looks up that map and its zone for the text, and opens the popup. The two paths share
 * only the gate value, so a caller asks gateOpen first and calls showLocked on a false answer.
 */
#include "game/zq/ui/kit/FeatureGate.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"

namespace screenkit {

// The number feeds only the locked text and the trace. gateOpen never reads it, so a change here
// alters what the player is told, not when the entry opens.
int gateMap(FeatureGate gate) {
    switch (gate) {
        case FeatureGate::TeamChange: return 8;
        case FeatureGate::CardCombine: return 9;
        case FeatureGate::CardEvolution: return 10;
        case FeatureGate::HistoryLibrary: return 120;
    }
    return 0;
}

bool gateOpen(ZQUserGameData* game, FeatureGate gate) {
    if (!game) return true;
    const ZQGuideData* guide = game->getZQGuideData();
    switch (gate) {
        case FeatureGate::TeamChange: return guide->enableTeamChange();
        case FeatureGate::CardCombine: return guide->enableCardCombine();
        case FeatureGate::CardEvolution: return guide->enableCardEvolution();
        case FeatureGate::HistoryLibrary: return guide->enableHistoryLibrary();
    }
    return true;
}

std::string lockedText(ZQUserGameData& game, FeatureGate gate) {
    const ZQMapInfoData& maps = *game.getZQMapInfoData();
    const _ST_BATTLEMAP_INFO& map = maps.getBattleMapInfobyKey(gateMap(gate));
    const _ST_BATTLEZONE_INFO& zone = maps.getBattleZoneInfobyKey(map.zoneNumber);
    return SafeFormat::format(text("strMenuLock"), zone.name, map.name);
}

void showLocked(engine::Node* screen, FeatureGate gate) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    engine::trace::emit("feature_locked", {{"map", gateMap(gate)}});
    PopupDescription popup("ZQDefualtPopup.xml");
    popup.withText(lockedText(*game, gate)).withAction(105, [screen] {
        sound(kButtonSound);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen);
    });
    openPopup(screen, popup);
}

}  // namespace screenkit
