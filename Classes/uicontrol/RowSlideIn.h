#pragma once
// The slide-in of a new table row: the row hides, jumps by (distance, 0), waits 0.2 s, shows and
// moves back over 0.1875 s plus 0.03125 s a row (both moves easing out at rate 3), so that rows
// further down arrive later. GL thread.

namespace engine {
class Node;
}

namespace RowSlideIn {

void run(engine::Node* row, float distance, unsigned index);

}  // namespace RowSlideIn
