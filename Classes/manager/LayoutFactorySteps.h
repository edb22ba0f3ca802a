#pragma once
// The steps every widget factory of LayoutManager takes around its own kind's work. Used only by
// the factory files (LayoutManager_*.cpp). GL thread.

#include <string>

#include <tinyxml.h>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
}

namespace layoutfactory {

// The widget's tag: the control tag name of "tag" (0 when absent or unknown).
int tagOf(const TiXmlElement* element);
// "src" with the language rule applied (image and file paths).
std::string localizedSource(const TiXmlElement* element);
// Replaces the parent's child of the same tag (with clean-up) and attaches the widget with z and
// tag; without a parent only the tag is set.
void attach(engine::Node* parent, engine::Node* widget, int z, int tag);
// Anchor, position (points), then visible unless the element has "hide".
void place(engine::Node* widget, const TiXmlElement* element, const engine::Vec2& anchor,
           const engine::Vec2& position);
// Anchor of the text kinds: (apx, apy) as read when either differs from -1, else the centre.
engine::Vec2 textAnchor(const TiXmlElement* element);
// "Modulate": 1 additive, 2 multiply; any other value keeps the blending.
void modulate(engine::Sprite* widget, const TiXmlElement* element);

}  // namespace layoutfactory
