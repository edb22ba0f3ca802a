// The layout manager's trade-list and guild-status replies, and the card list's sort popup.

#include <memory>
#include <string>
#include <vector>

#include "GuideFixture.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "network/CCHttpData.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "manager/StringManager.h"

using guide_test::GuideTest;

namespace {

// Records what the notification centre delivers. Every delivery adds the same word, so the length
// of names counts posts but does not tell which notification came; codes grows only when the
// object sent along is a reply error code.
class Observer : public engine::Ref {
 public:
    void seen(engine::Ref* object) {
        names.push_back("seen");
        if (auto* code = dynamic_cast<LayoutManager::ReplyErrorCode*>(object)) codes.push_back(code->code());
    }
    std::vector<std::string> names;
    std::vector<int> codes;
};

// Adds to the guide fixture the user's game data in the shared context and one observer for the
// notifications a test asks for.
class GameRepliesTest : public GuideTest {
 protected:
    void SetUp() override {
        GuideTest::SetUp();
        GameContext::getCtx()->setZQUserGameData(std::make_unique<ZQUserGameData>());
        // The object starts with one reference of its own; autorelease gives that one back later,
        // and observer_ keeps the observer alive until the test ends.
        observer_ = new Observer();
        observer_->autorelease();
    }
    void TearDown() override {
        // The notification centre is shared by the whole program, so the observer is taken off
        // before its last reference goes; a later post must not reach it.
        engine::NotificationCenter::instance().removeAllObservers(observer_.get());
        GameContext::getCtx()->setZQUserGameData(nullptr);
        GuideTest::TearDown();
    }

    // Valid only between SetUp and TearDown, which put the data into the context and take it out
    // again.
    ZQUserGameData& data() { return *GameContext::getCtx()->getZQUserGameData(); }

    // Leads every name to the same method, so a test that observes two names counts both in one
    // list.
    void observe(const std::string& name) {
        engine::NotificationCenter::instance().addObserver(observer_.get(), &Observer::seen, name);
    }

    // Wraps the text as a server's answer, with its length given rather than found from a
    // terminator. The object comes with a reference for the caller; release drops it, leaving the
    // returned pointer as owner. As a temporary in a handler call it lives until that call is
    // done.
    static engine::RefPtr<CCHttpData> reply(const std::string& body) {
        engine::RefPtr<CCHttpData> data(CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()),
                                                                  "http://127.0.0.1/", 0));
        data->release();
        return data;
    }

    engine::RefPtr<Observer> observer_;
};

// Two rows, the second without slExchangeUniqueNumber. Both are expected in the list, so an absent
// field does not cost the row.
const char* kTrades =
    "{\"success\":\"true\",\"rows\":["
    "{\"slUniqueNumber\":1,\"slExchangeUniqueNumber\":5,\"ucReward_Type\":3,\"slReward_Param\":550,"
    "\"ssReward_Count\":1},"
    "{\"slUniqueNumber\":2,\"ucReward_Type\":2,\"slReward_Param\":100,\"ssReward_Count\":3}]}";

}  // namespace

// Runs the same reply through four handlers. Each must fill the list of its own kind and post
// exactly once; the main layer's handler shares kind 1 with the first but leaves the popup open.
TEST_F(GameRepliesTest, TradeListRepliesFillTheirKindPostOnceAndCloseTheAnsweredPopup) {
    observe(LayoutManager::kNotificationExchangeList);
    write("answered.xml",
          "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\"/></ROOT>");
    using Handler = void (LayoutManager::*)(CCHttpData*);
    struct Case {
        Handler handler;
        int kind;
        bool closes;
    } cases[] = {
        {&LayoutManager::res_exchange_house_tradeList, 1, true},
        {&LayoutManager::res_exchange_house_tradeList_by_mainlayer, 1, false},
        {&LayoutManager::res_guild_exchange_house_tradeList, 2, true},
        {&LayoutManager::res_guild_buffexchange_house_tradeList, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        observer_->names.clear();
        // Kind 1 comes up twice, so its list is emptied first; the two trades counted below are
        // then from this reply.
        data().getExchangeHouseInfo(c.kind)->trades.clear();
        ASSERT_NE(manager().createPriorityPopupDialog(scene_.get(), engine::MenuCallback(), "answered.xml",
                                                      PRIORITY_1STFLOOR),
                  nullptr);
        (manager().*c.handler)(reply(kTrades).get());
        EXPECT_EQ(observer_->names.size(), 1u);
        EXPECT_EQ(data().getExchangeHouseInfo(c.kind)->trades.size(), 2u);
        // Compares two truths: no current popup is right exactly when the handler is one that
        // closes it.
        EXPECT_EQ(manager().getCurrentPopupDialog() == nullptr, c.closes);
        // Takes away the popup the main layer's handler left, so that the next case starts without
        // one. After the other handlers there is nothing left to remove.
        manager().removePriorityPopupDialog(scene_.get());
    }

    // A reply that fails the check changes nothing and posts nothing.
    observer_->names.clear();
    manager().res_exchange_house_tradeList(reply("not json").get());
    EXPECT_TRUE(observer_->names.empty());
    // The two trades are those the second case of the loop put into kind 1.
    EXPECT_EQ(data().getExchangeHouseInfo(1)->trades.size(), 2u);
}

// A successful reply posts the upgrade list only when it carries a status; a refused one posts its
// error code instead, if that is not 0.
TEST_F(GameRepliesTest, GuildStatusPostsTheUpgradeListOrTheServersErrorCode) {
    observe(LayoutManager::kNotificationGuildUpgradeList);
    manager().res_guild_info_status(reply("{\"success\":\"true\",\"status\":{\"x\":1}}").get());
    EXPECT_EQ(observer_->names.size(), 1u);
    manager().res_guild_info_status(reply("{\"success\":\"true\"}").get());
    EXPECT_EQ(observer_->names.size(), 1u);  // nothing to take without a status

    // Starts the registration over, so that the upgrade list's name is not observed twice when the
    // error code's name joins it.
    engine::NotificationCenter::instance().removeAllObservers(observer_.get());
    observer_->names.clear();
    observe(LayoutManager::kNotificationCodeError);
    observe(LayoutManager::kNotificationGuildUpgradeList);
    manager().res_guild_info_status(reply("{\"success\":\"false\",\"errcode\":3021,\"status\":{}}").get());
    EXPECT_EQ(observer_->codes, (std::vector<int>{3021}));
    manager().res_guild_info_status(reply("{\"success\":\"false\",\"errcode\":0,\"status\":{}}").get());
    // The one entry is from code 3021. Both names are observed by now, so it also shows that
    // neither refusal posted the upgrade list.
    EXPECT_EQ(observer_->names.size(), 1u);  // a refusal without a code posts nothing
}

namespace {

// The sort popup: panel 7000 with the seven kinds' marks and buttons 105..111, the filter panels
// 1000 (all) and 2000 (countries), and the close button 104.
const char* kSortPopup =
    "<ROOT><PopupDialog tag=\"POPUPDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
    "<BaseButton tag=\"BUTTON_CLOSE\" src=\"ZQ/Image/button.png\" x=\"0\" y=\"400\"/>"
    "<DefaultDialog tag=\"DEFAULTDLG7\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/pointer.png\"/><UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/pointer.png\"/>"
    "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/pointer.png\"/><UnitSprite tag=\"SPRITE_5\" src=\"ZQ/Image/pointer.png\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG3\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/pointer.png\"/><UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/pointer.png\"/>"
    "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/pointer.png\"/><UnitSprite tag=\"SPRITE_5\" src=\"ZQ/Image/pointer.png\"/>"
    "</DefaultDialog>"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\"/>"
    "<BaseButton tag=\"BUTTON_ACTION3\" src=\"ZQ/Image/button.png\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitSprite tag=\"DEFAULTDLG1\" src=\"ZQ/Image/pointer.png\"/>"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitSprite tag=\"DEFAULTDLG1\" src=\"ZQ/Image/pointer.png\"/><UnitSprite tag=\"DEFAULTDLG2\" src=\"ZQ/Image/pointer.png\"/>"
    "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\"/>"
    "</DefaultDialog>"
    "</PopupDialog></ROOT>";

}  // namespace

// Presses are numbers made of the panel's tag plus the button's tag: 7107 is button 107 in panel
// 7000. The popup is built with the same callback, but the test calls it directly.
TEST_F(GameRepliesTest, SortPopupButtonsChooseKindAndFilterAndCloseRedrawsTheList) {
    write("sort.xml", kSortPopup);
    ZQcardInfoData* cards = data().getZQcardInfoData();
    // Sets the sorting and filter state the presses below change.
    cards->initSortData();
    PopupDialog* popup = manager().createPriorityPopupDialog(
        scene_.get(), engine::MenuCallback(cards, &ZQcardInfoData::menuSortPopupCallback), "sort.xml",
        PRIORITY_1STFLOOR);
    ASSERT_NE(popup, nullptr);
    // Calls the callback with a bare menu item carrying the tag, so a button can be pressed that
    // the layout does not hold. The item is held for the length of the call.
    auto pressTag = [&](int tag) {
        engine::RefPtr<engine::MenuItem> item(engine::MenuItem::create());
        item->setTag(tag);
        cards->menuSortPopupCallback(item.get());
    };
    engine::Node* sortPanel = popup->childByTag(7000);
    // Both levels must exist in the layout; a tag that is not there would be a null pointer here.
    auto visible = [](engine::Node* parent, int a, int b) {
        return parent->childByTag(a)->childByTag(b)->isVisible();
    };

    pressTag(7107);  // the third sort button: kind 2
    EXPECT_EQ(cards->getSortingCardType(), 2);
    EXPECT_FALSE(cards->isSortingReverse());
    // The marks of kind k are in the dialog (k + 1) x 1000, so kind 2 is read in 3000 and kind 0
    // in 1000. Mark 203 is for the chosen kind, 204 for the chosen kind reversed, 201 for one not
    // chosen.
    EXPECT_TRUE(visible(sortPanel, 3000, 203));
    EXPECT_FALSE(visible(sortPanel, 3000, 201));
    EXPECT_TRUE(visible(sortPanel, 1000, 201));
    EXPECT_FALSE(visible(sortPanel, 1000, 203));
    pressTag(7107);  // the same kind again reverses
    EXPECT_TRUE(cards->isSortingReverse());
    EXPECT_TRUE(visible(sortPanel, 3000, 204));
    EXPECT_FALSE(visible(sortPanel, 3000, 203));

    // Group 2000 position 1: the second country; "all" goes off and its mark shows.
    pressTag(2106);
    // Button 106 less the first button 105 gives position 1.
    EXPECT_TRUE(cards->isCardFilter(ZQcardInfoData::kFilterGroupCountry, 1));
    EXPECT_FALSE(cards->isCardFilterAll());
    // A filter's mark is visible while that filter is off. So "all" now shows its mark, the chosen
    // second country hides its own, and the first country, in position 0, still shows one.
    EXPECT_TRUE(popup->childByTag(1000)->childByTag(1000)->isVisible());
    EXPECT_FALSE(popup->childByTag(2000)->childByTag(2000)->isVisible());
    EXPECT_TRUE(popup->childByTag(2000)->childByTag(1000)->isVisible());
    pressTag(1105);  // "all" back on clears every filter
    EXPECT_TRUE(cards->isCardFilterAll());
    EXPECT_FALSE(cards->isCardFilter(ZQcardInfoData::kFilterGroupCountry, 1));
    // The popup has no panel 9000, so the press must leave the filters as they are.
    pressTag(9105);  // no such group: nothing changes
    EXPECT_TRUE(cards->isCardFilterAll());

    // 104 closes the popup, rebuilds the visible list and sets list view 1's rows.
    cards->setisBlankCard(true);
    // Has to exist before the press, since the list is drawn during the callback.
    engine::trace::Capture capture;
    // The close button hangs on the popup itself, whose tag is 21000; hence 21000 + 104. After
    // this press popup and sortPanel may point to freed nodes and are not used again.
    pressTag(21104);
    EXPECT_EQ(manager().getCurrentPopupDialog(), nullptr);
    const auto drawn = capture.named("sort_list_drawn");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].integer("rows"), 1);  // no cards, the blank one
}

// Fills a member by hand, shows the popup and reads back its labels. The layout has two card
// cells, 1000 and 2000, while the member has only a first card.
TEST_F(GameRepliesTest, GuildMemberPopupShowsTheMemberAndArmsOnlyTheCardsHeHas) {
    write("strings.xml",
          "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
          "<String name=\"strGuildPositionText2\" value=\"Deputy\"/>"
          "<String name=\"LevelString\" value=\"Lv.%d\"/></GameString></String>");
    // The file was rewritten, so the table is loaded again; the popup takes the position's name
    // and the level format from it.
    StringManager::getStringManager()->initData("strings.xml", true);
    // The popup is found under this file name, which showGuildAllianceDetailInfoPopup chooses, not
    // the test.
    write("ZQGuildAllianceDetailInfoPopup.xml",
          "<ROOT><PopupDialog tag=\"DEFAULTDLG11\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
          "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/ZQ_TutorialDim.png\"/>"
          "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \"/><UnitTTF tag=\"FONT_TEXT_2\" fontSize=\"20\" src=\" \"/>"
          "<UnitTTF tag=\"FONT_TEXT_4\" fontSize=\"20\" src=\" \"/>"
          "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\">"
          "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \"/><UnitTTF tag=\"FONT_IMG_1\" fontSize=\"20\" src=\" \"/>"
          "<TargetingSprite tag=\"SPRITE_3\" src=\"ZQ/Image/zeropoint.png\" w=\"50\" h=\"50\"/></DefaultDialog>"
          "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/zeropoint.png\">"
          "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \"/>"
          "<TargetingSprite tag=\"SPRITE_3\" src=\"ZQ/Image/zeropoint.png\" w=\"50\" h=\"50\"/></DefaultDialog>"
          "</PopupDialog></ROOT>");
    _ST_GUILDALLIANCE member;
    member.playerUnique = 42;
    member.nickName = "Rin";
    member.position = 2;
    member.contributions = 1234;
    member.lastLogin = "3 hours ago";
    // Only the first card gets an id; the others keep their default values and count as no card.
    member.cards[0].cardId = 550;
    member.cards[0].overLevel = 2;
    PopupDialog* popup = data().getZQGuildData()->showGuildAllianceDetailInfoPopup(
        scene_.get(), recorder_->callback(), TargetingCallback(), member);
    ASSERT_NE(popup, nullptr);
    // Works only for a tag that is there and was laid out as a UnitTTF, which is why the layout
    // uses that type for FONT_IMG_1 too.
    auto text = [](engine::Node* parent, int tag) { return dynamic_cast<UnitTTF*>(parent->childByTag(tag))->string(); };
    // Position 2 picks strGuildPositionText2, put in brackets before the nickname.
    EXPECT_EQ(text(popup, 300), "[Deputy]Rin");
    EXPECT_EQ(text(popup, 301), "1234");
    EXPECT_EQ(text(popup, 303), "3 hours ago");
    EXPECT_EQ(popup->childByTag(200)->opacity(), 120);
    engine::Node* first = popup->childByTag(1000);
    // An overLevel of 2 is shown with a plus sign. The level below goes through "Lv.%d"; the test
    // sets none, and the label reads 1.
    EXPECT_EQ(text(first, 330), "+2");
    EXPECT_EQ(text(first, 300), "Lv.1");
    EXPECT_EQ(text(popup->childByTag(2000), 300), " ");  // no second card: the cell stays as laid out
}
