#pragma once
// Stored settings: a small typed key/value store kept as an XML file in the writable folder.
// Reads come from memory; set* changes memory only and flush() writes the whole file atomically
// (temporary file, sync, rename), so a crash leaves either the old file or the new one.
//
// File: <settings><entry key="K">text</entry>...</settings>. Values are stored as text: bools as
// "true"/"false", integers in decimal, floats and doubles in the shortest form that reads back to
// the same value (doubles round-trip exactly). A get of a missing key, or of a stored text that
// does not read as the asked type, gives the default.
//
// A file that cannot be parsed is never overwritten: it is renamed to "<path>.corrupt" (replacing
// an older one) and the settings start empty. If it cannot be moved aside, flush() refuses to
// write over it.
//
// Thread: safe for concurrent use (one lock); the game uses it on the GL thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class UserDefault {
 public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // The process's settings, in the writable root's "UserDefault.xml" (the root at first use).
    static UserDefault& instance();

    // Settings kept in the file at path (a relative path is taken from the working folder), loaded
    // now; a missing file gives empty settings.
    explicit UserDefault(std::string path);
    // Unflushed changes are written out (without a trace event) so nothing set is lost.
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInteger(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    std::string getString(const std::string& key, const std::string& fallback = std::string()) const;
    bool contains(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    // Texts are stored up to their first NUL character (the file holds XML text).
    void setString(const std::string& key, const std::string& value);
    // Forgets key (used when a value must not stay in the file, e.g. moved to the secret store).
    void remove(const std::string& key);

    // Writes the file when anything changed since the last load or flush. True when the file holds
    // the current values afterwards. Emits "file_written" for the write, or "file_not_written"
    // with the reason.
    [[nodiscard]] bool flush();
    // Drops unflushed changes and reads the file again (a new process's view of it).
    [[nodiscard]] bool reload();

    const std::string& path() const { return path_; }

 private:
    std::optional<std::string> raw(const std::string& key) const;
    void put(const std::string& key, std::string text);
    bool loadLocked();
    bool writeLocked(bool traced);

    const std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
    // Set when an unreadable file could not be moved aside: it is kept, and never written over.
    bool blocked_ = false;
};

}  // namespace engine
