// The reply ladder, rung by rung: what each kind of reply shows with the command's options, its
// typed result and its trace; the retry popup; a stale-cards code that reloads the cards on confirm.
// The fixture is the start scene's (game data, string table, popups and a scripted wire for the
// reload request); the screen is a plain node of a running scene.

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "common/PopupTraceLines.h"
#include "engine/MenuItem.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "network/CCHttpData.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

using screenkit::ReplyLadder;
using screenkit::ReplyResult;
using screenkit::ReplyVerdict;

// Records the tags of the presses that reach it.
class Screen : public engine::Node {
 public:
    void pressed(engine::Ref* sender) { tags.push_back(screenkit::tagOf(sender)); }
    // The callback is bound to this very node, so the node has to be alive when a popup button is
    // pressed. SetUp makes it a child of the stage.
    engine::MenuCallback callback() { return engine::MenuCallback(this, &Screen::pressed); }
    std::vector<int> tags;
};

constexpr const char* kDropped = "";
// This page is not JSON, yet it has to end as WebError and not as an unreadable reply, so the
// ladder must know it before it gives up on parsing.
constexpr const char* kNotFound = "<html><body><h1>404 Not Found</h1></body></html>";

class ReplyLadderTest : public KitTest {
 protected:
    void SetUp() override {
        KitTest::SetUp();
        // Texts with the formats the ladder fills.
        useStrings(
            "<String name=\"NetworkDisconnect\" value=\"Lost\"/><String name=\"WebError\" value=\"Web\"/>"
            "<String name=\"ErrorCode\" value=\"Error %d\"/><String name=\"SyncCard\" value=\"Sync\"/>"
            "<String name=\"strNoFriend\" value=\"No such friend\"/>"
            "<String name=\"strTwoNames\" value=\"%s meets %s\"/>");
        screen_ = engine::makeNode<Screen>();
        stage_->addChild(screen_);
    }

    // Feeds one body and transport code to the ladder as a finished reply and leaves the popup
    // lines of that reply alone in lines_. A transport of 0 means the wire reported no error. Each
    // call replaces lines_, so compare it before the next run.
    ReplyResult run(const ReplyLadder& ladder, const std::string& body, int transport = 0) {
        CCHttpData* reply =
            CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()), "http://127.0.0.1/", transport);
        // The mark is an index, not an iterator, because the run appends events and a growing
        // container may invalidate iterators.
        const std::size_t from = capture_->events().size();
        ReplyResult result = ladder.run(screen_, reply);
        // The reply is released right after the run, while the tests go on reading the result, so
        // the result has to stand on its own.
        reply->release();
        lines_ = testing_support::popupTraceLines(capture_->events().begin() + static_cast<std::ptrdiff_t>(from),
                                                  capture_->events().end());
        return result;
    }

    // The "reply_ladder" events so far, as "cmd outcome verdict code text".
    std::vector<std::string> ladderEvents() const {
        std::vector<std::string> out;
        // The text comes last and may be missing, which leaves a trailing space, as in "unreadable
        // unreadable 0 " with nothing after it.
        for (const engine::TraceEvent& e : capture_->named("reply_ladder"))
            out.push_back(e.text("cmd") + " " + e.text("outcome") + " " + e.text("verdict") + " " + e.text("code") +
                          " " + e.text("text"));
        return out;
    }

    // The button is looked up by its own tag, but the tag returned is that of the menu item inside
    // it, which is the one a retag changes and a handler receives. The result is -1 without a
    // popup, a button of that tag or a menu item.
    int itemTag(int button) const {
        auto* widget = popup() ? dynamic_cast<BaseButton*>(popup()->childByTag(button)) : nullptr;
        return widget && widget->getMenuItem() ? widget->getMenuItem()->tag() : -1;
    }

    Screen* screen_ = nullptr;
    std::vector<std::string> lines_;
};

TEST_F(ReplyLadderTest, EachRungShowsItsAnswerAndReturnsItsVerdict) {
    struct Case {
        const char* name;
        std::string body;
        int transport;
        // Applied to the case's ladder after the common handlers are set; it takes the ladder by
        // reference because it changes it.
        std::function<void(ReplyLadder&)> options;
        ReplyVerdict verdict;
        long long code;
        std::vector<std::string> popup;  // sound, popup and text lines
        int reports;                     // debug reports asked
        int leaves;                      // maintenance answers
    };
    // The lines are compared as a whole, so their order counts as well: the sound, then the popup,
    // then the text of its label 300.
    const std::vector<std::string> lost = {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1",
                                           "text 300 Lost"};
    const auto none = [](ReplyLadder&) {};
    // The cases follow the order in which the ladder judges. A transport error wins over the body,
    // so "success":"true" with transport 28 still shows "Lost". Then come the missing page, the
    // check that the reply is a JSON object, and maintenance, which wins over a success in the
    // same reply. Last comes the result: it has to match the expected text, and if it does not,
    // the code picks the popup. Code 0 opens none unless the ladder asks for it.
    const Case cases[] = {
        {"no bytes and a transport error", kDropped, 7, none, ReplyVerdict::Handled, 0, lost, 0, 0},
        {"a body but a transport error", R"({"success":"true"})", 28, none, ReplyVerdict::Handled, 0, lost, 0, 0},
        {"the web server's missing page", kNotFound, 0, none, ReplyVerdict::Handled, 0,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Web"}, 0, 0},
        {"not JSON goes to the report alone", "not json", 0, none, ReplyVerdict::Unreadable, 0, {}, 1, 0},
        {"a JSON array is no answer", "[1,2]", 0, none, ReplyVerdict::Unreadable, 0, {}, 1, 0},
        {"a JSON object holding the missing page's words is data", R"({"success":"true","t":"404 Not Found"})", 0,
         none, ReplyVerdict::Ok, 0, {}, 0, 0},
        {"maintenance with the test on", R"({"ucMaintainenceMode":true,"success":"true"})", 0, none,
         ReplyVerdict::Handled, 0, {}, 0, 1},
        {"maintenance with the test off goes on", R"({"ucMaintainenceMode":true,"success":"true"})", 0,
         [](ReplyLadder& l) { l.withoutMaintenanceTest(); }, ReplyVerdict::Ok, 0, {}, 0, 0},
        {"success", R"({"success":"true"})", 0, none, ReplyVerdict::Ok, 0, {}, 0, 0},
        {"refused with code 0 shows nothing", R"({"success":"false","errcode":0})", 0, none, ReplyVerdict::Handled,
         0, {}, 0, 0},
        {"refused with code 0 and its popup", R"({"success":"false","errcode":0})", 0,
         [](ReplyLadder& l) { l.withPopupForCodeZero(); }, ReplyVerdict::Handled, 0,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 0"}, 0, 0},
        {"refused with a code", R"({"success":"false","errcode":7})", 0, none, ReplyVerdict::Handled, 7,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 7"}, 0, 0},
        {"a code given as text", R"({"success":"false","errcode":"12"})", 0, none, ReplyVerdict::Handled, 12,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 12"}, 0, 0},
        {"success given as a boolean is not the text", R"({"success":true,"errcode":3})", 0, none,
         ReplyVerdict::Handled, 3,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 3"}, 0, 0},
        {"a code of another type reads as 0", R"({"success":"false","errcode":{"n":7}})", 0, none,
         ReplyVerdict::Handled, 0, {}, 0, 0},
        {"no result at all is refused with code 0", R"({"other":null})", 0, none, ReplyVerdict::Handled, 0, {}, 0,
         0},
        {"null result and code", R"({"success":null,"errcode":null})", 0, none, ReplyVerdict::Handled, 0, {}, 0, 0},
        {"an array where the result's text stands", R"({"success":["true"],"errcode":[7]})", 0, none,
         ReplyVerdict::Handled, 0, {}, 0, 0},
        {"a 64-bit code", R"({"success":"false","errcode":8589934592})", 0,
         [](ReplyLadder& l) { l.withCodeText({8589934592LL, "strNoFriend", {}, {}}); }, ReplyVerdict::Handled,
         8589934592LL,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 No such friend"}, 0, 0},
        {"another error key", R"({"success":"false","errcode":1,"errCode":9})", 0,
         [](ReplyLadder& l) { l.withErrorKey("errCode"); }, ReplyVerdict::Handled, 9,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 9"}, 0, 0},
        {"slResult's own code and text", R"({"slResult":10501})", 0,
         [](ReplyLadder& l) { l.withResultKey("slResult", "0").withCodeText({10501, "strNoFriend", {}, {}}); },
         ReplyVerdict::Handled, 10501,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 No such friend"}, 0, 0},
        {"slResult ok", R"({"slResult":0})", 0, [](ReplyLadder& l) { l.withResultKey("slResult", "0"); },
         ReplyVerdict::Ok, 0, {}, 0, 0},
        {"ucResult given as text", R"({"ucResult":"4"})", 0, [](ReplyLadder& l) { l.withResultKey("ucResult", "0"); },
         ReplyVerdict::Handled, 4,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Error 4"}, 0, 0},
        {"a code's text with arguments from the reply", R"({"success":"false","errcode":20,"a":"Ann","b":"Bo"})", 0,
         [](ReplyLadder& l) {
             // The function receives the parsed reply and returns the arguments in the order of
             // the format's placeholders: "Ann" and "Bo" turn "%s meets %s" into "Ann meets Bo".
             // The next case gives no function, so the two placeholders have nothing to fill them
             // and the raw format is shown.
             l.withCodeText({20, "strTwoNames",
                             [](const Json::Value& reply) {
                                 return std::vector<screenkit::TextArgument>{reply["a"].asString(),
                                                                             reply["b"].asString()};
                             },
                             {}});
         },
         ReplyVerdict::Handled, 20,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 Ann meets Bo"}, 0, 0},
        {"a code's text whose format does not match is shown as it is", R"({"success":"false","errcode":21})", 0,
         [](ReplyLadder& l) { l.withCodeText({21, "strTwoNames", {}, {}}); }, ReplyVerdict::Handled, 21,
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 %s meets %s"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup of the previous case has to go first, because each case expects its own on
        // floor 1. This happens before run() sets its mark, so the closing does not appear among
        // the case's lines.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen_);
        int reports = 0;
        int leaves = 0;
        // A new ladder for each case keeps one case's options from leaking into the next.
        ReplyLadder ladder("cmd_under_test");
        // Both handlers are set for every case, so a case that expects 0 also proves that its
        // reply did not stray onto these rungs.
        ladder.onUnreadable([&] { ++reports; }).onMaintenance([&] { ++leaves; });
        c.options(ladder);
        const ReplyResult result = run(ladder, c.body, c.transport);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(lines_, c.popup);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(leaves, c.leaves);
        // ok() has to agree with the verdict and also needs a parsed object. For "[1,2]" both
        // sides are false: the value is no object and the verdict is Unreadable.
        EXPECT_EQ(result.ok(), result.value.isObject() && c.verdict == ReplyVerdict::Ok);
    }
}

TEST_F(ReplyLadderTest, TraceNamesTheCommandOutcomeCodeAndTextOfEachReply) {
    // One ladder judges all six replies. run() takes it as const, so nothing from one reply may be
    // kept in it for the next. The empty handlers are there because two of the replies end in
    // them.
    const ReplyLadder ladder = ReplyLadder("get_ranks_pvpinfo").onUnreadable([] {}).onMaintenance([] {});
    run(ladder, kDropped, 7);
    run(ladder, kNotFound);
    run(ladder, "not json");
    run(ladder, R"({"ucMaintainenceMode":true})");
    run(ladder, R"({"success":"false","errcode":7})");
    run(ladder, R"({"success":"true"})");
    // The outcome tells what kind of reply came in, and the verdict tells what the caller has left
    // to do. A refusal with code 7 is therefore "usable", since it could be read, yet "handled",
    // since its popup is already up. The first line has code 0 although the transport gave 7: the
    // code field holds the server's code, not the wire's.
    EXPECT_EQ(ladderEvents(), (std::vector<std::string>{
                                  "get_ranks_pvpinfo network_error handled 0 NetworkDisconnect",
                                  "get_ranks_pvpinfo not_found handled 0 WebError",
                                  "get_ranks_pvpinfo unreadable unreadable 0 ",
                                  "get_ranks_pvpinfo maintenance handled 0 ",
                                  "get_ranks_pvpinfo usable handled 7 ErrorCode",
                                  "get_ranks_pvpinfo usable ok 0 ",
                              }));
}

TEST_F(ReplyLadderTest, LadderClosesTheWaitingPopupAndStoresTheServerVersion) {
    // The popup is opened before run() sets its mark, so the closing is the only popup line the
    // run should leave.
    ReplyLadder::openWaitingPopup(screen_);
    ASSERT_NE(popup(), nullptr);
    run(ReplyLadder("cmd"), R"({"success":"true","slGoogleVersion":18010899})");
    EXPECT_EQ(popup(), nullptr) << "the waiting popup closed";
    EXPECT_EQ(lines_, (std::vector<std::string>{"popup_closed ZQNetworkWait.xml floor 1"}));
    EXPECT_EQ(game().getZQUserCommonData()->GetServerVersion(), 18010899);

    ReplyLadder::openWaitingPopup(screen_);
    // This reply carries another version, 18010999. Only because it differs from the stored
    // 18010899 can the last check show that it was not stored.
    run(ReplyLadder("cmd").keepingWaitingPopup().withoutServerVersion(),
        R"({"success":"true","slGoogleVersion":18010999})");
    EXPECT_NE(popup(), nullptr) << "the screen closes it itself";
    EXPECT_EQ(game().getZQUserCommonData()->GetServerVersion(), 18010899);
}

TEST_F(ReplyLadderTest, ErrorPopupPressReachesTheHandlerWithTheRetaggedIdOrClosesThePopup) {
    // The retag covers both buttons, so the handler sees 1110 whichever one is pressed and cannot
    // tell 105 from 106.
    run(ReplyLadder("cmd").withRetag(1110).withHandler(screen_->callback()), kDropped, 7);
    EXPECT_EQ(itemTag(105), 1110);
    EXPECT_EQ(itemTag(106), 1110);
    pressPopup(105);
    EXPECT_EQ(screen_->tags, std::vector<int>{1110});

    // Clearing the first popup makes sure that the popup found, pressed and closed below is the
    // one from the second reply.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen_);
    run(ReplyLadder("cmd"), R"({"success":"false","errcode":7})");
    ASSERT_NE(popup(), nullptr);
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr) << "without a handler the press closes the popup";
}

TEST_F(ReplyLadderTest, ScreenThatShowsItsOwnErrorsGetsTheJudgementInsteadOfThePopup) {
    std::vector<std::string> shown;
    // The screen's function gets the judged result and the finished text. The string's key travels
    // in the result, so a screen can go by the key or simply show the text.
    const ReplyLadder ladder = ReplyLadder("cmd").showingErrorsWith(
        [&](const ReplyResult& result, const std::string& text) {
            shown.push_back(std::string(replycheck::name(result.outcome)) + " " + result.textKey + " " + text);
        });
    run(ladder, kNotFound);
    run(ladder, R"({"success":"false","errcode":5})");
    // Code 5 has no text of its own, so it falls back to ErrorCode, whose "Error %d" is filled
    // before the function is called.
    EXPECT_EQ(shown, (std::vector<std::string>{"not_found WebError Web", "usable ErrorCode Error 5"}));
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ReplyLadderTest, StaleCardsCodeAsksToSyncAndTheConfirmReloadsTheCardsThenRebuildsTheScreen) {
    // The lambda is called on the spot to build the answer. It is scripted before the popup opens
    // because the press below sends the request. Success alone, without any cards, is enough for
    // the reload to count as done.
    net().answer("syncgamedata", Answer::json([] {
                     Json::Value reply(Json::objectValue);
                     reply["success"] = "true";
                     return reply;
                 }()));
    int rebuilt = 0;
    // The ladder is a temporary and is gone once this statement ends, while the press that reloads
    // the cards comes later. Whatever the popup needs, the rebuild function included, must have
    // been copied out of the ladder by then.
    run(ReplyLadder("avatar_sell").onCardsSynced([&] { ++rebuilt; }), R"({"success":"false","errcode":5000})");
    EXPECT_EQ(lines_, (std::vector<std::string>{"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1",
                                                "text 300 Sync"}));
    EXPECT_TRUE(net().commands().empty()) << "nothing is sent before the player confirms";
    // The confirm runs the whole chain: the popup closes, syncgamedata goes out, its answer is
    // taken and then the screen is rebuilt, once.
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(net().commands(), std::vector<std::string>{"syncgamedata"});
    EXPECT_EQ(capture_->named("cards_synced").size(), 1u);
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(ReplyLadderTest, FailedCardReloadShowsItsErrorAndTheScreenIsNotRebuilt) {
    // The first reply is the same refusal with code 5000 as in the test above; only the wire fails
    // this time, and only for the reload.
    net().answer("syncgamedata", Answer::dropped());
    int rebuilt = 0;
    run(ReplyLadder("avatar_sell").onCardsSynced([&] { ++rebuilt; }), R"({"success":"false","errcode":5000})");
    pressPopup(105);
    EXPECT_EQ(net().commands(), std::vector<std::string>{"syncgamedata"});
    // "Lost" is the text of NetworkDisconnect, so the popup on show is no longer the "Sync"
    // question but the error of the second request.
    EXPECT_EQ(popupText(), "Lost") << "the reload's own failure shows on the running scene";
    EXPECT_TRUE(capture_->named("cards_synced").empty());
    EXPECT_EQ(rebuilt, 0);
}

TEST_F(ReplyLadderTest, RetryPopupCarriesTheScreensIdOnBothButtonsAndCallsItsHandlerOnce) {
    // No ladder runs here, so the test sets its own mark in the events, as run() does.
    const std::size_t from = capture_->events().size();
    screenkit::openRetryPopup(screen_, "Lost", 1107, screen_->callback());
    EXPECT_EQ(testing_support::popupTraceLines(capture_->events().begin() + static_cast<std::ptrdiff_t>(from),
                                               capture_->events().end()),
              (std::vector<std::string>{"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1",
                                        "text 300 Lost"}));
    EXPECT_EQ(itemTag(105), 1107);
    EXPECT_EQ(itemTag(106), 1107);
    // The two presses go to different buttons, but both carry 1107, so the handler could not tell
    // a second call from a new retry. The popup itself has to accept one press only.
    pressPopup(106);
    pressPopup(105);
    EXPECT_EQ(screen_->tags, std::vector<int>{1107}) << "a second press of the same popup does nothing";
}

}  // namespace
}  // namespace start_test
