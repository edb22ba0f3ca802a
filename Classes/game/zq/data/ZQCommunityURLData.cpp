/*
 * Fills a map from link id to address when initXmlData runs and answers lookups from memory, so
 * getURLbyKey finds nothing before that call.
 */
#include "game/zq/data/ZQCommunityURLData.h"

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

using X = MasterTableXml;

ZQCommunityURLData::ZQCommunityURLData() = default;
ZQCommunityURLData::~ZQCommunityURLData() = default;

void ZQCommunityURLData::initXmlData() {
    m_mapURL.clear();
    auto document = X::open(DataTableFiles::kCommunityURL);
    X::forEachRow(X::element(document.get(), "CommunityURL"), [&](pugi::xml_node row) {
        // emplace leaves an id that is already present untouched, which is what lets the earlier
        // row win.
        m_mapURL.emplace(X::integer(row, "ID"), X::text(row, "CommunityURL"));
    });
    DataTableFiles::reportLoaded("community_url", DataTableFiles::kCommunityURL, m_mapURL.size());
}

std::string ZQCommunityURLData::getURLbyKey(int id) const {
    auto it = m_mapURL.find(id);
    return it != m_mapURL.end() ? it->second : std::string();
}
