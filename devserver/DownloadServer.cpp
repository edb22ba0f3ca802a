/*
 * Answers HTTP GET requests with files from one root folder, and can delay or replace an answer
 * when a fault is set for the path. The constructor registers a single catch-all handler, so it is
 * in place before start() opens the port. A request first meets its fault, if there is one, then
 * has its path resolved and the file read whole into memory. Each way out of the handler passes
 * through one closure that writes the log entry.
 */
#include "devserver/DownloadServer.h"

#include <httplib.h>

#include <sys/stat.h>
#include <fstream>
#include <iterator>

namespace devserver {

namespace {

// The match is case-sensitive, so "a.PNG" is sent as application/octet-stream. The size test keeps
// the subtraction from wrapping on paths shorter than the extension.
std::string contentType(const std::string& path) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".xml") || ends(".plist")) return "text/xml";
    if (ends(".txt")) return "text/plain";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".zip")) return "application/zip";
    return "application/octet-stream";
}

bool readRegularFile(const std::string& path, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// The parameter is moved from first, so listener_ reads the member config_, which must be declared
// before it. A null log is replaced by a new one, which lets the handler use log_ unchecked.
DownloadServer::DownloadServer(DownloadServerConfig config, std::shared_ptr<RequestLog> log)
    : config_(std::move(config)),
      log_(log ? std::move(log) : std::make_shared<RequestLog>()),
      listener_(config_.tls) {
    install();
}

// The handler holds this, so the listener is stopped while the members it uses still exist.
DownloadServer::~DownloadServer() {
    stop();
}

bool DownloadServer::start() {
    return listener_.start(config_.port);
}

void DownloadServer::stop() {
    listener_.stop();
}

// Works on the text alone and does not look at the disk: root "data" and "/a/b.txt" give
// "data/a/b.txt", while "/a//b" and "/../b" give nullopt.
std::optional<std::string> DownloadServer::resolve(const std::string& root, const std::string& urlPath) {
    if (root.empty()) return std::nullopt;
    std::string rel = urlPath;
    if (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    if (rel.empty() || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos)
        return std::nullopt;
    std::size_t start = 0;
    // The <= lets a trailing slash yield a last empty segment, so "dir/" is refused.
    while (start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string segment = rel.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        start = end + 1;
    }
    return root + (root.back() == '/' ? "" : "/") + rel;
}

void DownloadServer::install() {
    listener_.http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        LoggedRequest entry;
        entry.server = "download";
        entry.method = req.method;
        entry.path = req.path;
        // Call once, after res is complete: it copies the status and body size, then moves entry
        // away.
        auto finish = [&](std::string outcome) {
            entry.outcome = std::move(outcome);
            entry.status = res.status;
            entry.replyBytes = res.body.size();
            log_->add(std::move(entry));
        };

        std::string key = !req.path.empty() && req.path.front() == '/' ? req.path.substr(1) : req.path;
        std::string delayed;
        if (std::optional<Fault> fault = faults_.take(key)) {
            // The wait ends early when the server stops; the request is then dropped and logged as
            // "stopped".
            if (fault->delay.count() > 0 && !listener_.sleepUnlessStopped(fault->delay)) {
                writeFaultAnswer(Fault::of(FaultKind::Drop), res);
                return finish("stopped");
            }
            // False means the fault leaves the answer alone, so the file is served as usual and
            // logged as, for example, "delayed:ok".
            if (writeFaultAnswer(*fault, res))
                return finish(std::string("fault:") + faultKindName(fault->kind));
            delayed = "delayed:";
        }

        std::string data;
        std::optional<std::string> file = resolve(config_.root, req.path);
        if (!file || !readRegularFile(*file, data)) {
            writeFaultAnswer(Fault::of(FaultKind::NotFoundPage), res);
            res.status = 404;
            return finish(delayed + "not_found");
        }
        res.status = 200;
        res.set_content(data, contentType(*file));
        finish(delayed + "ok");
    });
}

}  // namespace devserver
