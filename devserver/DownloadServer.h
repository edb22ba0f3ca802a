#pragma once
// The development download server: static GET of one folder, as the live download server serves
// the patch list, patch files, card images, archives and the resource pack. A file that is
// missing (or a path that would leave the folder) gets the web server's "404 Not Found" page
// with status 404. Faults (Fault.h) are looked up by the path below the folder ("patchlist.xml",
// "avatar/1001.png"), then globally. Every request is logged (RequestLog).

#include <memory>
#include <optional>
#include <string>

#include "devserver/Fault.h"
#include "devserver/LoopbackServer.h"
#include "devserver/RequestLog.h"

namespace devserver {

struct DownloadServerConfig {
    int port = 0;      // 0: any free port
    std::string root;  // the folder served; requests fail with 404 when it is empty or missing
    std::optional<TlsFiles> tls;
};

class DownloadServer {
 public:
    explicit DownloadServer(DownloadServerConfig config = {}, std::shared_ptr<RequestLog> log = nullptr);
    ~DownloadServer();
    DownloadServer(const DownloadServer&) = delete;
    DownloadServer& operator=(const DownloadServer&) = delete;

    bool start();
    void stop();
    bool running() const { return listener_.running(); }
    int port() const { return listener_.port(); }
    // Scheme, 127.0.0.1 and port, ending in "/": the download URL handed to the game.
    std::string baseUrl() const { return listener_.origin() + "/"; }
    const std::string& root() const { return config_.root; }

    FaultTable& faults() { return faults_; }
    RequestLog& log() { return *log_; }

    // The file below root for a URL path, or nullopt when the path is not a plain relative
    // name (empty, ".", ".." or empty segments, backslashes, NUL).
    static std::optional<std::string> resolve(const std::string& root, const std::string& urlPath);

 private:
    void install();

    DownloadServerConfig config_;
    std::shared_ptr<RequestLog> log_;
    FaultTable faults_;
    LoopbackServer listener_;
};

}  // namespace devserver
