#pragma once
// The reset of a guild set (homework tasks or missions), shared by both screens: the reset row's
// press (the position and limit errors, or the question with its price and the resets left), the
// funds check of its confirmation (the shortage popups that lead to the shops; nothing is sent),
// and the reset reply's currencies, rewards and success popup. Each screen gives its own texts and
// popup ids. GL thread only.

#include <string>

#include <json/value.h>

#include "engine/Callback.h"
#include "game/zq/ui/guild/GuildAffairsRules.h"

class DefaultDialog;

namespace guildreset {

struct Texts {
    const char* positionError;
    const char* noneLeftError;
    const char* question;
    const char* questionFree;  // the question for a price kind 0 ("no rollback")
    const char* success1;
    const char* success2;
};

struct Ids {
    int confirmReset;     // the question's yes
    int premiumShop;      // the premium shortage's yes
    int gameMoneyShop;    // the game money shortage's yes
    int reload;           // the success popup's button
};

// The reset row was pressed: opens the popup its answer calls for on screen, traced as
// "guild_reset_press" (answer, position, left).
void pressResetRow(DefaultDialog* screen, const engine::MenuCallback& popups, int position,
                   const guildaffairs::ResetOffer& offer, const Texts& texts, const Ids& ids);

// The question was confirmed: true when the funds cover the price (the caller sends the reset);
// otherwise the shortage popup opens (or, for a price kind it does not know, nothing), traced as
// "guild_reset_funds".
bool confirmFunds(DefaultDialog* screen, const engine::MenuCallback& popups, const guildaffairs::ResetOffer& offer,
                  const Ids& ids);

// A successful reset reply: the premium balance the server reports (or, without one, the price
// taken locally), the game money price taken locally, the goods reward added to the player's
// guild goods, and the success popup whose button carries ids.reload.
void applyReset(DefaultDialog* screen, const engine::MenuCallback& popups, const Json::Value& reply,
                const guildaffairs::ResetOffer& offer, const Texts& texts, const Ids& ids);

}  // namespace guildreset
