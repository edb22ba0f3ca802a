#pragma once
// A small ZIP reading kit over minizip: opens an archive by file name (no password), lists its
// entries, and hands out the bytes of one entry, either into a caller's buffer or in chunks to a
// sink. Every read is checked against the entry's header: the bytes must be exactly as many as
// the header's uncompressed size and match its CRC-32, so a damaged entry never passes as whole.
// One XUnzip is used by one thread at a time (REQUIRES external synchronization); distinct
// objects may be used on distinct threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One entry of the central directory.
struct XUnzipEntry {
    std::int32_t index = -1;
    std::string name;                 // the path inside the archive, whole (any length)
    std::uint32_t attributes = 0;     // external attributes: DOS byte low, Unix mode in the high 16 bits
    std::uint16_t versionMadeBy = 0;  // high byte: the host system that wrote the entry
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc = 0;
};

enum class XUnzipResult {
    Done,            // every byte was delivered and the entry checked out
    BufferTooSmall,  // the entry holds more bytes than the buffer
    NoSuchEntry,     // index out of range
    Damaged,         // cannot be opened or inflated, wrong length or wrong CRC
    Stopped,         // the sink asked to stop
};

class XUnzip {
    struct Key {};

 public:
    // Opens the archive at path and reads its whole central directory; nullptr when the file is
    // missing, is not a ZIP archive, or its directory is damaged.
    [[nodiscard]] static std::unique_ptr<XUnzip> open(const std::string& path);
    XUnzip(Key, void* handle) : handle_(handle) {}
    ~XUnzip();
    XUnzip(const XUnzip&) = delete;
    XUnzip& operator=(const XUnzip&) = delete;

    std::int32_t entryCount() const { return static_cast<std::int32_t>(entries_.size()); }
    // The entry at index, or nullptr when out of range. Valid while this object lives.
    const XUnzipEntry* entry(std::int32_t index) const;

    // Unpacks the entry at index into buffer[0, size). Done only when the entry is exactly
    // uncompressedSize bytes, fits and checks out; *written (when given) gets the bytes stored.
    XUnzipResult unpack(std::int32_t index, char* buffer, std::size_t size, std::size_t* written = nullptr);

    // Streams the entry at index to sink in chunks of at most chunkSize bytes. The sink returns
    // false to stop (the result is then Stopped). Done means the whole entry was delivered and
    // checked; on any other result the bytes delivered so far must be thrown away.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    XUnzipResult read(std::int32_t index, const Sink& sink, std::size_t chunkSize = 64 * 1024);

 private:
    struct Position {
        std::uint64_t directoryOffset;
        std::uint64_t fileNumber;
    };
    bool readDirectory();
    bool seek(std::int32_t index);

    void* handle_;  // minizip's unzFile
    std::vector<XUnzipEntry> entries_;
    std::vector<Position> positions_;
};
