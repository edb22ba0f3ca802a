/*
 * Reads ZIP archives through one minizip handle. open walks the whole central directory once and
 * records each entry's header and position; read and unpack later jump straight to a recorded
 * position. The handle has a single current entry, so each of them closes the entry it opened
 * before returning, and a sink must not start another read on the same object.
 */
#include "platform/XUnzip.h"

#include <unzip.h>

#include <algorithm>
#include <vector>

std::unique_ptr<XUnzip> XUnzip::open(const std::string& path) {
    if (path.empty()) return nullptr;
    unzFile handle = unzOpen64(path.c_str());
    if (!handle) return nullptr;
    // The object owns the handle from here on, so when readDirectory fails, its destructor closes
    // the archive.
    auto zip = std::make_unique<XUnzip>(Key{}, handle);
    if (!zip->readDirectory()) return nullptr;
    return zip;
}

XUnzip::~XUnzip() {
    if (handle_) unzClose(handle_);
}

bool XUnzip::readDirectory() {
    int rc = unzGoToFirstFile(handle_);
    if (rc == UNZ_END_OF_LIST_OF_FILE) return true;  // an archive without entries
    std::vector<char> name;
    while (rc == UNZ_OK) {
        // The header is fetched twice: first for the name's length, then with a buffer of that
        // length plus one for the terminator.
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        name.assign(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(handle_, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            return false;
        }
        unz64_file_pos pos{};
        if (unzGetFilePos64(handle_, &pos) != UNZ_OK) return false;

        XUnzipEntry e;
        e.index = static_cast<std::int32_t>(entries_.size());
        // Built from the header's length, not up to the first NUL, so a NUL inside the name is
        // kept for later checks to see.
        e.name.assign(name.data(), info.size_filename);
        e.attributes = static_cast<std::uint32_t>(info.external_fa);
        e.versionMadeBy = static_cast<std::uint16_t>(info.version);
        e.compressedSize = info.compressed_size;
        e.uncompressedSize = info.uncompressed_size;
        e.crc = static_cast<std::uint32_t>(info.crc);
        entries_.push_back(std::move(e));
        // Runs parallel to entries_: the same index must address the same entry in both vectors.
        positions_.push_back({pos.pos_in_zip_directory, pos.num_of_file});
        if (entries_.size() >= 0x7fffffff) return false;
        rc = unzGoToNextFile(handle_);
    }
    // Stopping for any reason but the end of the list fails the whole open, so a partly read
    // directory is never handed out.
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

const XUnzipEntry* XUnzip::entry(std::int32_t index) const {
    if (index < 0 || index >= entryCount()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

// Does not check the index itself; read and unpack call entry() first.
bool XUnzip::seek(std::int32_t index) {
    const Position& p = positions_[static_cast<std::size_t>(index)];
    unz64_file_pos pos{p.directoryOffset, p.fileNumber};
    return unzGoToFilePos64(handle_, &pos) == UNZ_OK;
}

XUnzipResult XUnzip::read(std::int32_t index, const Sink& sink, std::size_t chunkSize) {
    const XUnzipEntry* e = entry(index);
    if (!e) return XUnzipResult::NoSuchEntry;
    // Zero selects 64 KiB and anything above 4 MiB is cut to that, which bounds the buffer and
    // keeps its size within minizip's unsigned length.
    if (chunkSize == 0) chunkSize = 64 * 1024;
    if (chunkSize > (std::size_t{4} << 20)) chunkSize = std::size_t{4} << 20;
    if (!seek(index) || unzOpenCurrentFile(handle_) != UNZ_OK) return XUnzipResult::Damaged;

    std::vector<char> chunk(chunkSize);
    std::uint64_t total = 0;
    XUnzipResult result = XUnzipResult::Done;
    while (true) {
        int n = unzReadCurrentFile(handle_, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            result = XUnzipResult::Damaged;
            break;
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        if (!sink(chunk.data(), static_cast<std::size_t>(n))) {
            result = XUnzipResult::Stopped;
            break;
        }
    }
    // minizip stops at the header's size and checks the CRC on close only when it got there.
    int closed = unzCloseCurrentFile(handle_);
    // An early stop or read error is reported as it is; the close result says nothing about the
    // CRC of an entry left halfway.
    if (result != XUnzipResult::Done) return result;
    if (total != e->uncompressedSize || closed != UNZ_OK) return XUnzipResult::Damaged;
    return XUnzipResult::Done;
}

XUnzipResult XUnzip::unpack(std::int32_t index, char* buffer, std::size_t size, std::size_t* written) {
    if (written) *written = 0;
    const XUnzipEntry* e = entry(index);
    if (!e) return XUnzipResult::NoSuchEntry;
    // Checked before the entry is opened, so a buffer that is too small is left untouched.
    if (e->uncompressedSize > size) return XUnzipResult::BufferTooSmall;
    if (!seek(index) || unzOpenCurrentFile(handle_) != UNZ_OK) return XUnzipResult::Damaged;

    // minizip never delivers more than the header's size, which fits the buffer.
    std::size_t stored = 0;
    bool failed = false;
    while (stored < size) {
        // Each request is at most 1 GiB because minizip returns the byte count as an int; a 3 GiB
        // entry takes at least three rounds.
        std::size_t want = std::min<std::size_t>(size - stored, std::size_t{1} << 30);
        int n = unzReadCurrentFile(handle_, buffer + stored, static_cast<unsigned>(want));
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        stored += static_cast<std::size_t>(n);
    }
    int closed = unzCloseCurrentFile(handle_);
    // Set even when the result is Damaged, so a count above zero does not mean the bytes are good.
    if (written) *written = stored;
    if (failed || stored != e->uncompressedSize || closed != UNZ_OK) return XUnzipResult::Damaged;
    return XUnzipResult::Done;
}
