#pragma once
// Opening and reading the master data tables (XML files of rows, one element per row, each value
// an attribute). Tables that do not depend on the language come from the resource pack by their
// path; localised ones from the writable folder, with "%s" in the path replaced by the string
// table's "Locale" value.
//
// Two element trees are offered: TinyXML (openPack, openLocalised), for tables whose rows are
// handed to readers written against it, and pugixml (openPackTable, openLocalisedTable), several
// times faster to parse, for the large tables read at every start. The readers below take either.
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
#include <optional>
#include <string>

#include <tinyxml.h>
#include <pugixml.hpp>

struct MasterTableXml {
    // The table at path inside the resource pack; null after the message box when unreadable.
    static std::unique_ptr<TiXmlDocument> openPack(const std::string& path);
    static std::unique_ptr<pugi::xml_document> openPackTable(const std::string& path);
    // The localised table: pathFormat holds one "%s" for the language folder; read below the
    // writable folder. A language value that would make the path leave its folder counts as an
    // unreadable file.
    static std::unique_ptr<TiXmlDocument> openLocalised(const std::string& pathFormat);
    static std::unique_ptr<pugi::xml_document> openLocalisedTable(const std::string& pathFormat);

    // The element root (the document's top element of that name) and, when child is given, its
    // first child element of that name; null (an empty node) when either is missing or document
    // is null.
    static const TiXmlElement* element(const TiXmlDocument* document, const char* root,
                                       const char* child = nullptr);
    static pugi::xml_node element(const pugi::xml_document* document, const char* root,
                                  const char* child = nullptr);

    // Calls visit(row) for every child element of parent (none when parent is null), in order.
    template <class Visit>
    static void forEachRow(const TiXmlElement* parent, Visit visit) {
        if (!parent) return;
        for (const TiXmlElement* row = parent->FirstChildElement(); row; row = row->NextSiblingElement()) {
            visit(*row);
        }
    }
    template <class Visit>
    static void forEachRow(pugi::xml_node parent, Visit visit) {
        for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling()) {
            if (row.type() == pugi::node_element) visit(row);
        }
    }

    static bool has(const TiXmlElement& row, const char* name) { return row.Attribute(name) != nullptr; }
    static bool has(pugi::xml_node row, const char* name) { return static_cast<bool>(row.attribute(name)); }
    // The integer of attribute name; fallback when the attribute is absent.
    static std::int32_t integer(const TiXmlElement& row, const char* name, std::int32_t fallback = 0);
    static std::int32_t integer(pugi::xml_node row, const char* name, std::int32_t fallback = 0);
    static std::int16_t integer16(const TiXmlElement& row, const char* name, std::int32_t fallback = 0);
    static std::int16_t integer16(pugi::xml_node row, const char* name, std::int32_t fallback = 0);
    // The text of attribute name; empty when absent.
    static std::string text(const TiXmlElement& row, const char* name);
    static std::string text(pugi::xml_node row, const char* name) { return row.attribute(name).value(); }
    // Up to count ":"-separated integers of attribute name into values (the string table's list
    // reading); slots past the list's end keep their values.
    static void integers(const TiXmlElement& row, const char* name, std::int32_t* values, int count);
    static void integers(pugi::xml_node row, const char* name, std::int32_t* values, int count);

    // The same readings of an attribute's text (null: absent).
    static std::int32_t integerOf(const char* value, std::int32_t fallback = 0);
    static std::int16_t integer16Of(const char* value, std::int32_t fallback = 0);
    static void integersOf(const char* value, std::int32_t* values, int count);

 private:
    // The localised path, or nullopt (after the message box) when the language would lead it out
    // of its folder.
    static std::optional<std::string> localisedPath(const std::string& pathFormat);
};
