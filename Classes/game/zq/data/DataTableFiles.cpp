#include "game/zq/data/DataTableFiles.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MasterTableXml.h"

namespace DataTableFiles {

namespace {

constexpr const char* kUnreadableTitle = "can not get file data";

std::unique_ptr<TiXmlDocument> openWritable(const std::string& path) {
    std::unique_ptr<TiXmlDocument> document = GameContext::getCtx()->getXmlDocWithFile(path, true, false);
    if (document && document->Error()) {
        engine::MessageBox::show(kUnreadableTitle, document->ValueStr());
        return nullptr;
    }
    return document;
}

}  // namespace

std::unique_ptr<TiXmlDocument> open(const DataTableFile& file) {
    switch (file.source) {
        case DataTableSource::Pack:
            return MasterTableXml::openPack(file.path);
        case DataTableSource::Writable:
            return openWritable(file.path);
        case DataTableSource::Localised:
            return MasterTableXml::openLocalised(file.path);
    }
    return nullptr;
}

double realNumber(const TiXmlElement& row, const char* name) {
    const char* value = row.Attribute(name);
    if (!value) return 0.0;
    char* end = nullptr;
    const double number = std::strtod(value, &end);
    // Infinities and NaN would spread through every sum they enter.
    return end == value || !std::isfinite(number) ? 0.0 : number;
}

std::string fillLocale(const std::string& name, const std::string& value) {
    std::string out;
    out.reserve(name.size());
    std::size_t from = 0;
    for (std::size_t at = name.find("%s"); at != std::string::npos; at = name.find("%s", from)) {
        out.append(name, from, at - from);
        out += value;
        from = at + 2;
    }
    out.append(name, from, std::string::npos);
    return out;
}

void reportLoaded(const char* table, const DataTableFile& file, std::size_t rows) {
    engine::trace::emit("data_table_loaded", {{"table", table}, {"path", file.path}, {"rows", rows}});
}

}  // namespace DataTableFiles
