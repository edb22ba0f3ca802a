// The guild screens on the main menu against a scripted wire: founding pays only on the server's
// success, the no-guild screen checks level and price before it asks, a failed check offers the
// same check again, the guild name's length is counted in characters before anything is sent, a
// blank notice goes out as the standard one, and the guild home without a member list leaves for
// its back target.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/ZQGuildGreetingSettingMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMainMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

// The tests play the server's part through net(): each scripts an answer, opens a guild screen on
// the main menu, presses a tag or a popup's button, and reads back the popup's text, the screen's
// name, the requests counted and the player's data. An answer must be in place before the press
// that asks for it, because every press also settles the screen. SetUp leaves a player outside any
// guild with a RazideRade count of 120; a test that needs a member sets that before showing its
// screen. Tests that loop over cases share one menu and one profile, so they script and set again
// what a round depends on.
constexpr int kPrice = 50;

const char* const kLayouts[] = {"ZQGuildMainMiddleDialog.xml",        "ZQGuild_GreetingSettingMiddleDialog.xml",
                                "ZQGuild_InfoMiddleDialog.xml",       "ZQGuildCreateConditionPopup.xml",
                                "ZQGuild_NamingMiddleDialog.xml",     "ZQDefualtPopup.xml",
                                "ZQDefualtPopup2.xml",                "ZQGuildInfoPopup.xml",                "ZQTextInputPopup.xml"};

// Texts the screens show, each its own key ("ErrorCode" with its code).
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NetworkWait", "strGuildCreateError24Hour",
                             "strGuildCreateError", "strGuildJoinError", "strUseRazideRadeError",
                             "strGuildConditionDes", "ServerResponseDataError", "strGuildNoticePopup",
                             "ChangeTeamNameError3",      "ChangeTeamNameError", "strGuildNaming"};

// The success carries the membership itself: after it the founding test finds the player joined
// and the guild numbered 1001, both taken from info. The refusals' list also holds a code of 0, so
// a zero code alone does not make a founding.
Json::Value created() {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["errcode"] = 0;
    reply["info"]["ucJoinGuild"] = 1;
    reply["info"]["slGuildUniqueNumber"] = 1001;
    reply["info"]["wstrGuildName"] = "Iron Owls";
    reply["info"]["ucPosition"] = 1;
    return reply;
}

// Adds the founding price, a solvent player and presses by tag to the guild screens' fixture.
class GuildScreensTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // ErrorCode keeps its placeholder, so a test matches only the start of the text that is
        // shown. The ampersand is escaped for XML and loads as a plain one, which lets the notice
        // test see it encoded on the wire.
        loadStrings({{"ErrorCode", "ErrorCode %d"}, {"strNoticeText", "No notice &amp; news"}},
                    {std::begin(kKeys), std::end(kKeys)});
        Json::Value prices(Json::objectValue);
        // The row with ID 26 holds the price of founding: the successful founding takes exactly
        // its slNeedPoint.
        prices["raziderade_needs"][0]["ID"] = 26;
        prices["raziderade_needs"][0]["slNeedPoint"] = kPrice;
        game().getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(prices);
        giveCard();
        // Covers the price of 50 twice over, so a refusal that paid by mistake would show as 70
        // and not be hidden by an empty balance.
        profile().SetRazideRadeCount(120);
        profile().SetPVEExp(18400);  // level 30 or above
        profile().SetIsJoinGuild(false);
        game().SetRefreshTime();
        // Layouts, texts, prices and the profile have to be ready by now, as the menu and the
        // screens are built from them. A fatal failure here makes gtest skip the test's body.
        ASSERT_NE(openMenu(), nullptr);
    }
    ZQAbsMiddleDialog* current() const { return LayoutManager::getLayoutManager()->getCurrentMiddleDialog(); }
    // Null both when no screen is up and when the screen is not a DefaultDialog, so callers check
    // it before going on.
    DefaultDialog* currentNode() const {
        return dynamic_cast<DefaultDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    // Hands the screen a bare node that carries nothing but the tag, so no button is looked up and
    // its being hidden or disabled plays no part. The node is held until the screen has settled.
    void pressTag(int tag) {
        engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
        pressed->setTag(tag);
        // Stops before the call through a null screen, but returns from this helper only; the test
        // itself goes on.
        ASSERT_NE(current(), nullptr);
        current()->menuCallback(pressed.get());
        settle();
    }
    // The greeting screen with a staged guild and the greeting typed.
    void typeGreeting(const std::string& text) {
        // The name is staged in the guild data before the screen opens, standing in for the naming
        // step a player would have passed.
        game().getZQGuildData()->setGuildName("Iron Owls");
        showScreen("ZQGuild_GreetingSettingMiddleDialog.xml");
        settle();
        // The edit box sits in group 1000 on this screen, not directly below it. A missing screen,
        // group or box all end as null and fail the assertion below.
        engine::Node* group = currentNode() ? currentNode()->childByTag(1000) : nullptr;
        auto* box = dynamic_cast<BaseEditBox*>(group ? group->childByTag(340) : nullptr);
        ASSERT_NE(box, nullptr);
        box->setEditBoxText(text);
    }
};

// Four refusals run first and must leave the balance at 120 and the player outside a guild; the
// success then pays from that same untouched balance. Code 10012 has a text of its own, the other
// codes share the general one, and a dropped connection shows the network's.
TEST_F(GuildScreensTest, ARefusedFoundingCostsNothingAndOnlyTheSuccessPays) {
    const struct {
        Answer answer;
        const char* text;
    } refusals[] = {{Answer::refused(10012), "strGuildCreateError24Hour"},
                    {Answer::refused(10003), "ErrorCode"},
                    {Answer::refused(0), "ErrorCode"},
                    {Answer::dropped(), "NetworkDisconnect"}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        // Typed anew in each round, because the popup's button has left the greeting screen by the
        // end of the one before.
        typeGreeting("Well met");
        net().answer("guild_create", refusal.answer);
        pressTag(ZQGuildGreetingSettingMiddleDialog::kSave);
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. It is needed where the popup adds the code after "ErrorCode".
        EXPECT_EQ(popupText().rfind(refusal.text, 0), 0u) << popupText();
        EXPECT_EQ(profile().GetRazideRadeCount(), 120);
        EXPECT_FALSE(profile().GetIsJoinGuild());
        // Its button leads back to the no-guild screen.
        pressPopup(105);
        EXPECT_EQ(screenName(), "GUILD_MAIN");
    }
    typeGreeting("Well met");
    net().answer("guild_create", Answer::json(created()));
    // The guild home asks for its member list as it opens, so that request needs an answer too.
    // The refusal's popup is left unpressed, and the home is still the current screen below.
    net().answer("guild_member_list", Answer::refused(0));
    pressTag(ZQGuildGreetingSettingMiddleDialog::kSave);
    // 120 less 50 leaves 70, taken once.
    EXPECT_EQ(profile().GetRazideRadeCount(), 120 - kPrice);
    EXPECT_TRUE(profile().GetIsJoinGuild());
    EXPECT_EQ(game().getZQGuildData()->getGuildUniqueNumber(), 1001);
    EXPECT_EQ(screenName(), "GUILD_INFO");
}

// The save is dropped silently: no request goes out and no popup explains it.
TEST_F(GuildScreensTest, AnEmptyGreetingSendsNothing) {
    typeGreeting("");
    pressTag(ZQGuildGreetingSettingMiddleDialog::kSave);
    EXPECT_EQ(sent("guild_create"), 0);
    EXPECT_EQ(popup(), nullptr);
}

// Each refusal lies one step from passing: a limit one above the player's level, then a balance of
// 49 against a price of 50. At exactly 50 with the level met, the one request goes out.
TEST_F(GuildScreensTest, TheCreationChecksAskTheServerOnlyWhenLevelAndPriceAreMet) {
    const struct {
        const char* what;
        int levelShort;
        int balance;
        int sent;
        const char* layout;
    } cases[] = {{"level one short", 1, 120, 0, "ZQDefualtPopup.xml"},
                 {"price one short", 0, kPrice - 1, 0, "ZQDefualtPopup2.xml"},
                 {"price exactly", 0, kPrice, 1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net().reset();
        // Only the number of requests matters here, so the reply need not be one the screen can
        // use.
        net().answer("guild_create_check", Answer::unreadable());
        // The limit is set relative to the player's own level, so the case holds whatever level
        // the experience gives: a shortfall of 0 makes the two equal, which passes.
        game().getZQGuildData()->setGuildCreatePlayerLevelLimit(
            static_cast<std::int16_t>(guildscreen::playerLevel() + c.levelShort));
        profile().SetRazideRadeCount(c.balance);
        showScreen("ZQGuildMainMiddleDialog.xml");
        settle();
        auto* screen = dynamic_cast<ZQGuildMainMiddleDialog*>(currentNode());
        ASSERT_NE(screen, nullptr);
        // Drops the popups traced while the screen opened, leaving the condition popup and
        // whatever follows it.
        capture_->clear();
        screen->showCreateConditionPopup();
        pressPopup(106);
        EXPECT_EQ(sent("guild_create_check"), c.sent);
        if (c.sent == 0) {
            std::string layout;
            // The condition popup is traced first and the refusal after it, so the loop keeps the
            // last layout opened.
            for (const engine::TraceEvent& e : capture_->named("popup_opened")) layout = e.text("layout");
            EXPECT_EQ(layout, c.layout);
        }
    }
}

TEST_F(GuildScreensTest, AFailedCheckOffersTheSameCheckAgain) {
    for (const char* check : {"guild_create_check", "guild_join_check"}) {
        SCOPED_TRACE(check);
        net().reset();
        // The two failures differ in kind, so the second text proves that a new request was
        // answered and not that the first popup stayed up.
        net().answerInTurn(check, {Answer::dropped(), Answer::notFound()});
        // A limit of 0 lets the player pass both level checks, so that the request is reached.
        game().getZQGuildData()->setGuildCreatePlayerLevelLimit(0);
        game().getZQGuildData()->setGuildJoinPlayerLevelLimit(0);
        showScreen("ZQGuildMainMiddleDialog.xml");
        settle();
        const bool create = std::string(check) == "guild_create_check";
        pressTag(create ? 1105 : 2105);
        // Founding goes through the condition popup first, while joining sends its check straight
        // from the screen's button.
        if (create) pressPopup(106);
        EXPECT_EQ(popupText(), "NetworkDisconnect");
        pressPopup(105);
        EXPECT_EQ(popupText(), "WebError");
        EXPECT_EQ(sent(check), 2) << "the popup's button asked again";
    }
}

TEST_F(GuildScreensTest, AGuildHomeWithoutAMemberListLeavesForItsBackTarget) {
    profile().SetIsJoinGuild(true);
    game().getZQGuildData()->setGuildUniqueNumber(1);
    // An empty object has neither a success nor a member, so the home must stop here and not go on
    // to ask for guild_info_base.
    net().answer("guild_member_list", Answer::json(Json::Value(Json::objectValue)));
    showScreen("ZQGuild_InfoMiddleDialog.xml");
    settle();
    EXPECT_EQ(sent("guild_info_base"), 0);
    EXPECT_EQ(popupText().rfind("ErrorCode", 0), 0u) << popupText();
    pressPopup(105);
    EXPECT_EQ(screenName(), "MAIN");
}

// The accented letter takes two bytes in UTF-8. Two of them are four bytes but two characters and
// are refused like "Ow"; three are six bytes and pass like "Owl". A count of bytes would let the
// four-byte name through.
TEST_F(GuildScreensTest, ANameOfTwoCharactersIsRefusedBeforeAnythingIsSent) {
    const struct {
        const char* name;
        const char* popup;  // the text the popup starts with
        int checks;         // guild_check_name sent after the popup's yes
    } cases[] = {{"", "", 0}, {"Ow", "ChangeTeamNameError3", 0}, {"\xC3\xA9\xC3\xA9", "ChangeTeamNameError3", 0},
                 {"Owl", "Owl", 1}, {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts start from zero again; otherwise the second accepted name would read two checks
        // instead of one.
        net().reset();
        net().answer("guild_check_name", Answer::refused(3));
        showScreen("ZQGuild_NamingMiddleDialog.xml");
        settle();
        auto* box = dynamic_cast<BaseEditBox*>(currentNode() ? currentNode()->childByTag(340) : nullptr);
        ASSERT_NE(box, nullptr);
        box->setEditBoxText(c.name);
        pressTag(52105);  // OK, as the main menu hands it on
        EXPECT_EQ(popupText().rfind(c.popup, 0), 0u) << popupText();
        // The yes button is pressed on the refusal's popup as well, to show that it sends nothing
        // either. The guard covers a name that raises no popup.
        if (popup()) pressPopup(106);
        EXPECT_EQ(sent("guild_check_name"), c.checks);
        if (c.checks == 0) continue;
        // A refused name stays on the screen with its text, whatever the code.
        EXPECT_EQ(popupText(), "ChangeTeamNameError");
        EXPECT_EQ(screenName(), "GUILD_NAMING");
    }
}

// Notices travel as a form field, where a raw ampersand would end the field and a raw plus would
// read as a space. Hence %26 and %2B in the expected texts, and %20 for a space.
TEST_F(GuildScreensTest, AnEmptyOrBlankNoticeIsSentAsTheStandardNoticeEncoded) {
    // One member row is enough for the home to stay open, unlike the empty reply that sends it
    // back.
    Json::Value members(Json::objectValue);
    members["member"][0]["slPlayerUniqueNumber"] = 10005;
    members["member"][0]["ucPosition"] = 1;
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"", "wstrNotice=No%20notice%20%26%20news"},
                 {" ", "wstrNotice=No%20notice%20%26%20news"},
                 {"Raid+loot at 8", "wstrNotice=Raid%2Bloot%20at%208"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        net().reset();
        net().answer("guild_member_list", Answer::json(members));
        net().answer("guild_info_base", Answer::refused(0));
        profile().SetIsJoinGuild(true);
        game().getZQGuildData()->setGuildUniqueNumber(1);
        game().getZQGuildData()->setPosition(1);
        showScreen("ZQGuild_InfoMiddleDialog.xml");
        settle();
        pressTag(2105);
        PopupDialog* input = popup();
        ASSERT_NE(input, nullptr);
        // Here the box hangs directly below the popup, with no group between.
        auto* box = dynamic_cast<BaseEditBox*>(input->childByTag(340));
        ASSERT_NE(box, nullptr);
        box->setEditBoxText(c.typed);
        pressPopup(106);
        std::string body;
        // The ampersand at the end of the prefix keeps out a command whose name merely starts the
        // same. The last match is kept, so a later edit wins over an earlier one.
        for (const std::string& b : ScriptedNetwork::instance().bodies())
            if (b.rfind("cmd=guild_notice_edit&", 0) == 0) body = b;
        // The notice is the body's last field, percent-encoded whole.
        ASSERT_GE(body.size(), std::string(c.sent).size());
        // The size check before this matters: with no body found, the unsigned subtraction would
        // wrap and substr would throw.
        EXPECT_EQ(body.substr(body.size() - std::string(c.sent).size()), c.sent) << body;
    }
}

// The condition popup's pictures and the greeting's are sized by their layouts at the content
// scale; a member's greeting screen is titled as changing the guild's info.
TEST_F(GuildScreensTest, PicturesAreSizedByTheirLayoutsAndAMembersScreensAreTitledAsChanges) {
    engine::Director& director = engine::Director::instance();
    // The factor belongs to the one shared director, so it is kept here to be put back.
    const float before = director.contentScaleFactor();
    director.setContentScaleFactor(2.0f);
    showScreen("ZQGuildMainMiddleDialog.xml");
    settle();
    auto* screen = dynamic_cast<ZQGuildMainMiddleDialog*>(currentNode());
    ASSERT_NE(screen, nullptr);
    screen->showCreateConditionPopup();
    // The condition popup has two groups, each with its picture under tag 200.
    for (int group : {1000, 2000}) {
        engine::Node* picture = popup() && popup()->childByTag(group) ? popup()->childByTag(group)->childByTag(200) : nullptr;
        ASSERT_NE(picture, nullptr) << group;
        EXPECT_FLOAT_EQ(picture->scaleX(), 2.0f) << group;
        EXPECT_FLOAT_EQ(picture->scaleY(), 2.0f) << group;
    }
    pressPopup(105);

    // Set before the screen is shown, since the title is chosen from the membership.
    profile().SetIsJoinGuild(true);
    showScreen("ZQGuild_GreetingSettingMiddleDialog.xml");
    settle();
    // Put back once the greeting is laid out and before its assertions, so a failure there cannot
    // leave the factor changed. The picture checked at the end keeps the scale of 2 it got while
    // being laid out.
    director.setContentScaleFactor(before);
    DefaultDialog* greeting = currentNode();
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(layout::text(greeting->getElement(), "titlename"),
              "ZQ/en/Image/ZQ_Mainmenu_TitleText_GuildManage_ChangeInfo.png");
    engine::Node* picture = greeting->childByTag(1000) ? greeting->childByTag(1000)->childByTag(201) : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->scaleX(), 2.0f);
}

}  // namespace
}  // namespace start_test
