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
    // The store's RSA public key (Base64 of its DER form) that the Java part checks purchases
    // with. A public value; a deployment gives its own store account's key.
    {BuildSettings::kStorePublicKey, BuildSettings::Kind::Text,
     "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAw99MrL5OSfjvaXaqGnn5KDVATLFWqACTkPi30ScQjFEIi8FTz1ddoE"
     "6sjEJa841S7Tx4UwuoQJpPVMkwZxw76vn780FTIg4JsNR/fpXqyt925PK8XUFTauf4XgZF5wzhN5RMEEnxyGQ1Sn8AoAzSZJtJ"
     "mqBK/sMDd0jHbCkPFaoA/MY+dOi1eOHRKHv35hqAAzoP8MoqGKhl8f1fQXnhy96ZiQKxdJwujUOEIosrALZWlI6N8vF5sBfIRW"
     "1BEwhRQYG9WqRJyjmm3nCczQBfGhUSCiwVsMQ2Dk47hOkwJcVEtUSPqmdWgN8hbW41j4vhnI/NL1Tf5lgbq6PFs1qKwQIDAQAB"},
    // The 25-character key of the dungeon-clear proof. A deployment gives the one its game server
    // uses.
    {BuildSettings::kProofKey, BuildSettings::Kind::Text, "ZQ.dungeon.clear.proofkey"},
    // The guest sign-in's password, the same for every device; a deployment gives the one its game
    // server expects.
    {BuildSettings::kGuestPassword, BuildSettings::Kind::Text, "ZQ.guest.signin"},
    // Where requests go until start-up hands the network manager the live server.
    {BuildSettings::kDevelopmentBaseURL, BuildSettings::Kind::Text, "http://127.0.0.1:8080/zq/"},
    // 1 lets server-given addresses be plain http to a loopback host (the development servers).
    {BuildSettings::kAllowLoopbackHttp, BuildSettings::Kind::Integer, "0"},
    // Game replies are JSON of some kilobytes; 4 MiB leaves room for the largest lists. Downloads
    // (card and story archives, images, patch files) get 64 MiB.
    {BuildSettings::kReplyBodyCap, BuildSettings::Kind::Integer, "4194304"},
    {BuildSettings::kDownloadBodyCap, BuildSettings::Kind::Integer, "67108864"},
    // Empty: the start scene builds the publisher's start layer.
    {BuildSettings::kStartLayer, BuildSettings::Kind::Text, ""},
    {BuildSettings::kPrivacyPolicyURL, BuildSettings::Kind::Text, "https://www.zq-game.example/privacy.html"},
    {BuildSettings::kGuildPageHosts, BuildSettings::Kind::Text, "guild.zq-game.example"},
    // Analytics event tokens, one table per publisher and store platform: 14 comma-separated
    // tokens in the order of the analytics events (see CCAdjust.h). Placeholders; a deployment
    // gives its analytics account's tokens.
    {"adjust_tokens_1_1", BuildSettings::Kind::Text,
     "a11e00,a11e01,a11e02,a11e03,a11e04,a11e05,a11e06,a11e07,a11e08,a11e09,a11e10,a11e11,a11e12,a11e13"},
    {"adjust_tokens_1_2", BuildSettings::Kind::Text,
     "a12e00,a12e01,a12e02,a12e03,a12e04,a12e05,a12e06,a12e07,a12e08,a12e09,a12e10,a12e11,a12e12,a12e13"},
    {"adjust_tokens_1_3", BuildSettings::Kind::Text,
     "a13e00,a13e01,a13e02,a13e03,a13e04,a13e05,a13e06,a13e07,a13e08,a13e09,a13e10,a13e11,a13e12,a13e13"},
    {"adjust_tokens_0_1", BuildSettings::Kind::Text,
     "a01e00,a01e01,a01e02,a01e03,a01e04,a01e05,a01e06,a01e07,a01e08,a01e09,a01e10,a01e11,a01e12,a01e13"},
    {"adjust_tokens_0_2", BuildSettings::Kind::Text,
     "a02e00,a02e01,a02e02,a02e03,a02e04,a02e05,a02e06,a02e07,a02e08,a02e09,a02e10,a02e11,a02e12,a02e13"},
    {"adjust_tokens_2_2", BuildSettings::Kind::Text,
     "a22e00,a22e01,a22e02,a22e03,a22e04,a22e05,a22e06,a22e07,a22e08,a22e09,a22e10,a22e11,a22e12,a22e13"},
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

engine::Status BuildSettings::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return engine::Status::failure(path + ": cannot read the settings file");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return engine::Status::failure(path + ": cannot read the settings file");
    }
    return loadText(buffer.str(), path);
}

engine::Status BuildSettings::loadText(std::string_view text, std::string_view sourceName) {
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
            return engine::Status::failure(where + "expected \"key = value\"");
        }
        const std::string key(trim(line.substr(0, equals)));
        const std::string_view value = trim(line.substr(equals + 1));
        auto it = updated.find(key);
        if (key.empty() || it == updated.end()) {
            return engine::Status::failure(where + "unknown setting \"" + key + "\"");
        }
        for (const std::string& earlier : seen) {
            if (earlier == key) {
                return engine::Status::failure(where + "setting \"" + key + "\" given twice");
            }
        }
        seen.push_back(key);
        if (auto problem = checkValue(it->second, value)) {
            return engine::Status::failure(where + "setting \"" + key + "\" " + *problem);
        }
        it->second.value = std::string(value);
    }
    values_ = std::move(updated);
    return engine::Status::success();
}

engine::Status BuildSettings::set(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(std::string(key));
    if (it == values_.end()) {
        return engine::Status::failure("unknown setting \"" + std::string(key) + "\"");
    }
    if (auto problem = checkValue(it->second, value)) {
        return engine::Status::failure("setting \"" + std::string(key) + "\" " + *problem);
    }
    it->second.value = std::string(value);
    return engine::Status::success();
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
