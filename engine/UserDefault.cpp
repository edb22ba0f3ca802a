/*
 * Keeps settings as text in memory and mirrors them to an XML file. Typed setters format a value
 * and pass it to put, which marks the store dirty when something changed; typed getters parse the
 * text from raw and use the fallback when it does not fit. The file is read on construction and on
 * reload, and written by flush or, as a last resort, by the destructor. One mutex guards the
 * values and flags, and the methods ending in Locked expect it to be held.
 */
#include "engine/UserDefault.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"

namespace engine {

namespace {

constexpr const char* kRoot = "settings";
constexpr const char* kEntry = "entry";
constexpr const char* kKey = "key";

// Everything stored must read back unchanged: whitespace-only values are kept and line ends
// are not normalised.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

// Accepts a text only if it is a number from end to end: for int, "12" and "+12" give 12, while
// "12abc", "1.5", " 12" and the out-of-range "3000000000" give nothing. The plus is skipped by
// hand because from_chars rejects it.
template <class T>
std::optional<T> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    T value{};
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same value, independent of the C locale.
template <class T>
std::string shortestText(T value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// Reads and writes go through the file system, which takes relative names as names below its
// roots; a settings path is a plain path, so it is made absolute first.
std::string absolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

UserDefault& UserDefault::instance() {
    // The path is fixed on the first call, so the writable root has to be in place before then.
    static UserDefault settings(FileSystem::instance().writableRoot() + kFileName);
    return settings;
}

UserDefault::UserDefault(std::string path) : path_(absolutePath(path)) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
}

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(mutex_);
    // At process end the trace sink may already be gone, so this last write is silent.
    if (dirty_) writeLocked(false);
}

// Returns a copy, so callers parse it after the lock is gone. The mutex is not recursive: code
// that already holds it must not call this.
std::optional<std::string> UserDefault::raw(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void UserDefault::put(const std::string& key, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // Setting an equal value leaves dirty_ alone, so the next flush has no needless write.
    if (it != values_.end() && it->second == text) return;
    values_[key] = std::move(text);
    dirty_ = true;
}

bool UserDefault::getBool(const std::string& key, bool fallback) const {
    std::optional<std::string> text = raw(key);
    if (!text) return fallback;
    // The match is exact: "TRUE" or "yes" yields the fallback.
    if (*text == "true" || *text == "1") return true;
    if (*text == "false" || *text == "0") return false;
    return fallback;
}

int UserDefault::getInteger(const std::string& key, int fallback) const {
    std::optional<std::string> text = raw(key);
    return text ? wholeNumber<int>(*text).value_or(fallback) : fallback;
}

float UserDefault::getFloat(const std::string& key, float fallback) const {
    std::optional<std::string> text = raw(key);
    return text ? wholeNumber<float>(*text).value_or(fallback) : fallback;
}

double UserDefault::getDouble(const std::string& key, double fallback) const {
    std::optional<std::string> text = raw(key);
    return text ? wholeNumber<double>(*text).value_or(fallback) : fallback;
}

std::string UserDefault::getString(const std::string& key, const std::string& fallback) const {
    return raw(key).value_or(fallback);
}

bool UserDefault::contains(const std::string& key) const {
    return raw(key).has_value();
}

void UserDefault::setBool(const std::string& key, bool value) {
    put(key, value ? "true" : "false");
}
void UserDefault::setInteger(const std::string& key, int value) {
    put(key, std::to_string(value));
}
void UserDefault::setFloat(const std::string& key, float value) {
    put(key, shortestText(value));
}
void UserDefault::setDouble(const std::string& key, double value) {
    put(key, shortestText(value));
}

void UserDefault::setString(const std::string& key, const std::string& value) {
    // Cut at the first NUL because writeLocked passes C strings to the XML, which would end there;
    // memory and file thus agree. Without a NUL, find gives npos and substr keeps the whole text.
    put(key, value.substr(0, value.find('\0')));
}

void UserDefault::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) > 0) dirty_ = true;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With nothing to save the answer is success, unless an unreadable file still blocks writing.
    if (!dirty_) return !blocked_;
    return writeLocked(true);
}

bool UserDefault::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    return loadLocked();
}

// Replaces the values in memory, so unsaved changes are lost. A missing file is a normal first
// start: empty settings and true. A file that cannot be read, does not parse or has another root
// element leaves the settings empty and returns false.
bool UserDefault::loadLocked() {
    values_.clear();
    dirty_ = false;
    blocked_ = false;
    if (!fileExists(path_)) return true;

    std::optional<std::string> bytes = FileSystem::instance().read(path_);
    pugi::xml_document document;
    bool readable = bytes && XmlLoad::pugi(document, *bytes, kParseOptions, pugi::encoding_utf8) ==
                                 XmlLoad::Outcome::Loaded;
    pugi::xml_node root = document.document_element();
    if (readable && root && std::string_view(root.name()) == kRoot) {
        for (pugi::xml_node entry : root.children(kEntry)) {
            pugi::xml_attribute key = entry.attribute(kKey);
            if (!key) continue;
            // A repeated key: the last entry wins, as if the entries had been set in order.
            values_[key.value()] = entry.text().get();
        }
        return true;
    }

    // Keep the unreadable file for inspection instead of replacing it with empty settings.
    std::string aside = path_ + ".corrupt";
    // If the rename fails the bad file is still at path_, so blocked_ makes writeLocked refuse to
    // overwrite it until a later reload clears the flag.
    blocked_ = std::rename(path_.c_str(), aside.c_str()) != 0;
    trace::emit("settings_corrupt", {{"path", path_}, {"moved_to", blocked_ ? std::string() : aside}});
    return false;
}

bool UserDefault::writeLocked(bool traced) {
    if (blocked_) return false;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child(kEntry);
        entry.append_attribute(kKey) = key.c_str();
        entry.text().set(value.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string data = out.str();
    const Status written =
        traced ? FileSystem::instance().write(path_, data) : AtomicFile::write(path_, data);
    // A failed write leaves dirty_ set, so the next flush tries again.
    if (written) dirty_ = false;
    return written.ok();
}

}  // namespace engine
