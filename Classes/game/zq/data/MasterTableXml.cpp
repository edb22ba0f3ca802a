/*
 * Turns a table's location into a parsed pugixml document and reads typed values from its rows.
 * Opening takes the bytes from the package or the file system, parses them, and sends each failure
 * through one helper that shows the message and gives null. The navigation functions accept that
 * null and return an empty node, so a loader can go on to iterate over nothing. The attribute
 * readers fetch the text and pass it to the text-based readers, which hold the conversion rules.
 */
#include "game/zq/data/MasterTableXml.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/XmlLoad.h"
#include "manager/StringManager.h"
#include "platform/DecimalNumber.h"
#include "platform/CCPackFileSystem.h"

namespace {

constexpr const char* kUnreadableTitle = "can not get file data";

// Returns null itself so that each failing branch of open() can report and leave in one statement.
std::unique_ptr<pugi::xml_document> unreadable(const DataTableLocation& location) {
    engine::MessageBox::show(kUnreadableTitle, location.shownPath);
    return nullptr;
}

}  // namespace

std::unique_ptr<pugi::xml_document> MasterTableXml::open(const DataTableFile& file, int number) {
    return open(DataTableFiles::locate(file, number));
}

std::unique_ptr<pugi::xml_document> MasterTableXml::open(const DataTableLocation& location) {
    // Tested before any read, so a refused location never reaches the package or the file system.
    if (location.refused) return unreadable(location);
    auto document = std::make_unique<pugi::xml_document>();
    // Starts as a failure; only a parse that reports Loaded gets past the check below.
    engine::XmlLoad::Outcome parsed = engine::XmlLoad::Outcome::Malformed;
    if (location.fromPack) {
        std::size_t size = 0;
        std::unique_ptr<char[]> entry =
            CCPackFileSystem::getPackageManager()->zip_get(location.name.c_str(), &size);
        if (!entry) return unreadable(location);
        parsed = engine::XmlLoad::pugi(*document, entry.get(), size);
    } else {
        std::optional<std::string> bytes = engine::FileSystem::instance().read(location.name);
        if (!bytes) return unreadable(location);
        parsed = engine::XmlLoad::pugi(*document, *bytes);
    }
    // A document without an element is as good as a missing file to a table loader.
    if (parsed != engine::XmlLoad::Outcome::Loaded || !document->document_element()) return unreadable(location);
    return document;
}

pugi::xml_node MasterTableXml::element(const pugi::xml_document* document, const char* root,
                                       const char* child) {
    if (!document) return pugi::xml_node();
    pugi::xml_node top = document->child(root);
    // In pugixml, child() on an empty node gives an empty node, so a missing root needs no check
    // of its own.
    return child ? top.child(child) : top;
}

pugi::xml_node MasterTableXml::firstChildOfRoot(const pugi::xml_document* document) {
    if (!document) return pugi::xml_node();
    // pugixml also keeps text as child nodes, so the first child need not be an element.
    for (pugi::xml_node row = document->document_element().first_child(); row; row = row.next_sibling()) {
        if (row.type() == pugi::node_element) return row;
    }
    return pugi::xml_node();
}

std::int32_t MasterTableXml::integerOf(const char* value, std::int32_t fallback) {
    if (!value) return fallback;
    // fallback covers an absent value only. For text that is present, the result starts from 0,
    // whatever fallback is.
    int number = 0;
    StringManager::getStringManager()->getStringByIntArray(value, &number, 1);
    return number;
}

std::int16_t MasterTableXml::integer16Of(const char* value, std::int32_t fallback) {
    // Going through the unsigned type keeps the low 16 bits instead of clamping: 70000 gives 4464
    // and 40000 gives -25536. A fallback is narrowed the same way.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(integerOf(value, fallback)));
}

void MasterTableXml::integersOf(const char* value, std::int32_t* values, int count) {
    if (value) StringManager::getStringManager()->getStringByIntArray(value, values, count);
}

std::int32_t MasterTableXml::integer(pugi::xml_node row, const char* name, std::int32_t fallback) {
    pugi::xml_attribute attribute = row.attribute(name);
    // pugixml gives "" as the value of an absent attribute, so null is passed explicitly to keep
    // absent apart from empty.
    return integerOf(attribute ? attribute.value() : nullptr, fallback);
}

std::int16_t MasterTableXml::integer16(pugi::xml_node row, const char* name, std::int32_t fallback) {
    pugi::xml_attribute attribute = row.attribute(name);
    return integer16Of(attribute ? attribute.value() : nullptr, fallback);
}

double MasterTableXml::realNumber(pugi::xml_node row, const char* name) {
    pugi::xml_attribute attribute = row.attribute(name);
    if (!attribute) return 0.0;
    // Infinities and NaN would spread through every sum they enter; they read as 0.
    return DecimalNumber::leading(attribute.value());
}

void MasterTableXml::integers(pugi::xml_node row, const char* name, std::int32_t* values, int count) {
    pugi::xml_attribute attribute = row.attribute(name);
    integersOf(attribute ? attribute.value() : nullptr, values, count);
}
