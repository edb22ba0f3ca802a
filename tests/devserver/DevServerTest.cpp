/*
 * Runs the development game and download servers on real loopback sockets and checks them as an
 * HTTP client sees them, along with the form decoder, the fault parser and the port search they
 * rely on. The game server's fixture registers small handlers, starts the server and posts forms
 * to it; a request is decoded, checked for a fault, dispatched by script and command, and logged.
 * The download fixture fills a temporary folder before its server starts. The tests at the end
 * start the servers together, and check the shared log, the start failures and TLS.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>
#include <json/value.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "common/TestCertificates.h"
#include "devserver/DevServers.h"
#include "devserver/DownloadServer.h"
#include "devserver/Fault.h"
#include "devserver/FormDecoding.h"
#include "devserver/FreePort.h"
#include "devserver/GameServer.h"

namespace {

using namespace std::chrono_literals;
using devserver::Fault;
using devserver::FaultKind;
using devserver::GameRequest;
using devserver::GameServer;

// A failed parse is reported only through ok. Callers that leave it out rely on their checks of
// the fields to notice a bad body.
Json::Value parse(const std::string& text, bool* ok = nullptr) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool parsed = reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    if (ok) *ok = parsed;
    return v;
}

// The order matters: "%5B%5Band%5D%5D%26" first becomes "[[and]]&" and then "&&". Likewise a plain
// "+" becomes a space, while a "[[plus]]" is turned back afterwards and stays a "+".
TEST(FormDecoding, PercentDecodesThenTurnsTheGameEscapesBack) {
    struct Case {
        std::string body;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // The edge cases among these: a broken percent sequence is kept as it stands, %00 gives a real
    // NUL byte, an empty part between two "&" is dropped, a name without "=" gets an empty value,
    // and an encoded "=" does not separate name from value.
    const Case cases[] = {
        {"cmd=login&slVersion=3", {{"cmd", "login"}, {"slVersion", "3"}}},
        {"n=%5B%5Band%5D%5D%26", {{"n", "&&"}}},
        {"p=a%5B%5Bplus%5D%5Db+c", {{"p", "a+b c"}}},
        {"raw=[[and]]x[[plus]]", {{"raw", "&x+"}}},
        {"bad=%zz%4&x=%00", {{"bad", "%zz%4"}, {"x", std::string(1, '\0')}}},
        {"a=1&&b&c=", {{"a", "1"}, {"b", ""}, {"c", ""}}},
        {"k%3D=v%3D1", {{"k=", "v=1"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        devserver::FormFields fields = devserver::FormDecoding::decode(c.body);
        // Fatal on purpose, because the loop below indexes both lists by the same position.
        ASSERT_EQ(fields.size(), c.fields.size()) << c.body;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, c.fields[i].first) << c.body;
            EXPECT_EQ(fields[i].value, c.fields[i].second) << c.body;
        }
    }
}

// A text is a name, an optional ":" with a number and an optional "#" with a count, as in
// "errcode:11015#3", which gives code 11015 three times. A missing number, a negative delay and a
// count of 0 are refused, as is an unknown name with a valid count.
TEST(Fault, ParsesTheCommandLineNames) {
    EXPECT_EQ(devserver::parseFault("drop")->kind, FaultKind::Drop);
    EXPECT_EQ(devserver::parseFault("404")->kind, FaultKind::NotFoundPage);
    EXPECT_EQ(devserver::parseFault("errcode:-17")->errcode, -17);
    EXPECT_EQ(devserver::parseFault("delay:250")->delay, 250ms);
    EXPECT_FALSE(devserver::parseFault("errcode:"));
    EXPECT_FALSE(devserver::parseFault("delay:-3"));
    EXPECT_FALSE(devserver::parseFault("explode"));
    EXPECT_EQ(devserver::parseFault("drop")->times, -1) << "a plain fault lasts until cleared";
    EXPECT_EQ(devserver::parseFault("drop#1")->times, 1);
    EXPECT_EQ(devserver::parseFault("errcode:11015#3")->errcode, 11015);
    EXPECT_EQ(devserver::parseFault("errcode:11015#3")->times, 3);
    EXPECT_FALSE(devserver::parseFault("drop#0"));
    EXPECT_FALSE(devserver::parseFault("drop#"));
    EXPECT_FALSE(devserver::parseFault("explode#1"));
}

// Every test gets its own server, with empty faults and log, so entry counts and counted faults
// start from nothing.
class GameServerTest : public ::testing::Test {
 protected:
    void SetUp() override {
        // The handlers are registered before the server starts. The login handler sends back the
        // fields it was given, which lets a test see how they were decoded.
        server.script("qap_login.php")
            .on("get_maintainence", [](const GameRequest&) { return GameServer::success(); })
            .on("login", [](const GameRequest& r) {
                Json::Value v = GameServer::success();
                v["wstrPlayerID"] = r.text("wstrPlayerID");
                v["ssLoginType"] = static_cast<Json::Int64>(r.integer("ssLoginType", -1));
                return v;
            });
        server.script("").on("update_tutorial", [](const GameRequest&) { return GameServer::success(); });
        // An empty command name serves requests that carry no cmd, just as the empty script name
        // above serves the base folder.
        server.script("patchlist.php").on("", [](const GameRequest& r) {
            Json::Value v = GameServer::success();
            v["slVersion"] = r.text("slVersion");
            return v;
        });
        ASSERT_TRUE(server.start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        // Bounds a test whose answer never comes: the client gives up after 10 seconds and returns
        // an empty result.
        client->set_read_timeout(10, 0);
    }

    httplib::Result post(const std::string& script, const std::string& body) {
        return client->Post(("/zq/" + script).c_str(), body, "application/x-www-form-urlencoded");
    }

    GameServer server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(GameServerTest, DispatchesByScriptAndCommandAndAnswersJson) {
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/zq/");
    // "a%26b" holds an encoded "&". It must come back as one value, so the form has to be split
    // before it is decoded.
    auto r = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=a%26b");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    Json::Value v = parse(r->body);
    EXPECT_EQ(v["success"].asString(), "true");
    EXPECT_EQ(v["wstrPlayerID"].asString(), "a&b");
    EXPECT_EQ(v["ssLoginType"].asInt(), 2);

    auto base = post("", "cmd=update_tutorial&ucTutorial=3");
    ASSERT_TRUE(base);
    EXPECT_EQ(parse(base->body)["success"].asString(), "true") << "the base folder itself is a script";

    auto patch = post("patchlist.php", "slVersion=12");
    ASSERT_TRUE(patch);
    EXPECT_EQ(parse(patch->body)["slVersion"].asString(), "12")
        << "a request without cmd has its own handler";

    // The same handler answers a GET, with the fields taken from the query instead of a body.
    auto get = client->Get("/zq/qap_login.php?cmd=login&wstrPlayerID=q");
    ASSERT_TRUE(get);
    EXPECT_EQ(parse(get->body)["wstrPlayerID"].asString(), "q");
}

TEST_F(GameServerTest, UnknownScriptsGetTheNotFoundPageAndUnknownCommandsAnErrorCode) {
    // The first path is an unknown script in the right folder, the second a known script name
    // outside /zq/. Both must fail in the same way.
    for (const std::string& path :
         {std::string("/zq/nothing.php"), std::string("/elsewhere/qap_login.php")}) {
        auto r = client->Post(path.c_str(), "cmd=login", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404) << path;
        EXPECT_NE(r->body.find("404 Not Found"), std::string::npos);
    }
    auto r = post("qap_login.php", "cmd=no_such_command");
    ASSERT_TRUE(r);
    Json::Value v = parse(r->body);
    EXPECT_EQ(v["success"].asString(), "false");
    // An unknown command of a known script is answered in JSON, not with the page, so a caller can
    // read the error code. The log tells it apart by its outcome.
    EXPECT_EQ(v["errcode"].asInt(), -1);
    EXPECT_EQ(server.log().entries().back().outcome, "unknown_command");
}

TEST_F(GameServerTest, EachFaultAnswersAsTheGameMustHandleIt) {
    struct Case {
        Fault fault;
        std::function<void(const httplib::Result&)> check;
    };
    const Case cases[] = {
        {Fault::of(FaultKind::Drop),
         [](const httplib::Result& r) { EXPECT_FALSE(r) << "connection dropped"; }},
        {Fault::of(FaultKind::NotFoundPage),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             // The page arrives with status 200, unlike a real unknown script, which gets 404.
             // Only the body shows that something is wrong, and that is what the game has to cope
             // with.
             EXPECT_EQ(r->status, 200);
             EXPECT_NE(r->body.find("404 Not Found"), std::string::npos);
         }},
        {Fault::of(FaultKind::Empty),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->body, "");
         }},
        {Fault::of(FaultKind::NonJson),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             // Starts as true so that the check passes only if parse() really set it to false.
             bool ok = true;
             parse(r->body, &ok);
             EXPECT_FALSE(ok);
         }},
        {Fault::of(FaultKind::JsonArray),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_TRUE(parse(r->body).isArray());
         }},
        {Fault::of(FaultKind::Maintenance),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_TRUE(parse(r->body)["ucMaintainenceMode"].asBool());
         }},
        {Fault::of(FaultKind::ServerError),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             // Here the status does carry the error, in contrast to the not-found page fault.
             EXPECT_EQ(r->status, 500);
             EXPECT_NE(r->body.find("Internal Server Error"), std::string::npos);
         }},
        {Fault::errorCode(105),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             Json::Value v = parse(r->body);
             EXPECT_EQ(v["success"].asString(), "false");
             EXPECT_EQ(v["errcode"].asInt(), 105);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(devserver::faultKindName(c.fault.kind));
        // Setting a fault replaces the one the previous case left on login, so the cases need no
        // clearing between them.
        server.faults().set("login", c.fault);
        c.check(post("qap_login.php", "cmd=login"));
        // Other commands are not affected by a command's fault.
        auto other = post("qap_login.php", "cmd=get_maintainence");
        ASSERT_TRUE(other);
        EXPECT_EQ(parse(other->body)["success"].asString(), "true");
    }
}

TEST_F(GameServerTest, GlobalFaultsApplyToEveryCommandAndCountedFaultsWearOff) {
    server.faults().setGlobal(Fault::of(FaultKind::Maintenance));
    // The second argument is the count: this fault answers one login and is then gone, so the
    // global one set before it shows through on the second.
    server.faults().set("login", Fault::errorCode(7, 1));
    auto first = post("qap_login.php", "cmd=login");
    ASSERT_TRUE(first);
    EXPECT_EQ(parse(first->body)["errcode"].asInt(), 7) << "a command's fault wins over the global one";
    auto second = post("qap_login.php", "cmd=login");
    ASSERT_TRUE(second);
    EXPECT_TRUE(parse(second->body)["ucMaintainenceMode"].asBool()) << "the counted fault was used up";
    server.faults().clearAll();
    auto third = post("qap_login.php", "cmd=login");
    ASSERT_TRUE(third);
    EXPECT_FALSE(parse(third->body).isMember("ucMaintainenceMode"));
}

TEST_F(GameServerTest, DelayedAnswerArrivesLateAndStopEndsTheWaitAtOnce) {
    server.faults().set("login", Fault::delayed(200ms));
    auto started = std::chrono::steady_clock::now();
    auto r = post("qap_login.php", "cmd=login&wstrPlayerID=late");
    ASSERT_TRUE(r);
    // Only a lower bound is checked here, as a busy machine may add any amount to the delay.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
    EXPECT_EQ(parse(r->body)["wstrPlayerID"].asString(), "late");

    // Far longer than the limit checked below, so a stop() that sat out the delay could not pass.
    server.faults().set("login", Fault::delayed(60s));
    std::thread waiting([&] { post("qap_login.php", "cmd=login"); });
    // Gives the request time to reach the server and enter its delay, so that stop() meets a
    // waiting answer.
    std::this_thread::sleep_for(100ms);
    auto stopping = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s);
    // Joined before the test ends, because the thread uses the fixture's client, and destroying a
    // thread that is still joinable ends the process.
    waiting.join();
}

TEST_F(GameServerTest, LogKeepsTheDecodedFieldsThatArrived) {
    ASSERT_TRUE(post("qap_login.php", "cmd=login&wstrPlayerID=bob&wstrPlayerPW=hunter%32"));
    auto entries = server.log().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].cmd, "login");
    EXPECT_EQ(entries[0].method, "POST");
    EXPECT_EQ(entries[0].path, "/zq/qap_login.php");
    // %32 is the character 2, so the log holds the decoded value and not the text that was sent.
    EXPECT_EQ(entries[0].field("wstrPlayerPW"), "hunter2") << "tests see what arrived";
    EXPECT_EQ(entries[0].status, 200);
}

TEST_F(GameServerTest, LogFileHidesSecretValues) {
    testing_support::TempFolder folder("zq-devserver-test");
    std::string file = folder / "requests.jsonl";
    // Opened before the request, since the test reads the first line of the file as that request's
    // entry.
    ASSERT_TRUE(server.log().openFile(file));
    ASSERT_TRUE(
        post("qap_login.php",
             "cmd=login&wstrPlayerID=bob&wstrPlayerPW=hunter%32&ssSecurityKey=99&strDeviceToken=dev-t0k"));
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Searches the whole line, not just the fields, so a secret that slipped into another part of
    // the entry would also be found.
    EXPECT_EQ(line.find("hunter2"), std::string::npos);
    EXPECT_EQ(line.find("99"), std::string::npos);
    EXPECT_EQ(line.find("dev-t0k"), std::string::npos);
    Json::Value v = parse(line);
    // The field itself stays in the entry with its value masked, so the file still shows that it
    // was sent, and ordinary values remain readable.
    EXPECT_EQ(v["fields"]["wstrPlayerPW"].asString(), "***");
    EXPECT_EQ(v["fields"]["wstrPlayerID"].asString(), "bob");
    EXPECT_EQ(v["server"].asString(), "game");
}

TEST(GameServerLimits, FormBodiesUpToTheLimitAreReadAndLargerOnesRefused) {
    devserver::GameServerConfig config;
    // The limit lies between the two bodies sent below. "cmd=x&pad=" is 10 bytes, so they measure
    // 15010 and 30010 bytes, one under the limit and one over it.
    config.maxBodyBytes = 20000;
    GameServer server(config);
    server.script("s.php").on("x", [](const GameRequest& r) {
        Json::Value v = GameServer::success();
        // Answers with the size that arrived, which exposes a body that was cut short although the
        // request succeeded.
        v["padBytes"] = static_cast<Json::UInt64>(r.text("pad").size());
        return v;
    });
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    auto large =
        client.Post("/zq/s.php", "cmd=x&pad=" + std::string(15000, 'p'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 200);
    EXPECT_EQ(parse(large->body)["padBytes"].asUInt64(), 15000u)
        << "well above httplib's own 8 KiB form limit";
    auto tooLarge =
        client.Post("/zq/s.php", "cmd=x&pad=" + std::string(30000, 'p'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
}

TEST(GameServerLimits, ListensOnLoopbackOnlyAndRefusesAPortInUse) {
    GameServer first;
    ASSERT_TRUE(first.start());
    EXPECT_EQ(first.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    devserver::GameServerConfig config;
    // Takes the port the first server is holding, so the second start() must report failure rather
    // than share it or move to another port.
    config.port = first.port();
    GameServer second(config);
    EXPECT_FALSE(second.start());
    first.stop();
    EXPECT_FALSE(first.running());
    EXPECT_TRUE(first.start()) << "a stopped server can start again";
}

class DownloadServerTest : public ::testing::Test {
 protected:
    // The files are in place before the server starts. Each stream is a temporary that closes at
    // the end of its statement, so its content is written out by then.
    void SetUp() override {
        folder = folderHolder.path().string();
        ASSERT_FALSE(folder.empty());
        ::mkdir((folder + "/avatar").c_str(), 0755);
        std::ofstream(folder + "/patchlist.xml") << "<patchlist/>";
        // The length 6 is given because the content contains NUL bytes; taken as a plain C string
        // it would end after "PNG".
        std::ofstream(folder + "/avatar/1001.png", std::ios::binary) << std::string("\x89PNG\0\0", 6);
        devserver::DownloadServerConfig config;
        config.root = folder;
        server = std::make_unique<devserver::DownloadServer>(config);
        ASSERT_TRUE(server->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    // Ends the server while the object holding its folder still exists.
    void TearDown() override { server.reset(); }

    // Declared first and therefore destroyed last, after the server and the client.
    testing_support::TempFolder folderHolder{"zq-devserver-test"};
    std::string folder;
    std::unique_ptr<devserver::DownloadServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DownloadServerTest, ServesFilesOfItsFolderByteForByte) {
    auto r = client->Get("/avatar/1001.png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // Compared at full length, so a reply cut at the first NUL would fail.
    EXPECT_EQ(r->body, std::string("\x89PNG\0\0", 6));
    EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
    auto list = client->Get("/patchlist.xml");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, "<patchlist/>");
    EXPECT_EQ(server->log().entries().back().server, "download");
}

TEST_F(DownloadServerTest, MissingFilesAndPathsOutsideTheFolderGetTheNotFoundPage) {
    // "/avatar/../patchlist.xml" and "/avatar//1001.png" would lead to files that exist, yet both
    // are refused for the form of the path alone. The encoded dots check that a path is decoded
    // before it is judged, and "/avatar" and "/" that folders are not served.
    for (const char* path : {"/missing.png", "/avatar", "/", "/avatar/../patchlist.xml", "/%2e%2e/etc/passwd",
                             "/avatar//1001.png"}) {
        auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        EXPECT_NE(r->body.find("404 Not Found"), std::string::npos) << path;
    }
    // Calls the path check directly, without a server or files, so the answer depends only on the
    // text of the path. A refused path gives no value.
    EXPECT_FALSE(devserver::DownloadServer::resolve("/srv", "/a/../b"));
    EXPECT_FALSE(devserver::DownloadServer::resolve("/srv", "/a\\b"));
    EXPECT_EQ(*devserver::DownloadServer::resolve("/srv", "/a/b.png"), "/srv/a/b.png");
}

TEST_F(DownloadServerTest, FaultsApplyPerFile) {
    // The fault is filed under the file's name without the leading slash. Its count of 1 is used
    // up by the first request, so the second gets the real file.
    server->faults().set("patchlist.xml", Fault::of(FaultKind::NotFoundPage, 1));
    auto faulty = client->Get("/patchlist.xml");
    ASSERT_TRUE(faulty);
    EXPECT_EQ(faulty->status, 200);
    EXPECT_NE(faulty->body.find("404 Not Found"), std::string::npos);
    auto normal = client->Get("/patchlist.xml");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->body, "<patchlist/>");
}

TEST(DevServers, StartsBothServersOnTheirOwnPortsAndSharesOneLog) {
    devserver::DevServers servers;
    devserver::DevServersConfig config;
    config.dataDir = "/nonexistent-folder";
    ASSERT_TRUE(servers.start(config)) << servers.lastError();
    EXPECT_TRUE(servers.running());
    EXPECT_NE(servers.gamePort(), servers.downloadPort());
    EXPECT_EQ(servers.gameBaseUrl(), "http://127.0.0.1:" + std::to_string(servers.gamePort()) + "/zq/");
    EXPECT_EQ(servers.downloadBaseUrl(), "http://127.0.0.1:" + std::to_string(servers.downloadPort()) + "/");
    httplib::Client game("127.0.0.1", servers.gamePort());
    httplib::Client download("127.0.0.1", servers.downloadPort());
    ASSERT_TRUE(game.Post("/zq/qap_login.php", "cmd=login", "application/x-www-form-urlencoded"));
    // Any answer will do here, whatever its status, because the data folder does not exist; the
    // request only has to be logged.
    ASSERT_TRUE(download.Get("/patchlist.xml"));
    auto entries = servers.log().entries();
    ASSERT_EQ(entries.size(), 2u);
    // Consecutive numbers from two different servers show that both draw them from one log.
    EXPECT_EQ(entries[0].sequence + 1, entries[1].sequence);
    servers.stop();
    EXPECT_FALSE(servers.running());

    // The folder is missing, so the log file cannot be opened. That must make the start fail and
    // be named in the error, instead of running without a log.
    config.logFile = "/nonexistent-folder/log.jsonl";
    EXPECT_FALSE(servers.start(config));
    EXPECT_NE(servers.lastError().find("log"), std::string::npos);
}

// The servers' addresses appear in replies whose sizes the trace shows, so a server given no port
// takes one of five digits whatever the machine's ephemeral range, and keeps trying past ports it
// cannot have.
TEST(FreePort, EveryCandidateHasFiveDigitsAndRefusedPortsAreSkipped) {
    std::vector<int> tried;
    // The callback stands in for the attempt to bind: it refuses four candidates and accepts the
    // fifth, and the function must return the one that was accepted.
    const int port = devserver::bindFiveDigitPort([&](int candidate) {
        tried.push_back(candidate);
        return tried.size() == 5;
    });
    ASSERT_EQ(tried.size(), 5u);
    EXPECT_EQ(port, tried.back());
    for (int candidate : tried) {
        EXPECT_GE(candidate, 10000);
        EXPECT_LE(candidate, 65535);
    }
    // With every candidate refused the search gives up and returns 0, so it cannot run forever.
    EXPECT_EQ(devserver::bindFiveDigitPort([](int) { return false; }), 0);

    devserver::DevServers servers;
    devserver::DevServersConfig config;
    config.dataDir = "/nonexistent-folder";
    ASSERT_TRUE(servers.start(config)) << servers.lastError();
    for (int bound : {servers.gamePort(), servers.downloadPort(), servers.chatPort()}) EXPECT_GE(bound, 10000);
}

TEST(DevServers, ServeOverTlsWithTheGivenCertificate) {
    testing_support::TempFolder made("zq-devserver-test");
    const std::string folder = made.path().string();
    testcerts::Files files;
    ASSERT_TRUE(testcerts::make(folder, files));
    devserver::DevServers servers;
    devserver::DevServersConfig config;
    config.tls = devserver::TlsFiles{files.serverCertificate, files.serverKey};
    ASSERT_TRUE(servers.start(config)) << servers.lastError();
    EXPECT_EQ(servers.gameBaseUrl().rfind("https://127.0.0.1:", 0), 0u);

    httplib::SSLClient client("127.0.0.1", servers.gamePort());
    // The client trusts only the test's own certificate authority and has verification switched
    // on, so the request succeeds only if the server presents the certificate it was given.
    client.set_ca_cert_path(files.caCertificate.c_str());
    client.enable_server_certificate_verification(true);
    auto r = client.Post("/zq/qap_login.php", "cmd=login", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("\"errcode\":1"), std::string::npos) << "a login without an account is refused";
    servers.stop();

    // Missing certificate files have to stop the start altogether; the servers must not fall back
    // to plain HTTP.
    config.tls = devserver::TlsFiles{folder + "/missing.pem", folder + "/missing-key.pem"};
    EXPECT_FALSE(servers.start(config));
}

}  // namespace
