// The home screen in the main menu: the entry chain's popups one after another, each led on by its
// 105, whatever the history's answer; the notice walk's paging and its bounds; banners that are
// refused keep their placeholder and a list emptied while it turns changes nothing.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "start/MainMenuFixture.h"
#include "common/TimeZoneGuard.h"
#include "engine/MenuItem.h"
#include "game/zq/GameContext.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

// SetUp hands these names to useSampleLayouts before a menu opens. The spelling is part of the
// file names, and the tests compare the same texts with the popup_opened events, so a name changed
// here has to change there too.
constexpr const char* kHomeLayouts[] = {"ZQDailyLoginBonusPopup.xml", "ZQNoticePopupDialog.xml",
                                        "ZQPVPHistoryPopup.xml",      "ZQPVPRecordDetailInfoPopup.xml",
                                        "ZQDefualtPopup3.xml",        "ZQDefualtBannerPopup.xml",
                                        "ZQDefualtPopup.xml",         "ZQNetworkWait.xml"};

// Builds a get_noticelist reply with one row. A unique number of 0 leaves out number, title, text
// and date, which is how the tests script an index that has no notice.
Json::Value noticeRow(int unique, int counter) {
    Json::Value body;
    Json::Value row(Json::objectValue);
    if (unique > 0) {
        row["slUniqueNumber"] = unique;
        row["strTitle"] = "Title";
        // A line feed followed by a carriage return, so that the chain test can see the repair
        // arrive in the popup as "a\n \rb".
        row["strContent"] = "a\n\rb";
        row["dtDate"] = "2026-01-04 12:00:00";
    }
    // Written for an empty row as well, so a walk that meets a gap still gets the number of
    // notices with it.
    row["slCounter"] = counter;
    body["rows"].append(row);
    return body;
}

// Builds a pvp_getenemyhistory reply with opponents Rival0, Rival1 and so on, each of type 1 and
// action 1, which means button 107 and icon 204. Tests that need other outcomes overwrite single
// entries afterwards.
Json::Value history(int entries) {
    Json::Value body;
    body["EnemyHistory"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < entries; ++i) {
        Json::Value entry;
        entry["ssPVPType"] = 1;
        entry["ssActionType"] = 1;
        entry["AvatarInfo"]["wstrNickName"] = "Rival" + std::to_string(i);
        body["EnemyHistory"].append(entry);
    }
    // The array ends in a null element, so history(3) holds four elements of which three are
    // entries. A reader that counted array elements would report one too many.
    body["EnemyHistory"].append(Json::Value());
    return body;
}

// The chain starts as the menu opens, so a test first sets the profile and the scripted answers
// and then calls openMenu. What happened is read back from the captured trace events and from the
// popup on top.
class HomeScreenTest : public MainMenuTest {
 protected:
    // The base SetUp comes first because the lines below use what it prepares. Each test starts
    // with the layouts in place and one card given to the player.
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({std::begin(kHomeLayouts), std::end(kHomeLayouts)});
        giveCard();
        // The card popup a long touch opens, from the packed resources.
        fs::create_directories(writable / "ZQ" / "en" / "xml");
        // fs::copy makes no missing parent folders, hence the create_directories before it.
        // overwrite_existing lets the copy replace a file that is already there, where the plain
        // call would throw.
        fs::copy(fs::path(ZQ_SOURCE_DIR) / "resources" / "archive" / "en" / "ZQ" / "en" / "xml" / "ZQCardInfoPopup.xml",
                 writable / "ZQ" / "en" / "xml" / "ZQCardInfoPopup.xml", fs::copy_options::overwrite_existing);
    }

    // Every step of the chain waits: a login day, a new notice, new history.
    void everyStepWaits() {
        // The marks live in the profile and are cleared as the chain passes them, so this has to
        // run before the menu opens and lasts for one pass.
        ZQUserCommonData& profile = *game().getZQUserCommonData();
        profile.SetDailyLoginDayCount(2);
        profile.SetIsNewNotice(true);
        profile.SetNoticeType(1);
        profile.SetLastNoticeDate(1767528000);
        profile.SetFirstHistoryCheck(true);
        // One new entry, while the chain test's reply carries three. The popup must go by the
        // smaller number and show a single row.
        profile.SetPVPHistoryCount(1);
        profile.SetIsShowPVPPopup(true);
    }

    // The layouts opened on popup floor 1 so far, in order (the waiting popup left out).
    std::vector<std::string> opened() const {
        // Repeated openings of one layout are kept, so back() is the latest popup and size() the
        // number of steps taken since the last capture_->clear(). Popups on other floors, such as
        // a detail over the list, do not count.
        std::vector<std::string> layouts;
        for (const auto& event : capture_->named("popup_opened"))
            if (event.text("floor") == "1" && event.text("layout") != "ZQNetworkWait.xml")
                layouts.push_back(event.text("layout"));
        return layouts;
    }

    // Null while another screen, or none, is the current middle dialog. The failure test relies on
    // that to tell whether the menu still has to be opened.
    ZQMainMiddleDialog* home() const {
        return dynamic_cast<ZQMainMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialog());
    }
};

// Both answers are scripted ahead of openMenu because the daily bonus is already on screen when it
// returns. From there each press of 105 must bring exactly one further popup.
TEST_F(HomeScreenTest, EachPopupOfTheChainLeadsToTheNext) {
    everyStepWaits();
    net().answer("get_noticelist", Answer::json(noticeRow(41, 1)));
    net().answer("pvp_getenemyhistory", Answer::json(history(3)));
    openMenu();
    ASSERT_EQ(screenName(), "MAIN");
    ASSERT_NE(home(), nullptr) << "the first screen is the home screen";
    const std::vector<std::string> steps = {"ZQDailyLoginBonusPopup.xml", "ZQNoticePopupDialog.xml",
                                            "ZQPVPHistoryPopup.xml", "ZQDefualtPopup3.xml"};
    // The size is asserted before back() is looked at: i + 1 popups after i presses. A step that
    // was skipped, or that opened two popups at once, fails here and not at some later step.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(opened().size(), i + 1) << "after step " << i;
        EXPECT_EQ(opened().back(), steps[i]);
        if (steps[i] == std::string("ZQNoticePopupDialog.xml")) {
            auto* text = popup() ? dynamic_cast<BaseTextTableView*>(popup()->childByTag(200)) : nullptr;
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(text->getRows().size(), 1u);
            EXPECT_EQ(text->getRows()[0], "a\n \rb") << "the notice's text, repaired, in the text table";
        }
        if (steps[i] == std::string("ZQPVPHistoryPopup.xml")) {
            ASSERT_NE(popup(), nullptr);
            // Row tags go up by thousands, so 1000 is the first entry and 2000 the second. The
            // second exists in the layout but must stay hidden, although the reply holds three
            // entries.
            engine::Node* row = popup()->childByTag(1000);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(testing_support::probe::shown(row)) << "the new entry's row is shown";
            EXPECT_EQ(testing_support::probe::textOf(row, 300), "Rival0");
            EXPECT_FALSE(testing_support::probe::shown(popup()->childByTag(2000))) << "one new entry, one row";
        }
        // 105 closes the popup and leads on to the next step; after the last one nothing may be
        // left open.
        pressPopup(105);
    }
    EXPECT_EQ(opened().size(), steps.size()) << "the banners (none) open nothing";
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(home()->historyList().size(), 3u) << "the null element is skipped";
    const auto read = capture_->named("pvp_history_read");
    ASSERT_EQ(read.size(), 1u);
    // The smaller of the new count and the list length: min(1, 3) is 1.
    EXPECT_EQ(read[0].text("rows"), "1") << "rows are the new entries, at most the list";
    EXPECT_EQ(std::string(game().getCharValue("dtNoticeLastViewDate")), "2026-01-04 12:00:00");

    // A second feed opens no popup: every step's mark was cleared; the trade list is asked once a
    // process run, its counters recomputed at every feed.
    const int lists = sent("get_exchange_list");
    // Taken before the screen is shown again, so that the checks below see just what the second
    // feed adds.
    const std::size_t rebuilt = capture_->named("exchange_list_rebuilt").size();
    showScreen("ZQMainMiddleDialog.xml");
    settle();
    EXPECT_EQ(opened().size(), steps.size());
    // Not an exact 1: the list is asked once in a process, so an earlier test in the same run may
    // have asked already and this one then sends nothing.
    EXPECT_LE(lists, 1);
    EXPECT_EQ(sent("get_exchange_list"), lists);
    EXPECT_GT(capture_->named("exchange_list_rebuilt").size(), rebuilt);
}

// One menu serves all four faults. The first round opens it and the later ones show the home
// screen again, which starts the chain anew. Whatever the fault, the history popup is passed over
// and the reminder must come.
TEST_F(HomeScreenTest, AFailedHistoryAnswerStillLeadsOn) {
    // A transport error, a missing page, an answer without history and one that does not parse
    // (the debug report is offered, and sending it leads on too).
    const Answer faults[] = {Answer::dropped(), Answer::notFound(), Answer::json(Json::Value(Json::objectValue)),
                             Answer::unreadable()};
    net().answer("senddebugdata", Answer::json(Json::Value(Json::objectValue)));
    for (const Answer& fault : faults) {
        // opened() reads the capture, so without this the popups of the round before would count
        // in this one.
        capture_->clear();
        // The chain clears its marks as it runs. They are set again in each round, or the later
        // rounds would not ask for the history at all.
        game().getZQUserCommonData()->SetFirstHistoryCheck(true);
        game().getZQUserCommonData()->SetIsShowPVPPopup(true);
        game().setDoubleValue("dtLastPlayPVP", 0);
        net().answer("pvp_getenemyhistory", fault);
        const std::size_t offered = capture_->named("debug_report_offered").size();
        // Opening the menu is needed just once; after that showing the home layout feeds the
        // screen and starts the chain.
        if (!home()) openMenu();
        else {
            showScreen("ZQMainMiddleDialog.xml");
            settle();
        }
        ASSERT_FALSE(opened().empty()) << fault.body;
        // In the round with the unreadable answer the debug report stands before the reminder. 105
        // sends it, and the senddebugdata answer scripted above lets the chain go on.
        if (opened().back() == "ZQDefualtPopup.xml") pressPopup(105);
        // The fault is recognised by its body: one report is offered for the unreadable answer and
        // none for the other three.
        EXPECT_EQ(capture_->named("debug_report_offered").size() - offered, fault.body == Answer::unreadable().body ? 1u : 0u)
            << fault.body;
        ASSERT_FALSE(opened().empty());
        EXPECT_EQ(opened().back(), "ZQDefualtPopup3.xml") << "the chain went on to the reminder: " << fault.body;
        pressPopup(105);
        EXPECT_EQ(popup(), nullptr) << fault.body;
    }
}

// Four walks use one open menu: over a gap, over a single notice, over endless empty rows and from
// an empty start. The notice_shown events carry the index and the state of both page buttons.
TEST_F(HomeScreenTest, TheNoticeWalkPagesAndStops) {
    openMenu();
    ZQMainMiddleDialog* screen = home();
    ASSERT_NE(screen, nullptr);
    // Empty at index 1: the walk goes on to 2.
    net().answerInTurn("get_noticelist", {Answer::json(noticeRow(41, 3)), Answer::json(noticeRow(0, 3)),
                                          Answer::json(noticeRow(43, 3))});
    // The first reply has number 41 and counter 3, so index 0 is shown with a next page and no
    // previous one.
    menu()->createNoticeData(true);
    settle();
    auto shown = capture_->named("notice_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().text("previous"), "false");
    EXPECT_EQ(shown.back().text("next"), "true");
    // 106 asks for the next page. Index 1 comes back empty and is passed over without an event, so
    // the second event is already index 2. With a counter of 3 that is the last index, and next
    // turns off.
    pressPopup(106);
    shown = capture_->named("notice_shown");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().text("index"), "2");
    EXPECT_EQ(shown.back().text("next"), "false");
    EXPECT_EQ(shown.back().text("previous"), "true");

    // One notice: neither page button.
    net().answer("get_noticelist", Answer::json(noticeRow(41, 1)), 1);
    menu()->createNoticeData(true);
    settle();
    shown = capture_->named("notice_shown");
    EXPECT_EQ(shown.back().text("next"), "false");
    EXPECT_EQ(shown.back().text("previous"), "false");
    pressPopup(105);

    // Endless empty rows past the first: the walk stops at its bound.
    capture_->clear();
    // The standing answer is an empty row with counter 0. The single turn scripted below goes
    // ahead of it, so index 0 has a notice to show and every request after that finds nothing.
    net().answer("get_noticelist", Answer::json(noticeRow(0, 0)));
    const int before = sent("get_noticelist");
    net().answerInTurn("get_noticelist", {Answer::json(noticeRow(41, 0))});
    menu()->createNoticeData(true);
    settle();
    pressPopup(106);
    // Each settle lets pending replies run. Forty rounds are more than the walk may use, so one
    // without a bound would overrun the limit checked next.
    for (int i = 0; i < 40; ++i) settle();
    // The allowance is 23 requests counted from before the walk. It is an upper limit, so a
    // shorter walk passes too, while the single notice_walk_ended event shows that the walk really
    // came to its end.
    EXPECT_LE(sent("get_noticelist") - before, 2 + 21) << "the walk over empty rows is bounded";
    EXPECT_EQ(capture_->named("notice_walk_ended").size(), 1u);

    // No notice at all when asked: the nothing popup.
    capture_->clear();
    // The one scripted notice is used up, so this time index 0 itself is empty. With nothing to
    // show the player gets a popup that says so, and no notice_shown event is written.
    menu()->createNoticeData(true);
    settle();
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back(), "ZQDefualtPopup.xml") << "the nothing popup";
    EXPECT_TRUE(capture_->named("notice_shown").empty());
}

// Both addresses give no file name, one by ending in a slash and one by "..", so neither may lead
// to a request. The banners themselves still count: bannerCount stays 2 and they keep their
// placeholders.
TEST_F(HomeScreenTest, BannersRefusedOrEmptiedChangeNothing) {
    std::vector<_ST_BANNER> banners(2);
    banners[0].uniqueNumber = 1;
    banners[0].smallImageURL = "http://127.0.0.1:1/banner/";
    banners[0].showSeconds = 1;
    banners[1].uniqueNumber = 2;
    banners[1].smallImageURL = "http://127.0.0.1:1/..";
    banners[1].showSeconds = 1;
    game().getZQUserCommonData()->SetVectorMainBanner(banners);
    openMenu();
    ZQMainMiddleDialog* screen = home();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->bannerCount(), 2);
    auto refused = capture_->named("picture_download_refused");
    ASSERT_FALSE(refused.empty()) << "a name that is no plain file name is not fetched";
    EXPECT_TRUE(capture_->named("picture_download_asked").empty());
    EXPECT_EQ(popup(), nullptr) << "no loading popup stays";

    game().getZQUserCommonData()->SetVectorMainBanner({});
    // The timer's callback is called by hand after the list was emptied behind the screen's back.
    // Turning to the next banner with a size of 0 would divide by zero or index an empty vector.
    screen->schedule_SmallBannerChange(0);
    EXPECT_EQ(screen->bannerCount(), 0) << "an emptied list neither turns nor indexes";
    // Called again because the count is already 0 at the start of this call, unlike in the first
    // one.
    screen->schedule_SmallBannerChange(0);
    EXPECT_EQ(screen->bannerCount(), 0);
}

// Replies are given straight to the download handler, so no network takes part. The one banner set
// beforehand gives the handler a place to show a picture.
TEST_F(HomeScreenTest, OnlyAPngOrJpegBodyIsStoredAndShown) {
    engine::Image image;
    ASSERT_TRUE(image.initWithRGBA(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 120)));
    // A failed encoding becomes an empty string, which the two assertions below stop at. Otherwise
    // the PNG and JPEG rows would run with empty bodies.
    const std::string png = image.encodePNG().value_or("");
    const std::string jpeg = image.encodeJPEG().value_or("");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    std::vector<_ST_BANNER> banners(1);
    banners[0].uniqueNumber = 9;
    banners[0].smallImageURL = "http://127.0.0.1:1/none";
    game().getZQUserCommonData()->SetVectorMainBanner(banners);
    openMenu();
    ZQMainMiddleDialog* screen = home();
    ASSERT_NE(screen, nullptr);

    const struct {
        const char* what;
        std::string url;
        // A std::string with its own length, because picture data holds zero bytes. The GIF row
        // passes 12 for that reason: read as a C string it would end after seven. The nine bytes
        // row keeps the 8-byte PNG signature and one byte more, so a matching start alone must not
        // be enough.
        std::string body;
        const char* stored;  // nullptr: nothing written
    } cases[] = {
        {"a PNG", "http://127.0.0.1:1/img/b.png", png, "ZQ/b.png"},
        {"a JPEG", "http://127.0.0.1:1/img/b.jpg", jpeg, "ZQ/b.jpg"},
        {"a query kept in the name", "http://127.0.0.1:1/img/q.png?x=1", png, "ZQ/q.png?x=1"},
        {"a GIF", "http://127.0.0.1:1/img/g.png", std::string("GIF89a\x01\x00\x01\x00\x00\x00", 12), nullptr},
        {"nine bytes", "http://127.0.0.1:1/img/n.png", png.substr(0, 9), nullptr},
        {"an empty body", "http://127.0.0.1:1/img/e.png", "", nullptr},
        {"a name ending in a slash", "http://127.0.0.1:1/img/", png, nullptr},
        {"a name of two dots", "http://127.0.0.1:1/img/..", png, nullptr},
    };
    for (const auto& c : cases) {
        // The counts checked below are for one case, so the events of the case before have to go.
        capture_->clear();
        CCHttpData* reply =
            CCHttpData::dataWithBytes(c.body.data(), static_cast<int>(c.body.size()), c.url.c_str(), 0);
        screen->initWithDownloadedSmallBannerFile(reply);
        // The test gives up its reference as soon as the handler returns, so the checks below look
        // at events and the cache and not at the reply.
        reply->release();
        const auto saved = capture_->named("picture_download_saved");
        const auto shown = capture_->named("home_banner");
        // Saving and showing go together: a stored picture gives one event of each, a refused one
        // gives neither and exactly one refusal. The last two rows send a good PNG, so there the
        // name alone causes the refusal.
        if (c.stored) {
            ASSERT_EQ(saved.size(), 1u) << c.what;
            EXPECT_EQ(saved[0].text("path"), c.stored) << c.what;
            EXPECT_TRUE(PictureDownload::cached(c.stored)) << c.what;
            ASSERT_EQ(shown.size(), 1u) << c.what;
        } else {
            EXPECT_TRUE(saved.empty()) << c.what;
            EXPECT_TRUE(shown.empty()) << c.what << ": the placeholder stays";
            EXPECT_EQ(capture_->named("picture_download_refused").size(), 1u) << c.what;
        }
    }
}

// Three entries with different outcomes go through the real popup, which ties the rules for
// buttons and icons to the widgets. After that the detail and the opponent's card are opened from
// the rows.
TEST_F(HomeScreenTest, HistoryRowsCarryTheirRowAndShowTheOutcome) {
    testing_support::TimeZoneGuard zone;
    ZQUserCommonData& profile = *game().getZQUserCommonData();
    profile.SetFirstHistoryCheck(true);
    // Three new entries, as many as the reply holds, so that all three rows are filled and can be
    // looked at.
    profile.SetPVPHistoryCount(3);
    Json::Value body = history(3);
    body["EnemyHistory"][1]["ssPVPType"] = 3;
    body["EnemyHistory"][1]["ssActionType"] = 2;
    body["EnemyHistory"][1]["slActionData"] = 6001;
    body["EnemyHistory"][2]["ssPVPType"] = 2;
    body["EnemyHistory"][2]["ssActionType"] = 2;
    body["EnemyHistory"][2]["slActionData"] = 150;
    // Just the last entry gets a leader card. Row 0 stays without one and serves below as the row
    // whose long touch opens nothing.
    body["EnemyHistory"][2]["AvatarInfo"]["slAvatarXmlUnique"] = 101;
    net().answer("pvp_getenemyhistory", Answer::json(body));
    openMenu();
    ASSERT_NE(home(), nullptr);
    ASSERT_FALSE(opened().empty());
    ASSERT_EQ(opened().back(), "ZQPVPHistoryPopup.xml");
    PopupDialog* list = popup();
    ASSERT_NE(list, nullptr);

    using testing_support::probe::shown;
    const struct {
        int row;
        int button;  // the one outcome button shown
        int icon;
    } rows[] = {{0, 107, 204}, {1, 106, 204}, {2, 108, 205}};
    for (const auto& c : rows) {
        // Row 0 has tag 1000 and row 2 has tag 3000.
        engine::Node* cell = list->childByTag((c.row + 1) * 1000);
        ASSERT_NE(cell, nullptr) << c.row;
        // All four outcome buttons exist in every row, so the loop checks that the three others
        // are hidden as well as that the right one shows.
        for (int tag = 105; tag <= 108; ++tag) {
            auto* button = dynamic_cast<BaseButton*>(cell->childByTag(tag));
            ASSERT_NE(button, nullptr) << c.row << "/" << tag;
            EXPECT_EQ(shown(button), tag == c.button) << "row " << c.row << ", button " << tag;
            ASSERT_NE(button->getMenuItem(), nullptr);
            // The four buttons of row 2 all carry 2. The pressed item's tag is thus the index into
            // the history list, and the button's own number can no longer be read from it.
            EXPECT_EQ(button->getMenuItem()->tag(), c.row) << "a row's button carries the row, not its own id";
        }
        EXPECT_EQ(shown(cell->childByTag(204)), c.icon == 204) << c.row;
        EXPECT_EQ(shown(cell->childByTag(205)), c.icon == 205) << c.row;
    }

    // The tournament row's button 106 opens its detail over the list instead of closing anything.
    ASSERT_TRUE(testing_support::probe::press(list->childByTag(2000), 106, [this] { settle(); }));
    EXPECT_EQ(popup(), list) << "the list stays on the first floor";
    const auto detail = capture_->named("pvp_history_detail");
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(detail[0].text("type"), "3");
    // Entry 1 is type 3 with action 2 and a positive material id, which gives mark 203 if the
    // table knows card 6001 and 206 if not. The table is asked here because an id of 0 in the
    // result means not found, and the test should hold with either card data.
    const bool found = game().getZQTheOtherCardData()->getZQMaterialCardInfobyID(6001).id != 0;
    EXPECT_EQ(detail[0].text("mark"), found ? "203" : "206");

    // A long touch on a row's leader face opens the opponent's card; a row without one opens none.
    EXPECT_TRUE(home()->targerSpriteHistoryListCallback(1, 2, 0, 0)) << "a touch start is kept";
    // The first argument is the kind of touch, 1 for a start and 3 for a long touch, and the
    // second is the row.
    EXPECT_FALSE(home()->targerSpriteHistoryListCallback(3, 0, 0, 0)) << "the long touch is not kept";
    EXPECT_TRUE(capture_->named("pvp_history_card").empty()) << "row 0's opponent has no leader card";
    EXPECT_FALSE(home()->targerSpriteHistoryListCallback(3, 2, 0, 0));
    const auto card = capture_->named("pvp_history_card");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0].text("card"), "101");
    // The list holds rows 0 to 2. Row 9 must be turned away before the list is indexed, and the
    // count of card events stays at one.
    EXPECT_FALSE(home()->targerSpriteHistoryListCallback(3, 9, 0, 0)) << "a row past the list opens nothing";
    EXPECT_EQ(capture_->named("pvp_history_card").size(), 1u);
}

// This is where the rule for the invitation shortcut meets the real button. The glint is looked up
// under panel 1000, as is the button.
TEST_F(HomeScreenTest, TheFeedShowsTheLeaderTheGlintAndGatesInvitations) {
    openMenu();
    ASSERT_NE(home(), nullptr);
    engine::Node* panel = home()->childByTag(1000);
    ASSERT_NE(panel, nullptr);
    engine::Node* glint = panel->childByTag(203);
    ASSERT_NE(glint, nullptr);
    EXPECT_TRUE(glint->isVisible());
    // A sprite that was made visible but given no action would pass the line above, so the running
    // action is checked as well.
    EXPECT_GT(glint->runningActionCount(), 0u) << "the glint slides for ever";

    // Hidden is told by visibility alone, and the item stays enabled. Greyed is visible with a
    // disabled item, and shown is both visible and enabled.
    const struct {
        int publisher;
        int loginType;
        bool visible;
        bool enabled;
    } cases[] = {{0, 3, false, true}, {1, 0, true, false}, {1, 3, true, true}, {2, 0, true, true}};
    for (const auto& c : cases) {
        // Both values are set before the screen is shown, because the button gets its state while
        // the screen is fed; a change made afterwards would not be seen by the checks below.
        GameContext::getCtx()->setPublisher(c.publisher);
        game().setIntValue("LoginType", c.loginType);
        showScreen("ZQMainMiddleDialog.xml");
        settle();
        ASSERT_NE(home(), nullptr);
        auto* invite = dynamic_cast<BaseButton*>(home()->childByTag(1000)->childByTag(107));
        ASSERT_NE(invite, nullptr);
        EXPECT_EQ(invite->isVisible(), c.visible) << c.publisher << "/" << c.loginType;
        ASSERT_NE(invite->getMenuItem(), nullptr);
        EXPECT_EQ(invite->getMenuItem()->isEnabled(), c.enabled) << c.publisher << "/" << c.loginType;
    }
}

}  // namespace
}  // namespace start_test
