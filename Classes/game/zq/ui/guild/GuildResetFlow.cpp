/*
 * Carries a paid guild reset from the row press to the success message. pressResetRow opens the
 * question, whose yes button reports ids.confirmReset to the screen's handler; the screen then
 * calls confirmFunds and sends the request only on true, and applyReset books the reply. Nothing
 * is kept between these steps, so the caller must pass the same offer each time: its price kind
 * and price decide what is checked and what is taken. Both currencies live in the player's
 * profile, which confirmFunds only reads and applyReset changes.
 */
#include "game/zq/ui/guild/GuildResetFlow.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseDialog.h"

namespace guildreset {

namespace {

using guildaffairs::ResetOffer;
using screenkit::text;

// The highest price kind the string table names ("strGiftType<kind>").
constexpr int kLastPriceKind = 13;

// These strings go into the press trace as its answer field.
const char* answerName(guildaffairs::ResetAnswer answer) {
    switch (answer) {
        case guildaffairs::ResetAnswer::PositionError: return "position";
        case guildaffairs::ResetAnswer::NoneLeftError: return "none_left";
        case guildaffairs::ResetAnswer::Question: return "question";
    }
    return "";
}

// Null when the screen is not a middle dialog; applyReset uses the result only to find the premium
// counter.
DefaultDialog* mainMenuOf(DefaultDialog* screen) {
    auto* middle = dynamic_cast<ZQAbsMiddleDialog*>(screen);
    return middle ? middle->getMainMenuDialog() : nullptr;
}

}  // namespace

void pressResetRow(DefaultDialog* screen, const engine::MenuCallback& popups, int position, const ResetOffer& offer,
                   const Texts& texts, const Ids& ids) {
    const guildaffairs::ResetAnswer answer = guildaffairs::resetAnswer(position, offer);
    // Traced before the branches, so refused presses are recorded as well as those that reach the
    // question.
    engine::trace::emit("guild_reset_press", {{"answer", answerName(answer)},
                                              {"position", position},
                                              {"left", guildaffairs::resetsLeft(offer)}});
    if (answer == guildaffairs::ResetAnswer::PositionError) {
        guildscreen::showMessage(screen, text(texts.positionError), popups);
        return;
    }
    if (answer == guildaffairs::ResetAnswer::NoneLeftError) {
        guildscreen::showMessage(screen, text(texts.noneLeftError), popups);
        return;
    }
    // A kind above the last named one is only logged; the question still opens.
    if (offer.priceKind > kLastPriceKind)
        engine::Log::print(engine::LogLevel::Warn, "guildreset", "%s function:%s line:%d", __FILE__, __func__, __LINE__);
    const std::string price = guildaffairs::priceText(offer, text("strGiftType" + std::to_string(offer.priceKind)));
    // Both questions receive the same two arguments, price text first and resets left second, so
    // their placeholders must follow that order.
    const char* key = offer.priceKind == guildaffairs::kPremiumPrice ? texts.questionFree : texts.question;
    // Funds are not looked at yet; a player who cannot pay still sees the question and learns of
    // the shortage after confirming.
    screenkit::openPopup(screen, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                     .withText(SafeFormat::format(text(key), price, guildaffairs::resetsLeft(offer)))
                                     .withButton(106, ids.confirmReset)
                                     .withHandler(popups)
                                     .withErrorSound());
}

bool confirmFunds(DefaultDialog* screen, const engine::MenuCallback& popups, const ResetOffer& offer, const Ids& ids) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return false;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    // The check uses the balances held in the local profile; no request is made here.
    const guildaffairs::Funds funds = guildaffairs::checkFunds(offer, profile.GetRazideRadeCount(), profile.GetGameMoney());
    engine::trace::emit("guild_reset_funds", {{"enough", funds == guildaffairs::Funds::Enough},
                                              {"kind", offer.priceKind},
                                              {"price", offer.price}});
    if (funds == guildaffairs::Funds::Enough) return true;
    // An unknown price kind ends without a popup, and false keeps the caller from sending the
    // reset.
    if (funds == guildaffairs::Funds::UnknownKind) return false;
    const bool premium = funds == guildaffairs::Funds::PremiumShort;
    // Button 106 is the same in both shortages; the id it carries tells the handler which shop to
    // open.
    screenkit::openPopup(screen, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                     .withText(text(premium ? "strUseRazideRadeError" : "strUseGameCoinError"))
                                     .withButton(106, premium ? ids.premiumShop : ids.gameMoneyShop)
                                     .withHandler(popups)
                                     .withErrorSound());
    return false;
}

// Expects a reply already known to be successful: no result code is checked before the rewards are
// added and the price is taken.
void applyReset(DefaultDialog* screen, const engine::MenuCallback& popups, const Json::Value& reply,
                const ResetOffer& offer, const Texts& texts, const Ids& ids) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    ZQGuildData& guild = *game->getZQGuildData();
    DefaultDialog* mainMenu = mainMenuOf(screen);
    // The contribution is only traced and shown in the message, while the goods are also added to
    // the stored total below.
    const int goods = JsonRead::integer(reply, "slRewardPlayerGoods");
    const int contribution = JsonRead::integer(reply, "slRewardContributions");
    guild.setPlayerGoodsNow(guild.getPlayerGoodsNow() + goods);
    // Runs after the new goods total is stored, so a refresh that reads it gets the new value.
    if (auto* middle = dynamic_cast<ZQAbsMiddleDialog*>(screen)) middle->updateRemoteDlg();
    // Read before any change, because it serves both as the base for the local deduction and as
    // the trace's before value. For a reset paid in game money, before and after are equal in the
    // trace.
    const int premiumBefore = profile.GetRazideRadeCount();
    if (offer.priceKind == guildaffairs::kPremiumPrice) {
        // The balance the server reports is the one after the price: taking the price again
        // would show one price too little.
        const bool reported = JsonRead::has(reply, "slSoulCount");
        profile.SetRazideRadeCount(reported ? JsonRead::integer(reply, "slSoulCount")
                                            : static_cast<int>(premiumBefore - offer.price));
        // The counter is set from the profile after the update, so it shows the stored balance
        // whichever way that was obtained.
        shopscreen::showAtOnce(shopscreen::topCounter(mainMenu, shopscreen::kPremiumCounter), profile.GetRazideRadeCount());
    } else if (offer.priceKind == guildaffairs::kGameMoneyPrice) {
        const int before = profile.GetGameMoney();
        // The price comes off the local balance: 1000 with a price of 300 becomes 700. The top bar
        // is given both values, so it does not depend on the profile being updated afterwards.
        const int after = static_cast<int>(before - offer.price);
        screenkit::countTopBarMoney(before, after);
        profile.SetGameMoney(after);
    }
    engine::trace::emit("guild_reset_done", {{"premium_before", premiumBefore},
                                             {"premium_after", profile.GetRazideRadeCount()},
                                             {"goods", goods},
                                             {"contribution", contribution}});
    // The reward line is formatted first and then passed in as an argument, which puts it below
    // the first text with an empty line between.
    const std::string message = SafeFormat::format("%s\n\n%s", text(texts.success1),
                                                   SafeFormat::format(text(texts.success2), goods, contribution));
    // The button carries ids.reload, so the screen's handler can refresh the list once the player
    // closes the message.
    guildscreen::showMessage(screen, message, popups, ids.reload);
}

}  // namespace guildreset
