/*
 * Turns property-list XML into a tree of Plist values and reads those values back with
 * conversions. load fetches the bytes and hands them to parse, which builds a pugixml document and
 * walks it with convert and convertDict, recursing into each other for nested containers. The tree
 * copies its text out, so the document can go once parse returns. The text-to-number helpers serve
 * both the parser and the as... reads, so a number is recognised by the same rules in both places.
 * In a dict, keys_ and items_ run in parallel: the key at an index belongs to the item at that
 * index.
 */
#include "engine/Plist.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "engine/FileSystem.h"
#include "engine/XmlLoad.h"

namespace engine {

namespace {

// One object for the whole program, built on first use, so the lookups can return a reference that
// outlives the Plist they were called on. Since it is itself neither dict nor array, chained
// lookups through a missing key keep landing here.
const Plist& emptyValue() {
    static const Plist none;
    return none;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // Still a view into the caller's characters, so it must not outlive them.
    return s;
}

// std::from_chars accepts neither leading whitespace nor a plus sign, so both are removed first.
std::optional<std::int64_t> wholeInteger(std::string_view text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Stopping short of the end refuses text such as "12px", and a number too large for 64 bits
    // fails through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> wholeReal(std::string_view text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Casting a double outside the 64-bit range is undefined, so NaN and the extremes are handled
// before the cast. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
std::optional<std::int64_t> realToInteger(double value) {
    if (std::isnan(value)) return std::nullopt;
    // The limits as doubles: 2^63 is exact, so values at or above it saturate.
    constexpr double kTop = 9223372036854775808.0;
    if (value >= kTop) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTop) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// std::to_chars writes the shortest text that reads back as the same double, whatever the locale,
// so 0.1 gives "0.1".
std::string realText(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return std::string();
    return std::string(text, end);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// All character data directly inside an element (text split by comments or CDATA is joined).
std::string elementText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

bool isElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

// Whitespace between tags is kept as text nodes by the parse options, so siblings must be filtered
// down to elements. At the end it returns a null node, which stops the callers' loops.
pugi::xml_node nextElement(pugi::xml_node node) {
    for (node = node.next_sibling(); node && !isElement(node); node = node.next_sibling()) {
    }
    return node;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child : parent.children())
        if (isElement(child)) return child;
    return pugi::xml_node();
}

// Declared ahead because convertDict and convert call each other.
bool convert(const pugi::xml_node& element, int depth, Plist& out);

bool convertDict(const pugi::xml_node& element, int depth, Plist& out) {
    out = Plist::makeDict();
    // There is no step in the loop header because each branch advances by a different amount: past
    // one stray element, on to the next key, or past a whole pair.
    for (pugi::xml_node node = firstElement(element); node;) {
        if (std::string_view(node.name()) != "key") {
            node = nextElement(node);  // a value without a key
            continue;
        }
        std::string key = elementText(node);
        pugi::xml_node value = nextElement(node);
        // With keys a and b followed by a single integer, a is dropped and b takes the integer, so
        // one missing value does not shift the later pairs.
        if (!value || std::string_view(value.name()) == "key") {
            node = value;  // a key without a value
            continue;
        }
        Plist item;
        if (!convert(value, depth + 1, item)) return false;
        // set would replace an earlier value, so the check is what keeps the first one. A repeated
        // value has still been converted by now, and one nested too deeply still fails the parse.
        if (!out.contains(key)) out.set(key, std::move(item));
        node = nextElement(value);
    }
    return true;
}

// Returns false only for excessive depth, which every caller passes straight up. out may then be
// partly filled, and parse discards it.
bool convert(const pugi::xml_node& element, int depth, Plist& out) {
    // The outermost value has depth 1, so a value at depth 200 is accepted and one at 201 is
    // refused.
    if (depth > Plist::kMaxDepth) return false;
    std::string_view name = element.name();
    if (name == "dict") return convertDict(element, depth, out);
    if (name == "array") {
        out = Plist::makeArray();
        for (pugi::xml_node child : element.children()) {
            if (!isElement(child)) continue;
            Plist item;
            if (!convert(child, depth + 1, item)) return false;
            // Unknown elements are appended as empty values too, so the indexes match the order of
            // elements in the file.
            out.append(std::move(item));
        }
        return true;
    }
    if (name == "string" || name == "date") {
        out = Plist::makeString(elementText(element));
    } else if (name == "data") {
        std::string packed;
        for (char c : elementText(element))
            if (!std::isspace(static_cast<unsigned char>(c))) packed.push_back(c);
        out = Plist::makeString(std::move(packed));
    } else if (name == "integer") {
        std::string text = elementText(element);
        std::optional<std::int64_t> value = wholeInteger(text);
        // Text that is no 64-bit integer gets a second try as a real: "3.7" gives 3, and a whole
        // number beyond the range saturates. Text that is neither gives 0.
        if (!value)
            if (std::optional<double> real = wholeReal(text)) value = realToInteger(*real);
        out = Plist::makeInteger(value.value_or(0));
    } else if (name == "real") {
        out = Plist::makeReal(wholeReal(elementText(element)).value_or(0.0));
    } else if (name == "true") {
        out = Plist::makeBool(true);
    } else if (name == "false") {
        out = Plist::makeBool(false);
    } else {
        out = Plist();  // an element this format does not know reads as the empty value
    }
    return true;
}

}  // namespace

std::optional<Plist> Plist::parse(std::string_view xml) {
    pugi::xml_document document;
    // Whitespace-only strings are values too, so they are kept.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    if (XmlLoad::pugi(document, xml, options, pugi::encoding_utf8) != XmlLoad::Outcome::Loaded) return std::nullopt;
    pugi::xml_node root = document.document_element();
    if (!root || std::string_view(root.name()) != "plist") return std::nullopt;
    // Only the first element under the root is read; later siblings are ignored.
    pugi::xml_node value = firstElement(root);
    if (!value) return std::nullopt;
    Plist out;
    if (!convert(value, 1, out)) return std::nullopt;
    return out;
}

// A missing file and a malformed one both give nullopt, so the caller cannot tell them apart.
std::optional<Plist> Plist::load(const std::string& name) {
    std::optional<std::string> bytes = FileSystem::instance().read(name);
    if (!bytes) return std::nullopt;
    return parse(*bytes);
}

// Each maker sets the type tag and the one field that goes with it; the rest keep their defaults.
// The reads choose the field by the tag, so the two must change together.
Plist Plist::makeDict() {
    Plist p;
    p.type_ = Type::Dict;
    return p;
}

Plist Plist::makeArray() {
    Plist p;
    p.type_ = Type::Array;
    return p;
}

Plist Plist::makeString(std::string value) {
    Plist p;
    p.type_ = Type::String;
    p.text_ = std::move(value);
    return p;
}

Plist Plist::makeInteger(std::int64_t value) {
    Plist p;
    p.type_ = Type::Integer;
    p.integer_ = value;
    return p;
}

Plist Plist::makeReal(double value) {
    Plist p;
    p.type_ = Type::Real;
    p.real_ = value;
    return p;
}

Plist Plist::makeBool(bool value) {
    Plist p;
    p.type_ = Type::Bool;
    p.bool_ = value;
    return p;
}

std::size_t Plist::size() const {
    return isDict() || isArray() ? items_.size() : 0;
}

// A linear search in key order. The reference points into items_, so a later set on this dict may
// invalidate it.
const Plist& Plist::operator[](const std::string& key) const {
    if (!isDict()) return emptyValue();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return items_[i];
    return emptyValue();
}

// A dict gives the empty value here even for an index within its size; its values are reached by
// key or through items().
const Plist& Plist::at(std::size_t index) const {
    if (!isArray() || index >= items_.size()) return emptyValue();
    return items_[index];
}

bool Plist::contains(const std::string& key) const {
    if (!isDict()) return false;
    for (const auto& k : keys_)
        if (k == key) return true;
    return false;
}

std::string Plist::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
            return text_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real:
            return realText(real_);
        case Type::Bool:
            return bool_ ? "true" : "false";
        default:
            return fallback;
    }
}

std::int64_t Plist::asInteger(std::int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return integer_;
        case Type::Real:
            return realToInteger(real_).value_or(fallback);
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String:
            // Tried as an integer first so large values stay exact: 9007199254740993 would lose
            // its last digit by way of a double.
            if (std::optional<std::int64_t> value = wholeInteger(text_)) return *value;
            if (std::optional<double> real = wholeReal(text_)) return realToInteger(*real).value_or(fallback);
            return fallback;
        default:
            return fallback;
    }
}

double Plist::asReal(double fallback) const {
    switch (type_) {
        case Type::Real:
            return real_;
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        case Type::String:
            // This also covers whole numbers, so "12" reads as 12.0.
            return wholeReal(text_).value_or(fallback);
        default:
            return fallback;
    }
}

bool Plist::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String: {
            std::string_view s = trimmed(text_);
            // Among number texts only "1" and "0" count: the string "2" gives the fallback, while
            // the integer 2 reads as true.
            if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "yes") || s == "1") return true;
            if (equalsIgnoringCase(s, "false") || equalsIgnoringCase(s, "no") || s == "0") return false;
            return fallback;
        }
        default:
            return fallback;
    }
}

// value is taken by value, so passing a Plist to its own set stores a copy of it.
void Plist::set(const std::string& key, Plist value) {
    if (!isDict()) return;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    }
    // Both vectors grow together, which keeps the key and item indexes in step.
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

void Plist::append(Plist value) {
    // Anything but an array is left unchanged, since a dict item without a key would break the
    // pairing.
    if (isArray()) items_.push_back(std::move(value));
}

}  // namespace engine
