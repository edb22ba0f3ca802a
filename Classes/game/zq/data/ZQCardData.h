#pragma once
// The card picture composer: builds card faces from the card layouts. Created once after
// patching and handed to GameContext, which owns it. Reference counted like every engine object.
// GL thread only. It composes nothing yet: it is the object the context owns and hands out.

#include "engine/Ref.h"

class ZQCardData : public engine::Ref {
 public:
    ZQCardData();

 protected:
    ~ZQCardData() override;
};
