/*
 * Tracks one finger in both spaces; moveTo saves the current point as the previous one before
 * overwriting it, and the start points stay as constructed.
 */
#include "engine/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& viewPoint, const Vec2& glPoint)
    : id_(id),
      location_(glPoint),
      previous_(glPoint),
      start_(glPoint),
      viewLocation_(viewPoint),
      viewPrevious_(viewPoint),
      viewStart_(viewPoint) {}

void Touch::moveTo(const Vec2& viewPoint, const Vec2& glPoint) {
    previous_ = location_;
    viewPrevious_ = viewLocation_;
    location_ = glPoint;
    viewLocation_ = viewPoint;
}

}  // namespace engine
