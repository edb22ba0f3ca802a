#pragma once
// Opening and reading the master data tables (XML files of rows, one element per row, each value
// an attribute). DataTableFiles says where a table is; this opens it and reads its rows. Every
// table is read with pugixml (default options: CDATA, escapes, end-of-line and attribute
// whitespace normalisation): the tables are only read, never written, and the largest of them
// (the card table) is read at every start, where pugixml parses several times faster than a
// tree that can be edited and saved.
//
// Opening never fails loudly twice: a file that cannot be read, or does not parse, shows the
// message box "can not get file data" with the file's full path once and gives null, so every
// loader treats both the same way (its table stays as the loader's failure rule says). A
// localised path that would leave its folder counts as unreadable.
//
// Values are read the way the data files have always been read: a number is the integer its
// text starts with (atoi's reading, without its overflow: out-of-range values give the nearest
// int limit); a 16-bit field keeps the low 16 bits of that integer. GL thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "game/zq/data/DataTableFiles.h"

struct MasterTableXml {
    // The parsed table; null (after the message box) when it cannot be read or does not parse.
    // number fills the "%d" of a numbered family.
    static std::unique_ptr<pugi::xml_document> open(const DataTableFile& file, int number = 0);
    // The same for a resolved location.
    static std::unique_ptr<pugi::xml_document> open(const DataTableLocation& location);

    // The element root (the document's top element of that name) and, when child is given, its
    // first child element of that name; an empty node when either is missing or document is null.
    static pugi::xml_node element(const pugi::xml_document* document, const char* root,
                                  const char* child = nullptr);
    // The first child element of the document's first element, where many tables keep their
    // rows whatever the elements are called; an empty node without one.
    static pugi::xml_node firstChildOfRoot(const pugi::xml_document* document);

    // Calls visit(row) for every child element of parent (none when parent is empty), in order.
    template <class Visit>
    static void forEachRow(pugi::xml_node parent, Visit visit) {
        for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling()) {
            if (row.type() == pugi::node_element) visit(row);
        }
    }
    // Calls visit(row) for the first child element of parent called first and every element
    // that follows it, whatever their names.
    template <class Visit>
    static void forEachRowFrom(pugi::xml_node parent, const char* first, Visit visit) {
        for (pugi::xml_node row = parent.child(first); row; row = row.next_sibling()) {
            if (row.type() == pugi::node_element) visit(row);
        }
    }

    static bool has(pugi::xml_node row, const char* name) { return static_cast<bool>(row.attribute(name)); }
    // The integer of attribute name; fallback when the attribute is absent.
    static std::int32_t integer(pugi::xml_node row, const char* name, std::int32_t fallback = 0);
    static std::int16_t integer16(pugi::xml_node row, const char* name, std::int32_t fallback = 0);
    // A floating-point attribute read by DecimalNumber (decimal only, never hexadecimal); 0 when
    // absent, not a number, or not finite.
    static double realNumber(pugi::xml_node row, const char* name);
    // The text of attribute name; empty when absent.
    static std::string text(pugi::xml_node row, const char* name) { return row.attribute(name).value(); }
    // Up to count ":"-separated integers of attribute name into values (the string table's list
    // reading); slots past the list's end keep their values.
    static void integers(pugi::xml_node row, const char* name, std::int32_t* values, int count);

    // The same readings of an attribute's text (null: absent).
    static std::int32_t integerOf(const char* value, std::int32_t fallback = 0);
    static std::int16_t integer16Of(const char* value, std::int32_t fallback = 0);
    static void integersOf(const char* value, std::int32_t* values, int count);
};
