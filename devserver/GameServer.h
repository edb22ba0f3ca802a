#pragma once
// The development game server: a loopback HTTP peer that answers the game's scripts the way the
// live server does. Requests are routed by the script name under a base folder ("/zq/" by
// default; the folder itself is the script ""), form bodies are decoded (FormDecoding) and
// dispatched by their "cmd" field to the handlers registered for that script, and the handler's
// JSON value is the answer. Later features register their commands per script:
//
//     auto login = server.script("qap_login.php");
//     login.on("get_maintainence", [](const GameRequest&) { return GameServer::success(); });
//
// A request for a script nobody registered gets the web server's "404 Not Found" page (status
// 404); an unknown command of a known script gets {"success":"false","errcode":-1}, and so does a
// request whose handler answers null (it has no answer for it), logged as "no_handler". Faults
// (Fault.h) are looked up by command name, or by script name for a request without "cmd", then
// globally. Every request is logged (RequestLog). Handlers run on server threads, several at once;
// registration and faults may change while the server runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <json/value.h>

#include "devserver/Fault.h"
#include "devserver/FormDecoding.h"
#include "devserver/LoopbackServer.h"
#include "devserver/RequestLog.h"

namespace devserver {

struct GameRequest {
    std::string method;
    std::string script;  // path below the base folder, "" for the folder itself
    std::string cmd;     // value of the first "cmd" field, "" when none
    FormFields fields;   // decoded, in body order (the query string's for a GET)
    std::string body;    // raw body as received
    FormFields headers;  // request headers as received (names as sent)

    bool has(const std::string& name) const;
    // The first field of that name; fallback when absent.
    std::string text(const std::string& name, const std::string& fallback = "") const;
    // The field read as a decimal integer; fallback when absent or not a whole decimal number.
    std::int64_t integer(const std::string& name, std::int64_t fallback = 0) const;
    // The first header of that name (compared without case), or "".
    std::string header(const std::string& name) const;
};

using CommandHandler = std::function<Json::Value(const GameRequest&)>;

struct GameServerConfig {
    int port = 0;                     // 0: any free port
    std::string baseFolder = "/zq/";  // starts and ends with "/"
    std::size_t maxBodyBytes = 1 << 20;
    std::optional<TlsFiles> tls;
};

class GameServer {
 public:
    // Registration handle for one script; cheap to copy.
    class Script {
     public:
        // Replaces any handler of that command. cmd "" answers requests without a "cmd" field.
        Script& on(const std::string& cmd, CommandHandler handler);

     private:
        friend class GameServer;
        Script(GameServer& server, std::string name) : server_(&server), name_(std::move(name)) {}
        GameServer* server_;
        std::string name_;
    };

    // log: shared with other servers (one sequence, one file); a private log when null.
    explicit GameServer(GameServerConfig config = {}, std::shared_ptr<RequestLog> log = nullptr);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    bool start();
    void stop();
    bool running() const { return listener_.running(); }
    int port() const { return listener_.port(); }
    // Scheme, 127.0.0.1, port and base folder, ending in "/": the game's base URL.
    std::string baseUrl() const;

    Script script(const std::string& name) { return Script(*this, name); }
    void on(const std::string& script, const std::string& cmd, CommandHandler handler);
    // The handler registered for the command now (a later handler may wrap it); none when there is
    // none.
    std::optional<CommandHandler> handler(const std::string& script, const std::string& cmd);

    FaultTable& faults() { return faults_; }
    RequestLog& log() { return *log_; }
    const std::shared_ptr<RequestLog>& sharedLog() const { return log_; }

    // {"success":"true","errcode":0}
    static Json::Value success();
    // {"success":"false","errcode":code}
    static Json::Value error(int code);

 private:
    void install();
    std::optional<CommandHandler> find(const std::string& script, const std::string& cmd, bool& knownScript);

    GameServerConfig config_;
    std::shared_ptr<RequestLog> log_;
    FaultTable faults_;
    std::mutex handlersMutex_;
    std::map<std::string, std::map<std::string, CommandHandler>> handlers_;
    LoopbackServer listener_;
};

}  // namespace devserver
