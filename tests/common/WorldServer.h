#pragma once
// The development world behind its game server on a loopback port, and a client that posts to
// it: what the world's command tests stand on. A test fixture derives from it and loads the world
// with its own settings (seed, clock, new players' cards).

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <memory>
#include <string>

#include "common/JsonParse.h"
#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/WorldScripts.h"

namespace devserver_test {

class WorldServer {
 protected:
    // Loads the world with config, installs its scripts and starts the server.
    ::testing::AssertionResult startWorld(const devserver::GameWorldConfig& config) {
        std::string error;
        if (!world->load(config, &error)) return ::testing::AssertionFailure() << "world: " << error;
        devserver::installWorldScripts(server, world);
        if (!server.start()) return ::testing::AssertionFailure() << "the game server did not start";
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        client->set_read_timeout(10, 0);
        return ::testing::AssertionSuccess();
    }

    // The answer to a form posted to /zq/<script>; null (and a test failure) without one.
    Json::Value post(const std::string& script, const std::string& body) {
        auto r = client->Post(("/zq/" + script).c_str(), body, "application/x-www-form-urlencoded");
        if (!r) {
            ADD_FAILURE() << "no answer to " << body;
            return Json::Value();
        }
        return testing_support::parseJson(r->body);
    }

    // The sample tester's number: it signs in by id and password; every other sample player as
    // its device's guest.
    static constexpr int kSampleTester = 10001;

    // Signs a sample player in and returns its session key (a test failure when refused).
    int signInKey(int player) {
        const std::string body = player == kSampleTester
                                     ? "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass"
                                     : "cmd=login&ssLoginType=0&wstrPlayerID=guest-" + std::to_string(player) +
                                           "&wstrPlayerPW=ZQ.guest.signin";
        Json::Value reply = post("qap_login.php", body);
        EXPECT_EQ(reply["success"].asString(), "true") << body;
        EXPECT_EQ(reply["slPlayerUniqueNumber"].asInt(), player);
        return reply["ssSecurityKey"].asInt();
    }
    // Signs a sample player in and returns the fields naming its session in a command's form.
    std::string signInFields(int player) {
        const int key = signInKey(player);
        return "&slPlayerUniqueNumber=" + std::to_string(player) + "&ssSecurityKey=" + std::to_string(key);
    }

    std::shared_ptr<devserver::GameWorld> world = std::make_shared<devserver::GameWorld>();
    devserver::GameServer server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace devserver_test
