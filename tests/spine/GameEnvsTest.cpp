// The ways up from the layers below the game: the UI framework's env of the game (UiGameEnv), the
// game's env of the main menu and chat (MainMenuEnv), and the screen table's installed creators.

#include <gtest/gtest.h>

#include <json/value.h>

#include <string>
#include <vector>

#include "SpineFixture.h"
#include "common/RecordingMainMenuEnv.h"
#include "common/RecordingUiGameEnv.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "manager/MiddleDialogPlaceholder.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/UiGameEnv.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "uicontrol/BaseDialog.h"

namespace spine_test {
namespace {

std::vector<std::string> reachedNothing(const engine::trace::Capture& capture) {
    std::vector<std::string> calls;
    for (const engine::TraceEvent& event : capture.named("call_reached_nothing")) calls.push_back(event.text("call"));
    return calls;
}

// Every duty the UI hands the main menu and the chat, through the UI's env.
void askEveryMainMenuDuty(UiGameEnv& game) {
    game.resetMainMenuIdleTime();
    game.cancelMainMenuChatConnect();
    game.updateMainMenuGuildBattleStatus();
    game.chatDeinit();
    game.chatSetIsGuildMode(true);
    game.chatClose();
    game.setChatUI(nullptr);
    game.setChatRoomTitle(nullptr);
}

class GameEnvsTest : public SpineTest {};

TEST_F(GameEnvsTest, BeforeTheGameStartsTheUiSeesNoGameAndNothingIsReached) {
    ASSERT_FALSE(UiGameEnv::inUse(nullptr));
    UiGameEnv& game = UiGameEnv::current();
    engine::trace::Capture capture;
    const Json::Value reply(Json::objectValue);
    EXPECT_FALSE(game.setServerVersion(reply));
    EXPECT_FALSE(game.setGuildInfoStatus(reply));
    EXPECT_FALSE(game.setExchangeHouseTradeList(reply, 1));
    EXPECT_FALSE(game.hasCardTables());
    EXPECT_FALSE(game.hasCardComposer());
    EXPECT_EQ(game.cardInfo(1).cardId, _ST_ZQ_CARD_INFO().cardId) << "the shared empty record";
    EXPECT_EQ(game.cardLevel(5000, 1), 1);
    EXPECT_EQ(game.bakeBigCard(_ST_BAKE_CARD()), nullptr);
    EXPECT_FALSE(game.isMainMenuRunning());
    EXPECT_EQ(game.chatObject(), nullptr);
    askEveryMainMenuDuty(game);
    EXPECT_TRUE(reachedNothing(capture).empty()) << "a game that has not started traces nothing";
}

TEST_F(GameEnvsTest, TheContextHandsInItsEnvsAndTakesThemBack) {
    GameContext* context = GameContext::getCtx();
    UiGameEnv& game = UiGameEnv::current();
    EXPECT_EQ(game.currentBattleZone(), 0) << "no game data yet";

    // Until the main menu is built, the game's own env says that each of its duties reached
    // nothing; the chat's calls reach the game's chat.
    engine::trace::Capture capture;
    askEveryMainMenuDuty(game);
    MainMenuEnv::current().updateMainMenuStamina();
    EXPECT_EQ(reachedNothing(capture),
              (std::vector<std::string>{"resetMainMenuIdleTime", "cancelMainMenuChatConnect",
                                        "updateMainMenuGuildBattleStatus", "updateMainMenuStamina"}));
    ZqChat* chat = dynamic_cast<ZqChat*>(game.chatObject());
    ASSERT_NE(chat, nullptr) << "the context's chat is the tables' data source";
    EXPECT_EQ(chat, ZqChat::current());
    game.chatSetIsGuildMode(true);
    EXPECT_TRUE(chat->getIsGuildMode());
    game.chatDeinit();
    EXPECT_FALSE(chat->getIsGuildMode());

    // A recording main menu stands in while it lives; the game's UI env forwards to it.
    {
        testing_support::RecordingMainMenuEnv menu;
        game.chatSetIsGuildMode(false);
        game.resetMainMenuIdleTime();
        EXPECT_EQ(menu.calls, (std::vector<std::string>{"chatSetIsGuildMode off", "resetMainMenuIdleTime"}));
    }
    capture.clear();
    game.resetMainMenuIdleTime();
    EXPECT_EQ(reachedNothing(capture), std::vector<std::string>{"resetMainMenuIdleTime"}) << "the stand-in is back";

    ASSERT_NE(context, nullptr);
    GameContext::removeCtx();
    capture.clear();
    askEveryMainMenuDuty(UiGameEnv::current());
    MainMenuEnv::current().updateMainMenuStamina();
    EXPECT_TRUE(reachedNothing(capture).empty()) << "both envs went with the context";
}

TEST_F(GameEnvsTest, ARecordingDoubleWatchesSomeCallsAndPassesTheRestOn) {
    GameContext::getCtx();
    engine::trace::Capture capture;
    {
        testing_support::RecordingUiGameEnv game;
        game.battleZone = 7;
        UiGameEnv::current().runInitScene();
        UiGameEnv::current().sendDebugData();
        EXPECT_EQ(UiGameEnv::current().currentBattleZone(), 7);
        EXPECT_EQ(game.calls, (std::vector<std::string>{"initScene", "debugReport"}));
        // Not watched: on to the game's env, which has no game data.
        EXPECT_FALSE(UiGameEnv::current().setGuildInfoStatus(Json::Value(Json::objectValue)));
        EXPECT_EQ(UiGameEnv::current().defaultFont(), "");
    }
    EXPECT_EQ(UiGameEnv::current().currentBattleZone(), 0) << "the game's env is back";
    EXPECT_TRUE(capture.named("scene_created").empty()) << "the double took the scene change";
}

// The creator of a screen class of the game, as the game's screen list installs it: counts the
// screens it is asked for (and builds none).
int made = 0;
DefaultDialog* createInstalledScreen(const MiddleDialogEntry&, MiddleDialogArgs&&) {
    ++made;
    return nullptr;
}

MiddleDialogArgs argsFor(const char* name) {
    MiddleDialogArgs args;
    args.document = std::make_unique<TiXmlDocument>();
    args.document->Parse((std::string("<ROOT><DefaultDialog name=\"") + name + "\"/></ROOT>").c_str());
    args.element = args.document->RootElement()->FirstChildElement("DefaultDialog");
    return args;
}

TEST_F(GameEnvsTest, ScreenTableBuildsInstalledClassesAndThePlaceholderForTheRest) {
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    const MiddleDialogEntry* gamble = registry.findByName("SHOP_GAMBLE");
    const MiddleDialogEntry* home = registry.findByName("MAIN");
    ASSERT_NE(gamble, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(registry.isInstalled(*gamble)) << "no screen class is built yet";

    EXPECT_FALSE(registry.install("ZQNoSuchMiddleDialog", &createInstalledScreen));
    ASSERT_TRUE(registry.install("ZQShopGambleMiddleDialog", &createInstalledScreen));
    EXPECT_TRUE(registry.isInstalled(*gamble));
    EXPECT_FALSE(registry.isInstalled(*home));

    made = 0;
    engine::trace::Capture capture;
    EXPECT_EQ(registry.create(*gamble, argsFor("SHOP_GAMBLE")), nullptr);
    EXPECT_EQ(made, 1);
    auto placeholder = engine::RefPtr<DefaultDialog>::adopt(registry.create(*home, argsFor("MAIN")));
    EXPECT_EQ(made, 1) << "a row not installed is the placeholder's";
    ASSERT_TRUE(placeholder);
    const auto created = capture.named("middle_placeholder_created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].text("name"), "MAIN");
    EXPECT_EQ(created[0].text("reason"), "not installed");

    ASSERT_TRUE(registry.install("ZQShopGambleMiddleDialog", nullptr));
    EXPECT_FALSE(registry.isInstalled(*gamble)) << "null puts the placeholder back";
}

}  // namespace
}  // namespace spine_test
