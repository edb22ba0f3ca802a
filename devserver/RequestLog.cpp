/*
 * Numbers, stores and optionally writes out the requests handed to add(), and lets other threads
 * read, poll or wait for them. One mutex guards the deque, the counters and the file, so lines
 * reach the file in sequence order. Readers get copies, which stay valid when old entries are
 * dropped. add() signals the condition variable that waitForCount() sleeps on.
 */
#include "devserver/RequestLog.h"

#include <json/writer.h>

#include <algorithm>
#include <array>

namespace devserver {

std::string LoggedRequest::field(const std::string& name) const {
    for (const auto& f : fields)
        if (f.name == name) return f.value;
    return "";
}

// A capacity of 0 becomes 1; otherwise add() would drop each entry as soon as it had stored it.
RequestLog::RequestLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

bool RequestLog::openFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // open() fails on a stream that is already open, so the earlier file is closed first.
    if (file_.is_open()) file_.close();
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    return file_.is_open();
}

std::uint64_t RequestLog::add(LoggedRequest entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entry.sequence = nextSequence_++;
    if (file_.is_open()) {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        // The newline separates entries. JSON escapes line breaks inside values, so a value cannot
        // split an entry in two.
        file_ << Json::writeString(builder, toJson(entry, true)) << '\n';
        file_.flush();
    }
    std::uint64_t sequence = entry.sequence;
    entries_.push_back(std::move(entry));
    while (entries_.size() > capacity_) entries_.pop_front();
    ++countSinceClear_;
    added_.notify_all();
    return sequence;
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<LoggedRequest> RequestLog::entriesAfter(std::uint64_t sequence) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LoggedRequest> out;
    for (const auto& e : entries_)
        if (e.sequence > sequence) out.push_back(e);
    return out;
}

std::size_t RequestLog::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void RequestLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sequence numbers go on after a clear: with 5 entries logged so far the next is 6, so a
    // caller polling entriesAfter(5) still gets it.
    entries_.clear();
    countSinceClear_ = 0;
}

bool RequestLog::waitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Compares the running count, not entries_.size(), which stops at the capacity: with capacity
    // 2, three adds leave two entries but satisfy a wait for 3.
    return added_.wait_for(lock, timeout, [&] { return countSinceClear_ >= count; });
}

bool RequestLog::isSecretField(const std::string& name) {
    static const std::array<const char*, 12> secrets = {
        "wstrPlayerPW",   "wstrGuestPlayerPW", "wstrHJPWD",   "wstrAccessToken",
        "strDeviceToken", "ssSecurityKey",     "wstrSoulKey", "strReceipt",
        "responseData",   "signature",         "signdata",    "txid"};
    return std::any_of(secrets.begin(), secrets.end(), [&](const char* s) { return name == s; });
}

Json::Value RequestLog::toJson(const LoggedRequest& entry, bool redact) {
    Json::Value out(Json::objectValue);
    out["sequence"] = static_cast<Json::UInt64>(entry.sequence);
    out["server"] = entry.server;
    out["method"] = entry.method;
    out["path"] = entry.path;
    out["cmd"] = entry.cmd;
    Json::Value fields(Json::objectValue);
    for (const auto& f : entry.fields) {
        if (fields.isMember(f.name)) continue;  // the first of duplicate names is the one read
        fields[f.name] = redact && isSecretField(f.name) ? std::string("***") : f.value;
    }
    out["fields"] = fields;
    out["status"] = entry.status;
    out["outcome"] = entry.outcome;
    out["replyBytes"] = static_cast<Json::UInt64>(entry.replyBytes);
    return out;
}

}  // namespace devserver
