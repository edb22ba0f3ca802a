/*
 * Tests a ZIP archive by reading all its files, and puts downloaded bytes in place only after that
 * test. writeChecked works in a fixed order: write a temporary, check it, rename it over the
 * target, flush. The check comes before the rename so that a broken archive never takes the
 * target's name.
 */
#include "platform/ArchiveCheck.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/AtomicFile.h"
#include "engine/DurableSet.h"
#include "engine/LeftoverTemporaries.h"

#include "platform/XUnzip.h"
#include "platform/ZipExtractor.h"

namespace {

bool endsWith(std::string_view name, std::string_view end) {
    // The size test guards the subtraction, which would wrap for a name shorter than the ending.
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ArchiveCheck::isArchiveName(std::string_view name) {
    return endsWith(name, ".dat") || endsWith(name, ".zip");
}

engine::Status ArchiveCheck::check(const std::string& path) {
    const std::unique_ptr<XUnzip> zip = XUnzip::open(path);
    if (!zip) return engine::Status::failure("not a readable archive");
    const std::uint64_t cap = ZipExtractor::entrySizeCap();
    int files = 0;
    for (std::int32_t i = 0; i < zip->entryCount(); ++i) {
        const XUnzipEntry& entry = *zip->entry(i);
        const ZipExtractor::EntryKind kind = ZipExtractor::kindOf(entry);
        if (kind == ZipExtractor::EntryKind::Unsupported)
            return engine::Status::failure(entry.name + ": neither a file nor a folder");
        if (kind == ZipExtractor::EntryKind::Folder) continue;
        // Compared before read, so an entry that declares too large a size is refused without
        // being unpacked.
        if (entry.uncompressedSize > cap) return engine::Status::failure(entry.name + ": larger than the size cap");
        // The callback drops each chunk and asks for more; the read is done only for its result.
        if (zip->read(i, [](const char*, std::size_t) { return true; }) != XUnzipResult::Done)
            return engine::Status::failure(entry.name + ": damaged");
        // Folders never get here, so an archive of nothing but folders ends with 0 and fails.
        ++files;
    }
    if (files == 0) return engine::Status::failure("holds no file");
    return engine::Status::success();
}

ArchiveCheck::Written ArchiveCheck::writeChecked(const std::string& path, std::string_view bytes) {
    using Outcome = Written::Outcome;
    const std::string temp = engine::LeftoverTemporaries::tempName(path, "part");
    engine::DurableSet durable;
    // The temporary is registered in durable here and flushed only at the end, so a broken
    // download costs no flush.
    if (engine::Status written = engine::AtomicFile::writeDeferred(temp, bytes, durable); !written) {
        return {Outcome::NotWritten, written.reason()};
    }
    if (engine::Status checked = check(temp); !checked) {
        std::remove(temp.c_str());
        return {Outcome::Broken, checked.reason()};
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return {Outcome::NotWritten, "cannot rename over " + path};
    }
    // The temporary is gone (the flush skips it); the archive under its name and its folder are
    // flushed.
    durable.add(path);
    if (engine::Status flushed = durable.flush(); !flushed) return {Outcome::NotWritten, flushed.reason()};
    // The default outcome is Kept, with an empty reason.
    return {};
}
