/*
 * Turns font description text into lookup tables and caches the results. parse walks the text line
 * by line, splitLine breaks each line into a tag and pairs, and the tag decides which fields are
 * filled. cached resolves the file's full path, parses it on first use and rewrites page names to
 * full paths before storing it. The glyph and kerning lookups then work on the finished tables.
 */
#include "engine/BMFontConfiguration.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/FileSystem.h"

namespace engine {

namespace {

// A number of the file; anything unreadable is 0 and values are kept to a sane range so that a
// damaged file cannot make layout arithmetic overflow.
int toInt(const std::string& text) {
    // strtol sets errno only on failure, so an old value would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // "12px" reads as 12 and "px" as 0. A number too large for long also gives 0, whereas 5000000
    // is limited to 1000000 below.
    if (end == text.c_str() || errno != 0) return 0;
    return static_cast<int>(std::clamp(v, -1000000L, 1000000L));
}

// Splits one line into its tag and key=value pairs.
void splitLine(std::string_view line, std::string& tag,
               std::vector<std::pair<std::string, std::string>>& pairs) {
    // The caller reuses both outputs for each line, so what the previous line left must go.
    pairs.clear();
    tag.clear();
    std::size_t i = 0;
    auto skipSpace = [&]() {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tag.push_back(line[i++]);
    // For the line char id=65 x=10 the tag is "char" and the pairs are (id, 65) and (x, 10). A
    // word without "=" becomes a key with an empty value.
    while (i < line.size()) {
        skipSpace();
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            key.push_back(line[i++]);
        }
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            // Quotes let a value hold spaces, as in face="My Font". A missing closing quote takes
            // the rest of the line.
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') value.push_back(line[i++]);
                if (i < line.size()) ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    value.push_back(line[i++]);
            }
        }
        // A stray "=" with no key before it is consumed along with its value and dropped, so the
        // loop still moves on.
        if (!key.empty()) pairs.emplace_back(std::move(key), std::move(value));
    }
}

}  // namespace

BMFontConfiguration BMFontConfiguration::parse(std::string_view text) {
    BMFontConfiguration font;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no newline; the break at the bottom ends the loop after it.
        if (end == std::string_view::npos) end = text.size();
        splitLine(text.substr(start, end - start), tag, pairs);
        start = end + 1;
        auto get = [&](const char* key) -> std::string {
            // The first pair wins when a line repeats a key.
            for (const auto& p : pairs) {
                if (p.first == key) return p.second;
            }
            return std::string();
        };
        if (tag == "info") {
            font.face = get("face");
            // The size may be written as negative: -32 is stored as 32. The range kept by toInt
            // makes abs free of overflow.
            font.fontSize = std::abs(toInt(get("size")));
        } else if (tag == "common") {
            font.lineHeight = std::max(0, toInt(get("lineHeight")));
            font.base = toInt(get("base"));
            font.scaleW = std::max(0, toInt(get("scaleW")));
            font.scaleH = std::max(0, toInt(get("scaleH")));
        } else if (tag == "page") {
            font.pages[toInt(get("id"))] = get("file");
        } else if (tag == "char") {
            BMFontGlyph g;
            // Rectangles cannot be negative, but the offsets and the advance below may be, so
            // those are not raised to 0.
            g.x = std::max(0, toInt(get("x")));
            g.y = std::max(0, toInt(get("y")));
            g.width = std::max(0, toInt(get("width")));
            g.height = std::max(0, toInt(get("height")));
            g.xOffset = toInt(get("xoffset"));
            g.yOffset = toInt(get("yoffset"));
            g.xAdvance = toInt(get("xadvance"));
            g.page = toInt(get("page"));
            int id = toInt(get("id"));
            // Negative ids are dropped, since the cast would turn them into huge character codes.
            // A repeated id keeps the last line's glyph.
            if (id >= 0) font.glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            int first = toInt(get("first")), second = toInt(get("second"));
            if (first >= 0 && second >= 0) {
                font.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                    toInt(get("amount"));
            }
        }
        if (end == text.size()) break;
    }
    // Waits until all lines are read, because glyphs may follow the "common" line. Heights 10, 14
    // and 12 give 14; a font without glyphs stays at 0.
    if (font.lineHeight == 0) {
        for (const auto& entry : font.glyphs)
            font.lineHeight = std::max(font.lineHeight, entry.second.height);
    }
    return font;
}

const BMFontGlyph* BMFontConfiguration::glyph(char32_t id) const {
    auto found = glyphs.find(id);
    return found == glyphs.end() ? nullptr : &found->second;
}

int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    // The order of the pair matters: (A, V) and (V, A) are separate entries, and a pair not listed
    // adds 0.
    auto found = kernings.find({first, second});
    return found == kernings.end() ? 0 : found->second;
}

std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>>& BMFontConfiguration::cache() {
    // Created at the first call, so it is ready whenever it is first used.
    static std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> entries;
    return entries;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::cached(const std::string& fntFile) {
    if (fntFile.empty()) return nullptr;
    // The full path is the key, so different names that resolve to the same file share one entry.
    std::string full = FileSystem::instance().fullPathForName(fntFile);
    auto found = cache().find(full);
    if (found != cache().end()) return found->second;
    std::optional<std::string> text = FileSystem::instance().read(full);
    // A failed read is not stored, so a later call tries the file again.
    if (!text) return nullptr;
    auto font = std::make_shared<BMFontConfiguration>(parse(*text));
    std::string folder;
    std::size_t slash = full.find_last_of('/');
    // Keeps the slash: for "/res/f/a.fnt" the folder is "/res/f/" and page "a.png" becomes
    // "/res/f/a.png". Absolute and empty names stay as they are.
    if (slash != std::string::npos) folder = full.substr(0, slash + 1);
    for (auto& page : font->pages) {
        if (!page.second.empty() && page.second[0] != '/') page.second = folder + page.second;
    }
    cache()[full] = font;
    return font;
}

void BMFontConfiguration::purgeCache() {
    // Only the cache's own references go; a description still held elsewhere through its
    // shared_ptr stays valid.
    cache().clear();
}

}  // namespace engine
