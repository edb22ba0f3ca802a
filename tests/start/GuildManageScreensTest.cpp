// The guild's management screens against a scripted wire: who may open what, the position rows
// and their refusals, the member rows' action buttons by rank, the typed distribution amounts
// against the goods (a total past 32 bits included) with the cool time, and the defence map's
// gates and keepers with the keeper picker.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "engine/EditBox.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildManageRules.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceAllianceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageAllianceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageDistributionMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageSelectPositionMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "platform/CCPackFileSystem.h"
#include "start/GuildScreenTest.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

// Drives the guild management and defence screens over a scripted wire, with the guild's tables
// read from a small pack written by the fixture. The tables and the guild's level decide which
// positions and gates exist, the scripted replies fill them, and presses or direct callbacks then
// act on them. Screens share state through the guild object: the change target, the selected gate
// and the own position set by one step are read by the next. Tables, levels and replies therefore
// have to be in place before the screen that uses them is opened.
const char* const kLayouts[] = {ZQGuildMenuManageMiddleDialog::kLayout,
                                ZQGuildMenuManageSelectPositionMiddleDialog::kLayout,
                                ZQGuildMenuManageAllianceMiddleDialog::kLayout,
                                ZQGuildMenuManageDistributionMiddleDialog::kLayout,
                                ZQGuildMenuBattleDefenceMiddleDialog::kLayout,
                                ZQGuildMenuBattleDefenceAllianceMiddleDialog::kLayout,
                                "ZQGuildManageChangeInfoPopup.xml",
                                "ZQGuildManageAlliancePopup.xml",
                                "ZQGuildAllianceDetailInfoPopup.xml",
                                "ZQDefualtPopup.xml",
                                "ZQDefualtPopup2.xml"};

// Loaded with the key as the text, so a popup can be compared with the key; texts with
// placeholders are given in SetUp instead.
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NetworkWait", "NoPermissionManage", "NoPermission",
                             "strGuildInBattleError_Destribution", "strUseGameGuildMaterialError", "strCurPosition",
                             "strSelectPositionError10300", "strDeportError1", "strGuildChangeInfoText",
                             "strSettingGuildAlliance", "strBattleAdultsText", "strGuildDistributionCoolTime",
                             "strBattleGuildDefenceErr"};

// Builds a position count reply from pairs of position and member count. Positions left out are
// simply absent from the reply, so a test names just those it needs.
Json::Value counts(std::initializer_list<std::pair<int, int>> positions) {
    Json::Value reply = accepted();
    reply["position"] = Json::Value(Json::arrayValue);
    for (const auto& [position, count] : positions) {
        Json::Value entry(Json::objectValue);
        entry["ucPosition"] = position;
        entry["slCount"] = count;
        reply["position"].append(entry);
    }
    reply["position"].append(Json::Value());  // a null entry is skipped
    return reply;
}

// Takes the card number instead of a contribution, so tests can hand out a card that the card
// table lacks. A card of 0 is used where the entry's own card does not matter.
Json::Value member(int number, int position, int card) {
    Json::Value entry(Json::objectValue);
    entry["slPlayerUniqueNumber"] = number;
    entry["ucPosition"] = position;
    entry["wstrNickName"] = "M" + std::to_string(number);
    entry["slAvatarXmlUnique"] = card;
    return entry;
}

class GuildManageScreensTest : public GuildScreenTest {
 protected:
    // Makes the player 9001 the guild's master, position 1, with a limit of 30 members. Tests
    // about lower ranks change the position afterwards.
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // Short formats that put the filled-in values next to a fixed word, so an expected text
        // such as "ask 1000" proves both which string was used and which number went in.
        Texts texts = {{"ErrorCode", "ErrorCode %d"},
                       {"strPositionChange1", "from %s %s"},
                       {"strPositionChange2", "to %s"},
                       {"strGuildDistributionAsk", "ask %d"},
                       {"strGuildDistributionCoolTimePopUp", "cool %d"},
                       {"strLeaveGuildMaterial", "left"},
                       {"strDayText", "%dd"},
                       {"strHrText", "%dh"},
                       {"strMinText", "%dm"},
                       {"strSecText", "%ds"},
                       {"strCastleGate2", "Gate 2"}};
        // Positions 1 to 6 read as P1 to P6, which lets a popup's text show the position number it
        // was built from.
        for (int p = 1; p <= 6; ++p)
            texts.emplace_back("strGuildPositionText" + std::to_string(p), "P" + std::to_string(p));
        loadStrings(texts, {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        guild().setGuildUniqueNumber(1);
        guild().setPosition(1);
        guild().setGuildMemberMax(30);
        profile().SetPlayerUniqueNumber(9001);
    }
    // The guild-level rows (upgrade 1) and the castle rows (upgrade 5) of the pack, then the guild's tables read.
    void useUpgrades(const std::string& guildRows, const std::string& castleRows) {
        // The pack goes to the writable root under the same name that is opened below, so the open
        // finds this file.
        const std::string pack = engine::FileSystem::instance().writableRoot() + "ZQ.dat";
        ASSERT_TRUE(tools::ZipBuilder()
                        .file("ZQ/data/ZQ_GuildUpgrade.xml", "<GuildUpgrade><Info><U ucUpgradeID=\"1\">" + guildRows +
                                                                 "</U><U ucUpgradeID=\"5\">" + castleRows +
                                                                 "</U></Info></GuildUpgrade>")
                        .write(pack));
        // The order is fixed: the tables are read while the pack is open, and the pack is closed
        // once they are in the guild object.
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        guild().initXmlData();
        CCPackFileSystem::getPackageManager()->zip_close();
    }
    // Master 1, sub-master 1, position 3 room for 2, none for 4, 3 for 5 (never listed).
    void useSampleLevels() {
        // A level counts the rows up to and including its own, so each row adds to the ones
        // before. At level 2 the master comes from the first row and the sub-master and positions
        // from the second. The castle's two rows add one gate each, which makes two gates the most
        // it can have.
        useUpgrades("<V ucUpgradeLevel=\"1\" ucGuildMasterChangeNum=\"1\" ucGuildMemberChangeNum=\"10\"/>"
                    "<V ucUpgradeLevel=\"2\" ucGuildSubMasterChangeNum=\"1\" ucGuildPosition1ChangeNum=\"2\" "
                    "ucGuildPosition3ChangeNum=\"3\"/>",
                    "<V ucUpgradeLevel=\"1\" ucGuildCastleChangeNum=\"1\"/><V ucUpgradeLevel=\"2\" ucGuildCastleChangeNum=\"1\"/>");
        // Level 2 takes in both guild rows; a test that wants other room changes the level after
        // this call.
        guild().setGuildLevel(2);
    }
    // Gives the content node of a drawn row, or null when the list, the cell or the content is
    // missing; label accepts that null.
    engine::Node* cell(int row) const {
        BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        CCListView* view = list ? list->getListView() : nullptr;
        CCListViewCell* c = view ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
        return c ? c->childByTag(45000) : nullptr;
    }
    std::string label(const engine::Node* node, int tag) const {
        auto* text = dynamic_cast<UnitTTF*>(node ? node->childByTag(tag) : nullptr);
        return text ? text->string() : "<none>";
    }
    // The last event wins, because a test may open the same screen more than once. Without any
    // such event the result is empty.
    std::string lastTrace(const char* name, const char* field) const {
        std::string value;
        for (const engine::TraceEvent& e : capture_->named(name)) value = e.text(field);
        return value;
    }
};

// Ranks 1 and 2 may manage and the others get the permission message for all three buttons. War,
// with status 1 or 2, blocks the distribution even for them. The last case is no refusal: the
// change popup opens over the menu, so the screen stays the same and only the text differs.
TEST_F(GuildManageScreensTest, ManagementIsTheMastersAndSubMastersAndDistributionWaitsForPeace) {
    const struct {
        int position;
        int war;
        int press;
        const char* screen;  // the screen that opens, or null
        const char* text;    // else the popup's text
    } cases[] = {
        {1, 0, 1105, "GUILD_MENU_MANAGE_DISTRIBUTION", nullptr},
        {2, 0, 2105, "GUILD_MENU_MANAGE_ALLIANCE", nullptr},
        {3, 0, 1105, nullptr, "NoPermissionManage"},
        {6, 0, 2105, nullptr, "NoPermissionManage"},
        {6, 0, 3105, nullptr, "NoPermissionManage"},
        {1, 1, 1105, nullptr, "strGuildInBattleError_Destribution"},
        {2, 2, 1105, nullptr, "strGuildInBattleError_Destribution"},
        {2, 0, 3105, nullptr, "strGuildChangeInfoText"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " war " + std::to_string(c.war) + " press " + std::to_string(c.press));
        net().reset();
        guild().setPosition(static_cast<std::uint8_t>(c.position));
        guild().setBattleStatus(static_cast<std::uint8_t>(c.war));
        open(ZQGuildMenuManageMiddleDialog::kLayout);
        ASSERT_EQ(screenName(), "GUILD_MENU_MANAGE");
        pressTag(c.press);
        if (c.screen) {
            EXPECT_EQ(screenName(), c.screen);
        } else {
            EXPECT_EQ(screenName(), "GUILD_MENU_MANAGE");
            EXPECT_EQ(popupText(), c.text);
            // A refused press must be stopped before anything is sent. Counts cannot be negative,
            // so a sum of 0 means that neither list was asked for.
            EXPECT_EQ(sent("guild_position_count") + sent("guild_member_list"), 0);
        }
        // Takes away a popup the case left open, so the next case does not read its text.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(
            LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    // The region change starts from the guild's own values.
    guild().setBattleStatus(0);
    open(ZQGuildMenuManageMiddleDialog::kLayout);
    // Leaves a changed region waiting before the popup opens. The check at the end fails if the
    // popup kept this 5 instead of starting again from the guild's own region.
    guild().setChangeGuildAreaCode(5);
    pressTag(3105);
    auto* menu = screen<ZQGuildMenuManageMiddleDialog>();
    ASSERT_NE(menu, nullptr);
    // The callback reads the action from the sender's tag, so a bare node is enough. The RefPtr
    // takes over the new node's reference and keeps it alive through the call.
    engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
    pressed->setTag(ZQGuildMenuManageMiddleDialog::kChangeRegion);
    menu->menuChangeInfoPopupCallback(pressed.get());
    EXPECT_FALSE(guild().getIsChangeGuildInfo());
}

// The listing walks the positions from the master down and ends at the first without room:
// position 4 has none, so position 5 is left out although the table gives it 3. The ordinary
// members, position 6, are still added at the end.
TEST_F(GuildManageScreensTest, PositionRowsStopAtTheFirstPositionWithoutRoom) {
    useSampleLevels();
    const std::vector<guildmanage::PositionRow> rows = guildmanage::positionRows(guild());
    std::string listed;
    for (const auto& row : rows) listed += std::to_string(row.position) + ":" + std::to_string(row.capacity) + " ";
    // The 29 is the limit of 30 less the one master; the sub-master and the two of position 3 are
    // not taken off.
    EXPECT_EQ(listed, "1:1 2:1 3:2 6:29 ") << "no position 4, so no 5 either; a limit of 30 gives 29 members";
    guild().setGuildLevel(0);
    // Level 0 takes in no table row, so no position has room and the one row left is that of the
    // members.
    EXPECT_EQ(guildmanage::positionRows(guild()).size(), 1u) << "no master row at level 0: the members alone";
}

// The player is sub-master and the target an ordinary member. The rows are positions 1, 2, 3 and
// 6, so row index 2 means position 3 and row index 3 position 6.
TEST_F(GuildManageScreensTest, ThePickerRefusesFullOwnAndHigherPositionsAndSendsTheRest) {
    useSampleLevels();
    guild().setPosition(2);
    _ST_GUILDALLIANCE target;
    target.playerUnique = 9002;
    target.nickName = "Bram";
    target.position = 6;
    // The picker learns whom it works on from the guild object, so the target has to be set before
    // the screen opens. It stays set for the second open further down.
    guild().setChangeTargetAlliance(target);
    // Position 3 full; position 7 is no row and changes none.
    net().answer("guild_position_count", Answer::json(counts({{1, 1}, {2, 1}, {3, 2}, {6, 5}, {7, 9}})));
    open(ZQGuildMenuManageSelectPositionMiddleDialog::kLayout);
    auto* picker = screen<ZQGuildMenuManageSelectPositionMiddleDialog>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->rows().size(), 4u);
    // Counts from the reply are paired with the room from the tables. Position 7 is in the reply
    // but has no row, so its 9 members must not turn up in another row.
    EXPECT_EQ(lastTrace("guild_positions", "counts"), "1:1/1,2:1/1,3:2/2,6:5/29");
    EXPECT_EQ(label(cell(2), 301), "(2/2)");
    EXPECT_EQ(label(cell(3), 302), "strCurPosition");
    for (int row : {0, 1, 2, 3}) {  // the master's, the player's own rank, full, the member's own
        SCOPED_TRACE(row);
        pressTag(45000 + row);
        EXPECT_EQ(popup(), nullptr);
    }
    // The four presses were noticed and then refused. Without this check the missing popups could
    // also mean that the presses never reached the rows.
    EXPECT_EQ(capture_->named("guild_position_chosen").size(), 4u);
    EXPECT_EQ(sent("guild_position_setting"), 0);

    // Now position 3 holds 1 of 2, so the same row that was refused as full can be chosen.
    net().answer("guild_position_count", Answer::json(counts({{3, 1}})));
    open(ZQGuildMenuManageSelectPositionMiddleDialog::kLayout);
    picker = screen<ZQGuildMenuManageSelectPositionMiddleDialog>();
    pressTag(45002);
    // Two texts joined by a line break: the first takes the old position and the nickname, the
    // second the new position.
    EXPECT_EQ(popupText(), "from P6 Bram\nto P3");
    net().answer("guild_position_setting", Answer::refused(10300));
    popupPress(picker, ZQGuildMenuManageSelectPositionMiddleDialog::kSend);
    // The request carries the target's player number and the position number 3, not the row index
    // 2.
    EXPECT_NE(body("guild_position_setting").find("slMemberUniqueNumber=9002&ucPositionID=3"), std::string::npos)
        << body("guild_position_setting");
    EXPECT_EQ(popupText(), "strSelectPositionError10300");
}

// A smaller position number is the higher rank, and the button needs a player strictly above the
// member: 2 over 3 shows it, 2 over 2 does not. Player position 0 is no rank at all, so it gets no
// button although 0 is smaller than 6. An unknown card must change none of this.
TEST_F(GuildManageScreensTest, AMembersButtonShowsOnlyToAPlayerRankedAboveWhateverTheCard) {
    const struct {
        int player;
        int member;
        int card;  // 9999: a card the table lacks
        bool shown;
    } cases[] = {{2, 1, 9999, false}, {2, 2, 9999, false}, {2, 3, 9999, true}, {2, 6, 1, true},
                 {2, 1, 1, false},    {1, 2, 9999, true},  {6, 6, 9999, false}, {0, 6, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " over " + std::to_string(c.member) + " card " + std::to_string(c.card));
        net().reset();
        guild().setPosition(static_cast<std::uint8_t>(c.player));
        Json::Value reply = accepted();
        reply["member"].append(member(20100, c.member, c.card));
        net().answer("guild_member_list", Answer::json(reply));
        open(ZQGuildMenuManageAllianceMiddleDialog::kLayout);
        engine::Node* row = cell(0);
        ASSERT_NE(row, nullptr);
        // Asserted by itself, so that an absent button is told apart from one that is there but
        // hidden.
        ASSERT_NE(row->childByTag(105), nullptr);
        EXPECT_EQ(row->childByTag(105)->isVisible(), c.shown);
    }
}

// Member 9001 is the player set up by the fixture, so row 0 is the master's own row and row 1
// someone who can be expelled.
TEST_F(GuildManageScreensTest, AnExpelReloadsTheListAndItsRefusalIsNamed) {
    Json::Value reply = accepted();
    reply["member"].append(member(9001, 1, 1));
    reply["member"].append(member(20106, 6, 1));
    net().answer("guild_member_list", Answer::json(reply));
    open(ZQGuildMenuManageAllianceMiddleDialog::kLayout);
    auto* list = screen<ZQGuildMenuManageAllianceMiddleDialog>();
    ASSERT_NE(list, nullptr);
    // The master's own row: neither expel nor an enabled hand-over.
    pressTag(GuildMemberListScreen::rowTag(0));
    ASSERT_NE(popup(), nullptr);
    // Looks the popup up at each call, so the same helper serves the first detail and the one
    // opened after it. A missing button counts as not enabled.
    auto enabled = [this](int tag) {
        auto* button = dynamic_cast<BaseButton*>(popup()->childByTag(tag));
        return button && button->getMenuItem() && button->getMenuItem()->isEnabled();
    };
    EXPECT_FALSE(enabled(ZQGuildMenuManageAllianceMiddleDialog::kDeport));
    EXPECT_FALSE(enabled(ZQGuildMenuManageAllianceMiddleDialog::kDelegate));
    EXPECT_FALSE(popup()->childByTag(ZQGuildMenuManageAllianceMiddleDialog::kLeave)->isVisible());
    popupPress(list, ZQGuildMenuManageAllianceMiddleDialog::kClose);

    pressTag(GuildMemberListScreen::rowTag(1));
    EXPECT_TRUE(enabled(ZQGuildMenuManageAllianceMiddleDialog::kDeport));
    popupPress(list, ZQGuildMenuManageAllianceMiddleDialog::kDeport);
    // This endpoint's result is read from slResult: 1 means done, and 10403 has a message of its
    // own.
    Json::Value refused(Json::objectValue);
    refused["slResult"] = 10403;
    net().answer("guild_manage_member_deport", Answer::json(refused), 1);
    engine::RefPtr<engine::Node> yes = engine::RefPtr<engine::Node>::adopt(new engine::Node());
    yes->setTag(ZQGuildMenuManageAllianceMiddleDialog::kSendDeport);
    // Stands in for the confirmation's yes button. The node is used for both attempts, which is
    // why a RefPtr holds it.
    list->menuDeportPopupCallback(yes.get());
    // The callback is called directly and not through a press, so the request has to be run to its
    // end here before its body and popup are checked.
    settle();
    EXPECT_NE(body("guild_manage_member_deport").find("slDeportUniqueNumber=20106"), std::string::npos);
    EXPECT_EQ(popupText(), "strDeportError1");
    pressPopup(105);
    Json::Value done(Json::objectValue);
    done["slResult"] = 1;
    net().answer("guild_manage_member_deport", Answer::json(done));
    list->menuDeportPopupCallback(yes.get());
    settle();
    // One request comes from opening the screen and one from the accepted expel. The refused
    // attempt before it must not reload, or the count would be 3.
    EXPECT_EQ(sent("guild_member_list"), 2) << "an expel reloads the list";
}

// A typed amount is per member, so what is held against the 1000 goods is the amount times the
// members of the position: 3 in position 3 and 10 in position 6.
TEST_F(GuildManageScreensTest, TypedAmountsStayWithinTheGoodsWithoutWrapping) {
    guild().setGuildGoodsNow(1000);
    net().answer("guild_position_count", Answer::json(counts({{3, 3}, {6, 10}})));
    open(ZQGuildMenuManageDistributionMiddleDialog::kLayout);
    auto* screenPtr = screen<ZQGuildMenuManageDistributionMiddleDialog>();
    ASSERT_NE(screenPtr, nullptr);
    // Sets the text, fires the box's own tag as if typing had ended, and returns what the screen
    // left in the box. Position p has tag 339 + p, so position 6 is 345.
    auto type = [&](int position, const std::string& text) {
        auto* box = dynamic_cast<BaseEditBox*>(screenPtr->childByTag(339 + position));
        // An EXPECT and a plain return, because a fatal ASSERT returns without a value and cannot
        // stand in a lambda that returns a string.
        EXPECT_NE(box, nullptr);
        if (!box) return std::string();
        box->setEditBoxText(text);
        pressTag(339 + position);
        return box->getEditBoxText();
    };
    // The cases build on each other and must keep their order. In the first, 300,000,000 times 10
    // is 3,000,000,000, which would wrap to a negative number in a signed 32-bit total and pass as
    // less than 1000. Next, 100 uses up all 1000, so 1 for position 3 would make 1003 and is
    // undone.
    const struct {
        int position;
        const char* typed;
        int kept;        // the position's amount afterwards
        bool refused;    // the goods popup opened
        const char* box;  // the box's text afterwards
    } cases[] = {
        {6, "300000000", 0, true, "0"},  // 3,000,000,000 in all: past 32 bits, never wrapped below the goods
        {6, "100", 100, false, "100"},   // 1,000: nothing left
        {3, "1", 0, true, "0"},          // rolled back
        {6, "0", 100, false, "100"},     // 0 keeps the amount
        {6, "abc", 100, false, "100"},
        {6, "-5", 100, false, "100"},
        {6, "2147483648", 100, false, "100"},
        {6, "99", 99, false, "99"},
        {4, "5", 0, false, "5"},  // no members: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("position ") + std::to_string(c.position) + " typed " + c.typed);
        EXPECT_EQ(type(c.position, c.typed), c.box);
        // The amounts are indexed from 0, so position 6 is found at index 5.
        EXPECT_EQ(screenPtr->amounts()[static_cast<std::size_t>(c.position - 1)], c.kept);
        // Input that is no positive 32-bit number is dropped without a popup; only going past the
        // goods opens one.
        EXPECT_EQ(popup() != nullptr, c.refused);
        if (c.refused) {
            EXPECT_EQ(popupText(), "strUseGameGuildMaterialError");
            pressPopup(105);
        }
    }
    // The last amount kept is 99 for ten members, 990 in all, which leaves 10 of the 1000.
    EXPECT_EQ(screenPtr->total(), 990);
    EXPECT_EQ(label(screenPtr, 331), "left : 10");
    // Tag 343 is position 4, which the count reply does not name, so it has no members to receive
    // anything.
    auto* empty = dynamic_cast<BaseEditBox*>(screenPtr->childByTag(343));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->getEditBox()->isEnabled()) << "a position without members";
}

// The hours are cut down to whole days before they are used: 36 hours become 1 day and 48 become
// 2.
TEST_F(GuildManageScreensTest, TheCoolTimeCountsWholeDaysAndKeepsTheButtonOff) {
    for (const auto& [hours, days] : {std::make_pair(36, 1), std::make_pair(48, 2)}) {
        SCOPED_TRACE(hours);
        net().reset();
        Json::Value define(Json::objectValue);
        define["ssGuildDistributionCoolTimeHour"] = hours;
        guild().setGuildInfoDefine(define);
        guild().setGuildGoodsNow(1000);
        // One hour of the cool time has passed. Of 1 day 23 hours are left, so the label starts
        // with "0d "; of 2 days 47 hours are left, so it starts with "1d ". Counting the full 36
        // hours would leave 35 and show "1d " in the first pass.
        guild().setDistributedDate(guildmembers::serverNow() - 3600);
        net().answer("guild_position_count", Answer::json(counts({{6, 10}})));
        open(ZQGuildMenuManageDistributionMiddleDialog::kLayout);
        auto* distribution = screen<ZQGuildMenuManageDistributionMiddleDialog>();
        ASSERT_NE(distribution, nullptr);
        auto* button = dynamic_cast<BaseButton*>(distribution->childByTag(105));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->getMenuItem()->isEnabled()) << "while the cool time runs";
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves out the hours, minutes and seconds, which move with the clock.
        EXPECT_EQ(label(distribution, 312).rfind(std::to_string(days - 1) + "d ", 0), 0u) << label(distribution, 312);
        auto* box = dynamic_cast<BaseEditBox*>(distribution->childByTag(345));
        box->setEditBoxText("100");
        pressTag(345);
        pressTag(105);
        // 100 for each of 10 members makes the 1000 asked about, and the second number is the cool
        // time in whole days.
        EXPECT_EQ(popupText(), "ask 1000\n\ncool " + std::to_string(days));
        pressPopup(105);
    }
    // Once the cool time is over the label is empty and the button on.
    guild().setDistributedDate(guildmembers::serverNow() - 2 * 86400);
    // The definition of the last pass still holds, 48 hours or 2 days, and the distribution now
    // lies 2 times 86,400 seconds back. Reaching the end exactly is already enough to turn the
    // button on.
    open(ZQGuildMenuManageDistributionMiddleDialog::kLayout);
    auto* distribution = screen<ZQGuildMenuManageDistributionMiddleDialog>();
    ASSERT_NE(distribution, nullptr);
    EXPECT_TRUE(dynamic_cast<BaseButton*>(distribution->childByTag(105))->getMenuItem()->isEnabled());
}

// Two members keep gates 1 and 2, and two further entries for gate 3 name nobody and a player who
// is not among the members. The parameter is the card of gate 1's keeper, so that an unknown one
// can be tried.
Json::Value tactics(int castleKeeperCard) {
    Json::Value reply = accepted();
    reply["ucResult"] = 1;
    Json::Value first = member(20101, 2, 0);
    // This member's card is given in slot 1 of its Avatar object; the entry's own card number is
    // 0.
    first["Avatar"]["1"]["slAvatarXmlUnique"] = castleKeeperCard;
    reply["member"].append(first);
    reply["member"].append(member(20102, 3, 0));
    // One value is changed and appended again and again. Each append stores a copy, so later
    // changes do not reach the entries already in the list.
    Json::Value keep(Json::objectValue);
    keep["slPlayerUniqueNumber"] = 20101;
    keep["ucGateNumber"] = 1;
    reply["tactics"].append(keep);
    keep["slPlayerUniqueNumber"] = 20102;
    keep["ucGateNumber"] = 2;
    reply["tactics"].append(keep);
    keep["slPlayerUniqueNumber"] = 0;  // nobody
    keep["ucGateNumber"] = 3;
    reply["tactics"].append(keep);
    keep["slPlayerUniqueNumber"] = 555;  // left the guild
    reply["tactics"].append(keep);
    return reply;
}

// The castle level sets how many gates are drawn, at most the two the table has: level 7 still
// gives 2. The reply holds keepers for both gates throughout, so at level 1 the keeper of gate 2
// must not be drawn.
TEST_F(GuildManageScreensTest, TheCastleDrawsItsLevelsGatesAndKeepersWhateverTheirCards) {
    useSampleLevels();
    const struct {
        int castleLevel;
        int gates;
        const char* keepers;
    } cases[] = {{0, 0, ""}, {1, 1, "1:20101"}, {2, 2, "1:20101,2:20102"}, {7, 2, "1:20101,2:20102"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.castleLevel);
        net().reset();
        guild().setGuildUpgradeLevel(kGuildUpgradeCastle, static_cast<std::uint8_t>(c.castleLevel));
        // Card 9999 belongs to the keeper of gate 1, the first to be drawn, so a failure over the
        // card would also cost gate 2 its keeper.
        net().answer("guild_info_tactics", Answer::json(tactics(9999)));
        open(ZQGuildMenuBattleDefenceMiddleDialog::kLayout);
        EXPECT_EQ(sent("guild_info_tactics"), 1) << "asked at any level";
        const auto& drawn = capture_->named("guild_defence_gates");
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back().integer("gates", -1), c.gates);
        EXPECT_EQ(drawn.back().text("keepers"), c.keepers);
        auto* defence = screen<ZQGuildMenuBattleDefenceMiddleDialog>();
        ASSERT_NE(defence, nullptr);
        // The keepers come from the reply and not from the gates drawn, so there are two even at
        // castle level 0.
        EXPECT_EQ(defence->keepers().size(), 2u) << "nobody and a player who left keep no gate";
        engine::Node* castle = defence->childByTag(ZQGuildMenuBattleDefenceMiddleDialog::kCastleLayer);
        ASSERT_NE(castle, nullptr);
        if (c.gates == 2) {
            // A gate's node has its number times 1000 as its tag, so 2000 is gate 2 and the 3000
            // checked below is gate 3.
            EXPECT_EQ(label(castle->childByTag(2000), 300), "M20102") << "drawn after gate 1's unknown card";
        }
        EXPECT_FALSE(castle->childByTag(3000)->isVisible());
    }
}

// Follows the keeper change in both directions: a kept gate is emptied from its detail, then an
// empty one is filled by way of the picker screen.
TEST_F(GuildManageScreensTest, AGateIsClearedWithKeeperZeroAndFilledFromThePicker) {
    useSampleLevels();
    guild().setGuildUpgradeLevel(kGuildUpgradeCastle, 3);
    Json::Value oneKeeper = tactics(1);
    // Keeps the first entry alone, so gate 1 has a keeper and gate 2 is empty.
    oneKeeper["tactics"].resize(1);
    net().answer("guild_info_tactics", Answer::json(oneKeeper));
    open(ZQGuildMenuBattleDefenceMiddleDialog::kLayout);
    auto* defence = screen<ZQGuildMenuBattleDefenceMiddleDialog>();
    ASSERT_NE(defence, nullptr);

    // An empty gate: "NoPermission" for position 3, the picker for the sub-master.
    guild().setPosition(3);
    // The second argument is the gate. The call returns true even where the player lacks the
    // permission; the refusal shows in the popup alone.
    EXPECT_TRUE(defence->targerSpriteCallback(2, 2, 0, 0));
    EXPECT_EQ(popupText(), "NoPermission");
    pressPopup(105);
    // The kept gate's detail clears it with keeper 0.
    guild().setPosition(2);
    EXPECT_TRUE(defence->targerSpriteCallback(2, 1, 0, 0));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->childByTag(ZQGuildMenuBattleDefenceMiddleDialog::kClearKeeper)->isVisible());
    Json::Value done(Json::objectValue);
    done["slResult"] = 1;
    net().answer("guild_manage_tactics_setting", Answer::json(done));
    popupPress(defence, ZQGuildMenuBattleDefenceMiddleDialog::kClearKeeper);
    // A gate is emptied by sending player number 0 with the gate's number; it is the same request
    // that sets a keeper.
    EXPECT_NE(body("guild_manage_tactics_setting").find("slKeeperUniqueNumber=0&ucGateNumber=1"), std::string::npos)
        << body("guild_manage_tactics_setting");
    EXPECT_EQ(sent("guild_info_tactics"), 2) << "the map opens again";

    // The map was opened again after the change, so the screen is fetched anew before the next
    // call.
    defence = screen<ZQGuildMenuBattleDefenceMiddleDialog>();
    ASSERT_NE(defence, nullptr);
    EXPECT_TRUE(defence->targerSpriteCallback(2, 2, 0, 0));
    // The chosen gate is stored in the guild object, where the picker reads it when it sends the
    // new keeper.
    EXPECT_EQ(guild().getSelectedGateNumber(), 2);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_DEFENCE_ALLIANCE");
    // The picker: 20102 keeps gate 2 by the tactics; choosing 20101 sends it for gate 2.
    Json::Value keeps = tactics(1);
    // Drops the entry for gate 1, so 20101 is free and 20102 keeps gate 2.
    keeps["tactics"].removeIndex(0, nullptr);
    net().answer("guild_info_tactics", Answer::json(keeps));
    Json::Value list = accepted();
    list["member"].append(member(20101, 2, 0));
    list["member"].append(member(20102, 3, 0));
    net().answer("guild_member_list", Answer::json(list));
    open(ZQGuildMenuBattleDefenceAllianceMiddleDialog::kLayout);
    auto* picker = screen<ZQGuildMenuBattleDefenceAllianceMiddleDialog>();
    ASSERT_NE(picker, nullptr);
    // The member list says nothing of gates; the label is found by matching the player number with
    // the tactics reply.
    EXPECT_EQ(label(cell(1), 304), "Gate 2");
    Json::Value cards = accepted();
    cards["0"]["slAvatarXmlUnique"] = 1;
    net().answer("pvp_avatar_get", Answer::json(cards));
    pressTag(GuildMemberListScreen::rowTag(0));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->childByTag(ZQGuildMenuBattleDefenceAllianceMiddleDialog::kMakeKeeper)->isVisible());
    popupPress(picker, ZQGuildMenuBattleDefenceAllianceMiddleDialog::kMakeKeeper);
    // The gate number is still the 2 selected on the map. The reply scripted earlier for this
    // request also serves here, as the wire is not reset in this test.
    EXPECT_NE(body("guild_manage_tactics_setting").find("slKeeperUniqueNumber=20101&ucGateNumber=2"), std::string::npos)
        << body("guild_manage_tactics_setting");
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_DEFENCE");
}

// Three ways for the map's request to fail, each with its own text: a refusal inside an otherwise
// accepted reply, an HTTP error and a lost connection.
TEST_F(GuildManageScreensTest, ReplyFaultsShowTheirPopupsAndDrawNoKeepers) {
    useSampleLevels();
    guild().setGuildUpgradeLevel(kGuildUpgradeCastle, 2);
    Json::Value refused = accepted();
    // The rest of the reply says success, so the screen has to look at ucResult as well before it
    // draws any keepers.
    refused["ucResult"] = 0;
    const struct {
        const char* name;
        Answer answer;
        const char* text;
    } cases[] = {
        {"ucResult 0", Answer::json(refused), "ErrorCode 0"},
        {"404", Answer::notFound(), "WebError"},
        {"dropped", Answer::dropped(), "NetworkDisconnect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        net().answer("guild_info_tactics", c.answer);
        open(ZQGuildMenuBattleDefenceMiddleDialog::kLayout);
        EXPECT_EQ(popupText(), c.text);
        auto* defence = screen<ZQGuildMenuBattleDefenceMiddleDialog>();
        ASSERT_NE(defence, nullptr);
        EXPECT_TRUE(defence->keepers().empty());
        pressPopup(105);
    }
    // A refused keeper change names the war; a refused position count leads back.
    Json::Value atWar(Json::objectValue);
    atWar["slResult"] = 10001;
    net().answer("guild_info_tactics", Answer::json(tactics(1)));
    open(ZQGuildMenuBattleDefenceMiddleDialog::kLayout);
    auto* defence = screen<ZQGuildMenuBattleDefenceMiddleDialog>();
    ASSERT_NE(defence, nullptr);
    // Gate 1 has a keeper in this reply, so the call opens the detail that holds the clear button.
    defence->targerSpriteCallback(2, 1, 0, 0);
    net().answer("guild_manage_tactics_setting", Answer::json(atWar));
    popupPress(defence, ZQGuildMenuBattleDefenceMiddleDialog::kClearKeeper);
    EXPECT_EQ(popupText(), "strBattleGuildDefenceErr");
    pressPopup(105);
    // A refused change leaves the player on the map, unlike the refused count below, which leaves
    // the distribution screen with nothing to show.
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_DEFENCE");
    net().answer("guild_position_count", Answer::refused(3));
    open(ZQGuildMenuManageDistributionMiddleDialog::kLayout);
    EXPECT_EQ(popupText(), "ErrorCode 3");
    // Closing the error popup is what leads back to the management menu.
    pressPopup(105);
    EXPECT_EQ(screenName(), "GUILD_MENU_MANAGE") << "the count's error leads back";
}

}  // namespace
}  // namespace start_test
