#pragma once
// One finger on the screen, from touch-down to lift. The dispatcher creates it on "began" and
// updates it on every move; handlers read where it is, where it was on the previous event and
// where it started, in GL design space (y up) and in view space (design units, y down).
// GL thread only.

#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
 public:
    // A touch that starts at viewPoint (design units, y down) and glPoint (y up).
    Touch(int id, const Vec2& viewPoint, const Vec2& glPoint);

    int id() const { return id_; }

    const Vec2& location() const { return location_; }
    const Vec2& previousLocation() const { return previous_; }
    const Vec2& startLocation() const { return start_; }
    // Distance moved since the previous event, in GL space.
    Vec2 delta() const { return location_ - previous_; }

    const Vec2& locationInView() const { return viewLocation_; }
    const Vec2& previousLocationInView() const { return viewPrevious_; }
    const Vec2& startLocationInView() const { return viewStart_; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& viewPoint, const Vec2& glPoint);

 private:
    int id_;
    Vec2 location_, previous_, start_;
    Vec2 viewLocation_, viewPrevious_, viewStart_;
};

// The touches of one event, in the order the platform reported them.
using TouchSet = std::vector<Touch*>;

}  // namespace engine
