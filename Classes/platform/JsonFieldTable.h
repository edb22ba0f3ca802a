#pragma once
// One table of (JSON key, member) pairs that drives both the writer and the reader of a record's
// JSON object, so each key is written once and the two directions cannot drift apart:
//
//     constexpr auto kFields = makeJsonFieldTable(
//         jsonField("81", &_ST_TARGET::type),
//         jsonField("84", &_ST_TARGET::values));
//     void _ST_TARGET::GetJson(Json::Value& value) const { kFields.write(*this, value); }
//     void _ST_TARGET::SetJson(const Json::Value& value) { kFields.read(value, *this); }
//
// How each member type is written and read:
//   - int32, int64, int16, uint8: a JSON integer; read with the JsonRead reader of that width
//     (absent, mistyped or out-of-range values read as 0).
//   - bool: a JSON boolean (jsonIntegerFlag: the integer 0 or 1); read with JsonRead::boolean.
//   - float: a JSON real; a value that is absent, no number, or outside the float range reads 0.
//   - std::string: a JSON string; read with JsonRead::text.
//   - std::vector<float>: an array of reals; std::vector<Record> for a Record with GetJson and
//     SetJson: an array of objects. An empty list is not written at all. Reading appends each
//     element to the member, in order (read into a cleared record to get the document's list).
// A member with no entry in the table is neither written nor touched by the reader. write()
// makes value an object first; read() never throws, whatever the document holds.
//
// The table is a tuple of member pointers resolved at compile time: no allocation, no virtual
// call, no lookup beyond jsoncpp's own per key. Pure functions; safe for concurrent use.

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <json/value.h>

#include "platform/JsonRead.h"

template <class Record, class Type>
struct JsonField {
    const char* key;
    Type Record::*member;
    // For a bool: written as the integer 0 or 1 instead of a JSON boolean (read the same way).
    bool asInteger = false;
};

template <class Record, class Type>
constexpr JsonField<Record, Type> jsonField(const char* key, Type Record::*member) {
    return {key, member};
}

// A flag that a document keeps as the integer 0 or 1; read like any flag (JsonRead::boolean).
template <class Record>
constexpr JsonField<Record, bool> jsonIntegerFlag(const char* key, bool Record::*member) {
    return {key, member, true};
}

namespace json_field_detail {

// A JSON number as a 32-bit float; 0 when it is absent, no number, or outside the float range.
inline float readFloat(const Json::Value& value) {
    const double number = JsonRead::number(value);
    if (!std::isfinite(number) || std::fabs(number) > 3.4028234663852886e38) return 0.0f;
    return static_cast<float>(number);
}

template <class Type>
struct Codec;

template <>
struct Codec<std::int32_t> {
    static void write(Json::Value& object, const char* key, std::int32_t value) { object[key] = value; }
    static void read(const Json::Value& value, std::int32_t& out) { out = JsonRead::integer(value); }
};
template <>
struct Codec<std::int64_t> {
    static void write(Json::Value& object, const char* key, std::int64_t value) {
        object[key] = static_cast<Json::Int64>(value);
    }
    static void read(const Json::Value& value, std::int64_t& out) { out = JsonRead::int64(value); }
};
template <>
struct Codec<std::int16_t> {
    static void write(Json::Value& object, const char* key, std::int16_t value) {
        object[key] = static_cast<int>(value);
    }
    static void read(const Json::Value& value, std::int16_t& out) { out = JsonRead::int16(value); }
};
template <>
struct Codec<std::uint8_t> {
    static void write(Json::Value& object, const char* key, std::uint8_t value) {
        object[key] = static_cast<int>(value);
    }
    static void read(const Json::Value& value, std::uint8_t& out) { out = JsonRead::uint8(value); }
};
template <>
struct Codec<bool> {
    static void write(Json::Value& object, const char* key, bool value) { object[key] = value; }
    static void read(const Json::Value& value, bool& out) { out = JsonRead::boolean(value); }
};
template <>
struct Codec<float> {
    static void write(Json::Value& object, const char* key, float value) {
        object[key] = static_cast<double>(value);
    }
    static void read(const Json::Value& value, float& out) { out = readFloat(value); }
};
template <>
struct Codec<std::string> {
    static void write(Json::Value& object, const char* key, const std::string& value) { object[key] = value; }
    static void read(const Json::Value& value, std::string& out) { out = JsonRead::text(value); }
};
template <>
struct Codec<std::vector<float>> {
    static void write(Json::Value& object, const char* key, const std::vector<float>& list) {
        if (list.empty()) return;
        Json::Value array(Json::arrayValue);
        for (float item : list) array.append(static_cast<double>(item));
        object[key] = std::move(array);
    }
    static void read(const Json::Value& value, std::vector<float>& out) {
        for (const Json::Value& item : JsonRead::array(value)) out.push_back(readFloat(item));
    }
};
template <class Record>
struct Codec<std::vector<Record>> {
    static void write(Json::Value& object, const char* key, const std::vector<Record>& list) {
        if (list.empty()) return;
        Json::Value array(Json::arrayValue);
        for (const Record& record : list) {
            Json::Value item(Json::objectValue);
            record.GetJson(item);
            array.append(std::move(item));
        }
        object[key] = std::move(array);
    }
    static void read(const Json::Value& value, std::vector<Record>& out) {
        for (const Json::Value& item : JsonRead::array(value)) {
            Record record;
            record.SetJson(item);
            out.push_back(std::move(record));
        }
    }
};

}  // namespace json_field_detail

template <class Record, class... Types>
class JsonFieldTable {
 public:
    constexpr explicit JsonFieldTable(JsonField<Record, Types>... fields) : fields_(fields...) {}

    // Writes every field of record under its key into value (made an object first).
    void write(const Record& record, Json::Value& value) const {
        if (!value.isObject()) value = Json::Value(Json::objectValue);
        std::apply([&](const auto&... field) { (writeOne(record, value, field), ...); }, fields_);
    }

    // Reads every field of record from its key in value by the rules above.
    void read(const Json::Value& value, Record& record) const {
        std::apply([&](const auto&... field) { (readOne(value, record, field), ...); }, fields_);
    }

 private:
    template <class Type>
    static void writeOne(const Record& record, Json::Value& value, const JsonField<Record, Type>& field) {
        if constexpr (std::is_same_v<Type, bool>) {
            if (field.asInteger) {
                value[field.key] = (record.*field.member) ? 1 : 0;
                return;
            }
        }
        json_field_detail::Codec<Type>::write(value, field.key, record.*field.member);
    }
    template <class Type>
    static void readOne(const Json::Value& value, Record& record, const JsonField<Record, Type>& field) {
        json_field_detail::Codec<Type>::read(JsonRead::member(value, field.key), record.*field.member);
    }

    std::tuple<JsonField<Record, Types>...> fields_;
};

template <class Record, class... Types>
constexpr JsonFieldTable<Record, Types...> makeJsonFieldTable(JsonField<Record, Types>... fields) {
    return JsonFieldTable<Record, Types...>(fields...);
}
