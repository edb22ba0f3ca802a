#pragma once
// The build's deployment values: the publisher edition, the live server addresses, the version
// texts and, as other parts of the game add them, keys and tokens. Every value has a compiled-in
// default; a settings file (the host's --config) replaces any of them for a run, so a deployment
// never needs a code change.
//
// Settings file: UTF-8 text, one "key = value" per line. Blanks around the key and around the
// value are dropped; the value is the rest of the line after the first "=" (it may itself hold "="
// or "#", and may be empty). Blank lines and lines whose first non-blank character is "#" are
// comments. The file is applied whole or not at all: an unknown key, a line without "=", a key
// given twice, or an integer setting whose value is not a decimal 32-bit integer fails the load
// with a message naming the file and line, and no value changes.
//
// Adding a setting: one row in the key table of BuildSettings.cpp (key, kind, default), plus a
// named accessor here when several places read it.
//
// Threads: reads are safe from any thread. Loading and setting happen on the GL thread before
// other threads start (a mutex guards the table all the same). Values are never logged or traced
// here, so a key or password setting stays out of the trace.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Status.h"

class BuildSettings {
 public:
    enum class Kind { Text, Integer };

    // Keys of the settings the start-up reads.
    static constexpr const char* kPublisher = "publisher";
    static constexpr const char* kLiveBaseURL = "live_base_url";
    static constexpr const char* kMakerLiveBaseURL = "maker_live_base_url";
    static constexpr const char* kUpdateURL = "update_url";
    static constexpr const char* kDisplayVersion = "display_version";
    static constexpr const char* kDataVersion = "data_version";
    // The store's public key, the second text of the purchase channels; never logged or traced.
    static constexpr const char* kStorePublicKey = "store_public_key";
    // The key the game and its server share for the dungeon-clear proof; never logged or traced.
    static constexpr const char* kProofKey = "proof_key";
    // The password every guest sign-in sends, agreed with the game server; never logged or traced.
    static constexpr const char* kGuestPassword = "guest_password";
    // The game server's base URL that the network manager holds before start-up names the live one.
    static constexpr const char* kDevelopmentBaseURL = "development_base_url";
    // Non-zero: server-given addresses may be http to a loopback host (development runs only).
    static constexpr const char* kAllowLoopbackHttp = "allow_loopback_http";
    // The most body bytes the transport takes for one game-server reply and for one download; a
    // longer reply fails its request (see CCAsyncHttp).
    static constexpr const char* kReplyBodyCap = "reply_body_cap";
    static constexpr const char* kDownloadBodyCap = "download_body_cap";
    // The start layer built instead of the publisher's: "halvo" (id and password), "facebook"; empty:
    // the publisher's own (test runs of the editions this build does not ship).
    static constexpr const char* kStartLayer = "start_layer";
    // The privacy-policy page the shop's currency screen opens in the platform browser.
    static constexpr const char* kPrivacyPolicyURL = "privacy_policy_url";
    // The hosts (comma-separated) whose https pages the guild home may open as the guild's web page.
    static constexpr const char* kGuildPageHosts = "guild_page_hosts";

    static BuildSettings& instance();

    // Applies a settings file. A failure with its reason on an unreadable file or a bad line; the
    // values then stay as they were.
    engine::Status loadFile(const std::string& path);
    // The same for text already in memory; sourceName names it in the reason.
    engine::Status loadText(std::string_view text, std::string_view sourceName);

    // Sets one value after the same checks as a file line. A failure with its reason (and nothing
    // changes) for an unknown key or an integer setting given a non-integer.
    engine::Status set(std::string_view key, std::string_view value);
    // Every value back to its compiled-in default (tests, and a host run without --config).
    void resetToDefaults();

    bool isKnown(std::string_view key) const;
    // The current value as text; empty for an unknown key.
    std::string text(std::string_view key) const;
    // The current value of an integer setting; 0 for an unknown key or a text setting.
    int integer(std::string_view key) const;

    // The publisher number: 1 the publisher's edition, 0 the maker's own, any other a plain one.
    int publisher() const { return integer(kPublisher); }
    // The live game server's base URL of the publisher's edition (ends in "/ZQ/ZQServer/").
    std::string liveBaseURL() const { return text(kLiveBaseURL); }
    // The maker's own live base URL, which the version text compares with in the maker's edition.
    std::string makerLiveBaseURL() const { return text(kMakerLiveBaseURL); }
    // The patch list lives beside the server scripts.
    std::string patchListURL() const { return liveBaseURL() + "patchlist.php"; }
    std::string updateURL() const { return text(kUpdateURL); }
    // The version shown to the player and sent with the support link.
    std::string displayVersion() const { return text(kDisplayVersion); }
    // The install version stamp of the installed resources.
    std::string dataVersion() const { return text(kDataVersion); }
    // The store's RSA public key as Base64 text of its DER encoding.
    std::string storePublicKey() const { return text(kStorePublicKey); }
    std::string proofKey() const { return text(kProofKey); }
    std::string guestPassword() const { return text(kGuestPassword); }
    std::string developmentBaseURL() const { return text(kDevelopmentBaseURL); }
    std::string privacyPolicyURL() const { return text(kPrivacyPolicyURL); }

    BuildSettings(const BuildSettings&) = delete;
    BuildSettings& operator=(const BuildSettings&) = delete;

 private:
    BuildSettings();

    struct Entry {
        Kind kind;
        std::string value;
    };
    using Table = std::unordered_map<std::string, Entry>;

    static std::optional<std::string> checkValue(const Entry& entry, std::string_view value);

    mutable std::mutex mutex_;
    Table values_;
};
