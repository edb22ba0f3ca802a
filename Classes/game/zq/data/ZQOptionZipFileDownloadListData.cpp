#include "game/zq/data/ZQOptionZipFileDownloadListData.h"

#include <tinyxml.h>

#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"

namespace {

using X = MasterTableXml;

constexpr const char* kRoot = "ZQOptionZipFileDownloadList";

bool needsDownload(const TiXmlElement& row) {
    return X::integer(row, "downloaded") == 0;
}

}  // namespace

ZQOptionZipFileDownloadListData::ZQOptionZipFileDownloadListData()
    : m_pDoc(DataTableFiles::open(DataTableFiles::kOptionZipFileDownloadList)) {
    initXmlData();
}

ZQOptionZipFileDownloadListData::~ZQOptionZipFileDownloadListData() = default;

void ZQOptionZipFileDownloadListData::initXmlData() {
    m_vecNames.clear();
    m_vecRows.clear();
    const TiXmlElement* root = X::element(m_pDoc.get(), kRoot);
    if (root) {
        const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
        // The rows are kept by pointer so that DownloadComplete marks the document itself.
        for (TiXmlElement* row = const_cast<TiXmlElement*>(root)->FirstChildElement(); row;
             row = row->NextSiblingElement()) {
            const std::string name = DataTableFiles::fillLocale(X::text(*row, "strFileNmae"), locale);
            if (!SafePath::isSafeRelative(name)) {
                engine::trace::emit("data_name_refused",
                                    {{"table", "option_zip_download_list"}, {"name", name}});
                continue;
            }
            m_vecNames.push_back(name);
            m_vecRows.push_back(row);
        }
    }
    DataTableFiles::reportLoaded("option_zip_download_list", DataTableFiles::kOptionZipFileDownloadList,
                                 m_vecNames.size());
}

TiXmlElement* ZQOptionZipFileDownloadListData::row(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= m_vecRows.size()) return nullptr;
    return m_vecRows[static_cast<std::size_t>(n)];
}

bool ZQOptionZipFileDownloadListData::IsEnableZipDownload() const {
    const TiXmlElement* root = X::element(m_pDoc.get(), kRoot);
    return root && X::integer(*root, "enable") == 1;
}

bool ZQOptionZipFileDownloadListData::IsNeedDownload(int n) const {
    const TiXmlElement* entry = row(n);
    return entry && needsDownload(*entry);
}

void ZQOptionZipFileDownloadListData::DownloadComplete(int n) {
    TiXmlElement* entry = row(n);
    if (!entry || !needsDownload(*entry)) return;
    entry->SetAttribute("downloaded", "1");
    engine::trace::emit("option_download_complete",
                        {{"row", n}, {"name", m_vecNames[static_cast<std::size_t>(n)]}});
}
