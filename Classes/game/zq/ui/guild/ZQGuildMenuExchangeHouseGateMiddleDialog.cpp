/*
 * Turns a tap on one of two groups of controls into the opening of the guild exchange house,
 * passing the mode as a word. updateData writes the texts once when the screen is set up, and
 * menuCallback works out the group and leaves through changeMiddle. The screen stores nothing
 * itself: the battle status is read from the guild data at the moment of the tap, and a refusal
 * stays here as a popup that menuPopupCallback closes.
 */
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseGateMiddleDialog.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildExchangeRules.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "uicontrol/UnitTTF.h"

namespace {
constexpr const char* kSource = "Classes/game/zq/ui/mainmenu/guildmenu/ZQGuildMenuExchangeHouseGateMiddleDialog";
}  // namespace

ZQGuildMenuExchangeHouseGateMiddleDialog::ZQGuildMenuExchangeHouseGateMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQGuildMenuExchangeHouseGateMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuExchangeHouseGateMiddleDialog(std::move(args)));
}

void ZQGuildMenuExchangeHouseGateMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Exchange", false);
    updateRemoteDlg();
    const std::pair<int, const char*> descriptions[] = {{kGoodsGroup, "strGuildExchangeHouseGateDesc"},
                                                        {kBuffGroup, "strGuildBuffExchangeHouseGateDesc"}};
    // A group without its label 300 is logged and passed over, so the other group still gets its
    // text.
    for (const auto& [group, key] : descriptions) {
        auto* label = screenkit::child<UnitTTF>(childByTag(group), 300);
        if (!label) {
            engine::Log::assertion(kSource, "updateData", group == kGoodsGroup ? 21 : 25);
            continue;
        }
        label->setString(screenkit::text(key));
    }
}

void ZQGuildMenuExchangeHouseGateMiddleDialog::updateRemoteDlg() {
    guildset::showPlayerGoods();
}

void ZQGuildMenuExchangeHouseGateMiddleDialog::drawListItemCallback(DefaultDialog*, int, int) {}

void ZQGuildMenuExchangeHouseGateMiddleDialog::menuCallback(engine::Ref* sender) {
    // Integer division drops the last three digits: tag 2105 gives 2 * 1000 = 2000, the buff
    // group, and tag 1999 still gives 1000.
    const int group = screenkit::tagOf(sender) / 1000 * 1000;
    if (group == kGoodsGroup) {
        engine::trace::emit("guild_exchange_gate", {{"mode", "exchange"}, {"opened", true}});
        changeMiddle(kExchangeLayout, "exchange");
        return;
    }
    if (group != kBuffGroup) return;
    ZQGuildData* guild = guildscreen::guildData();
    // Without guild data nothing is refused here and the buff list opens; the exchange screen asks
    // the battle status again before it sends a buff trade.
    const bool refused = guild && guildexchange::buffRefusedAt(guild->getBattleStatus());
    engine::trace::emit("guild_exchange_gate", {{"mode", "buff"}, {"opened", !refused}});
    if (refused) {
        guildscreen::showMessage(this, screenkit::text("strGuildInBattleError_BuffExchange"),
                                 engine::MenuCallback(this, &ZQGuildMenuExchangeHouseGateMiddleDialog::menuPopupCallback));
        return;
    }
    changeMiddle(kExchangeLayout, "buff");
}

void ZQGuildMenuExchangeHouseGateMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
