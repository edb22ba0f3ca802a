// Event triggers that wait for the game: field conditions and a frame offset after the event, how
// they are written and refused, and when the runner fires them.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Trace.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"

namespace host {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Between the event name and the step, a trigger may have FIELD=VALUE conditions and one +FRAMES
// offset, in either order. The first word that is neither begins the step. triggerText writes the
// trigger back in one fixed order: the conditions as they came, then the offset.
TEST(ScriptTrigger, ConditionsAndOffsetAreReadUpToTheStep) {
    struct Case {
        const char* line;
        const char* event;
        Fields fields;
        std::int64_t delay;
        StepKind kind;
        const char* written;  // triggerText
    };
    // "+10 id=6 turn=2" is therefore written back as "id=6 turn=2 +10", and a zero offset is left
    // out. "name=" is a condition on an empty value rather than an error. A frame trigger has no
    // event, fields or delay.
    const Case cases[] = {
        {"on battle_state press 3", "battle_state", {}, 0, StepKind::Press, "on battle_state"},
        {"on battle_state id=6 drag 1 2 3 4 5", "battle_state", {{"id", "6"}}, 0, StepKind::Drag,
         "on battle_state id=6"},
        {"on battle_state id=6 +10 drag 1 2 3 4 5", "battle_state", {{"id", "6"}}, 10, StepKind::Drag,
         "on battle_state id=6 +10"},
        {"on battle_state +10 id=6 turn=2 tap 1 1", "battle_state", {{"id", "6"}, {"turn", "2"}}, 10, StepKind::Tap,
         "on battle_state id=6 turn=2 +10"},
        {"on popup_opened file=ZQ/a.xml screenshot x.png", "popup_opened", {{"file", "ZQ/a.xml"}}, 0,
         StepKind::Screenshot, "on popup_opened file=ZQ/a.xml"},
        {"on battle_hint shown=true +0 stop", "battle_hint", {{"shown", "true"}}, 0, StepKind::Stop,
         "on battle_hint shown=true"},
        {"on reply name= stop", "reply", {{"name", ""}}, 0, StepKind::Stop, "on reply name="},
        {"@100 drag 1 2 3 4 5", "", {}, 0, StepKind::Drag, "@100"},
    };
    for (const Case& c : cases) {
        // A failed ASSERT ends the whole test, not just this round, so the trace is what tells
        // which line was being read.
        SCOPED_TRACE(c.line);
        const ScriptParseResult r = parseScript(c.line, "s");
        ASSERT_TRUE(r.steps) << r.error;
        ASSERT_EQ(r.steps->size(), 1u);
        const ScriptStep& s = r.steps->front();
        EXPECT_EQ(s.event, c.event);
        EXPECT_EQ(s.eventFields, c.fields);
        EXPECT_EQ(s.eventDelay, c.delay);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(triggerText(s), c.written);
    }
}

// A refused trigger gives no steps, and its message starts with the file and the line it came
// from.
TEST(ScriptTrigger, BadConditionsAndOffsetsAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# c\non battle_state +x tap 1 1\n", "s:2: bad frame offset \"+x\""},
        {"on battle_state + tap 1 1\n", "s:1: bad frame offset \"+\""},
        {"on battle_state +-3 tap 1 1\n", "s:1: bad frame offset \"+-3\""},
        {"on battle_state +99999999 tap 1 1\n", "s:1: bad frame offset \"+99999999\""},
        {"on battle_state +1 +2 tap 1 1\n", "s:1: a trigger takes one +FRAMES"},
        {"on battle_state =6 tap 1 1\n", "s:1: a trigger's condition is FIELD=VALUE, got \"=6\""},
        {"on battle_state id=6\n", "s:1: missing step after the trigger"},
        {"on battle_state id=6 +4\n", "s:1: missing step after the trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult r = parseScript(c.text, "s");
        EXPECT_FALSE(r.steps);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

// Builds an event from a name and a braced list of fields, so that the calls below can mix numbers
// and booleans as field values.
engine::TraceEvent event(const std::string& name, std::vector<engine::TraceField> fields) {
    return engine::TraceEvent{name, std::move(fields)};
}

// Conditions are compared with the event's typed values: the number 6 meets "id=6" and the boolean
// true meets "shown=true". Fields the trigger does not name, such as turn, are ignored.
TEST(ScriptTrigger, StepFiresAfterTheFirstEventThatMeetsItsConditionsPlusItsOffset) {
    const ScriptParseResult r = parseScript(
        "on battle_state id=6 +10 drag 1 2 3 4 5\n"
        "on battle_state id=6 tap 1 1\n"
        "on battle_hint shown=true stop\n",
        "s");
    ASSERT_TRUE(r.steps) << r.error;
    ScriptRunner runner(*r.steps);
    runner.noteEvent(event("battle_state", {{"id", 5}, {"turn", 1}}), 100);
    runner.noteEvent("battle_state", 101);  // the name alone does not meet "id=6"
    runner.noteEvent(event("battle_hint", {{"shown", false}}), 102);
    runner.noteEvent(event("battle_hint", {}), 102);  // an absent field is not an empty match
    // Frame 200 is far beyond anything these events could have armed. Even the longest wait, from
    // frame 102 with +10, would have ended at 113, so an empty result shows that none of them
    // matched.
    EXPECT_TRUE(runner.takeDue(200).empty());

    // The match at 122 makes the tap due at 122 + 1 = 123 and the drag at 122 + 1 + 10 = 133. Had
    // the event at 130 armed them again, the drag would have come at 141.
    runner.noteEvent(event("battle_state", {{"id", 6}, {"turn", 1}}), 122);
    runner.noteEvent(event("battle_state", {{"id", 6}, {"turn", 2}}), 130);  // does not move the arming
    // The tap is second in the script but fires first, because the due frame decides before the
    // script order does.
    const std::vector<ScriptStep> next = runner.takeDue(123);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].kind, StepKind::Tap);
    EXPECT_TRUE(runner.takeDue(132).empty()) << "ten frames after the frame after the event";
    const std::vector<ScriptStep> later = runner.takeDue(133);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].kind, StepKind::Drag);

    ASSERT_EQ(runner.unfired().size(), 1u);
    EXPECT_EQ(runner.unfired()[0].line, 3);
    runner.noteEvent(event("battle_hint", {{"shown", true}}), 140);
    EXPECT_EQ(runner.takeDue(141).size(), 1u);
    EXPECT_TRUE(runner.unfired().empty());
}

}  // namespace
}  // namespace host
