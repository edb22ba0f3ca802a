#pragma once
// The resource pack: one ZIP archive in the writable folder ("ZQ.dat") holding the master data
// tables. zip_open keeps a directory of its entries by name; zip_get hands out one entry's bytes.
// Lookups are exact: the path inside the archive, case-sensitive, without a leading "/". Folders
// and empty entries are not in the directory; of two entries with one name the later one wins.
// Every entry handed out has been checked: its size is within ZipExtractor's entry size cap and
// its bytes match the header's length and CRC. GL thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/XUnzip.h"

class CCPackFileSystem {
 public:
    // The process-wide instance (never null).
    static CCPackFileSystem* getPackageManager();

    CCPackFileSystem() = default;
    virtual ~CCPackFileSystem();
    CCPackFileSystem(const CCPackFileSystem&) = delete;
    CCPackFileSystem& operator=(const CCPackFileSystem&) = delete;

    // Opens the pack name (nullptr: "ZQ.dat") in the writable folder, replacing an open one.
    // When it cannot be opened, no entries are known and every zip_get answers none. Emits a
    // "pack_opened" trace event (name, ok, entries).
    void zip_open(const char* name = nullptr);

    // A new buffer holding the entry's bytes followed by two zero bytes (so a text entry can be
    // parsed in place), its byte count in *outSize (0 on failure). nullptr when name is null, no
    // pack is open, the name is not an entry, the entry is over the size cap, or it is damaged
    // (the last two emit a "pack_entry_refused" trace event with name and reason).
    std::unique_ptr<char[]> zip_get(const char* name, std::size_t* outSize = nullptr);

    // Forgets the entries and closes the archive.
    void zip_close();

    bool isOpen() const { return archive_ != nullptr; }
    const std::string& packName() const { return packName_; }
    std::size_t entryCount() const { return entries_.size(); }

 private:
    std::unique_ptr<XUnzip> archive_;
    std::map<std::string, XUnzipEntry> entries_;
    std::string packName_;
};
