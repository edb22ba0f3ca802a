/*
 * Builds one action sequence for a row, whose two relative moves cancel out, so the row ends where
 * it stood.
 */
#include "uicontrol/RowSlideIn.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

namespace RowSlideIn {

void run(engine::Node* row, float distance, unsigned index) {
    if (!row) return;
    // Index 4 slides back over 0.1875 + 4 * 0.03125 = 0.3125 s.
    row->runAction(engine::Sequence::create(
        {engine::Hide::create(), engine::EaseOut::create(engine::MoveBy::create(0, engine::Vec2(distance, 0)), 3),
         engine::DelayTime::create(0.2f), engine::Show::create(),
         engine::EaseOut::create(
             engine::MoveBy::create(0.1875f + static_cast<float>(index) * 0.03125f, engine::Vec2(-distance, 0)), 3)}));
}

}  // namespace RowSlideIn
