#pragma once
// The card-image archives fetched once, at the first start after installation (localised
// "ZQZipFileDownloadList.xml": the "strFileNmae" of every child of "ZQZipFileDownloadList").
// A name holding "%s" has the language filled in. The names become file names in the writable
// folder: a name that is not a plain relative path (SafePath) is left out of the list.
// The local store's integer "CardDownloadComplete" records that the archives are in.
// GL thread only.

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

class AbsUserGameData;

class ZQZipFileDownloadListData {
 public:
    static constexpr const char* kCompleteKey = "CardDownloadComplete";

    // Reads the list file.
    ZQZipFileDownloadListData();
    virtual ~ZQZipFileDownloadListData();

    // The local store (not owned; null: nothing is recorded and a download always counts as
    // needed).
    void setLocalStore(AbsUserGameData* store) { m_pStore = store; }

    // Empties the list and fills it from the loaded document.
    void initXmlData();
    std::vector<std::string> getDownloadFilenameList() const { return m_vecNames; }

    // True while "CardDownloadComplete" is 0 (or absent); any other value means done.
    bool IsNeedDownload() const;
    // Stores "CardDownloadComplete" = 1.
    void DownloadComplete();

 private:
    std::unique_ptr<pugi::xml_document> m_pDoc;
    std::vector<std::string> m_vecNames;
    AbsUserGameData* m_pStore = nullptr;
};
