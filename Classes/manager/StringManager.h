#pragma once
// The string table: every text the player sees, looked up by name, plus the readers of the list
// values that texts and data attributes hold (":" between items, ";" between groups; the readers
// are platform/ListValues.h, which code without the string table calls directly).
//
// The table file is XML: String / GameString / String elements with the attributes "name" and
// "value". Entries with an empty name or value are skipped; a later entry with a name replaces
// the earlier one. The entry "Locale" names the language folder used in resource paths.
//
// A missing key is not fatal: it shows the message box "can not get XmlData" with the key and
// reads as the empty text. Texts that are formats go through SafeFormat (platform/SafeFormat.h).
//
// GL thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

// Where the string table finds the chosen language when it is loaded without a path: the local
// store's text value "LANGUAGE" (the path of the language's string-table file). Called on the GL
// thread during StringManager::initData.
class StringTableLanguage {
 public:
    virtual ~StringTableLanguage() = default;
    // The stored path, or the empty text when none is stored.
    virtual std::string languagePath() const = 0;
};

class StringManager {
 public:
    // The process's table (created on first use, lives until the process ends).
    static StringManager* getStringManager();

    StringManager() = default;
    virtual ~StringManager() = default;
    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // Replaces what answers initData(nullopt). Null restores the default, which knows no
    // language (the empty path) until the local store installs itself here.
    void setLanguageSource(std::unique_ptr<StringTableLanguage> source);

    // Empties the table and loads the file. No path: the "LANGUAGE" value. relativeToWritable
    // resolves the path under the writable folder; otherwise it goes to the engine's file access
    // as given. An unreadable or malformed file leaves the table empty (after the message box of
    // getXmlDocWithFile).
    void initData(const std::optional<std::string>& path, bool relativeToWritable);

    // A new document holding the file (same path rule as initData), parsed with pugixml's
    // defaults. Never null: when the file cannot be read or is not well-formed XML, shows the
    // message box "can not get file data" with the full path and returns an empty document.
    std::unique_ptr<pugi::xml_document> getXmlDocWithFile(const std::string& path, bool relativeToWritable);

    // The text for name; a missing name shows "can not get XmlData" and gives the empty text.
    // The reference stays valid until the next initData.
    const std::string& getStringValue(std::string_view name);
    // The number of entries (for tools and tests).
    std::size_t size() const { return table_.size(); }

    // Item index (from 0) of a ":"-separated list, with the locale rule of localizePath applied,
    // into out. An empty item (two ":" in a row) gives the empty text. When the list has no such
    // item (or index is negative) out is left as it was and the answer is false. Items of any
    // length are copied whole.
    [[nodiscard]] bool getStringByIndex(std::string_view list, std::string& out, int index);
    // Clears items and appends every non-empty ":"-separated item, in order.
    void getStringArray(std::string_view list, std::vector<std::string>& items);
    // Clears groups and appends every non-empty ";"-separated group (their ":" kept), in order.
    void getStringGroup(std::string_view list, std::vector<std::string>& groups);
    // Reads up to count ":"-separated decimal integers into values[0..count): item k goes to
    // values[k]; an item that does not start with a number gives 0 and one out of the int range
    // gives the nearest limit. Slots past the list's last item keep their values.
    void getStringByIntArray(std::string_view list, int* values, int count);
    // The same for floating-point numbers.
    void getStringByFloatArray(std::string_view list, float* values, int count);

    // The number of characters of a UTF-8 text, counted by lead bytes (below 0x80: one byte;
    // from 0xF0: four; from 0xE0: three; any other byte from 0x80: two). A character cut short
    // by the end of the text counts as one.
    static int getUTF8_Length(std::string_view text);

    // The locale rule for paths: the first "/en/" becomes "/" + the "Locale" value + "/". Only
    // the first occurrence changes; a table without "Locale" (which shows the missing-key box)
    // leaves the path as it is.
    std::string localizePath(std::string_view path);

 private:
    std::string resolvePath(const std::optional<std::string>& path, bool relativeToWritable) const;

    std::map<std::string, std::string, std::less<>> table_;
    std::unique_ptr<StringTableLanguage> language_;
};
