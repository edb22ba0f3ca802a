#pragma once
// What the development servers received: one entry per request with its decoded fields, kept in
// memory for tests (the newest `capacity` entries) and, when a file is given, appended to it as
// one JSON object per line for the host's trace. The file never holds the values of password,
// token, purchase-proof or security-key fields: they are written as "***". Thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

#include "devserver/FormDecoding.h"

namespace devserver {

struct LoggedRequest {
    std::uint64_t sequence = 0;  // 1, 2, ... in arrival order, shared by the servers of one log
    std::string server;          // "game" or "download"
    std::string method;
    std::string path;  // decoded URL path
    std::string cmd;   // the "cmd" field, empty when none
    FormFields fields;
    int status = 0;
    std::string outcome;  // "ok", "unknown_command", "not_found", "fault:<kind>", ...
    std::size_t replyBytes = 0;

    // The value of the first field of that name, or "".
    std::string field(const std::string& name) const;
};

class RequestLog {
 public:
    explicit RequestLog(std::size_t capacity = 10000);
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Appends to the file from now on (created if missing). False when it cannot be opened.
    bool openFile(const std::string& path);

    // Gives the entry its sequence number and returns it.
    std::uint64_t add(LoggedRequest entry);

    std::vector<LoggedRequest> entries() const;
    // Entries with a sequence number above `sequence` (the host polls with the last one it saw).
    std::vector<LoggedRequest> entriesAfter(std::uint64_t sequence) const;
    std::size_t size() const;
    void clear();
    // Waits until at least `count` requests have been logged since the last clear.
    bool waitForCount(std::size_t count, std::chrono::milliseconds timeout) const;

    static bool isSecretField(const std::string& name);
    // The entry as a JSON object; secret values replaced by "***" when `redact` is set.
    static Json::Value toJson(const LoggedRequest& entry, bool redact = true);

 private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::deque<LoggedRequest> entries_;
    std::uint64_t nextSequence_ = 1;
    std::size_t countSinceClear_ = 0;
    std::ofstream file_;
};

}  // namespace devserver
