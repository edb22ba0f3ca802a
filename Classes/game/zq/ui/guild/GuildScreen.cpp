/*
 * Gives the guild screens their shared steps: switching the middle layout, opening message popups,
 * reading level and price figures, updating the top bar and clearing up when the player leaves a
 * guild. The data is fetched from the running game on each call and nothing is cached here.
 * Lookups fall back to null or 0 without a game, so callers can use them without checking first.
 */
#include "game/zq/ui/guild/GuildScreen.h"

#include <tinyxml.h>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace guildscreen {

ZQGuildData* guildData() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQGuildData() : nullptr;
}

void open(DefaultDialog* mainMenu, const std::string& file) {
    if (!mainMenu || file.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(file), nullptr);
}

void openBackTarget(DefaultDialog* screen, DefaultDialog* mainMenu) {
    // The target is read from the screen's own layout root, so each layout decides where back
    // leads; with no target, open does nothing.
    if (screen) open(mainMenu, layout::text(screen->getElement(), "backtarget"));
}

void showMessage(engine::Node* parent, const std::string& text, engine::MenuCallback handler, int id) {
    screenkit::openPopup(parent, screenkit::PopupDescription(kMessagePopup)
                                     .withText(text)
                                     .withButton(105, id)
                                     .withHandler(std::move(handler))
                                     .withErrorSound());
}

int playerLevel() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQPlayerData()->getPlayerLevelbyEXP(game->getZQUserCommonData()->GetPVEExp()) : 0;
}

int foundingPrice() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQSoulStarPriceTableData()->getSoulStarPricebyID(kFoundingPriceId) : 0;
}

void titleForChangingInfo(TiXmlElement* root) {
    ZQUserGameData* game = screenkit::gameData();
    if (!root || !game || !game->getZQUserCommonData()->GetIsJoinGuild()) return;
    // This changes the parsed layout in memory, not the file, so it has to run before the title
    // name is read from it.
    root->SetAttribute("titlename", "ZQ/en/Image/ZQ_Mainmenu_TitleText_GuildManage_ChangeInfo.png");
}

void showTitlePicture(const std::string& path) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    if (auto* title = screenkit::child<UnitSprite>(top ? top->childByTag(1000) : nullptr, 202)) title->initWithFile(path);
}

void showGuildGoods() {
    if (ZQGuildData* guild = guildData())
        screenkit::showTopBarBalance(SafeFormat::format("%s : %d", screenkit::text("strGuildMaterialText"), guild->getGuildGoodsNow()));
}

// The joined flag and the guild data are reset together, so no screen finds one without the other.
// Without a game it returns before the chat is touched.
void forgetGuild() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    game->getZQUserCommonData()->SetIsJoinGuild(false);
    game->getZQGuildData()->initData();
    leaveGuildRoom();
}

void leaveGuildRoom() {
    ZqChat* chat = ZqChat::current();
    // A room number of 1 or more means the chat sits in a guild room; anything lower has nothing
    // to leave.
    const bool inRoom = chat && chat->isConnected() && chat->guildRoom() >= 1;
    // Traced even when there is no room to leave, with in_room then false.
    engine::trace::emit("guild_chat_exit", {{"in_room", inRoom}});
    if (inRoom) chat->ExitRoom();
}

}  // namespace guildscreen
