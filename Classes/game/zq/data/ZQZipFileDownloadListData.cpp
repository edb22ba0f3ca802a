/*
 * Builds the list of archive names and keeps the mark that they have been fetched; no download
 * happens here. The constructor opens the document and initXmlData turns its rows into names,
 * filling in the locale before the path check so that the check sees the final name. The document
 * is kept, so initXmlData can run again with the locale of that moment.
 */
#include "game/zq/data/ZQZipFileDownloadListData.h"

#include "engine/Trace.h"
#include "game/zq/data/AbsUserGameData.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"

using X = MasterTableXml;

ZQZipFileDownloadListData::ZQZipFileDownloadListData()
    : m_pDoc(X::open(DataTableFiles::kZipFileDownloadList)) {
    initXmlData();
}

ZQZipFileDownloadListData::~ZQZipFileDownloadListData() = default;

void ZQZipFileDownloadListData::initXmlData() {
    m_vecNames.clear();
    const std::string& locale = StringManager::getStringManager()->getStringValue("Locale");
    X::forEachRow(X::element(m_pDoc.get(), "ZQZipFileDownloadList"), [&](pugi::xml_node row) {
        const std::string name = DataTableFiles::fillLocale(X::text(row, "strFileNmae"), locale);
        if (!SafePath::isSafeRelative(name)) {
            engine::trace::emit("data_name_refused", {{"table", "zip_download_list"}, {"name", name}});
            // Skips only this row; later names are still read.
            return;
        }
        m_vecNames.push_back(name);
    });
    DataTableFiles::reportLoaded("zip_download_list", DataTableFiles::kZipFileDownloadList,
                                 m_vecNames.size());
}

bool ZQZipFileDownloadListData::IsNeedDownload() const {
    return !m_pStore || m_pStore->getIntValue(kCompleteKey) == 0;
}

void ZQZipFileDownloadListData::DownloadComplete() {
    // Without a store the completion is traced but not remembered, so IsNeedDownload stays true.
    if (m_pStore) m_pStore->setIntValue(kCompleteKey, 1);
    engine::trace::emit("card_download_complete", {});
}
