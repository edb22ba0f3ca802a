#include "game/zq/data/MasterTableXml.h"

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AbsUserGameData.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "platform/SafePath.h"

namespace {

constexpr const char* kUnreadableTitle = "can not get file data";

// A document that did not parse is as good as a missing file to a table loader.
std::unique_ptr<TiXmlDocument> keepParsed(std::unique_ptr<TiXmlDocument> document) {
    if (document && document->Error()) {
        engine::MessageBox::show(kUnreadableTitle, document->ValueStr());
        return nullptr;
    }
    return document;
}

// The table reader hands back an empty document for a missing or broken file, after its box.
std::unique_ptr<pugi::xml_document> nullWhenEmpty(std::unique_ptr<pugi::xml_document> document) {
    if (!document || !document->document_element()) return nullptr;
    return document;
}

}  // namespace

std::unique_ptr<TiXmlDocument> MasterTableXml::openPack(const std::string& path) {
    return keepParsed(GameContext::getCtx()->getXmlDocWithFile(path, false, true));
}

std::unique_ptr<pugi::xml_document> MasterTableXml::openPackTable(const std::string& path) {
    return nullWhenEmpty(AbsUserGameData::getXmlDocWithFileNew(path, false, true));
}

std::optional<std::string> MasterTableXml::localisedPath(const std::string& pathFormat) {
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    std::string path = SafeFormat::format(pathFormat, locale);
    // The language name comes from a data file: it must not lead the path out of its folder.
    if (!SafePath::isSafeRelative(path)) {
        engine::MessageBox::show(kUnreadableTitle, engine::FileSystem::instance().writableRoot() + path);
        return std::nullopt;
    }
    return path;
}

std::unique_ptr<TiXmlDocument> MasterTableXml::openLocalised(const std::string& pathFormat) {
    const std::optional<std::string> path = localisedPath(pathFormat);
    if (!path) return nullptr;
    return keepParsed(GameContext::getCtx()->getXmlDocWithFile(*path, true, false));
}

std::unique_ptr<pugi::xml_document> MasterTableXml::openLocalisedTable(const std::string& pathFormat) {
    const std::optional<std::string> path = localisedPath(pathFormat);
    if (!path) return nullptr;
    return nullWhenEmpty(AbsUserGameData::getXmlDocWithFileNew(*path, true, false));
}

const TiXmlElement* MasterTableXml::element(const TiXmlDocument* document, const char* root,
                                            const char* child) {
    if (!document) return nullptr;
    const TiXmlElement* top = document->FirstChildElement(root);
    if (!top || !child) return top;
    return top->FirstChildElement(child);
}

pugi::xml_node MasterTableXml::element(const pugi::xml_document* document, const char* root,
                                       const char* child) {
    if (!document) return pugi::xml_node();
    pugi::xml_node top = document->child(root);
    return child ? top.child(child) : top;
}

std::int32_t MasterTableXml::integerOf(const char* value, std::int32_t fallback) {
    if (!value) return fallback;
    int number = 0;
    StringManager::getStringManager()->getStringByIntArray(value, &number, 1);
    return number;
}

std::int16_t MasterTableXml::integer16Of(const char* value, std::int32_t fallback) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(integerOf(value, fallback)));
}

void MasterTableXml::integersOf(const char* value, std::int32_t* values, int count) {
    if (value) StringManager::getStringManager()->getStringByIntArray(value, values, count);
}

std::int32_t MasterTableXml::integer(const TiXmlElement& row, const char* name, std::int32_t fallback) {
    return integerOf(row.Attribute(name), fallback);
}
std::int32_t MasterTableXml::integer(pugi::xml_node row, const char* name, std::int32_t fallback) {
    pugi::xml_attribute attribute = row.attribute(name);
    return integerOf(attribute ? attribute.value() : nullptr, fallback);
}

std::int16_t MasterTableXml::integer16(const TiXmlElement& row, const char* name, std::int32_t fallback) {
    return integer16Of(row.Attribute(name), fallback);
}
std::int16_t MasterTableXml::integer16(pugi::xml_node row, const char* name, std::int32_t fallback) {
    pugi::xml_attribute attribute = row.attribute(name);
    return integer16Of(attribute ? attribute.value() : nullptr, fallback);
}

std::string MasterTableXml::text(const TiXmlElement& row, const char* name) {
    const char* value = row.Attribute(name);
    return value ? std::string(value) : std::string();
}

void MasterTableXml::integers(const TiXmlElement& row, const char* name, std::int32_t* values, int count) {
    integersOf(row.Attribute(name), values, count);
}
void MasterTableXml::integers(pugi::xml_node row, const char* name, std::int32_t* values, int count) {
    pugi::xml_attribute attribute = row.attribute(name);
    integersOf(attribute ? attribute.value() : nullptr, values, count);
}
