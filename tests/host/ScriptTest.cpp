/*
 * Checks how script text becomes steps and how a runner hands those steps out. The parsing tests
 * feed text to parseScript and compare the step it returns, field by field, or the error it gives
 * when a line is refused. The outcome tests also pass the same words, without a trigger, to
 * parseDeviceOutcome. The runner tests build a ScriptRunner from parsed steps, report events with
 * noteEvent and collect steps with takeDue, so the frame numbers passed to those two calls decide
 * what fires.
 */
#include "host/Script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/ScriptRunner.h"

namespace host {
namespace {

// Parses a line that must give exactly one step. It returns a value, so it cannot use the fatal
// ASSERT macros, which need a void function. A bad parse is recorded as a failure and a default
// step comes back, so the caller's own expectations still run and may fail as well.
ScriptStep parseOne(const std::string& line) {
    ScriptParseResult r = parseScript(line, "s.txt");
    EXPECT_TRUE(r.steps) << line << ": " << r.error;
    // The test for missing steps comes first because size() may be read only when the parse gave a
    // list. Past this block, front() has an element to return.
    if (!r.steps || r.steps->size() != 1) {
        ADD_FAILURE() << line << " did not give one step";
        return {};
    }
    return r.steps->front();
}

TEST(Script, StepsAndTheirArgumentsAreParsed) {
    ScriptStep s = parseOne("@120 tap 540 960");
    EXPECT_FALSE(s.onEvent);
    EXPECT_EQ(s.frame, 120);
    EXPECT_EQ(s.kind, StepKind::Tap);
    EXPECT_FLOAT_EQ(s.x1, 540);
    EXPECT_FLOAT_EQ(s.y1, 960);

    // Coordinates may have fractions. The five numbers of a drag are the start, the end and the
    // frame count, so 40.25 lands in y2 and 12 in dragFrames.
    s = parseOne("on scene_replaced drag 10.5 20 30 40.25 12");
    EXPECT_TRUE(s.onEvent);
    EXPECT_EQ(s.event, "scene_replaced");
    EXPECT_EQ(s.kind, StepKind::Drag);
    EXPECT_FLOAT_EQ(s.x1, 10.5f);
    EXPECT_FLOAT_EQ(s.y2, 40.25f);
    EXPECT_EQ(s.dragFrames, 12);

    // Tags may be negative, so the minus sign must survive as part of the number.
    EXPECT_EQ(parseOne("@1 press -45001").tag, -45001);
    // A popup has no fields of its own: the layout file goes to text and the floor, here 2, goes
    // to tag.
    ScriptStep popup = parseOne("@1 popup ZQDefualtPopup.xml 2");
    EXPECT_EQ(popup.kind, StepKind::Popup);
    EXPECT_EQ(popup.text, "ZQDefualtPopup.xml");
    EXPECT_EQ(popup.tag, 2);
    // The optional parameter is kept apart from an empty one: with no second argument it is
    // nullopt, not "". The quotes around 7:2 are removed.
    ScriptStep middle = parseOne("@4 middle ZQShop_GambleMiddleDialog.xml \"7:2\"");
    EXPECT_EQ(middle.kind, StepKind::Middle);
    EXPECT_EQ(middle.text, "ZQShop_GambleMiddleDialog.xml");
    EXPECT_EQ(middle.parameter, std::optional<std::string>("7:2"));
    EXPECT_EQ(parseOne("@4 middle ZQMainMiddleDialog.xml").parameter, std::nullopt);
    // The card id is stored in tag and the second number in experience, which is 0 when the line
    // leaves it out.
    ScriptStep card = parseOne("on load_chain_done cardpopup 1 250");
    EXPECT_EQ(card.kind, StepKind::CardPopup);
    EXPECT_EQ(card.tag, 1);
    EXPECT_EQ(card.experience, 250);
    EXPECT_EQ(parseOne("@1 cardpopup 7").experience, 0);
    // The word with "=" still belongs to the trigger. The step begins at "map", so 5 becomes its
    // tag rather than part of a condition.
    ScriptStep map = parseOne("on middle_changed name=MAIN map 5");
    EXPECT_EQ(map.kind, StepKind::Map);
    EXPECT_EQ(map.tag, 5);
    // A chat step reuses general fields: the action is in name, the room type in tag, the room
    // number in experience and the remaining word in text. Code that reads those fields must look
    // at the step's kind first.
    struct ChatCase {
        const char* line;
        const char* action;
        int type;
        int room;
        const char* text;
    };
    // Room types can be words or numbers. "open" becomes 5 and "private" becomes 4, while a
    // written 3 stays 3. Fields an action does not use stay 0 or empty, so "chat close" gives 0, 0
    // and "".
    const ChatCase chats[] = {
        {"on start_ready chat join", "join", 0, 0, ""},
        {"on middle_changed chat join game", "join", 0, 0, "game"},
        {"@1 chat enter open 2", "enter", 5, 2, ""},
        {"@1 chat enter 3 1001", "enter", 3, 1001, ""},
        {"@1 chat exit private", "exit", 4, 0, ""},
        {"@1 chat send \"hello there\"", "send", 0, 0, "hello there"},
        {"@1 chat peer down", "peer", 0, 0, "down"},
        {"@1 chat close", "close", 0, 0, ""},
    };
    for (const ChatCase& c : chats) {
        ScriptStep chat = parseOne(c.line);
        EXPECT_EQ(chat.kind, StepKind::Chat) << c.line;
        EXPECT_EQ(chat.name, c.action) << c.line;
        EXPECT_EQ(chat.tag, c.type) << c.line;
        EXPECT_EQ(chat.experience, c.room) << c.line;
        EXPECT_EQ(chat.text, c.text) << c.line;
    }
    // Quotes keep a path with a blank as a single argument, and frame 0 is a valid trigger.
    EXPECT_EQ(parseOne("@0 screenshot \"out dir/a.png\"").text, "out dir/a.png");
    // The file goes to text, the motion to name and the position to x1 and y1. The word "loop" may
    // follow the position; without it the flag stays false.
    ScriptStep effect = parseOne("@4 effect ZQ/effect/E.xml ZQ_EFF_BattleStart 320 720.5 loop");
    EXPECT_EQ(effect.kind, StepKind::Effect);
    EXPECT_EQ(effect.text, "ZQ/effect/E.xml");
    EXPECT_EQ(effect.name, "ZQ_EFF_BattleStart");
    EXPECT_FLOAT_EQ(effect.y1, 720.5f);
    EXPECT_TRUE(effect.loop);
    EXPECT_FALSE(parseOne("@4 effect E.xml M 1 2").loop);
    // A pinch shares the drag's fields: 100 and 300 fill x2 and y2, and 20 fills dragFrames.
    ScriptStep pinch = parseOne("@6 pinch 540 900 100 300 20");
    EXPECT_EQ(pinch.kind, StepKind::Pinch);
    EXPECT_FLOAT_EQ(pinch.x2, 100);
    EXPECT_FLOAT_EQ(pinch.y2, 300);
    EXPECT_EQ(pinch.dragFrames, 20);

    // The part after "#" limits how often the fault applies, so "404#1" is a not-found page with
    // times 1. The command it applies to is kept in text.
    ScriptStep fault = parseOne("@1 fault login 404#1");
    EXPECT_EQ(fault.kind, StepKind::Fault);
    EXPECT_EQ(fault.text, "login");
    ASSERT_TRUE(fault.fault.has_value());
    EXPECT_EQ(fault.fault->kind, devserver::FaultKind::NotFoundPage);
    EXPECT_EQ(fault.fault->times, 1);
    // A "*" is accepted in place of a command name, and the number after "errcode:" is kept as the
    // code.
    EXPECT_EQ(parseOne("on start_ready fault * errcode:11013").fault->errcode, 11013);
    ScriptStep cleared = parseOne("@9 fault login none");
    EXPECT_EQ(cleared.kind, StepKind::Fault);
    EXPECT_FALSE(cleared.fault.has_value()) << "none clears the command's fault";
    // The tag is optional, and leaving it out gives nullopt, so a request without a tag cannot be
    // mistaken for one with tag 0.
    EXPECT_EQ(parseOne("@2 widgets 52000").under, std::optional<int>(52000));
    EXPECT_EQ(parseOne("@2 widgets").under, std::nullopt);

    // These steps are a single word. Giving such a step an argument is an error, which the
    // bad-line test checks with "delete now" and "stop 1".
    struct Simple {
        const char* line;
        StepKind kind;
    };
    for (const Simple& c : {Simple{"@3 delete", StepKind::Delete}, Simple{"@3 return", StepKind::Return},
                            Simple{"@3 background", StepKind::Background},
                            Simple{"@3 foreground", StepKind::Foreground}, Simple{"@3 stop", StepKind::Stop}})
        EXPECT_EQ(parseOne(c.line).kind, c.kind) << c.line;
}

// Typed text follows its own rules, since a player may type blanks, quotes or "#". Unquoted text
// is the rest of the line with its outer blanks removed. Text that opens with a quote is read as
// one quoted argument, with escapes.
TEST(Script, TypeTakesTheRestOfTheLineOrOneQuotedText) {
    struct Case {
        const char* line;
        const char* text;
    };
    // Inner blanks survive, so "  spaced   out  " becomes "spaced   out". A quote after the first
    // character is ordinary text, and "#" starts no comment here. Quoting is the way to keep outer
    // blanks or to write a line break as \n. Bytes outside ASCII pass through unchanged.
    const Case cases[] = {
        {"@5 type hello world", "hello world"},
        {"@5 type   spaced   out  ", "spaced   out"},
        {"@5 type it's \"half quoted", "it's \"half quoted"},
        {"@5 type # not a comment", "# not a comment"},
        {"@5 type \"  kept blanks \"", "  kept blanks "},
        {"@5 type \"say \\\"hi\\\"\\n\"", "say \"hi\"\n"},
        {"@5 type \xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},
    };
    for (const Case& c : cases) {
        ScriptStep s = parseOne(c.line);
        EXPECT_EQ(s.kind, StepKind::Type) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
    }
}

// The arguments are the type, two texts and two numbers, in that order. A bare "-" skips a text
// and leaves it absent, which is different from "" for whoever receives the answer.
TEST(Script, AnswerDistinguishesAbsentTextsFromEmptyOnes) {
    ScriptStep s = parseOne("@9 answer 0 \"receipt data\" - 7 -1");
    EXPECT_EQ(s.kind, StepKind::Answer);
    EXPECT_EQ(s.answer.type, 0);
    EXPECT_EQ(s.answer.text1, "receipt data");
    EXPECT_FALSE(s.answer.text2);
    EXPECT_EQ(s.answer.int1, 7);
    EXPECT_EQ(s.answer.int2, -1);

    // Trailing arguments may be left out: the texts are then absent and the number is 0.
    s = parseOne("@9 answer 35");
    EXPECT_FALSE(s.answer.text1);
    EXPECT_FALSE(s.answer.text2);
    EXPECT_EQ(s.answer.int1, 0);

    // Quoting changes the meaning of the dash: "-" in quotes is a text holding one dash, not a
    // skipped argument.
    s = parseOne("@9 answer 25 \"\" \"-\"");
    EXPECT_EQ(s.answer.text1, "");
    EXPECT_EQ(s.answer.text2, "-");
}

TEST(Script, OutcomeStepsChooseHowTheDeviceAnswers) {
    using S = DeviceOutcome::Subject;
    using Ad = DeviceOutcome::AdResult;
    // The whole outcome is compared for each line, including fields its subject does not use.
    // Those keep their defaults, so a purchase still has ad Watched and an ad step still has
    // succeeds true.
    struct Case {
        const char* line;
        S subject;
        bool succeeds;
        Ad ad;
        std::optional<std::string> text;
    };
    // Bare none means no unfinished product and gives nullopt, while "none" in quotes is a product
    // with that name. An ad error without a text takes kDefaultAdError, so its text is present
    // either way.
    const Case cases[] = {
        {"@0 purchase fail", S::Purchase, false, Ad::Watched, std::nullopt},
        {"@0 purchase success", S::Purchase, true, Ad::Watched, std::nullopt},
        {"on scene_replaced kakao fail", S::Kakao, false, Ad::Watched, std::nullopt},
        {"@0 push silent", S::Push, false, Ad::Watched, std::nullopt},
        {"@0 push answer", S::Push, true, Ad::Watched, std::nullopt},
        {"@0 unfinished zq.soulstar.10", S::Unfinished, true, Ad::Watched, std::string("zq.soulstar.10")},
        {"@0 unfinished none", S::Unfinished, true, Ad::Watched, std::nullopt},
        {"@0 unfinished \"none\"", S::Unfinished, true, Ad::Watched, std::string("none")},
        {"@0 ad skip", S::Ad, true, Ad::Skipped, std::nullopt},
        {"@0 ad watch", S::Ad, true, Ad::Watched, std::nullopt},
        {"@0 ad error", S::Ad, true, Ad::Error, std::string(kDefaultAdError)},
        {"@0 ad error \"no fill\"", S::Ad, true, Ad::Error, std::string("no fill")},
    };
    for (const Case& c : cases) {
        ScriptStep s = parseOne(c.line);
        EXPECT_EQ(s.kind, StepKind::Outcome) << c.line;
        EXPECT_EQ(s.outcome.subject, c.subject) << c.line;
        EXPECT_EQ(s.outcome.succeeds, c.succeeds) << c.line;
        EXPECT_EQ(s.outcome.ad, c.ad) << c.line;
        EXPECT_EQ(s.outcome.text, c.text) << c.line;
    }
    // The command line's form is the same text without the trigger.
    std::string error;
    // The description leaves out the quotes around the text: "no fill" is read as one argument and
    // written back as two plain words.
    std::optional<DeviceOutcome> o = parseDeviceOutcome("ad error \"no fill\"", error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(describeOutcome(*o), "ad error no fill");
    // Covers an empty text, a step that is not an outcome, a quoted step name, missing, unknown
    // and extra words, and a quote that is left open.
    for (const char* bad :
         {"", "tap 1 2", "\"purchase\" fail", "purchase", "purchase maybe", "kakao fail now", "unfinished",
          "unfinished a b", "ad", "ad never", "ad skip 3", "ad error a b", "ad error \"open", "push", "push maybe"}) {
        // Clearing first makes the check below meaningful: a message left from the previous round
        // could otherwise pass for a new one.
        error.clear();
        EXPECT_FALSE(parseDeviceOutcome(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Script, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    ScriptParseResult r =
        parseScript("# a script\n\n   \n@1 tap 1 2\r\n  # indented comment\n\t@2 stop\n", "s.txt");
    ASSERT_TRUE(r.steps) << r.error;
    ASSERT_EQ(r.steps->size(), 2u);
    EXPECT_EQ((*r.steps)[0].line, 4);
    EXPECT_EQ((*r.steps)[1].line, 6);
    EXPECT_EQ((*r.steps)[1].kind, StepKind::Stop);
}

// A single bad line refuses the whole script: no steps come back, although a valid step follows
// it.
TEST(Script, BadLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are fragments, searched for anywhere in the error. Several rows pin the edges
    // of a range: floors 0 and 6 are refused around 1 to 5, drag frame counts 0 and 999999 are
    // refused, and 1e400 and 99999999999 are too large for a coordinate and a tag.
    const Case cases[] = {
        {"tap 1 2", "starts with @FRAME"},
        {"@x tap 1 2", "bad frame number"},
        {"@-3 tap 1 2", "bad frame number"},
        {"@ tap 1 2", "starts with @FRAME"},
        {"@5", "missing step"},
        {"on", "needs an event name"},
        {"on scene_replaced", "missing step"},
        {"@5 jump", "unknown step \"jump\""},
        {"@5 tap 1", "usage: tap X Y"},
        {"@5 tap 1 2 3", "usage: tap X Y"},
        {"@5 tap one 2", "two pixel coordinates"},
        {"@5 tap 1e400 2", "two pixel coordinates"},
        {"@5 drag 1 2 3 4", "usage: drag"},
        {"@5 drag 1 2 3 4 0", "frame count"},
        {"@5 drag 1 2 3 4 999999", "frame count"},
        {"@5 drag 1 2 x 4 5", "four pixel coordinates"},
        {"@5 press", "usage: press TAG"},
        {"@5 press ok", "whole-number tag"},
        {"@5 popup a.xml", "usage: popup FILE FLOOR"},
        {"@5 popup a.xml 6", "FLOOR must be 1 to 5"},
        {"@5 popup a.xml 0", "FLOOR must be 1 to 5"},
        {"@5 middle", "usage: middle FILE [PARAMETER]"},
        {"@5 middle a.xml 1 2", "usage: middle FILE [PARAMETER]"},
        {"@5 middle \"\"", "middle needs a layout file"},
        {"@5 map", "usage: map MAP"},
        {"@5 map 5 6", "usage: map MAP"},
        {"@5 map zero", "map id above 0"},
        {"@5 map 0", "map id above 0"},
        {"@5 cardpopup", "usage: cardpopup CARD [EXPERIENCE]"},
        {"@5 cardpopup one", "whole-number card id"},
        {"@5 cardpopup 1 -5", "EXPERIENCE must be"},
        {"@5 chat", "usage: chat join"},
        {"@5 chat dance", "usage: chat join"},
        {"@5 chat join now", "usage: chat join"},
        {"@5 chat enter lobby 2", "room TYPE is open, guild or private"},
        {"@5 chat enter open two", "whole-number room"},
        {"@5 chat send", "usage: chat send TEXT"},
        {"@5 chat send \"\"", "chat send needs a text"},
        {"@5 chat peer sideways", "down or up"},
        {"@5 press 99999999999", "whole-number tag"},
        {"@5 effect E.xml M 1", "usage: effect FILE MOTION X Y [loop]"},
        {"@5 effect E.xml M 1 2 forever", "can only be \"loop\""},
        {"@5 effect E.xml M x 2", "two design coordinates"},
        {"@5 pinch 1 2 3 4", "usage: pinch"},
        {"@5 pinch 1 2 -3 4 5", "cannot be negative"},
        {"@5 pinch 1 2 3 4 0", "frame count"},
        {"@5 type", "usage: type TEXT"},
        {"@5 type \"a\" b", "one quoted text"},
        {"@5 type \"open", "unterminated"},
        {"@5 delete now", "takes no arguments"},
        {"@5 stop 1", "takes no arguments"},
        {"@5 answer", "usage: answer"},
        {"@5 answer x", "whole-number event type"},
        {"@5 answer 1 a b 2 3 4", "usage: answer"},
        {"@5 answer 1 a b x", "INT1"},
        {"@5 answer 1 a b 2 y", "INT2"},
        {"@5 answer 1 \"a\\q\"", "unknown escape"},
        {"@5 answer 1 \"a\"b", "followed by a blank"},
        {"@5 fault login", "usage: fault CMD FAULT|none"},
        {"@5 fault login 404 now", "usage: fault CMD FAULT|none"},
        {"@5 fault login crash", "unknown fault \"crash\""},
        {"@5 fault login 404#0", "unknown fault \"404#0\""},
        {"@5 fault \"\" drop", "needs a command name"},
        {"@5 widgets 1 2", "usage: widgets [TAG]"},
        {"@5 widgets top", "whole-number tag"},
        {"@5 screenshot", "usage: screenshot FILE"},
        {"@5 screenshot \"\"", "needs a file name"},
        {"@5 \"tap\" 1 2", "cannot be quoted"},
        {"@5 purchase", "usage: purchase success|fail"},
        {"@5 kakao maybe", "usage: kakao success|fail"},
        {"@5 unfinished", "usage: unfinished PRODUCT|none"},
        {"@5 ad error a b", "usage: ad watch|skip|error [TEXT]"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("# header\n") + c.line + "\n@9 stop\n";
        ScriptParseResult r = parseScript(text, "dir/s.txt");
        EXPECT_FALSE(r.steps) << c.line;
        // rfind with position 0 can match only at the start, so this checks that the error begins
        // with the file and line.
        EXPECT_EQ(r.error.rfind("dir/s.txt:2: ", 0), 0u) << c.line << " gave: " << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.line << " gave: " << r.error;
    }
}

// Steps are picked by frame, and steps of the same frame keep their order in the script. Here
// frames 2, 1 and 2 give the press at frame 1, then the tap and the stop together at frame 2.
// Taking a step removes it, so asking for frame 2 again gives nothing.
TEST(ScriptRunner, FrameStepsFireAtTheirFrameInScriptOrder) {
    ScriptParseResult r = parseScript("@2 tap 1 1\n@1 press 5\n@2 stop\n", "s");
    ASSERT_TRUE(r.steps);
    ScriptRunner runner(*r.steps);
    EXPECT_TRUE(runner.takeDue(0).empty());
    auto one = runner.takeDue(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].kind, StepKind::Press);
    auto two = runner.takeDue(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].kind, StepKind::Tap);
    EXPECT_EQ(two[1].kind, StepKind::Stop);
    EXPECT_TRUE(runner.takeDue(2).empty());
    EXPECT_EQ(runner.remaining(), 0u);
}

// An event arms the steps that wait for it, and they come due one frame later. Noted at frame 4,
// "ready" gives nothing at 4 and both of its steps at 5, in script order.
TEST(ScriptRunner, EventStepsFireOnceAtTheFrameAfterTheFirstEvent) {
    ScriptParseResult r = parseScript("on ready tap 1 1\non ready press 2\non later stop\n", "s");
    ASSERT_TRUE(r.steps);
    ScriptRunner runner(*r.steps);
    runner.noteEvent("other", 3);
    EXPECT_TRUE(runner.takeDue(4).empty());
    runner.noteEvent("ready", 4);
    EXPECT_TRUE(runner.takeDue(4).empty()) << "an event never fires its step in the same frame";
    runner.noteEvent("ready", 5);  // a second event does not move the first arming
    auto due = runner.takeDue(5);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, StepKind::Tap);
    EXPECT_EQ(due[1].kind, StepKind::Press);
    runner.noteEvent("ready", 6);
    EXPECT_TRUE(runner.takeDue(7).empty()) << "each event step fires once";
    // The step waiting for "later" is still held, since nothing has reported that event so far.
    EXPECT_EQ(runner.remaining(), 1u);

    runner.noteEvent("later", -1);  // before the first frame: fires at frame 0
    // A second runner made from the same steps starts with nothing armed or fired. An event at
    // frame -1 is due at -1 + 1 = 0.
    ScriptRunner early(*r.steps);
    early.noteEvent("later", -1);
    ASSERT_EQ(early.takeDue(0).size(), 1u);
}

}  // namespace
}  // namespace host
