#pragma once
// The root of a displayed tree: a node the size of the window, placed at the origin. The
// director runs one scene at a time. GL thread only.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
    static Scene* create();
    Scene();

    // Takes the window size as content size.
    bool init() override;
    std::string className() const override { return "Scene"; }
};

}  // namespace engine
