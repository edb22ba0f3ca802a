#pragma once
// What the guild screens share: their layout files, the way from one to the next, the standard
// message popup they open, the player's level and guild figures they check before asking the
// server, and the chat's way out of the guild room. GL thread only, as the screens are.

#include <string>

#include "engine/Callback.h"

namespace engine {
class Node;
}
class DefaultDialog;
class ZQGuildData;

class TiXmlElement;

namespace guildscreen {

constexpr const char* kNoGuildScreen = "ZQGuildMainMiddleDialog.xml";
constexpr const char* kGuildHome = "ZQGuild_InfoMiddleDialog.xml";
constexpr const char* kNamingScreen = "ZQGuild_NamingMiddleDialog.xml";
constexpr const char* kCreateScreen = "ZQGuild_CreateMiddleDialog.xml";
constexpr const char* kRegionList = "ZQGuild_SelectLocalMiddleDialog.xml";
constexpr const char* kGreetingScreen = "ZQGuild_GreetingSettingMiddleDialog.xml";
constexpr const char* kSearchScreen = "ZQGuild_SearchNSignUpMiddleDialog.xml";
constexpr const char* kManageScreen = "ZQGuild_MenuManageMiddleDialog.xml";
constexpr const char* kPremiumShop = "ZQShop_BuyRazideRadeMiddleDialog.xml";
constexpr const char* kGameMoneyShop = "ZQShop_BuyGameCoinMiddleDialog.xml";
constexpr const char* kHomeScreen = "ZQMainMiddleDialog.xml";
constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
// The paid action whose premium price founds a guild.
constexpr int kFoundingPriceId = 26;

// The guild data of the running game; null without a game.
ZQGuildData* guildData();

// Replaces the current middle screen with the layout file; nothing for an empty name or without
// a main menu.
void open(DefaultDialog* mainMenu, const std::string& file);
// The layout's back target ("backtarget" of the screen's root), opened as above.
void openBackTarget(DefaultDialog* screen, DefaultDialog* mainMenu);

// "ZQDefualtPopup.xml" with text and the error sound, its button 105 carrying id (the screen's
// handler decides what that id does).
void showMessage(engine::Node* parent, const std::string& text, engine::MenuCallback handler, int id = 105);

// The player's level by the PVE experience; 0 without a game.
int playerLevel();
// The premium price of founding a guild; 0 without a game.
int foundingPrice();

// The top bar's title picture (sprite 202 of its child 1000) shows path; nothing without one.
void showTitlePicture(const std::string& path);
// For a player in a guild (the founding screens then change the guild's info), the screen's root
// names the title of changing the info ("titlename"); nothing otherwise or for a null root.
void titleForChangingInfo(TiXmlElement* root);

// The guild's goods in the top bar ("%s : %d" of "strGuildMaterialText"); nothing without a game.
void showGuildGoods();

// The player is out of the guild: no longer in one, the guild data reset, the chat out of the
// guild room. Nothing without a game.
void forgetGuild();

// When the chat is connected and sits in a guild room: leaves it. Traced as "guild_chat_exit".
void leaveGuildRoom();

}  // namespace guildscreen
