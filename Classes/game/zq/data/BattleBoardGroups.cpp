#include "game/zq/data/BattleBoardGroups.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

void _ST_REMOVE_GROUP::removeObject(engine::Node* node) {
    if (node) node->removeFromParent(false);
}

void _ST_REMOVE_GROUP::ClearIndicator(float delay) {
    engine::Node* node = indicator.get();
    if (!node) return;
    // The removal runs on the node itself, so no callback can outlive the group or the node.
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::RemoveSelf::create(false)}));
}
