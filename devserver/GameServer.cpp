/*
 * Answers HTTP requests from a table of handlers, with faults able to delay or replace the answer.
 * install puts one serve function behind both GET and POST: it builds a GameRequest, takes a
 * fault, looks up the handler by script and command, runs it and writes its JSON. The outcome is
 * then logged as a short word, with "delayed:" in front when a bare delay came first. Handlers and
 * faults can change while requests are served, so each table has its own mutex.
 */
#include "devserver/GameServer.h"

#include <httplib.h>
#include <json/writer.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>

namespace devserver {

namespace {

std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes jsoncpp write the whole value on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace

bool GameRequest::has(const std::string& name) const {
    for (const auto& f : fields)
        if (f.name == name) return true;
    return false;
}

std::string GameRequest::text(const std::string& name, const std::string& fallback) const {
    for (const auto& f : fields)
        if (f.name == name) return f.value;
    return fallback;
}

std::int64_t GameRequest::integer(const std::string& name, std::int64_t fallback) const {
    std::string value = text(name);
    if (value.empty()) return fallback;
    // strtoll tells overflow from a genuine limit value only through errno and does not clear it,
    // so it is reset first. "42" gives 42; "12x" leaves end at the "x" and gives the fallback, as
    // does a number beyond 64 bits.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(value.c_str(), &end, 10);
    if (errno != 0 || end == value.c_str() || *end != '\0') return fallback;
    return n;
}

std::string GameRequest::header(const std::string& name) const {
    // tolower is undefined for negative values other than EOF, which bytes above 127 become where
    // char is signed, hence the casts.
    auto same = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const auto& h : headers)
        if (same(h.name, name)) return h.value;
    return "";
}

GameServer::Script& GameServer::Script::on(const std::string& cmd, CommandHandler handler) {
    server_->on(name_, cmd, std::move(handler));
    return *this;
}

GameServer::GameServer(GameServerConfig config, std::shared_ptr<RequestLog> log)
    : config_(std::move(config)),
      log_(log ? std::move(log) : std::make_shared<RequestLog>()),
      listener_(config_.tls, config_.maxBodyBytes) {
    // The path comparison in install relies on both slashes: "zq" becomes "/zq/", and "" becomes
    // "/", which the second check leaves alone.
    if (config_.baseFolder.empty() || config_.baseFolder.front() != '/') config_.baseFolder.insert(0, "/");
    if (config_.baseFolder.back() != '/') config_.baseFolder.push_back('/');
    install();
}

GameServer::~GameServer() {
    // The functions installed on the listener capture this, so serving has to end before the
    // members go.
    stop();
}

bool GameServer::start() {
    return listener_.start(config_.port);
}

void GameServer::stop() {
    listener_.stop();
}

std::string GameServer::baseUrl() const {
    return listener_.origin() + config_.baseFolder;
}

void GameServer::on(const std::string& script, const std::string& cmd, CommandHandler handler) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    // A script becomes known with its first registered command; calling GameServer::script alone
    // registers nothing.
    handlers_[script][cmd] = std::move(handler);
}

std::optional<CommandHandler> GameServer::handler(const std::string& script, const std::string& cmd) {
    bool knownScript = false;
    return find(script, cmd, knownScript);
}

// Returns a copy made under the lock, so the handler runs with the mutex free: it may register
// commands itself, and replacing it meanwhile does not disturb a running call. knownScript tells a
// missing script (404 page) from a missing command (errcode -1).
std::optional<CommandHandler> GameServer::find(const std::string& script, const std::string& cmd,
                                               bool& knownScript) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    auto s = handlers_.find(script);
    knownScript = s != handlers_.end();
    if (!knownScript) return std::nullopt;
    auto c = s->second.find(cmd);
    if (c == s->second.end()) return std::nullopt;
    return c->second;
}

Json::Value GameServer::success() {
    Json::Value v(Json::objectValue);
    v["success"] = "true";
    v["errcode"] = 0;
    return v;
}

Json::Value GameServer::error(int code) {
    Json::Value v(Json::objectValue);
    v["success"] = "false";
    v["errcode"] = code;
    return v;
}

void GameServer::install() {
    auto serve = [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
        LoggedRequest entry;
        entry.server = "game";
        entry.method = req.method;
        entry.path = req.path;

        const std::string& base = config_.baseFolder;
        bool underBase = req.path.compare(0, base.size(), base) == 0 ||
                         req.path + "/" == base;  // the folder asked for without its slash
        GameRequest request;
        request.method = req.method;
        request.body = body;
        for (const auto& [name, value] : req.headers) request.headers.push_back({name, value});
        // With base "/zq/", the path "/zq/qap_login.php" gives "qap_login.php", while "/zq/" and
        // "/zq" both give "". The size check keeps substr from throwing on "/zq", which is shorter
        // than the base.
        request.script = underBase && req.path.size() > base.size() ? req.path.substr(base.size()) : "";
        std::string form = body;
        if (req.method == "GET") {
            // The query is cut raw from the target so that FormDecoding reads GET and POST fields
            // by the same rules.
            std::size_t q = req.target.find('?');
            form = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        }
        request.fields = FormDecoding::decode(form);
        request.cmd = request.text("cmd");
        entry.cmd = request.cmd;
        entry.fields = request.fields;

        // entry is moved into the log, so finish may run only once per request, and only when res
        // is complete, since status and size are read from it. An answer sent through a content
        // provider leaves res.body empty and is logged with 0 bytes.
        auto finish = [&](std::string outcome) {
            entry.outcome = std::move(outcome);
            entry.status = res.status;
            entry.replyBytes = res.body.size();
            log_->add(std::move(entry));
        };
        auto notFound = [&] {
            writeFaultAnswer(Fault::of(FaultKind::NotFoundPage), res);
            // This has to follow writeFaultAnswer, which sets the status to 200.
            res.status = 404;
        };

        if (!underBase) {
            notFound();
            return finish("not_found");
        }
        std::string delayed;
        // The fault is taken before the handler lookup, so it can strike a script or command
        // nobody registered, and such a request uses up one of its times. A path outside the base
        // folder has already returned and uses none.
        if (std::optional<Fault> fault = faults_.take(request.cmd.empty() ? request.script : request.cmd)) {
            if (fault->delay.count() > 0 && !listener_.sleepUnlessStopped(fault->delay)) {
                writeFaultAnswer(Fault::of(FaultKind::Drop), res);  // stopping: give up on the answer
                return finish("stopped");
            }
            if (writeFaultAnswer(*fault, res))
                return finish(std::string("fault:") + faultKindName(fault->kind));
            delayed = "delayed:";  // a bare delay, then the normal answer
        }

        bool knownScript = false;
        std::optional<CommandHandler> handler = find(request.script, request.cmd, knownScript);
        if (!knownScript) {
            notFound();
            return finish(delayed + "not_found");
        }
        res.status = 200;
        if (!handler) {
            Json::Value answer = error(-1);
            answer["strMessage"] = "unknown command: " + request.cmd;
            res.set_content(compactJson(answer), "application/json");
            return finish(delayed + "unknown_command");
        }
        Json::Value answer;
        try {
            answer = (*handler)(request);
        } catch (const std::exception&) {
            // A broken handler is a bug of this peer; answer like a failing script would.
            res.status = 500;
            res.set_content("<html><head><title>500 Internal Server Error</title></head></html>\n",
                            "text/html");
            return finish(delayed + "handler_failed");
        }
        if (answer.isNull()) {
            // The handler has nothing to answer this request with: say so, never a plain success.
            answer = error(-1);
            answer["strMessage"] = "no handler answers " + request.cmd;
            res.set_content(compactJson(answer), "application/json");
            return finish(delayed + "no_handler");
        }
        res.set_content(compactJson(answer), "application/json");
        finish(delayed + "ok");
    };
    // The pattern matches any path, so unknown ones also reach serve and get its logged 404 page.
    listener_.http().Get(
        ".*", [serve](const httplib::Request& req, httplib::Response& res) { serve(req, "", res); });
    // Reading the body through a content reader keeps httplib from refusing form bodies above its
    // own 8 KiB form limit; the server's body limit (payload_max_length) still applies.
    listener_.http().Post(".*", [this, serve](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader& reader) {
        std::string body;
        bool complete = reader([&](const char* data, std::size_t size) {
            body.append(data, size);
            return true;
        });
        if (!complete) {
            // Too large (httplib has set 413) or cut off: no handler sees a partial body.
            if (res.status < 400) res.status = 400;
            res.set_content("<html><head><title>" + std::to_string(res.status) + "</title></head></html>\n",
                            "text/html");
            // serve is skipped for a refused body, so this request takes no fault and its entry
            // carries no cmd or fields.
            LoggedRequest entry;
            entry.server = "game";
            entry.method = req.method;
            entry.path = req.path;
            entry.status = res.status;
            entry.outcome = "body_refused";
            log_->add(std::move(entry));
            return;
        }
        serve(req, body, res);
    });
}

}  // namespace devserver
