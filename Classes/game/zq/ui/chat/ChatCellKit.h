#pragma once
// What the three chat cell kinds share: the chat behind a table's data source, and a label or
// picture child found by tag or made when missing, so that a reused cell is refilled in place.
// GL thread.

#include <string>

#include "engine/Geometry.h"

class ChatLayer;
namespace engine {
class LabelTTF;
class Node;
class Ref;
class Sprite;
}  // namespace engine

namespace chatcells {

constexpr const char* kFont = "Helvetica";

// The chat a table of a chat kind reads; null when the data source is none or not a chat.
const ChatLayer* chatOf(engine::Ref* dataSource);
ChatLayer* mutableChatOf(engine::Ref* dataSource);

// The label child of cell with tag (made with font and size, z order z, when missing), its text
// set; a box width above 0 wraps it within that width.
engine::LabelTTF* label(engine::Node* cell, int tag, int z, float size, float boxWidth, const std::string& text);
// The picture child of cell with tag (made from the writable folder's file when missing).
engine::Sprite* picture(engine::Node* cell, int tag, int z, const std::string& file);

// The rendered height of text in kFont at size within a box of width (0: one line).
float textHeight(const std::string& text, float size, float boxWidth);

}  // namespace chatcells
