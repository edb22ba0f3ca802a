#pragma once
// Property lists: the XML form of nested dictionaries, arrays and plain values that sprite-frame
// atlases and particle descriptions are stored in. A parsed list is a small value tree; every
// read has a default, so a missing key, a wrong index or a value of another kind never fails:
// it reads as the default (or as the shared empty value, for nested lookups).
//
// Values: dict (keys in file order; a repeated key keeps its first value), array, string,
// integer (64-bit), real, bool. <date> and <data> elements read as strings of their text (data
// with its whitespace removed). Numbers written as strings convert when read as numbers, as
// the files do in practice.
//
// Thread: a Plist is a plain value; const reads are safe from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Plist {
 public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };

    // Nesting deeper than this is refused when parsing, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 200;

    // Parses the XML text of a property list. nullopt when the text is not well-formed XML, has
    // no <plist> root holding one value, or nests too deeply.
    [[nodiscard]] static std::optional<Plist> parse(std::string_view xml);
    // Reads and parses a file through the file system (relative names: writable root, then
    // assets). nullopt when the file is missing or does not parse.
    [[nodiscard]] static std::optional<Plist> load(const std::string& name);

    Plist() = default;  // None
    static Plist makeDict();
    static Plist makeArray();
    static Plist makeString(std::string value);
    static Plist makeInteger(std::int64_t value);
    static Plist makeReal(double value);
    static Plist makeBool(bool value);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Dict entries or array items; 0 for other kinds.
    std::size_t size() const;
    // The value under key (a dict), or the shared empty value.
    const Plist& operator[](const std::string& key) const;
    // The item at index (an array), or the shared empty value.
    const Plist& at(std::size_t index) const;
    bool contains(const std::string& key) const;
    // A dict's keys in file order.
    const std::vector<std::string>& keys() const { return keys_; }
    // A dict's values in key order, or an array's items.
    const std::vector<Plist>& items() const { return items_; }

    // Converting reads. A string converts to a number when the whole text is one; an integer
    // and a real convert to each other (a real toward zero, saturating); bool reads from true /
    // false, a non-zero number, or the texts "true"/"yes"/"1" and "false"/"no"/"0". Strings read
    // numbers and bools as their plain text. Anything else gives the default.
    std::string asString(const std::string& fallback = std::string()) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;

    // Shorthands for a dict's values.
    std::string getString(const std::string& key, const std::string& fallback = std::string()) const {
        return (*this)[key].asString(fallback);
    }
    std::int64_t getInteger(const std::string& key, std::int64_t fallback = 0) const {
        return (*this)[key].asInteger(fallback);
    }
    double getReal(const std::string& key, double fallback = 0.0) const {
        return (*this)[key].asReal(fallback);
    }
    bool getBool(const std::string& key, bool fallback = false) const {
        return (*this)[key].asBool(fallback);
    }

    // Building (dicts and arrays only; ignored for other kinds). set keeps the position of an
    // existing key and replaces its value.
    void set(const std::string& key, Plist value);
    void append(Plist value);

 private:
    Type type_ = Type::None;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    std::vector<std::string> keys_;
    std::vector<Plist> items_;
};

}  // namespace engine
