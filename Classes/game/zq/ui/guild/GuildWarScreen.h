#pragma once
// What the guild-war screens (war menu, war info, battlefield) share: their layout files, the
// player's guild and number, the server's time now, the battle info request with its waiting
// popup, and the compact guild chat panel of the war info and the battlefield. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "network/CCAsyncHttp.h"

namespace engine {
class Node;
}

namespace guildwarscreen {

constexpr const char* kWarMenu = "ZQGuild_MenuBattleMiddleDialog.xml";
constexpr const char* kWarInfo = "ZQGuild_MenuBattleEnterMiddleDialog.xml";
constexpr const char* kBattlefield = "ZQGuild_MenuBattleAttackMiddleDialog.xml";
constexpr const char* kEnemyList = "ZQGuild_MenuBattleGuildListMiddleDialog.xml";
constexpr const char* kDefence = "ZQGuild_MenuBattleDefenceMiddleDialog.xml";
constexpr const char* kWarRecords = "ZQGuild_MenuBattleRecodeListMiddleDialog.xml";
// The war log after a war: the won-as-attacker log and the other one.
constexpr const char* kWarLogWon = "ZQGuild_MenuBattleResultMiddleDialog.xml";
constexpr const char* kWarLogOther = "ZQGuild_MenuBattleResult2MiddleDialog.xml";
constexpr const char* kTeamEditor = "ZQTeam_UnitOrganizationMiddleDialog.xml";
constexpr const char* kRulePopup = "ZQGuildBattleRulePopup.xml";
constexpr const char* kMenuMusic = "ZQ/Sound/ZQ_MENU_01.mp3";
// The "slResult" of a war reply that found the war, and of one that found none.
constexpr int kWarFound = 1;
constexpr int kNoWar = 10501;

// The player's guild and number; 0 without a game.
int myGuild();
int myPlayer();
// The server's time now (the profile's estimate); 0 without a game.
std::int64_t now();

// The waiting popup on screen, then "guild_battle_info" for the player's guild, answered to
// selector of screen. Nothing without a game.
void requestBattleInfo(engine::Node* screen, engine::Ref* target, SEL_HttpReply selector);

// Shows the top and the bottom bar again and plays the menu music (volume 0.5, looping): the
// way out of the battlefield's whole-screen view.
void restoreMenu();

// The compact guild chat of a war screen: four mini-chat lines and a guide label, and an input
// (its nodes shown and hidden together) that a touch on the chat table opens and closes.
class WarChatPanel {
 public:
    // holder has the lines 303, 302, 301, 300 and the guide label 304; inputHolder the input nodes
    // toggle, the first of them the edit box, whose visibility tells whether the input is open.
    void start(engine::Node* holder, engine::Node* inputHolder, std::vector<int> toggle);
    // A touch on the chat table, while the chat is connected: the input opens or closes; with more
    // than 3 lines two spacer lines pad the table while it is open.
    void touch();
    // The end of a touch: acts as a touch while the table holds fewer than 4 lines.
    void endOfTouch();
    // The edit box's text goes to the chat (when it exists), the box is emptied and the input closes.
    void send(engine::Node* editBox);
    // Every spacer line out of the history (the screen is going).
    static void removeSpacers();

 private:
    engine::WeakRef<engine::Node> input_;
    std::vector<int> toggle_;
};

}  // namespace guildwarscreen
