/*
 * Makes the inherited replay scene run on the guild war's layer.
 */
#include "game/zq/ui/pvp/ZQGuildBattlePVPScene.h"

#include "game/zq/ui/pvp/ZQGuildBattlePVPLayer.h"

ZQPVPBattleLayer* ZQGuildBattlePVPScene::makeLayer() {
    return ZQGuildBattlePVPLayer::create();
}
