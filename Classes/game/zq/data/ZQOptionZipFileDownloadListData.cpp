/*
 * Keeps the parsed archive list for the object's whole life and builds two parallel vectors from
 * it, the accepted names and the handles of their rows. The constructor parses the file and fills
 * both; the per-row queries then go through row(n), which turns a bad index into an empty node.
 * Marking a download writes into the same document, so the next query sees it, and running
 * initXmlData again rebuilds the vectors from memory with those marks intact.
 */
#include "game/zq/data/ZQOptionZipFileDownloadListData.h"

#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"

namespace {

using X = MasterTableXml;

constexpr const char* kRoot = "ZQOptionZipFileDownloadList";

bool needsDownload(pugi::xml_node row) {
    return X::integer(row, "downloaded") == 0;
}

}  // namespace

ZQOptionZipFileDownloadListData::ZQOptionZipFileDownloadListData()
    : m_pDoc(X::open(DataTableFiles::kOptionZipFileDownloadList)) {
    initXmlData();
}

ZQOptionZipFileDownloadListData::~ZQOptionZipFileDownloadListData() = default;

void ZQOptionZipFileDownloadListData::initXmlData() {
    m_vecNames.clear();
    m_vecRows.clear();
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    // The rows are kept as handles into the document, so that DownloadComplete marks the document
    // itself.
    X::forEachRow(X::element(m_pDoc.get(), kRoot), [&](pugi::xml_node row) {
        const std::string name = DataTableFiles::fillLocale(X::text(row, "strFileNmae"), locale);
        if (!SafePath::isSafeRelative(name)) {
            engine::trace::emit("data_name_refused", {{"table", "option_zip_download_list"}, {"name", name}});
            // Ends the callback for this row only. Both pushes are skipped together, which keeps
            // the two vectors aligned by index.
            return;
        }
        m_vecNames.push_back(name);
        m_vecRows.push_back(row);
    });
    DataTableFiles::reportLoaded("option_zip_download_list", DataTableFiles::kOptionZipFileDownloadList,
                                 m_vecNames.size());
}

pugi::xml_node ZQOptionZipFileDownloadListData::row(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= m_vecRows.size()) return pugi::xml_node();
    return m_vecRows[static_cast<std::size_t>(n)];
}

bool ZQOptionZipFileDownloadListData::IsEnableZipDownload() const {
    return X::integer(X::element(m_pDoc.get(), kRoot), "enable") == 1;
}

bool ZQOptionZipFileDownloadListData::IsNeedDownload(int n) const {
    pugi::xml_node entry = row(n);
    return entry && needsDownload(entry);
}

void ZQOptionZipFileDownloadListData::DownloadComplete(int n) {
    pugi::xml_node entry = row(n);
    // The row test also covers the m_vecNames lookup below, since both vectors have the same
    // length. A repeated call for a fetched row stops here and emits no second event.
    if (!entry || !needsDownload(entry)) return;
    pugi::xml_attribute downloaded = entry.attribute("downloaded");
    // Setting a value through an empty attribute handle does nothing in pugixml, so an absent
    // attribute has to be added first.
    if (!downloaded) downloaded = entry.append_attribute("downloaded");
    downloaded.set_value("1");
    engine::trace::emit("option_download_complete",
                        {{"row", n}, {"name", m_vecNames[static_cast<std::size_t>(n)]}});
}
