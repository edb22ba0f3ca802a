/*
 * Drives the message boxes, the missing-file popup and the log, then reads back what they left: a
 * static history and trace events. The histories outlast a single case, so a case that reads one
 * clears it first. Trace events are gathered by a Capture, which is built before the calls it has
 * to see. The file system object is shared too, so its popup switch is set back after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::MessageBox;

TEST(MessageBox, ShownBoxesAreRecordedInOrderAndTraced) {
    MessageBox::clearHistory();
    engine::trace::Capture capture;
    MessageBox::show("can not get file data", "/data/ZQ/en/data/ZQ_Card.xml");
    MessageBox::show("can not get XmlData", "");

    auto shown = MessageBox::history();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "can not get file data");
    EXPECT_EQ(shown[0].text, "/data/ZQ/en/data/ZQ_Card.xml");
    EXPECT_EQ(shown[1].title, "can not get XmlData");
    auto events = capture.named("message_box");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text("title"), "can not get file data");
    EXPECT_EQ(events[0].text("text"), "/data/ZQ/en/data/ZQ_Card.xml");
}

TEST(MessageBox, HistoryKeepsOnlyTheMostRecentBoxes) {
    MessageBox::clearHistory();
    // Ten boxes more than the limit are shown, with texts counting up from "0". The oldest ten,
    // "0" to "9", must drop out, which leaves "10" in front and kHistoryLimit + 9 at the back.
    for (std::size_t i = 0; i < MessageBox::kHistoryLimit + 10; ++i) MessageBox::show("t", std::to_string(i));
    auto shown = MessageBox::history();
    ASSERT_EQ(shown.size(), MessageBox::kHistoryLimit);
    EXPECT_EQ(shown.front().text, "10");
    EXPECT_EQ(shown.back().text, std::to_string(MessageBox::kHistoryLimit + 9));
}

TEST(FileSystem, MissingFilePopupFollowsTheSwitch) {
    engine::FileSystem& fs = engine::FileSystem::instance();
    MessageBox::clearHistory();
    fs.notifyMissing("/nowhere/a.png");
    fs.setPopupNotify(false);
    fs.notifyMissing("/nowhere/b.png");
    // The instance is shared by the whole process, so the switch must go back on or later cases
    // would get no popup.
    fs.setPopupNotify(true);
    auto shown = MessageBox::history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, engine::FileSystem::kMissingFileTitle);
    EXPECT_EQ(shown[0].text, "/nowhere/a.png");
    EXPECT_FALSE(fs.read("/nowhere/c.png"));  // a plain read stays silent
    EXPECT_EQ(MessageBox::history().size(), 1u);
}

TEST(Log, AssertionLineNamesFileFunctionAndLineAndExecutionGoesOn) {
    Log::clearHistory();
    engine::trace::Capture capture;
    Log::assertion("jni/../../Classes/manager/NetworkManager", "setURL", 615);
    // Null names and a negative line must still give a readable line, with "(null)" in place of
    // each name. Getting here at all shows that the first assertion returned to its caller.
    Log::assertion(nullptr, nullptr, -1);

    auto lines = Log::history();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "jni/../../Classes/manager/NetworkManager function:setURL line:615");
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[1].text, "(null) function:(null) line:-1");
    auto events = capture.named("log");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text("tag"), "assert");
    EXPECT_EQ(events[0].text("level"), "error");
    EXPECT_EQ(events[0].text("text"), lines[0].text);
}

TEST(Log, FormattedLinesAreNeverCutAndNullFormatsAreHarmless) {
    Log::clearHistory();
    // The value is far longer than a usual fixed buffer, and the whole line is compared below, so
    // a cut at any length fails the case.
    std::string longValue(100000, 'x');
    Log::print(LogLevel::Info, "texture", "cache: %s (%d)", longValue.c_str(), 3);
    Log::print(LogLevel::Warn, "texture", nullptr);

    auto lines = Log::history();
    // The null format adds no line at all, not even an empty one, so just the first print is
    // counted.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "cache: " + longValue + " (3)");
    EXPECT_EQ(lines[0].tag, "texture");
    EXPECT_EQ(lines[0].level, LogLevel::Info);

    // The number is rounded to 3.1 and filled with zeros to width five, giving 003.1. The text "a"
    // is padded on the right to three characters, and the doubled percent sign prints as one.
    EXPECT_EQ(Log::format("%05.1f|%-3s|%%", 3.14159, "a"), "003.1|a  |%");
    EXPECT_EQ(Log::format(nullptr), "");
    EXPECT_EQ(Log::format("%s", ""), "");
}

TEST(Log, LevelsAreNamedInTheTrace) {
    engine::trace::Capture capture;
    const std::vector<std::pair<LogLevel, const char*>> levels = {{LogLevel::Debug, "debug"},
                                                                  {LogLevel::Info, "info"},
                                                                  {LogLevel::Warn, "warn"},
                                                                  {LogLevel::Error, "error"}};
    // Each level is written once in table order, so event i belongs to levels[i] in the loop
    // below.
    for (const auto& [level, name] : levels) Log::write(level, "t", name);
    auto events = capture.named("log");
    ASSERT_EQ(events.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(events[i].text("level"), levels[i].second);
        // The std::string makes this a comparison of characters, not of pointers.
        EXPECT_EQ(engine::logLevelName(levels[i].first), std::string(levels[i].second));
    }
}

}  // namespace
