#pragma once
// The development game server's answers to the login script "qap_login.php", the data script
// "qap_loaddata.php", "qap_dungeon.php", "qap_team.php", "qap_competition.php",
// "ZQ_HistoryLibrary.php", "zq_event.php", "zq_bugreport.php", the commands posted to the base
// folder itself, the shop script "qap_shop.php", "vungle.php", the social script
// "qap_social.php", the PVP script "qap_pvp.php" and the guild script "qap_guild.php"
// (GuildScripts.h; the soul-star commands PremiumScripts.h, the rewards for opening a page
// RewardScripts.h, the card commands TeamScripts.h, the stamina recovery StaminaScripts.h). "login" opens a session (GameWorld::login);
// "change_nick" renames the player; every other command of these scripts answers from the world's data (GameWorld::answer); a
// command the world has no data for (neither a shared answer nor the player's own, "{}" being a
// plain success) is answered as no handler's (GameServer's "no_handler"). Every command passes the world's
// identity check first and answers {"success":"false","errcode":N} when it fails ("dungeon_enter"
// with 11006, which the battle-start screen reads as "sign in again"; the others with 11013).
//
//     auto world = std::make_shared<devserver::GameWorld>();
//     world->load(config);
//     devserver::installWorldScripts(server, world);
//
// A later feature that gives a command a richer answer registers its own handler over these,
// wrapped in withSession so that it keeps the identity check.

#include <initializer_list>
#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

// Registers the commands above, answered from world (kept alive by the handlers).
void installWorldScripts(GameServer& server, std::shared_ptr<GameWorld> world);
// The same with the world of the default data folder. False (and nothing registered) when it
// cannot be read; *error says why.
bool installWorldScripts(GameServer& server, std::string* error = nullptr);

// handler behind the identity check; refusals answer errorCode.
CommandHandler withSession(std::shared_ptr<GameWorld> world, CommandHandler handler,
                           int errorCode = GameWorld::kSignInAgain);

// handler behind the identity check for a command that changes what the world keeps: the
// request must carry the session's key as well (a player number alone, which anyone can name,
// is refused with kSignInAgain).
CommandHandler withKey(std::shared_ptr<GameWorld> world, CommandHandler handler);

// The request's "slPlayerUniqueNumber" when it is a positive 32-bit number, else 0.
int playerOf(const GameRequest& request);
// The world's answer to the request's command for its player; null (no handler's answer) when
// the world has no data for the command.
CommandHandler fromData(const std::shared_ptr<GameWorld>& world);
// Registers each command of script behind withSession, answered from the world's data.
void answerFromData(GameServer& server, const char* script, std::initializer_list<const char*> commands,
                    const std::shared_ptr<GameWorld>& world);

}  // namespace devserver
