/*
 * Serves the contents of one ZIP archive through a name map. zip_open replaces archive and map
 * together, zip_get finds a name in the map and unpacks by the index stored there, and zip_close
 * drops both, so a lookup has an answer only between open and close.
 */
#include "platform/CCPackFileSystem.h"

#include <new>

#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "platform/ZipExtractor.h"

CCPackFileSystem* CCPackFileSystem::getPackageManager() {
    static CCPackFileSystem instance;
    return &instance;
}

CCPackFileSystem::~CCPackFileSystem() {
    zip_close();
}

void CCPackFileSystem::zip_open(const char* name) {
    const std::string packName = name ? name : "ZQ.dat";
    const std::string fullPath = engine::FileSystem::instance().writableRoot() + packName;
    // Set before the open is tried and left alone by zip_close, so packName() tells the last name
    // asked for, even if opening it failed.
    packName_ = packName;
    zip_close();

    archive_ = XUnzip::open(fullPath);
    if (archive_) {
        for (std::int32_t i = 0; i < archive_->entryCount(); ++i) {
            const XUnzipEntry* e = archive_->entry(i);
            if (e->uncompressedSize > 0) entries_[e->name] = *e;
        }
    }
    engine::trace::emit("pack_opened", {{"name", packName},
                                        {"ok", archive_ != nullptr},
                                        {"entries", static_cast<std::int64_t>(entries_.size())}});
}

std::unique_ptr<char[]> CCPackFileSystem::zip_get(const char* name, std::size_t* outSize) {
    if (outSize) *outSize = 0;
    if (!name || !archive_) return nullptr;
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    const XUnzipEntry& e = it->second;

    auto refuse = [&](const char* reason) {
        engine::trace::emit("pack_entry_refused", {{"name", e.name}, {"reason", reason}});
        return nullptr;
    };
    // Refused before the allocation, so the size an archive claims cannot ask for more than the
    // cap plus two bytes.
    if (e.uncompressedSize > ZipExtractor::entrySizeCap()) return refuse("larger than the size cap");

    const std::size_t size = static_cast<std::size_t>(e.uncompressedSize);
    // Zeroed, so the two bytes after the data are NULs; nothrow, so running out of memory is an
    // answer of none rather than an exception.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 2]());
    if (!buffer) return refuse("out of memory");
    if (archive_->unpack(e.index, buffer.get(), size) != XUnzipResult::Done) return refuse("damaged");
    // Until here it stays 0, so a failed unpack reports no length.
    if (outSize) *outSize = size;
    return buffer;
}

void CCPackFileSystem::zip_close() {
    entries_.clear();
    archive_.reset();
}
