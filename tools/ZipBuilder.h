#pragma once
// Writes ZIP archives with chosen entry names, external attributes and host systems, for test
// fixtures and for packing the sample resources. Header-only over minizip's zip.h; archives are
// reproducible (every entry carries the same fixed date). Not part of the game.

#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct ZipBuilderEntry {
    std::string name;
    std::string data;
    std::uint32_t externalAttributes = 0x20;  // DOS byte low, Unix mode in the high 16 bits
    int host = 0;                             // "version made by" host: 0 DOS, 3 Unix
    bool store = false;                       // no compression
};

class ZipBuilder {
 public:
    static constexpr std::uint32_t kDosFile = 0x20;
    static constexpr std::uint32_t kDosFolder = 0x10;

    // An ordinary file as a DOS host writes it (archive bit).
    ZipBuilder& file(std::string name, std::string data) {
        entries_.push_back({std::move(name), std::move(data), kDosFile, 0, false});
        return *this;
    }
    // A folder as a DOS host writes it (folder bit; the name should end in "/").
    ZipBuilder& folder(std::string name) {
        entries_.push_back({std::move(name), std::string(), kDosFolder, 0, false});
        return *this;
    }
    // A file as a Unix host writes it: the mode in the high bits, no DOS bits.
    ZipBuilder& unixEntry(std::string name, std::string data, std::uint32_t mode) {
        entries_.push_back({std::move(name), std::move(data), mode << 16, 3, false});
        return *this;
    }
    ZipBuilder& entry(ZipBuilderEntry e) {
        entries_.push_back(std::move(e));
        return *this;
    }
    const std::vector<ZipBuilderEntry>& entries() const { return entries_; }

    // Writes the archive to path (replacing it); false when any step fails.
    bool write(const std::string& path) const {
        zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        if (!zf) return false;
        bool ok = true;
        for (const ZipBuilderEntry& e : entries_) {
            zip_fileinfo info{};
            info.tmz_date.tm_year = 2018;
            info.tmz_date.tm_mon = 0;
            info.tmz_date.tm_mday = 8;
            info.tmz_date.tm_hour = 20;
            info.external_fa = e.externalAttributes;
            const uLong madeBy = (static_cast<uLong>(e.host) << 8) | 20;
            const int method = e.store ? 0 : Z_DEFLATED;
            const int level = e.store ? 0 : Z_DEFAULT_COMPRESSION;
            if (zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        madeBy, 0, e.data.size() >= 0xffffffffu ? 1 : 0) != ZIP_OK) {
                ok = false;
                break;
            }
            if (!e.data.empty() &&
                zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK) {
                ok = false;
            }
            if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
            if (!ok) break;
        }
        if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
        return ok;
    }

 private:
    std::vector<ZipBuilderEntry> entries_;
};

}  // namespace tools
