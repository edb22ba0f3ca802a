#include "platform/BuildSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct DefaultRow {
    const char* key;
    BuildSettings::Kind kind;
    const char* value;
};

// The compiled-in values. The live hosts are placeholders under the reserved ".example" domain:
// a deployment names its real servers in its settings file.
const DefaultRow kDefaults[] = {
    {BuildSettings::kPublisher, BuildSettings::Kind::Integer, "1"},
    {BuildSettings::kLiveBaseURL, BuildSettings::Kind::Text, "https://live.zq-game.example/ZQ/ZQServer/"},
    {BuildSettings::kMakerLiveBaseURL, BuildSettings::Kind::Text,
     "https://live.morvanesoft.example/ZQ/ZQServer/"},
    {BuildSettings::kUpdateURL, BuildSettings::Kind::Text, "NONE"},
    {BuildSettings::kDisplayVersion, BuildSettings::Kind::Text, "v2.13.08"},
    {BuildSettings::kDataVersion, BuildSettings::Kind::Text, "18010820"},
};

std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool parseInt32(std::string_view text, int* out) {
    if (text.empty() || text.size() > 11) return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || end != copy.c_str() + copy.size()) return false;
    if (value < INT_MIN || value > INT_MAX) return false;
    // strtoll accepts leading blanks and "+"; a settings value is plain decimal.
    if (copy[0] != '-' && (copy[0] < '0' || copy[0] > '9')) return false;
    *out = static_cast<int>(value);
    return true;
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

BuildSettings& BuildSettings::instance() {
    static BuildSettings settings;
    return settings;
}

BuildSettings::BuildSettings() {
    resetToDefaults();
}

void BuildSettings::resetToDefaults() {
    Table fresh;
    for (const DefaultRow& row : kDefaults) fresh[row.key] = Entry{row.kind, row.value};
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = std::move(fresh);
}

std::optional<std::string> BuildSettings::checkValue(const Entry& entry, std::string_view value) {
    if (entry.kind == Kind::Integer) {
        int parsed = 0;
        if (!parseInt32(value, &parsed)) return "is not a decimal 32-bit integer";
    }
    return std::nullopt;
}

bool BuildSettings::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, path + ": cannot read the settings file");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        setError(error, path + ": cannot read the settings file");
        return false;
    }
    return loadText(buffer.str(), path, error);
}

bool BuildSettings::loadText(std::string_view text, std::string_view sourceName, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    Table updated = values_;
    std::vector<std::string> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;

        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": ";
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            setError(error, where + "expected \"key = value\"");
            return false;
        }
        const std::string key(trim(line.substr(0, equals)));
        const std::string_view value = trim(line.substr(equals + 1));
        auto it = updated.find(key);
        if (key.empty() || it == updated.end()) {
            setError(error, where + "unknown setting \"" + key + "\"");
            return false;
        }
        for (const std::string& earlier : seen) {
            if (earlier == key) {
                setError(error, where + "setting \"" + key + "\" given twice");
                return false;
            }
        }
        seen.push_back(key);
        if (auto problem = checkValue(it->second, value)) {
            setError(error, where + "setting \"" + key + "\" " + *problem);
            return false;
        }
        it->second.value = std::string(value);
    }
    values_ = std::move(updated);
    return true;
}

bool BuildSettings::set(std::string_view key, std::string_view value, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(std::string(key));
    if (it == values_.end()) {
        setError(error, "unknown setting \"" + std::string(key) + "\"");
        return false;
    }
    if (auto problem = checkValue(it->second, value)) {
        setError(error, "setting \"" + std::string(key) + "\" " + *problem);
        return false;
    }
    it->second.value = std::string(value);
    return true;
}

bool BuildSettings::isKnown(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(std::string(key)) != 0;
}

std::string BuildSettings::text(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(std::string(key));
    return it == values_.end() ? std::string() : it->second.value;
}

int BuildSettings::integer(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(std::string(key));
    if (it == values_.end() || it->second.kind != Kind::Integer) return 0;
    int value = 0;
    parseInt32(it->second.value, &value);
    return value;
}
