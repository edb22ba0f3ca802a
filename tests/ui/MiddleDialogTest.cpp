// The main-menu middle factory: the screen table, a screen change step by step, the bars it sets
// (tab marks and chat mode, title bar, bottom buttons, notice line, guild-war mark) and the
// placement of a screen between the bars.

#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/ScreenList.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/MiddleDialogPlaceholder.h"
#include "manager/UiGameEnv.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using ui_test::UiTest;

namespace {

// Turns the seconds into whole frames of 1/60 s, rounding to the nearest: 0.1 s gives 6 frames and
// 0.05 s gives 3. The added 0.5 keeps float error from dropping a frame. Timing checks in the
// tests below are sums of these frames, not exact seconds.
void runSeconds(float seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

// The main menu's frame: a top bar with the title dialog (title image 200), the title button 110
// and the help button 111; a bottom bar with the six tab marks, the optional image 208, the six
// bottom buttons and the notice line.
const char* kMainMenu =
    "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
    "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"120\">"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/dot.png\" x=\"320\" y=\"60\">"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/dot.png\" x=\"12\" y=\"-6\"/></DefaultDialog>"
    "<BaseButton tag=\"BUTTON_ACTION6\" src=\"ZQ/Image/button.png\" x=\"60\" y=\"60\"/>"
    "<BaseButton tag=\"BUTTON_ACTION7\" src=\"ZQ/Image/button.png\" x=\"580\" y=\"60\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"100\">"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/dot.png\" x=\"50\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/dot.png\" x=\"150\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/dot.png\" x=\"250\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/dot.png\" x=\"350\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_5\" src=\"ZQ/Image/dot.png\" x=\"450\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_6\" src=\"ZQ/Image/dot.png\" x=\"550\" y=\"50\"/>"
    "<UnitSprite tag=\"SPRITE_9\" src=\"ZQ/Image/dot.png\" x=\"600\" y=\"50\"/>"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"50\" y=\"40\"/>"
    "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"150\" y=\"40\"/>"
    "<BaseButton tag=\"BUTTON_ACTION3\" src=\"ZQ/Image/button.png\" x=\"250\" y=\"40\"/>"
    "<BaseButton tag=\"BUTTON_ACTION4\" src=\"ZQ/Image/button.png\" x=\"350\" y=\"40\"/>"
    "<BaseButton tag=\"BUTTON_ACTION5\" src=\"ZQ/Image/button.png\" x=\"450\" y=\"40\"/>"
    "<BaseButton tag=\"BUTTON_ACTION6\" src=\"ZQ/Image/button.png\" x=\"550\" y=\"40\"/>"
    "<BaseSlideText tag=\"FONT_TEXT_2\" src=\"ZQ/Image/bar.png\" w=\"400\" h=\"30\" x=\"320\" y=\"85\">"
    "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\" \"/></BaseSlideText>"
    "</DefaultDialog>"
    "</DefaultDialog></ROOT>";

// A middle layout of a screen name with extra attributes and children.
std::string screen(const std::string& name, const std::string& attributes = "",
                   const std::string& children = "") {
    // The name, attributes and children are pasted in unescaped, so callers pass text that is
    // already valid XML. Every layout made here carries BUTTON_ACTION2, which the tests look up as
    // tag 106, and sits at x 320, y 400 unless the placement overrides that.
    return "<ROOT><DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" src=\"ZQ/Image/panel.png\" name=\"" + name +
           "\" x=\"320\" "
           "y=\"400\" " +
           attributes + ">" +
           "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"100\" y=\"100\"/>" + children +
           "</DefaultDialog></ROOT>";
}

// Records what the factory asks of the main menu layer and the chat.
struct GameRecorder {
    // The counters only grow; a test that wants to see a single change assigns a new GameRecorder
    // just before it, because building the first screen has already counted.
    int idleResets = 0;
    int chatDeinits = 0;
    int chatCloses = 0;
    int connectCancels = 0;
    // One entry for each call, so an empty list means the mode was never set, which differs from
    // being set to false.
    std::vector<bool> guildModes;
    // An answer given to the factory, not a record of a call. Assigning a fresh recorder puts it
    // back to 1, so a test has to set it after the reset.
    int battleZone = 1;
    std::vector<int> storedStatuses;
    int guildMarkRedraws = 0;
    bool mainMenuRunning = true;
    // No value stands for no admin message, which lets the notice line fall back to the key's
    // text.
    std::optional<std::string> adminMessage;

};

// The game as the middle factory sees it, writing what it is asked into the recorder.
class RecorderEnv : public UiGameEnvWrapper {
 public:
    // Members are initialised in declaration order, so game_ is bound before scope_ receives this
    // object, and scope_ is destroyed before the reference goes. Keep scope_ as the last member.
    explicit RecorderEnv(GameRecorder& game) : game_(game), scope_(*this) {}
    void resetMainMenuIdleTime() override { ++game_.idleResets; }
    void chatDeinit() override { ++game_.chatDeinits; }
    void chatClose() override { ++game_.chatCloses; }
    void cancelMainMenuChatConnect() override { ++game_.connectCancels; }
    void chatSetIsGuildMode(bool on) override { game_.guildModes.push_back(on); }
    int currentBattleZone() const override { return game_.battleZone; }
    // The status is widened to int so that the tests compare and print it as a number, and the
    // call reports success in every case.
    bool setGuildBattleStatus(std::uint8_t status) override {
        game_.storedStatuses.push_back(status);
        return true;
    }
    void updateMainMenuGuildBattleStatus() override { ++game_.guildMarkRedraws; }
    bool isMainMenuRunning() const override { return game_.mainMenuRunning; }
    std::optional<std::string> adminPriorityMessage() override { return game_.adminMessage; }

 private:
    GameRecorder& game_;
    ScopedUiGameEnv scope_;
};

// The main menu's button handler: records presses and forwards them to the current screen.
class MainMenuHandler : public engine::Ref {
 public:
    // The tag is noted before forwarding, so a press is recorded even when no screen is current.
    // The sender is a menu item, whose tag is its dialog's tag plus the button's own tag.
    void pressed(engine::Ref* sender) {
        if (auto* node = dynamic_cast<engine::Node*>(sender)) tags.push_back(node->tag());
        if (ZQAbsMiddleDialog* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialog())
            middle->menuCallback(sender);
    }
    std::vector<int> tags;
};

// Builds the main menu frame in a running scene with a recording game env over it. Tests change
// screens through change(), then look at the bars through top() and bottom(), at the game calls in
// game_ and at the presses in handler_.
class MiddleDialogTest : public UiTest {
 protected:
    // The base set-up comes first because the scene and the file helpers used here belong to it.
    // Files are written before anything loads them, and the env and the handler exist before the
    // frame is built, since building binds the handler into the buttons' callbacks.
    void SetUp() override {
        UiTest::SetUp();
        for (const char* name : {"ZQ/Image/frame.png", "ZQ/Image/panel.png"}) picture(name, 64, 64);
        picture("ZQ/Image/bar.png", 640, 100);
        picture("ZQ/Image/dot.png", 4, 4);
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/button.png", 80, 40);
        // Written under the Korean folder only. The title test asks for the "en" path and expects
        // this one, in step with the Locale value "ko" in the strings below.
        picture("ZQ/ko/Image/title_shop.png", 200, 50);
        picture("ZQ/Image/remote.png", 100, 40);
        picture("ZQ/Image/popup.png", 200, 100);
        write(
            "popup.xml",
            "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"320\" y=\"480\"/></ROOT>");
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
              "<String name=\"NoticeKey\" value=\"Maintenance tonight\"/></GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        // The game context hands in the game's env when it is made: make it first, so that the
        // recorder stands over it.
        GameContext::getCtx();
        env_ = std::make_unique<RecorderEnv>(game_);
        engine::Director::instance().runWithScene(scene_.get());
        handler_ = engine::RefPtr<MainMenuHandler>::adopt(new MainMenuHandler());
        buildMainMenu(kMainMenu);
    }

    // The env goes first, while the recorder it refers to still exists. root_ is a plain pointer
    // into the scene and is only cleared, and the base tear-down runs last because it owns the
    // scene.
    void TearDown() override {
        env_.reset();
        root_ = nullptr;
        menuDocument_.reset();
        handler_.reset();
        UiTest::TearDown();
    }

    // May be called again to put another frame in the same scene; root_ then points to the newest
    // one. The parsed document is kept in a member rather than dropped at the end of the call. A
    // failed assertion here leaves only this function, so a test calling it directly would run on.
    void buildMainMenu(const std::string& text) {
        menuDocument_ = parse(text);
        root_ = manager().createDefaultDialog(scene_.get(),
                                              engine::MenuCallback(handler_.get(), &MainMenuHandler::pressed),
                                              DrawListItemCallback(), menuDocument_.get());
        ASSERT_NE(root_, nullptr);
    }

    // Runs one screen change on the current frame and returns the new screen, or null when the
    // document yields none. The parsed document is handed over, so the fixture keeps no hold on
    // it.
    ZQAbsMiddleDialog* change(const std::string& layout, const char* parameter = nullptr) {
        return manager().changeMainMenuMiddleLayout(root_, parse(layout), parameter);
    }

    // Neither step is checked for null, so these lookups need a frame that has both bars. The
    // frame without a bottom bar in the missing-bars test must not be read through bottom().
    engine::Node* bottom(int tag) const { return root_->childByTag(DEFAULTDLG_BOTTOM)->childByTag(tag); }
    engine::Node* top(int tag) const { return root_->childByTag(DEFAULTDLG_TOP)->childByTag(tag); }
    engine::Node* titleDialog() const { return top(DEFAULTDLG1); }

    // Declared before env_, which holds a reference to it, so it is destroyed later. Tests reset
    // it by assignment, which keeps the same object and therefore the same reference.
    GameRecorder game_;
    std::unique_ptr<RecorderEnv> env_;
    engine::RefPtr<MainMenuHandler> handler_;
    std::unique_ptr<TiXmlDocument> menuDocument_;
    DefaultDialog* root_ = nullptr;
};

// Runs without the fixture, because the name lookup is static and needs neither a scene nor a
// frame.
TEST(MiddleScreenTable, EveryLayoutNameGivesItsScreenNumberAndNothingElseDoes) {
    struct Row {
        const char* name;
        int number;
    };
    // The names are keys matched letter for letter, so unusual spellings such as
    // SHOP_EXPANTIONSLOT belong to the contract with the layout files and must not be tidied here
    // alone.
    const Row rows[] = {
        {"MAIN", 1},
        {"MAIN_SNSINVITE", 2},
        {"MAIN_JHVSNSINVITE", 3},
        {"BATTLEMAP", 4},
        {"BATTLE_FULLSTORY", 5},
        {"BATTLE_SCENARIO", 6},
        {"BATTLE_TALK", 7},
        {"BATTLE_FIELD", 8},
        {"BATTLE_ZONE", 9},
        {"BATTLE_EXCHANGE_ZONE", 10},
        {"BATTLE_EXCHANGE_ZONE_CARDSELECT", 11},
        {"BATTLE_MAPINFO", 12},
        {"BATTLE_SELECTREINFORCEMENT", 13},
        {"BATTLE_REINFORCEMENTINFO", 14},
        {"BATTLE_START", 15},
        {"BATTLE_RESULT", 16},
        {"BATTLE_RANKINGZONE", 17},
        {"BATTLE_RANKINGLIST", 18},
        {"BATTLE_DAILYMISSION", 19},
        {"BATTLE_DAILYMISSION_TODAY", 20},
        {"BATTLE_DAILYMISSION_3TRY", 21},
        {"BATTLE_DAILYMISSION_RANK_N_CLEAR", 22},
        {"BATTLE_DAILYMISSION_ATTEND", 23},
        {"BATTLE_DAILYMISSION_1ON1", 24},
        {"TEAM", 26},
        {"TEAM_UNITORGANIZATION", 27},
        {"TEAM_UNITORGANIZATION_CARDSELECT", 28},
        {"TEAM_COMBINE", 29},
        {"TEAM_COMBINE_CARDSELECT", 30},
        {"TEAM_EVOLUTION", 31},
        {"TEAM_EVOLUTION_CARDSELECT", 32},
        {"TEAM_SELLLIST", 33},
        {"TEAM_SELLCARD", 34},
        {"TEAM_SELLSECRETPLAN", 35},
        {"TEAM_SLOTLIST", 36},
        {"TEAM_SLOTCARD", 37},
        {"TEAM_SLOTSECRETPLAN", 38},
        {"TEAM_SLOTTREASURE", 39},
        {"TEAM_TABLELIST", 40},
        {"TEAM_TABLECARD", 41},
        {"TEAM_TABLETREASURECARD", 42},
        {"TEAM_HISTORYLIBRARY", 43},
        {"TEAM_HISTORYLIBRARYCHECKING", 44},
        {"TEAM_TABLESECRETPLANCARD", 45},
        {"TEAM_ACHIEVEMENT", 46},
        {"TEAM_ACHIEVEMENT_PAIREDCARD", 47},
        {"TEAM_ACHIEVEMENT_STORY", 48},
        {"TEAM_ACHIEVEMENT_IDIOM", 49},
        {"TEAM_ACHIEVEMENT_CHRONICLE", 50},
        {"TEAM_ACHIEVEMENT_PAIREDCARD_ITEM", 51},
        {"TEAM_ACHIEVEMENT_STORY_ITEM", 52},
        {"TEAM_ACHIEVEMENT_IDIOM_ITEM", 53},
        {"TEAM_ACHIEVEMENT_CHRONICLE_ITEM", 54},
        {"TEAM_ACHIEVEMENT_PAIREDCARD_VIEW", 55},
        {"TEAM_ACHIEVEMENT_STORY_TALK", 56},
        {"TEAM_ACHIEVEMENT_IDIOM_TALK", 57},
        {"TEAM_ACHIEVEMENT_CHRONICLE_VIEW", 58},
        {"SHOP", 60},
        {"SHOP_BUYRAZIDERADE", 61},
        {"SHOP_BUYGAMECOIN", 62},
        {"SHOP_EXPANTIONSLOT", 63},
        {"SHOP_RECOVERPVEENERGY", 64},
        {"SHOP_RECOVERPVPENERGY", 65},
        {"SHOP_RECOVERLIST", 66},
        {"SHOP_GAMBLE", 67},
        {"SHOP_GAMBLE_VIEW", 68},
        {"SHOP_SERIALNUMBER", 69},
        {"SHOP_BUYPAKAGEITEM", 70},
        {"SHOP_EXCHANGEHOUSE", 71},
        {"SHOP_EXCHANGEHOUSE_CARDSELECT", 72},
        {"SOCIAL", 74},
        {"SOCIAL_FRIENDLIST", 75},
        {"SOCIAL_SEARCHFRIEND", 76},
        {"SOCIAL_SEARCHFRIEND_LIST", 77},
        {"SOCIAL_INVITELIST", 78},
        {"SOCIAL_INVITEGUILD", 79},
        {"SOCIAL_MAILBOX", 80},
        {"SOCIAL_MAILBOX_SENDMESSAGE", 81},
        {"COMMON_FRIENDINFO", 82},
        {"ETC", 84},
        {"ETC_HELPLIST", 85},
        {"ETC_HELPCONTENTS", 86},
        {"ETC_NOTICE", 87},
        {"ETC_OPTION", 88},
        {"ETC_MEMBERCENTER", 89},
        {"PVP_MAIN", 91},
        {"PVP_TOURNAMENT_LISTMENU", 92},
        {"PVP_TOURNAMENT_SELECTMATERIAL", 93},
        {"PVP_TOURNAMENT_ENEMYLIST", 94},
        {"PVP_SINGLECOMBAT_LISTMENU", 95},
        {"PVP_SINGLECOMBAT_ENEMYLIST", 96},
        {"PVP_INFO_LISTMENU", 97},
        {"PVP_INFO_RECORDLIST", 98},
        {"PVP_INFO_SINGLECOMBAT_RANKING", 99},
        {"PVP_RESULT", 100},
        {"PVP_BATTLELOG", 101},
        {"ETC_TREASURERESULT", 102},
        {"TUTORIAL_SELECTAVATAR", 104},
        {"TUTORIAL_TEAMNAMING", 105},
        {"GUILD_MAIN", 106},
        {"GUILD_CREATE", 107},
        {"GUILD_SELECTLOCAL", 108},
        {"GUILD_INFO", 109},
        {"GUILD_NAMING", 110},
        {"GUILD_GREETINGSETTING", 111},
        {"GUILD_SEARCHNSIGNUP", 112},
        {"GUILD_MENU_HOMEWORK", 113},
        {"GUILD_MENU_MISSION", 114},
        {"GUILD_MENU_TRADEHOUSE", 115},
        {"GUILD_MENU_TRADEHOUSE_VIEW", 116},
        {"GUILD_MENU_EXCHANGE_HOUSE_GATE", 117},
        {"GUILD_MENU_EXCHANGE_HOUSE", 118},
        {"GUILD_MENU_BATTLE", 119},
        {"GUILD_MENU_BATTLE_ATTACK", 120},
        {"GUILD_MENU_BATTLE_DEFENCE", 121},
        {"GUILD_MENU_BATTLE_DEFENCE_ALLIANCE", 122},
        {"GUILD_MENU_BATTLE_GUILD_LIST", 123},
        {"GUILD_MENU_BATTLE_ENTER", 124},
        {"GUILD_MENU_BATTLE_RESULT", 125},
        {"GUILD_MENU_BATTLE_REWARD", 126},
        {"GUILD_MENU_BATTLE_RECORDLIST", 127},
        {"GUILD_MENU_ALLIANCEMENU", 128},
        {"GUILD_MENU_ALLIANCEINVITE", 129},
        {"GUILD_MENU_ALLIANCELIST", 130},
        {"GUILD_MENU_ALLIANCEREQUEST", 131},
        {"GUILD_MENU_UPGRADE", 132},
        {"GUILD_MENU_NEWS_N_RANK", 133},
        {"GUILD_MENU_NEWSLIST", 134},
        {"GUILD_MENU_RANK_LASTWEEK", 135},
        {"GUILD_MENU_RANK_LASTWEEK_LIST", 136},
        {"GUILD_MENU_RANK", 137},
        {"GUILD_MENU_BOARD", 138},
        {"GUILD_MENU_BOARD_VIEW", 139},
        {"GUILD_MENU_BOARD_REPLYLIST", 140},
        {"GUILD_MENU_MANAGE", 141},
        {"GUILD_MENU_MANAGE_ALLIANCE", 142},
        {"GUILD_MENU_MANAGE_SELELCTPOSITION", 143},
        {"GUILD_MENU_MANAGE_DISTRIBUTION", 144},
        {"COMMON_BOAST", 146},
    };
    // The numbers run from 1 to 146 with seven left out: 25, 59, 73, 83, 90, 103 and 145. That
    // gives 146 - 7 = 139 rows, so a row lost or added while editing the table stops the test
    // here.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 139u);
    for (const Row& row : rows) EXPECT_EQ(LayoutManager::String2ClassEnum2(row.name), row.number) << row.name;
    // Each of these is a near miss that must give 0: null, empty, other letter case, a trailing
    // blank or newline, a regular spelling of a name whose key is spelled otherwise, and a class
    // name. The cast on the null is needed because the element type of the braced list could not
    // be deduced from a bare nullptr beside string literals.
    for (const char* name :
         {static_cast<const char*>(nullptr), "", "main", "Main", "Battle_Start", "MAIN ",
          "SOCIAL_FRIENDLIST\n", "GUILD_MENU_MANAGE_SELECTPOSITION", "ZQMainMiddleDialog"}) {
        EXPECT_EQ(LayoutManager::String2ClassEnum2(name), 0) << (name ? name : "(null)");
    }
}

TEST_F(MiddleDialogTest, ChangeReplacesTheScreenClosesTheFloorsTopDownAndFeedsTheParameter) {
    // The boast screen as the placeholder, whose texts and buttons are the change's own.
    ASSERT_TRUE(MiddleDialogRegistry::instance().install("ZQBoastMiddleDialog", nullptr));
    ASSERT_NE(change(screen("MAIN")), nullptr);
    engine::Node* first = root_->childByTag(DEFAULTDLG_MIDDLE);
    ASSERT_NE(first, nullptr);
    // Two popups on different floors, with the floor between them left empty, so the order of
    // closing can be told from the trace.
    manager().createPriorityPopupDialog(root_, engine::MenuCallback(), "popup.xml", PRIORITY_1STFLOOR);
    manager().createPriorityPopupDialog(root_, engine::MenuCallback(), "popup.xml", PRIORITY_3RDFLOOR);
    // The change to MAIN has already been counted; clearing now makes each count below belong to
    // the second change alone.
    game_ = GameRecorder();

    // The capture also begins after the preparation, so the creation of MAIN and of the popups
    // leaves no events in it.
    engine::trace::Capture capture;
    ZQAbsMiddleDialog* middle = change(screen("COMMON_BOAST"), "7:2");
    ASSERT_NE(middle, nullptr);

    auto* placeholder = dynamic_cast<MiddleDialogPlaceholder*>(middle);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->screenNumber(), 146);
    EXPECT_EQ(placeholder->parameter(), "7:2");
    EXPECT_EQ(manager().getMiddleParameter(), "7:2");
    EXPECT_EQ(manager().getCurrentMiddleDialog(), middle);
    EXPECT_EQ(manager().getMainMenuDialog(), root_);
    EXPECT_EQ(middle->getMainMenuDialog(), root_);
    EXPECT_EQ(root_->childByTag(DEFAULTDLG_MIDDLE), placeholder);
    EXPECT_EQ(first->parent(), nullptr) << "the previous screen is removed";
    EXPECT_EQ(manager().getTopPopupDialog(), nullptr);
    // Exactly one of each. A screen outside guild mode closes the chat and cancels a pending
    // connection once when the tab marks are updated, so a 2 here would mean that the change
    // repeats that work.
    EXPECT_EQ(game_.idleResets, 1);
    EXPECT_EQ(game_.chatDeinits, 1);
    EXPECT_EQ(game_.chatCloses, 1);
    EXPECT_EQ(game_.connectCancels, 1);

    // Only four kinds of event are kept, so other trace events may come and go without upsetting
    // the expected order.
    std::vector<std::string> order;
    for (const engine::TraceEvent& event : capture.events()) {
        if (event.name == "popup_closed") order.push_back("floor " + event.text("floor"));
        if (event.name == "middle_removed") order.push_back("removed " + event.text("name"));
        if (event.name == "middle_changed") order.push_back("changed " + event.text("number"));
        if (event.name == "middle_update_data") order.push_back("data " + event.text("parameter"));
    }
    // The old screen leaves before the popups close, and floor 3 closes before floor 1. The
    // parameter is fed last, after the change to screen 146 has been reported, so a screen reads
    // its data when it is already in place.
    EXPECT_EQ(order,
              (std::vector<std::string>{"removed MAIN", "floor 3", "floor 1", "changed 146", "data 7:2"}));

    // The screen's buttons reach the main menu's handler first, which hands them on.
    auto* button = dynamic_cast<BaseButton*>(placeholder->childByTag(106));
    ASSERT_NE(button, nullptr);
    engine::trace::Capture presses;
    button->getMenuItem()->activate();
    // The item carries the dialog's tag plus the button's tag. The single entry shows that the
    // press reached the main menu's handler once and was not also delivered by another route.
    EXPECT_EQ(handler_->tags, std::vector<int>{int(DEFAULTDLG_MIDDLE) + 106});
    // The event comes from the placeholder's own callback, reached through the handler, which asks
    // the layout manager for the current screen. This proves both halves of the path: main menu
    // first, then the screen with number 146.
    ASSERT_EQ(presses.named("middle_button").size(), 1u);
    EXPECT_EQ(presses.named("middle_button")[0].integer("number"), 146);

    // A screen element without a tag stands in the middle slot all the same.
    ZQAbsMiddleDialog* untagged =
        change("<ROOT><DefaultDialog name=\"TEAM\" src=\"ZQ/Image/panel.png\"/></ROOT>");
    ASSERT_NE(untagged, nullptr);
    // The lookup by tag succeeds although the layout names no tag, so the slot's tag must come
    // from the change itself.
    EXPECT_EQ(dynamic_cast<ZQAbsMiddleDialog*>(root_->childByTag(DEFAULTDLG_MIDDLE)), untagged);
    EXPECT_EQ(placeholder->parent(), nullptr);
    // The registry is a shared instance that outlives this fixture, so the screens are installed
    // again before leaving; otherwise the placeholder would still stand in for later tests.
    installScreens();
}

TEST_F(MiddleDialogTest, BadDocumentsLeaveNoScreenAndNothingDangling) {
    // A screen that opens nothing of its own when fed: the placeholder (the home screen runs its
    // entry chain, a built screen reads its texts).
    ASSERT_TRUE(MiddleDialogRegistry::instance().install("ZQSocialMiddleDialog", nullptr));
    ASSERT_NE(change(screen("SOCIAL")), nullptr);
    engine::Node* main = root_->childByTag(DEFAULTDLG_MIDDLE);

    // A null document: the message box, and the screen stays.
    EXPECT_EQ(manager().changeMainMenuMiddleLayout(root_, nullptr, "x"), nullptr);
    // Exactly one box: the null document is reported once, and the change stops before it touches
    // the old screen, as the next checks show.
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "TiXmlDocument");
    EXPECT_EQ(engine::MessageBox::history()[0].text, "TiXmlDocument LoadFile failed !!");
    EXPECT_EQ(root_->childByTag(DEFAULTDLG_MIDDLE), main);
    EXPECT_NE(manager().getCurrentMiddleDialog(), nullptr);

    // Unknown and miscased names, and a document without a screen element: the area empties, the
    // popups close, and nothing reads the gone screen afterwards.
    for (const std::string& layout : {screen("NO_SUCH_SCREEN"), screen("main"), std::string("<ROOT/>"),
                                      std::string("<ROOT><DefaultDialog name=\"NOPE\"/></ROOT>")}) {
        // Every round starts from a valid screen. Without this the slot would still be empty from
        // the round before, and the checks for an emptied area would prove nothing.
        ASSERT_NE(change(screen("MAIN")), nullptr);
        manager().createPriorityPopupDialog(root_, engine::MenuCallback(), "popup.xml", PRIORITY_2NDFLOOR);
        // Null is returned here too, but unlike the null document the old screen is gone
        // afterwards. A caller can't tell the two outcomes apart by the return value.
        EXPECT_EQ(change(layout), nullptr) << layout;
        EXPECT_EQ(root_->childByTag(DEFAULTDLG_MIDDLE), nullptr) << layout;
        EXPECT_EQ(manager().getCurrentMiddleDialog(), nullptr) << layout;
        EXPECT_EQ(manager().getTopPopupDialog(), nullptr) << layout;
        // Six frames give any action or update that still refers to the removed screen the chance
        // to run, and the title call after them has to cope with there being no current screen.
        runSeconds(0.1f);
        manager().CreateTitleinTopDialog(root_);
    }
    installScreens();
}

TEST_F(MiddleDialogTest, SceneChangeWithACurrentScreenLeavesTheSlotsEmpty) {
    ASSERT_NE(change(screen("TEAM")), nullptr);
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    // The old tree is let go step by step: the director takes the next scene, the fixture drops
    // its own reference, and the frames carry out the switch. Draining the pool then releases what
    // it still holds. Checking the slots earlier could find nodes that are still alive.
    engine::Director::instance().replaceScene(next.get());
    scene_.reset();
    // Cleared by hand because a plain pointer doesn't notice that the frame went with its scene.
    root_ = nullptr;
    runSeconds(0.1f);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(manager().getCurrentMiddleDialog(), nullptr);
    EXPECT_EQ(manager().getCurrentMiddleDialogNode(), nullptr);
    EXPECT_EQ(manager().getMainMenuDialog(), nullptr);
    EXPECT_EQ(manager().getRootDialog(), nullptr);
    // The bars are gone with the scene: every bar operation skips them.
    manager().CreateTitleinTopDialog(manager().getMainMenuDialog());
    manager().UpdateBottomDlg("SHOP");
    manager().setEnableBottomButton(false);
    manager().setNotiTextbyStringDataKey("NoticeKey", false);
    manager().UpdateBottomGuildBattleUI(1);
    // The document is valid, so the null result comes from the missing main menu dialog alone.
    EXPECT_EQ(manager().changeMainMenuMiddleLayout(nullptr, parse(screen("MAIN")), nullptr), nullptr);
}

TEST_F(MiddleDialogTest, TabMarksAndChatModeFollowTheScreenNumber) {
    struct Case {
        const char* name;
        int battleZone;
        int mark;  // 0: none shown
        bool guildMode;
    };
    // Many rows sit at the ends of the number ranges, where a wrong bound would show: BATTLEMAP is
    // 4 and BATTLE_DAILYMISSION_1ON1 is 24 for mark 200, TEAM is 26 and
    // TEAM_ACHIEVEMENT_CHRONICLE_VIEW is 58 for mark 201. Zone 4001 moves BATTLE_FIELD to the
    // guild mark 203 but leaves TEAM and PVP_BATTLELOG as they are.
    const Case cases[] = {
        {"BATTLEMAP", 1, 200, false},
        {"BATTLE_DAILYMISSION_1ON1", 1, 200, false},
        {"BATTLE_FIELD", 4001, 203, true},  // a campaign screen of the guild war
        {"TEAM", 4001, 201, false},
        {"TEAM_ACHIEVEMENT_CHRONICLE_VIEW", 1, 201, false},
        {"SHOP_EXCHANGEHOUSE_CARDSELECT", 1, 202, false},
        {"SOCIAL", 1, 204, false},
        {"COMMON_FRIENDINFO", 1, 204, false},
        {"ETC_MEMBERCENTER", 1, 205, false},
        {"GUILD_MAIN", 1, 203, true},
        {"GUILD_MENU_MANAGE_DISTRIBUTION", 1, 203, true},
        {"PVP_MAIN", 1, 0, false},
        {"PVP_BATTLELOG", 4001, 0, false},
        {"ETC_TREASURERESULT", 1, 0, false},
        {"MAIN", 1, 0, false},
        {"TUTORIAL_TEAMNAMING", 1, 0, false},
        {"COMMON_BOAST", 1, 0, false},
        {"UNKNOWN", 1, 0, false},
    };
    for (const Case& c : cases) {
        // Shown on purpose before each call, so that finding it hidden afterwards is the work of
        // the update and not left over from the row before.
        bottom(208)->setVisible(true);
        game_ = GameRecorder();
        // Must follow the reset above, which puts the zone back to 1.
        game_.battleZone = c.battleZone;
        manager().UpdateBottomDlg(c.name);
        // All six marks are checked, so a stale mark from the previous row fails as well. With
        // mark 0 no tag matches, and every mark has to be hidden.
        for (int tag = 200; tag <= 205; ++tag)
            EXPECT_EQ(bottom(tag)->isVisible(), tag == c.mark) << c.name << " mark " << tag;
        EXPECT_FALSE(bottom(208)->isVisible()) << c.name;
        // The two outcomes exclude each other: a guild screen turns guild mode on once and leaves
        // the chat open, while any other row closes the chat and never calls the mode setter, not
        // even with false.
        EXPECT_EQ(game_.guildModes, c.guildMode ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
        EXPECT_EQ(game_.chatCloses, c.guildMode ? 0 : 1) << c.name;
        EXPECT_EQ(game_.connectCancels, c.guildMode ? 0 : 1) << c.name;
    }

    // Without a running scene there is no main menu layer whose connection attempt could wait.
    engine::Director::instance().end();
    game_ = GameRecorder();
    manager().UpdateBottomDlg("SHOP");
    EXPECT_EQ(game_.chatCloses, 1);
    EXPECT_EQ(game_.connectCancels, 0);
}

TEST_F(MiddleDialogTest, TitleBarShowsHidesOrKeepsTheTitleAndAlwaysUpdatesHelp) {
    // These pointers are taken once and used across all the changes below, which rests on the bars
    // staying in place while only the middle screen is replaced.
    engine::Node* title = titleDialog();
    engine::Node* titleButton = top(110);
    engine::Node* help = top(111);

    // "NULL": title and button 110 hidden, help still follows the screen.
    ASSERT_NE(change(screen("SHOP", "titlename=\"NULL\" help=\"1\"")), nullptr);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(titleButton->isVisible());
    EXPECT_TRUE(help->isVisible());

    // A title: shown with its picture (language rule) at the image's own position, sliding in.
    ASSERT_NE(change(screen("SHOP", "titlename=\"ZQ/en/Image/title_shop.png\"")), nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(titleButton->isVisible());
    // This layout has no "help" attribute, and the help button shown by the previous screen is
    // hidden again, so absence counts as off and not as "keep".
    EXPECT_FALSE(help->isVisible());
    auto* image = dynamic_cast<BaseSprite*>(title->childByTag(200));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getImagePath(), "ZQ/ko/Image/title_shop.png");
    // 12 and -6 are the position of SPRITE_1 inside the title dialog in the frame layout; swapping
    // the picture must not move it.
    EXPECT_FLOAT_EQ(image->position().x, 12);
    EXPECT_FLOAT_EQ(image->position().y, -6);
    // One frame has to pass before the start position can be seen. Together with the 18 frames
    // that follow, the slide gets 19 frames, about 0.32 s, to finish at x 320.
    runSeconds(1.0f / 60);
    EXPECT_LT(title->position().x, 320.0f) << "starts left of its place";
    runSeconds(0.3f);
    EXPECT_FLOAT_EQ(title->position().x, 320);
    EXPECT_FLOAT_EQ(titleButton->position().x, 60);

    // No "titlename": the title bar stays as it was; help is still updated.
    ASSERT_NE(change(screen("SHOP", "help=\"1\"")), nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(titleButton->isVisible());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(image->getImagePath(), "ZQ/ko/Image/title_shop.png");

    // Changes in quick succession never leave the title off its place.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(change(screen("SHOP", "titlename=\"ZQ/en/Image/title_shop.png\"")), nullptr);
        runSeconds(0.05f);
    }
    runSeconds(0.3f);
    EXPECT_FLOAT_EQ(title->position().x, 320);
}

TEST_F(MiddleDialogTest, RemoteDialogComesFromTheScreenDocumentAndGoesWithoutIt) {
    // The remote dialog stands beside the middle dialog under ROOT, not inside it, and ends up as
    // a child of the title dialog in the top bar.
    const std::string withRemote =
        "<ROOT><DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" name=\"GUILD_INFO\" src=\"ZQ/Image/panel.png\"/>"
        "<RemoteDialog tag=\"REMOTEDLG\" src=\"ZQ/Image/remote.png\" x=\"150\" y=\"10\">"
        "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"20\" src=\"120\"/></RemoteDialog></ROOT>";
    ASSERT_NE(change(withRemote), nullptr);
    auto* remote = dynamic_cast<DefaultDialog*>(titleDialog()->childByTag(REMOTEDLG));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->zOrder(), REMOTEDLG);
    EXPECT_EQ(remote->getImagePath(), "ZQ/Image/remote.png");
    EXPECT_FLOAT_EQ(remote->position().x, 150);
    EXPECT_NE(remote->childByTag(300), nullptr);

    // A second change to the same kind replaces it rather than stacking a second one.
    ASSERT_NE(change(withRemote), nullptr);
    int remotes = 0;
    // Counted over the children because a lookup by tag returns a single node and would hide a
    // second one with the same tag.
    for (engine::Node* child : titleDialog()->children()) remotes += child->tag() == REMOTEDLG ? 1 : 0;
    EXPECT_EQ(remotes, 1);

    ASSERT_NE(change(screen("GUILD_INFO")), nullptr);
    EXPECT_EQ(titleDialog()->childByTag(REMOTEDLG), nullptr);
}

TEST_F(MiddleDialogTest, MissingBarsAndTitleChildrenAreSkipped) {
    // This frame has a title dialog without its image, no buttons in the top bar and no bottom bar
    // at all. The screen then asks for a title, help and the slide, so each missing part is really
    // looked for.
    buildMainMenu(
        "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
        "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"120\">"
        "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/dot.png\" x=\"320\" y=\"60\"/></DefaultDialog>"
        "</DefaultDialog></ROOT>");
    ZQAbsMiddleDialog* middle =
        change(screen("SHOP", "titlename=\"ZQ/en/Image/title_shop.png\" help=\"1\" action=\"1\""), "1");
    ASSERT_NE(middle, nullptr);
    manager().setEnableBottomButton(false);
    manager().setNotiTextbyStringDataKey("NoticeKey", false);
    // 30 frames are enough for the pause and the slide, so the screen has to be visible at the end
    // even without the bars.
    runSeconds(0.5f);
    EXPECT_TRUE(root_->childByTag(DEFAULTDLG_MIDDLE)->isVisible());
}

TEST_F(MiddleDialogTest, ScreensWithActionSlideInFromTheRightAfterAPause) {
    ASSERT_NE(change(screen("SHOP_GAMBLE", "alignment=\"top\" action=\"1\"")), nullptr);
    engine::Node* middle = root_->childByTag(DEFAULTDLG_MIDDLE);
    EXPECT_FALSE(middle->isVisible());
    runSeconds(1.0f / 60);
    // The start is 400 to the right of the screen's own place: 320 + 400 = 720. It is already set
    // while the screen is still hidden by the pause.
    EXPECT_FLOAT_EQ(middle->position().x, 720);
    EXPECT_FALSE(middle->isVisible());
    // After 13 frames in all, about 0.22 s, the pause must be over and the slide not yet finished;
    // after 28 frames, about 0.47 s, the screen must have arrived. Changing the pause or the slide
    // time means moving these points as well.
    runSeconds(0.2f);
    EXPECT_TRUE(middle->isVisible());
    EXPECT_GT(middle->position().x, 320.0f);
    runSeconds(0.25f);
    EXPECT_FLOAT_EQ(middle->position().x, 320);

    ASSERT_NE(change(screen("SHOP_GAMBLE", "alignment=\"top\"")), nullptr);
    middle = root_->childByTag(DEFAULTDLG_MIDDLE);
    EXPECT_TRUE(middle->isVisible());
    EXPECT_FLOAT_EQ(middle->position().x, 320);
    // Without "action" the screen is placed at once, and no action is left running that could move
    // it later.
    EXPECT_EQ(middle->runningActionCount(), 0u);

    ASSERT_NE(change(screen("SHOP_GAMBLE", "hide=\"1\"")), nullptr);
    EXPECT_FALSE(root_->childByTag(DEFAULTDLG_MIDDLE)->isVisible());
}

TEST_F(MiddleDialogTest, ScreensSitBetweenTheBarsOrOnTheBottomBar) {
    struct Case {
        float width, height;
        const char* name;  // "SHOP" is bottom-aligned, "SHOP_GAMBLE" is not
        const char* alignment;
        // 0 hangs the screen by its lower edge on the bottom bar, 0.5 centres it between the bars,
        // and 1 makes "y" the position of its upper edge.
        float anchorY;
        float y;
    };
    // Bars 120 (top) and 100 (bottom) high. On 1080 x 2400 the frame is relatively taller than the
    // design: the bottom bar sits (2400 - 1.6875 x 960) / (2 x 1.6875) design units lower.
    const float margin = (2400 - 1.6875f * 960) / (2 * 1.6875f);
    // On 1080 x 2400 the scale is 1080 / 640 = 1.6875, the margin is 780 / 3.375 = 231.1, and a
    // bottom-aligned screen lands at 100 - 231.1 = -131.1. On 1280 x 1920 the margin is 0. The
    // centred screens stand at 100 + 740 / 2 = 470 on both, since the centre doesn't follow the
    // margin.
    const Case cases[] = {
        {1280, 1920, "SHOP", "", 0, 100},
        {1080, 2400, "SHOP", "", 0, 100 - margin},
        {1280, 1920, "SHOP_GAMBLE", "bottom", 0, 100},
        {1080, 2400, "SHOP_GAMBLE", "bottom", 0, 100 - margin},
        {1280, 1920, "SHOP_GAMBLE", "", 0.5f, 100 + (960 - 220) / 2.0f},
        {1080, 2400, "SHOP_GAMBLE", "middle", 0.5f, 100 + (960 - 220) / 2.0f},
        {1080, 2400, "SHOP_GAMBLE", "top", 1, 400},    // keeps its own "y"
        {1080, 2400, "SHOP", "top", 0, 100 - margin},  // bottom-aligned screens ignore it
    };
    for (const Case& c : cases) {
        // The size is set before the frame is built again, because the places of the bars depend
        // on it; a frame kept from the previous row would give that row's positions.
        setScreen(c.width, c.height);
        buildMainMenu(kMainMenu);
        const std::string attributes = std::string("alignment=\"") + c.alignment + "\"";
        ASSERT_NE(change(screen(c.name, attributes)), nullptr);
        engine::Node* middle = root_->childByTag(DEFAULTDLG_MIDDLE);
        const std::string label =
            std::string(c.name) + " " + c.alignment + " on " + std::to_string(int(c.height));
        EXPECT_FLOAT_EQ(middle->anchorPoint().x, 0.5f) << label;
        EXPECT_FLOAT_EQ(middle->anchorPoint().y, c.anchorY) << label;
        EXPECT_FLOAT_EQ(middle->position().x, 320) << label;
        // A tolerance is used because the expected value and the placed one reach the margin
        // through separate float calculations.
        EXPECT_NEAR(middle->position().y, c.y, 1e-3) << label;
    }
}

TEST_F(MiddleDialogTest, BottomButtonsAreSwitchedThroughTheirMenuItems) {
    // The switch acts on the menu item inside the button, so the item is fetched from the button's
    // menu by the bottom bar's tag plus the button's tag, the same sum that the press handler
    // records.
    auto item = [this](int tag) {
        return dynamic_cast<BaseButton*>(bottom(tag))->getMenu()->childByTag(DEFAULTDLG_BOTTOM + tag);
    };
    manager().setEnableBottomButton(false);
    for (int tag = 105; tag <= 110; ++tag)
        EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(item(tag))->isEnabled()) << tag;
    // The title button in the top bar shares tag 110 with the last bottom button, so this would
    // catch a switch that looks for the tag outside the bottom bar.
    EXPECT_TRUE(dynamic_cast<BaseButton*>(top(110))->getMenuItem()->isEnabled())
        << "the top bar is not touched";
    manager().setEnableBottomButton(true);
    for (int tag = 105; tag <= 110; ++tag)
        EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(item(tag))->isEnabled()) << tag;
}

TEST_F(MiddleDialogTest, NoticeLineShowsALiteralTheAdminMessageOrTheKeysText) {
    struct Case {
        const char* key;
        bool literal;
        std::optional<std::string> admin;
        const char* shown;  // without the line's trailing blank
        const char* source;
    };
    // The order of precedence is literal, then admin message, then the key's text. A literal wins
    // even while an admin message is waiting. The last row has a null text marked as literal: it
    // is not taken as one, falls through to the key and shows an empty line.
    const Case cases[] = {
        {"Server says hello", true, std::string("Priority"), "Server says hello", "literal"},
        {"NoticeKey", false, std::string("Priority"), "Priority", "admin"},
        {"NoticeKey", false, std::nullopt, "Maintenance tonight", "key"},
        {nullptr, true, std::nullopt, "", "key"},
    };
    auto* line = dynamic_cast<BaseSlideText*>(bottom(301));
    ASSERT_NE(line, nullptr);
    for (const Case& c : cases) {
        game_.adminMessage = c.admin;
        // A new capture for each row, so one "notice_line" event means that this call set the line
        // exactly once.
        engine::trace::Capture capture;
        manager().setNotiTextbyStringDataKey(c.key, c.literal);
        std::string shown = line->getString();
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(shown, c.shown) << c.source;
        ASSERT_EQ(capture.named("notice_line").size(), 1u);
        EXPECT_EQ(capture.named("notice_line")[0].text("source"), c.source);
    }
}

TEST_F(MiddleDialogTest, GuildWarStatusIsStoredUnlessThreeAndRedrawnOnlyInTheMainMenu) {
    struct Case {
        std::uint8_t status;
        bool mainMenuRunning;
        bool stored;
    };
    // Storing and redrawing are independent: 3 is not stored but still redraws the mark, while 2
    // and 0 are stored without a redraw because the main menu isn't running.
    const Case cases[] = {{1, true, true}, {2, false, true}, {3, true, false}, {0, false, true}};
    for (const Case& c : cases) {
        game_ = GameRecorder();
        game_.mainMenuRunning = c.mainMenuRunning;
        manager().UpdateBottomGuildBattleUI(c.status);
        // The status is printed through int because a std::uint8_t would go to the stream as a
        // character.
        EXPECT_EQ(game_.storedStatuses, c.stored ? std::vector<int>{c.status} : std::vector<int>{})
            << int(c.status);
        EXPECT_EQ(game_.guildMarkRedraws, c.mainMenuRunning ? 1 : 0) << int(c.status);
    }
}

TEST(MiddleDialogSound, ScreenSoundsAreNumberedInTwoDigits) {
    // Two digits are a minimum width, not a limit: 3 is padded to "03", 20 fits as it is, and 123
    // keeps all three digits.
    EXPECT_EQ(ZQAbsMiddleDialog::soundPath(3), "ZQ/Sound/03.mp3");
    EXPECT_EQ(ZQAbsMiddleDialog::soundPath(20), "ZQ/Sound/20.mp3");
    EXPECT_EQ(ZQAbsMiddleDialog::soundPath(123), "ZQ/Sound/123.mp3");
}

}  // namespace
