#pragma once
// The development game server's answers to the settings corner:
//
//   - "withdrawal" (qap_login.php): marks the account withdrawn and ends its session
//     (GameWorld::withdraw); its next sign-in is refused;
//   - "publisher_picture_setting" and "publisher_info_setting" (qap_loaddata.php): the flag sent
//     ("ucUserPictureOpen" or "ucUserInfoOpen") must be 0 or 1, else errcode kBadField.
//
// Each changes what the world keeps, so it passes the identity check with the session's key
// (withKey). "syncdata" and "get_user_point_detail_info" answer from the world's data. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installSettingsScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
