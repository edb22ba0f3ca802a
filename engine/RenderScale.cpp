/*
 * Asks the director on each call; NaN, too, fails the comparison and gives 1.
 */
#include "engine/RenderScale.h"

#include "engine/Director.h"

namespace engine {

float contentScaleFactor() {
    float factor = Director::instance().contentScaleFactor();
    return factor > 0 ? factor : 1.0f;
}

}  // namespace engine
