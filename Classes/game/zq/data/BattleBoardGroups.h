#pragma once
// Two small board records of the battle's view: a group of cleared cells with the indicator node
// that marks it (_ST_REMOVE_GROUP) and a 2 x 2 square of one colour (_ST_SQUARE_GROUP). The
// indicator is held weakly: the board owns its nodes, and a group that outlives its node reads it
// as gone. GL thread only.

namespace engine {
class Node;
}

#include "engine/Ref.h"

struct _ST_REMOVE_GROUP {
    // The node that marks the group on the board; none when the group shows no indicator.
    engine::WeakRef<engine::Node> indicator;

    // Takes node off its parent without cleaning it up (its actions and children stay).
    static void removeObject(engine::Node* node);
    // After delay seconds, takes the indicator off its parent (nothing without an indicator).
    void ClearIndicator(float delay);
};

struct _ST_SQUARE_GROUP {
    // A square keeps no node of its own: nothing to remove.
    static void removeObject(engine::Node*) {}
};
