/*
 * Builds the guild-war replay layer, releasing it and answering null when init fails.
 */
#include "game/zq/ui/pvp/ZQGuildBattlePVPLayer.h"

ZQGuildBattlePVPLayer* ZQGuildBattlePVPLayer::create() {
    auto* layer = new ZQGuildBattlePVPLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
