// Extracts fuzzed archives into a scratch folder and checks that nothing appeared beside it.
// The first byte picks the form of the input: even, the rest is an archive's raw bytes; odd, the
// rest describes entries (name, attributes, host, data) that are written as a well-formed
// archive, so that names and attributes get explored rather than the ZIP framing alone.
#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CCWriteableFileSystem.h"
#include "platform/ZipExtractor.h"
#include "tools/ZipBuilder.h"

namespace {

void removeTree(const std::string& path) {
    ::nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

struct Scratch {
    std::string base;  // holds only "dest" and "in.zip" between runs
    Scratch() {
        char pattern[] = "/tmp/zq-fuzz-zip-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        base = pattern;
        ZipExtractor::setEntrySizeCap(1 << 20);
    }
    ~Scratch() { removeTree(base); }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// Bytes of the input read as a sequence of entries; stops quietly when the input runs out.
tools::ZipBuilder entriesFrom(const std::uint8_t* data, std::size_t size) {
    tools::ZipBuilder zip;
    std::size_t at = 0;
    auto take = [&](std::size_t n) {
        std::string s(reinterpret_cast<const char*>(data + at), std::min(n, size - at));
        at += s.size();
        return s;
    };
    for (int i = 0; i < 8 && at + 4 <= size; ++i) {
        std::size_t nameLength = data[at++] % 48;
        std::uint8_t dos = data[at++];
        std::uint8_t flags = data[at++];
        std::size_t dataLength = data[at++];
        tools::ZipBuilderEntry e;
        e.name = take(nameLength);
        if (e.name.empty() || e.name.find('\0') != std::string::npos) continue;
        e.externalAttributes =
            dos | ((flags & 1) ? (0100644u << 16) : 0) | ((flags & 2) ? (0120777u << 16) : 0);
        e.host = (flags & 4) ? 3 : 0;
        e.store = (flags & 8) != 0;
        e.data = take(dataLength);
        zip.entry(std::move(e));
    }
    return zip;
}

bool onlyExpectedBesideDest(const std::string& base) {
    DIR* d = ::opendir(base.c_str());
    if (!d) return false;
    bool ok = true;
    while (dirent* ent = ::readdir(d)) {
        std::string n = ent->d_name;
        if (n != "." && n != ".." && n != "dest" && n != "in.zip") ok = false;
    }
    ::closedir(d);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Scratch& s = scratch();
    const std::string zipPath = s.base + "/in.zip";
    const std::string dest = s.base + "/dest";
    removeTree(dest);

    bool written;
    if (data[0] % 2 == 0) {
        std::FILE* f = std::fopen(zipPath.c_str(), "wb");
        if (!f) std::abort();
        written = std::fwrite(data + 1, 1, size - 1, f) == size - 1;
        written = std::fclose(f) == 0 && written;
    } else {
        written = entriesFrom(data + 1, size - 1).write(zipPath);
    }
    if (!written) return 0;

    // Success or failure, what the extraction leaves is checked below.
    static_cast<void>(CCWriteableFileSystem::ExtractZip(zipPath, dest));
    if (!onlyExpectedBesideDest(s.base)) std::abort();
    if (CCWriteableFileSystem::currentCount() > CCWriteableFileSystem::maximumCount()) std::abort();
    return 0;
}
