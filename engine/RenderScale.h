#pragma once
// The director's content scale factor (points to pixels), read by textures and labels to turn
// pixel sizes into points. Defaults to 1. GL thread.

namespace engine {

// Never 0 or negative: a bad setting reads as 1, so sizes are never divided by zero.
float contentScaleFactor();

}  // namespace engine
