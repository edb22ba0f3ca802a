/*
 * Reads fault names, keeps the faults that are set and writes the HTTP answer for one that
 * strikes. parseFault turns a name into a Fault, FaultTable::apply stores it under a key or as the
 * global fault, and a server thread calls take while serving a request, which uses up one of its
 * times. The server waits out the delay itself and hands the fault to writeFaultAnswer. One mutex
 * guards both the keyed map and the global slot.
 */
#include "devserver/Fault.h"

#include <httplib.h>

#include <cstdlib>

namespace devserver {

// With nine digits at most, the largest value is 999999999, which fits a 32-bit int: strtol cannot
// overflow and the casts to int in parseFault lose nothing. A sign or a space fails the digit
// check, and out keeps its old value on failure.
bool parseNonNegative(const std::string& text, long& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

const char* faultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::None:
            return "none";
        case FaultKind::Drop:
            return "drop";
        case FaultKind::CutShort:
            return "cutshort";
        case FaultKind::NotFoundPage:
            return "404";
        case FaultKind::Empty:
            return "empty";
        case FaultKind::NonJson:
            return "nonjson";
        case FaultKind::JsonArray:
            return "array";
        case FaultKind::Maintenance:
            return "maintenance";
        case FaultKind::ServerError:
            return "500";
        case FaultKind::ErrorCode:
            return "errcode";
    }
    return "none";
}

std::optional<Fault> parseFault(const std::string& text) {
    // "KIND#N": the fault for the next N requests only.
    if (const std::size_t hash = text.rfind('#'); hash != std::string::npos) {
        long times = 0;
        if (!parseNonNegative(text.substr(hash + 1), times) || times < 1) return std::nullopt;
        // The part before the count is parsed as a name of its own: "drop#3" becomes a Drop fault
        // with times 3, and an unknown name stays nullopt whatever its count.
        std::optional<Fault> fault = parseFault(text.substr(0, hash));
        if (fault) fault->times = static_cast<int>(times);
        return fault;
    }
    if (text == "drop") return Fault::of(FaultKind::Drop);
    if (text == "cutshort") return Fault::of(FaultKind::CutShort);
    if (text == "404") return Fault::of(FaultKind::NotFoundPage);
    if (text == "empty") return Fault::of(FaultKind::Empty);
    if (text == "nonjson") return Fault::of(FaultKind::NonJson);
    if (text == "array") return Fault::of(FaultKind::JsonArray);
    if (text == "maintenance") return Fault::of(FaultKind::Maintenance);
    if (text == "500") return Fault::of(FaultKind::ServerError);
    long n = 0;
    if (text.rfind("errcode:", 0) == 0) {
        std::string rest = text.substr(8);
        // parseNonNegative takes no sign, so it is cut off here and put back below: "errcode:-5"
        // parses "5" and yields -5, while "errcode:" and "errcode:--5" are refused.
        bool negative = !rest.empty() && rest[0] == '-';
        if (!parseNonNegative(negative ? rest.substr(1) : rest, n)) return std::nullopt;
        return Fault::errorCode(static_cast<int>(negative ? -n : n));
    }
    if (text.rfind("delay:", 0) == 0) {
        if (!parseNonNegative(text.substr(6), n)) return std::nullopt;
        // The kind stays None, so writeFaultAnswer returns false and the request still gets its
        // normal answer after the wait.
        return Fault::delayed(std::chrono::milliseconds(n));
    }
    return std::nullopt;
}

// fault.delay is not looked at here; waiting is the caller's part. The status is 200 even when
// None returns false, so a caller that goes on to a normal answer sets its own.
bool writeFaultAnswer(const Fault& fault, httplib::Response& res) {
    res.status = 200;
    switch (fault.kind) {
        case FaultKind::None:
            return false;
        case FaultKind::Drop:
            // The content provider refuses to write, so the peer sees the header announce one
            // byte and the connection close before it arrives.
            res.set_content_provider(1, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return true;
        case FaultKind::CutShort: {
            // The start of a success answer, which parses on its own, then the connection closes
            // with most of the announced body missing.
            static const std::string start = "{\"success\":\"true\",\"errcode\":0}";
            // The start is 30 bytes long, so 130 are announced and 100 never arrive. The call at
            // offset 0 writes the start; the next one, at offset 30, returns false to end the
            // transfer. httplib runs the provider after this function has returned, which is why
            // start is static.
            res.set_content_provider(start.size() + 100, "application/json",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;
                                         return sink.write(start.data(), start.size());
                                     });
            return true;
        }
        case FaultKind::NotFoundPage:
            res.set_content(
                "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>404 Not "
                "Found</title>\n</head><body>\n<h1>Not Found</h1>\n<p>The requested URL was not found on "
                "this server.</p>\n</body></html>\n",
                "text/html");
            return true;
        case FaultKind::Empty:
            res.set_content("", "text/html");
            return true;
        case FaultKind::NonJson:
            res.set_content("Warning: the database is not reachable in /srv/script.php on line 12\n",
                            "text/html");
            return true;
        case FaultKind::JsonArray:
            res.set_content("[{\"success\":\"true\",\"errcode\":0}]", "application/json");
            return true;
        case FaultKind::Maintenance:
            res.set_content(
                "{\"success\":\"true\",\"errcode\":0,\"ucMaintainenceMode\":true,\"strTitle\":"
                "\"Maintenance\","
                "\"strStartTime\":\"2024-01-01 00:00\",\"strEndTime\":\"2024-01-01 06:00\","
                "\"strText\":\"The servers are being updated.\"}",
                "application/json");
            return true;
        case FaultKind::ServerError:
            res.status = 500;
            res.set_content("<html><head><title>500 Internal Server Error</title></head><body>\n"
                            "<h1>Internal Server Error</h1>\n</body></html>\n",
                            "text/html");
            return true;
        case FaultKind::ErrorCode:
            res.set_content("{\"success\":\"false\",\"errcode\":" + std::to_string(fault.errcode) + "}",
                            "application/json");
            return true;
    }
    return false;
}

void FaultTable::set(const std::string& key, const Fault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyed_[key] = fault;
}

void FaultTable::setGlobal(const Fault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    global_ = fault;
}

void FaultTable::clear(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyed_.erase(key);
}

void FaultTable::clearGlobal() {
    std::lock_guard<std::mutex> lock(mutex_);
    global_.reset();
}

// Takes no lock itself: the methods it calls lock mutex_, which is not recursive, so holding it
// here would deadlock.
void FaultTable::apply(const std::string& key, const std::optional<Fault>& fault) {
    if (key == "*") {
        if (fault)
            setGlobal(*fault);
        else
            clearGlobal();
    } else if (fault) {
        set(key, *fault);
    } else {
        clear(key);
    }
}

void FaultTable::clearAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    keyed_.clear();
    global_.reset();
}

// Call with mutex_ held. The copy is made before counting down because the last use empties the
// slot: with times 2, the first call leaves 1 and the second resets it. A negative count is left
// unchanged, and a count of 0 never applies.
std::optional<Fault> FaultTable::use(std::optional<Fault>& slot) {
    if (!slot || slot->times == 0) return std::nullopt;
    Fault fault = *slot;
    if (slot->times > 0 && --slot->times == 0) slot.reset();
    return fault;
}

std::optional<Fault> FaultTable::take(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = keyed_.find(key);
    if (it != keyed_.end()) {
        std::optional<Fault> fault = use(it->second);
        if (!it->second) keyed_.erase(it);
        // A request answered by a keyed fault leaves the global count alone. With "drop#1" on a
        // key and a global "500", the first request for that key is dropped and the second gets
        // the 500 page.
        if (fault) return fault;
    }
    return use(global_);
}

}  // namespace devserver
