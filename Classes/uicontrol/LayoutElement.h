#pragma once
// Readers of layout element attributes, and the element copy every widget keeps.
//
// Layouts are data: any attribute may be absent, malformed, huge or negative. The readers never
// fail: an absent or unreadable attribute leaves the caller's default, an integer out of the int
// range reads as the nearest limit, and a real that is not finite reads as the default. Reals
// are bounded to +-kMaxReal so that a position or a size taken from a layout stays a number the
// compositor can draw. Pure functions over the element; any thread for distinct elements.

#include <memory>
#include <string>

#include <tinyxml.h>

namespace layout {

// Design units a real attribute may reach either way.
constexpr double kMaxReal = 1.0e6;

bool has(const TiXmlElement* element, const char* name);
// The attribute's text, or the empty text when absent (or no element).
std::string text(const TiXmlElement* element, const char* name);
// The attribute as text; null when absent (or no element).
const char* raw(const TiXmlElement* element, const char* name);
int integer(const TiXmlElement* element, const char* name, int fallback = 0);
double real(const TiXmlElement* element, const char* name, double fallback = 0);

// A touch priority: a priority name ("1stfloor", "popuplayer"), otherwise an integer text as it
// stands (0 when it is neither); fallback when absent.
int priority(const TiXmlElement* element, int fallback);

// A deep copy of the element and everything under it; null for null.
std::unique_ptr<TiXmlElement> copy(const TiXmlElement* element);

// The first child element of ROOT named name in document (null when there is none).
TiXmlElement* rootChild(TiXmlDocument* document, const char* name);

}  // namespace layout
