#pragma once
// A screen test's own copy of the sample development world, with the template player's replies
// (the new player of a --fresh run) changed by the test, used by the driver's next runs.

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"

namespace testing_support {

// Copies the sample world into the driver's folder, applies edit to "player-10001.json"'s
// "replies" and points the driver at the copy. False when the player file cannot be read.
inline bool editTemplatePlayer(ScreenDriver& driver, const std::function<void(Json::Value& replies)>& edit) {
    namespace fs = std::filesystem;
    const fs::path from = devserver::GameWorld::defaultDataDir();
    const fs::path to = driver.folder().path() / "world";
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
    Json::Value player;
    std::ifstream in(to / "player-10001.json");
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &player, nullptr)) return false;
    edit(player["replies"]);
    std::ofstream(to / "player-10001.json", std::ios::trunc) << player.toStyledString();
    driver.options().world = to.string();
    return true;
}

}  // namespace testing_support
