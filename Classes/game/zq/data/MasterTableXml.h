#pragma once
// Opening and reading the master data tables (XML files of rows, one element per row, each value
// an attribute). Tables that do not depend on the language come from the resource pack by their
// path; localised ones from the writable folder, with "%s" in the path replaced by the string
// table's "Locale" value.
//
// Opening never fails loudly twice: a file that cannot be read or does not parse shows the
// message box "can not get file data" with the file's full path once and gives null, so every
// loader treats both the same way (its table stays as the loader's failure rule says).
//
// Values are read the way the data files have always been read: a number is the integer its
// text starts with (atoi's reading, without its overflow: out-of-range values give the nearest
// int limit); a 16-bit field keeps the low 16 bits of that integer. GL thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <tinyxml.h>

struct MasterTableXml {
    // The table at path inside the resource pack; null after the message box when unreadable.
    static std::unique_ptr<TiXmlDocument> openPack(const std::string& path);
    // The localised table: pathFormat holds one "%s" for the language folder; read below the
    // writable folder. A language value that would make the path leave its folder counts as an
    // unreadable file.
    static std::unique_ptr<TiXmlDocument> openLocalised(const std::string& pathFormat);

    // The element root (the document's top element of that name) and, when child is given, its
    // first child element of that name; null when either is missing or document is null.
    static const TiXmlElement* element(const TiXmlDocument* document, const char* root,
                                       const char* child = nullptr);

    // Calls visit(row) for every child element of parent (none when parent is null), in order.
    template <class Visit>
    static void forEachRow(const TiXmlElement* parent, Visit visit) {
        if (!parent) return;
        for (const TiXmlElement* row = parent->FirstChildElement(); row; row = row->NextSiblingElement()) {
            visit(*row);
        }
    }

    static bool has(const TiXmlElement& row, const char* name) { return row.Attribute(name) != nullptr; }
    // The integer of attribute name; fallback when the attribute is absent.
    static std::int32_t integer(const TiXmlElement& row, const char* name, std::int32_t fallback = 0);
    static std::int16_t integer16(const TiXmlElement& row, const char* name, std::int32_t fallback = 0);
    // The text of attribute name; empty when absent.
    static std::string text(const TiXmlElement& row, const char* name);
    // Up to count ":"-separated integers of attribute name into values (the string table's list
    // reading); slots past the list's end keep their values.
    static void integers(const TiXmlElement& row, const char* name, std::int32_t* values, int count);
};
