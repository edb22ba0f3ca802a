#pragma once
// Faults the development servers can be told to inject, so that every error path of the game can
// be driven from a test: a delay before the answer, a dropped connection, the web server's
// "404 Not Found" page with status 200, an empty body, a body that is not JSON, a JSON array, the
// maintenance answer and a server error code. A fault is set for one key (the game server uses
// the command name, or the script name for a request without a command; the download server the
// file path) or for every request; a keyed fault wins over the global one.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace devserver {

enum class FaultKind {
    None,          // answer normally (with the fault's delay, if any)
    Drop,          // announce a body, send none and close the connection
    CutShort,      // announce a body, send only a readable start of it and close the connection
    NotFoundPage,  // an HTML page holding "404 Not Found", status 200
    Empty,         // status 200, empty body
    NonJson,       // status 200, a plain-text warning
    JsonArray,     // status 200, a JSON array
    Maintenance,   // the maintenance answer ("ucMaintainenceMode" true)
    ServerError,   // status 500 with the server's plain error page
    ErrorCode,     // {"success":"false","errcode":<errcode>}
};

struct Fault {
    FaultKind kind = FaultKind::None;
    std::chrono::milliseconds delay{0};
    int errcode = 0;
    // How many requests the fault applies to; negative: until it is cleared.
    int times = -1;

    static Fault delayed(std::chrono::milliseconds delay) {
        Fault f;
        f.delay = delay;
        return f;
    }
    static Fault of(FaultKind kind, int times = -1) {
        Fault f;
        f.kind = kind;
        f.times = times;
        return f;
    }
    static Fault errorCode(int code, int times = -1) {
        Fault f = of(FaultKind::ErrorCode, times);
        f.errcode = code;
        return f;
    }
};

// A decimal text of 1 to 9 digits, as the fault names write counts and numbers. False otherwise.
bool parseNonNegative(const std::string& text, long& out);
// Every form parseFault reads, for usage and error texts.
inline constexpr const char* kFaultForms =
    "drop, cutshort, 404, empty, nonjson, array, maintenance, 500, errcode:N or delay:MS";

// The name parseFault reads for the kind ("none" for FaultKind::None).
const char* faultKindName(FaultKind kind);

// Parses the names used on command lines and in scripts: "drop", "cutshort", "404", "empty", "nonjson",
// "array", "maintenance", "500", "errcode:N", "delay:MS", each optionally followed by "#N" (N >= 1) for
// a fault that applies to the next N requests only ("drop#1" fails the first one). nullopt for
// anything else.
std::optional<Fault> parseFault(const std::string& text);

// Writes the fault's answer into res. Returns false for FaultKind::None (nothing written).
bool writeFaultAnswer(const Fault& fault, httplib::Response& res);

// Thread-safe: server threads take faults while tests set them.
class FaultTable {
 public:
    void set(const std::string& key, const Fault& fault);
    void setGlobal(const Fault& fault);
    void clear(const std::string& key);
    void clearGlobal();
    void clearAll();
    // The command-line and script form: key "*" is the global fault, any other one keyed; an
    // empty fault clears the key's.
    void apply(const std::string& key, const std::optional<Fault>& fault);

    // The fault for this request (keyed first, then global), using up one of its times.
    std::optional<Fault> take(const std::string& key);

 private:
    static std::optional<Fault> use(std::optional<Fault>& slot);

    std::mutex mutex_;
    std::map<std::string, std::optional<Fault>> keyed_;
    std::optional<Fault> global_;
};

}  // namespace devserver
