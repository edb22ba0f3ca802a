#include "game/zq/data/MasterTableXml.h"

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "game/zq/GameContext.h"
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

}  // namespace

std::unique_ptr<TiXmlDocument> MasterTableXml::openPack(const std::string& path) {
    return keepParsed(GameContext::getCtx()->getXmlDocWithFile(path, false, true));
}

std::unique_ptr<TiXmlDocument> MasterTableXml::openLocalised(const std::string& pathFormat) {
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    const std::string path = SafeFormat::format(pathFormat, locale);
    // The language name comes from a data file: it must not lead the path out of its folder.
    if (!SafePath::isSafeRelative(path)) {
        engine::MessageBox::show(kUnreadableTitle, engine::FileSystem::instance().writableRoot() + path);
        return nullptr;
    }
    return keepParsed(GameContext::getCtx()->getXmlDocWithFile(path, true, false));
}

const TiXmlElement* MasterTableXml::element(const TiXmlDocument* document, const char* root,
                                            const char* child) {
    if (!document) return nullptr;
    const TiXmlElement* top = document->FirstChildElement(root);
    if (!top || !child) return top;
    return top->FirstChildElement(child);
}

std::int32_t MasterTableXml::integer(const TiXmlElement& row, const char* name, std::int32_t fallback) {
    const char* value = row.Attribute(name);
    if (!value) return fallback;
    int number = 0;
    StringManager::getStringManager()->getStringByIntArray(value, &number, 1);
    return number;
}

std::int16_t MasterTableXml::integer16(const TiXmlElement& row, const char* name, std::int32_t fallback) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(integer(row, name, fallback)));
}

std::string MasterTableXml::text(const TiXmlElement& row, const char* name) {
    const char* value = row.Attribute(name);
    return value ? std::string(value) : std::string();
}

void MasterTableXml::integers(const TiXmlElement& row, const char* name, std::int32_t* values, int count) {
    const char* value = row.Attribute(name);
    if (value) StringManager::getStringManager()->getStringByIntArray(value, values, count);
}
