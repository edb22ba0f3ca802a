#pragma once
// The optional archives the option and home screens offer ("ZQ/data/ZQOptionZipFileDownloadList.xml"):
// the root "ZQOptionZipFileDownloadList" carries "enable" (1: offered), each child row
// "strFileNmae" (the archive name) and "downloaded" (1 once fetched). A name holding "%s" has the
// language filled in. The names become file names in the writable folder: a row whose name is
// not a plain relative path (SafePath) is left out, so row n always means the n-th name of
// getDownloadFilenameList. Marks of fetched rows change the loaded document only; the file is not
// rewritten. GL thread only.

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

class ZQOptionZipFileDownloadListData {
 public:
    // Reads the list file.
    ZQOptionZipFileDownloadListData();
    virtual ~ZQOptionZipFileDownloadListData();

    // Empties the list and fills it from the loaded document.
    void initXmlData();
    std::vector<std::string> getDownloadFilenameList() const { return m_vecNames; }

    // The root's "enable" is 1.
    bool IsEnableZipDownload() const;
    // Row n (from 0): true when its "downloaded" is 0 or absent; false for another value and
    // for a row that does not exist.
    bool IsNeedDownload(int n) const;
    // Sets row n's "downloaded" to "1" when the row exists and still needs its download.
    void DownloadComplete(int n);

 private:
    // Row n's element; an empty node when there is none.
    pugi::xml_node row(int n) const;

    std::unique_ptr<pugi::xml_document> m_pDoc;
    std::vector<std::string> m_vecNames;
    std::vector<pugi::xml_node> m_vecRows;
};
