/*
 * Works out the path of a data table from its source and reports a table once loaded. The source
 * decides which placeholder of the path is filled in, and the three-argument locate then turns the
 * result into a location.
 */
#include "game/zq/data/DataTableFiles.h"

#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "platform/SafePath.h"

namespace DataTableFiles {

// A pack table keeps its relative name; any other is named by its shown path, which starts with
// the writable root when fromWritable is set.
DataTableLocation locate(const std::string& name, bool fromWritable, bool fromPack) {
    DataTableLocation location;
    location.shownPath = fromWritable ? engine::FileSystem::instance().writableRoot() + name : name;
    location.fromPack = fromPack;
    location.name = fromPack ? name : location.shownPath;
    return location;
}

DataTableLocation locate(const DataTableFile& file, int number) {
    switch (file.source) {
        case DataTableSource::Pack: {
            const std::string path = file.path;
            // The number matters only to a path holding %d; other paths are taken as they stand.
            const bool numbered = path.find("%d") != std::string::npos;
            return locate(numbered ? SafeFormat::format(path, number) : path, false, true);
        }
        case DataTableSource::Writable:
            return locate(file.path, true, false);
        case DataTableSource::Localised: {
            const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
            const std::string path = fillLocale(file.path, locale);
            // Filled in even when refused, so a caller must test that flag first.
            DataTableLocation location = locate(path, true, false);
            // The language name comes from a data file: it must not lead the path out of its folder.
            location.refused = !SafePath::isSafeRelative(path);
            return location;
        }
    }
    return locate(file.path, false, true);
}

// Inserted text is not searched again, since the scan runs over name alone: a/%s/b_%s.xml with en
// gives a/en/b_en.xml.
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
