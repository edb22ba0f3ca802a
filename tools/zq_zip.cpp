// zq-zip: builds a ZIP archive with chosen entry names and external attributes.
//
//   zq-zip OUTPUT.zip [options and entries, read in order]
//
// Entries:
//   --dir DIR          every folder and file below DIR, sorted by name, named relative to DIR
//                      (folders end in "/"); with --no-folders only the files
//   --file NAME=PATH   the bytes of the file PATH as the entry NAME
//   --text NAME=TEXT   an entry NAME holding TEXT
//   --folder NAME      a folder entry NAME (written as given)
// Options (apply to the entries after them):
//   --file-attr HEX    external attributes of files   (default 0x20, the DOS archive bit)
//   --folder-attr HEX  external attributes of folders (default 0x10, the DOS folder bit)
//   --host dos|unix    the host of the "version made by" field (default dos)
//   --store            store without compression
//   --no-folders       --dir adds no folder entries
//
// Exit status 0 on success, 1 on a write or read failure, 2 on a usage error.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ZipBuilder.h"

namespace {

struct Options {
    std::uint32_t fileAttr = tools::ZipBuilder::kDosFile;
    std::uint32_t folderAttr = tools::ZipBuilder::kDosFolder;
    int host = 0;
    bool store = false;
    bool folders = true;
};

constexpr const char* kUsage =
    "usage: zq-zip OUTPUT.zip [--dir DIR | --file NAME=PATH | --text NAME=TEXT |"
    " --folder NAME | --file-attr HEX | --folder-attr HEX | --host dos|unix | --store |"
    " --no-folders]...\n"
    "       zq-zip --help\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "zq-zip: %s\n%s", why.c_str(), kUsage);
    return 2;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::uint32_t> parseAttr(const std::string& text) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end != '\0' || v > 0xffffffffUL) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

void addEntry(tools::ZipBuilder& zip, const Options& o, std::string name, std::string data, bool folder) {
    tools::ZipBuilderEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.externalAttributes = folder ? o.folderAttr : o.fileAttr;
    e.host = o.host;
    e.store = o.store;
    zip.entry(std::move(e));
}

// Adds everything below dir/prefix in name order; false when something cannot be read.
bool addTree(tools::ZipBuilder& zip, const Options& o, const std::string& dir, const std::string& prefix) {
    DIR* d = ::opendir((dir + "/" + prefix).c_str());
    if (!d) return false;
    std::vector<std::string> names;
    while (dirent* ent = ::readdir(d)) {
        std::string n = ent->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string relative = prefix + n;
        const std::string full = dir + "/" + relative;
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) return false;
        if (S_ISDIR(st.st_mode)) {
            if (o.folders) addEntry(zip, o, relative + "/", "", true);
            if (!addTree(zip, o, dir, relative + "/")) return false;
        } else {
            std::optional<std::string> data = readFile(full);
            if (!data) return false;
            addEntry(zip, o, relative, std::move(*data), false);
        }
    }
    return true;
}

bool splitPair(const std::string& arg, std::string& name, std::string& value) {
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no output file");
    const std::string output = argv[1];
    if (output == "--help" || output == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    tools::ZipBuilder zip;
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& value) {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        std::string value, name, rest;
        if (arg == "--store") {
            o.store = true;
        } else if (arg == "--no-folders") {
            o.folders = false;
        } else if (arg == "--host") {
            if (!next(value) || (value != "dos" && value != "unix")) return usage("--host takes dos or unix");
            o.host = value == "unix" ? 3 : 0;
        } else if (arg == "--file-attr" || arg == "--folder-attr") {
            std::optional<std::uint32_t> attr;
            if (!next(value) || !(attr = parseAttr(value))) return usage(arg + " takes a hexadecimal number");
            (arg == "--file-attr" ? o.fileAttr : o.folderAttr) = *attr;
        } else if (arg == "--dir") {
            if (!next(value)) return usage("--dir takes a folder");
            if (!addTree(zip, o, value, "")) {
                std::fprintf(stderr, "zq-zip: cannot read %s\n", value.c_str());
                return 1;
            }
        } else if (arg == "--file") {
            if (!next(value) || !splitPair(value, name, rest)) return usage("--file takes NAME=PATH");
            std::optional<std::string> data = readFile(rest);
            if (!data) {
                std::fprintf(stderr, "zq-zip: cannot read %s\n", rest.c_str());
                return 1;
            }
            addEntry(zip, o, name, std::move(*data), false);
        } else if (arg == "--text") {
            if (!next(value) || !splitPair(value, name, rest)) return usage("--text takes NAME=TEXT");
            addEntry(zip, o, name, rest, false);
        } else if (arg == "--folder") {
            if (!next(value) || value.empty()) return usage("--folder takes a name");
            addEntry(zip, o, value, "", true);
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (!zip.write(output)) {
        std::fprintf(stderr, "zq-zip: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
