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

    std::shared_ptr<devserver::GameWorld> world = std::make_shared<devserver::GameWorld>();
    devserver::GameServer server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace devserver_test
