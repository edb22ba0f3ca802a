/*
 * Runs the two script steps that put the main menu into a chosen state: one swaps the middle
 * screen through the layout manager, the other sets the current map in the game data. Both check
 * what they depend on first and report a reason instead of acting.
 */
#include "host/MiddleSteps.h"

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"

namespace host {

bool changeScriptMiddle(const std::string& file, const std::optional<std::string>& parameter,
                        std::string& error) {
    LayoutManager* manager = LayoutManager::getLayoutManager();
    DefaultDialog* root = manager->getRootDialog();
    if (!root) {
        error = "no root dialog to change the middle screen of";
        return false;
    }
    // A missing parameter goes on as a null pointer, which keeps it apart from an empty one.
    if (!manager->changeMainMenuMiddleLayout(root, manager->getMainMiddleXmlDocWithFile(file),
                                             parameter ? parameter->c_str() : nullptr)) {
        error = file + " builds no middle screen";
        return false;
    }
    return true;
}

bool setScriptMap(int mapId, std::string& error) {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr;
    if (!game) {
        error = "no game data to choose a map in";
        return false;
    }
    ZQMapInfoData* maps = game->getZQMapInfoData();
    const _ST_BATTLEMAP_INFO& map = maps->getBattleMapInfobyKey(mapId);
    // The lookup returns a reference, so a miss cannot show as null; the record's own id is
    // compared with the one asked for instead.
    if (map.mapId != mapId) {
        error = "the map table has no map " + std::to_string(mapId);
        return false;
    }
    maps->setCurBattleFieldNum(map.fieldNumber);
    maps->setCurBattleZoneNum(map.zoneNumber);
    maps->setCurMapID(mapId);
    engine::trace::emit("script_map", {{"map", mapId}, {"zone", map.zoneNumber}, {"field", map.fieldNumber}});
    return true;
}

}  // namespace host
