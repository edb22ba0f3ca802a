/*
 * Checks that settings survive from one instance to the next through an XML file, and what happens
 * when that file is missing, damaged or can't be written. Setters change values in memory, and
 * flush() or the destructor carries them to disk. Opening a second UserDefault on the same path
 * therefore shows what the file holds, apart from what the first instance remembers. A damaged
 * file is moved to a ".corrupt" name when an instance is constructed, before new values may be
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"

namespace {

using engine::UserDefault;
using testing_support::TempFolder;

TEST(UserDefault, EveryTypedValueSurvivesAFreshInstance) {
    TempFolder dir;
    const std::string path = dir.file("UserDefault.xml");
    // The values need every digit to come back exactly, or lie at the edges of the type: negative
    // zero, the smallest subnormal and infinity.
    const std::vector<double> doubles = {0.1,
                                         1.0 / 3.0,
                                         -0.0,
                                         123456789.123456789,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::infinity()};
    // 16777217 is one more than a float can hold exactly, so it is already rounded to 16777216
    // here. The file must return that rounded value.
    const std::vector<float> floats = {0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::denorm_min()};
    const std::vector<int> ints = {0, -1, 600, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    // Texts that an XML file could easily lose: markup characters, whitespace, line ends, UTF-8.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"PlayerID", "123456789"},
        {"markup", "<a href=\"x\">&amp; 'q' </a>]]>"},
        {"spaces only", "   "},
        {"line ends", "one\r\ntwo\rthree\n"},
        {"tabs\tin key", "\tlead"},
        {"utf8 \xed\x95\x9c", "\xea\xb8\x80\xec\x9e\x90 \xf0\x9f\x98\x80"},
        {"empty", ""},
        {"key with \"quotes\" & <angles>\nand a newline", "v"},
    };

    {
        // The inner scope ends this instance before the file is opened again, so the values below
        // can only come from disk.
        UserDefault settings(path);
        for (std::size_t i = 0; i < doubles.size(); ++i)
            settings.setDouble("d" + std::to_string(i), doubles[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) settings.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) settings.setInteger("i" + std::to_string(i), ints[i]);
        for (const auto& [key, value] : texts) settings.setString(key, value);
        settings.setBool("Guide_3_1001", true);
        settings.setBool("BAPMUS", false);
        ASSERT_TRUE(settings.flush());
    }

    UserDefault again(path);
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        // The default 42 is in none of the lists, so a lost key shows up as a mismatch.
        double got = again.getDouble("d" + std::to_string(i), 42.0);
        // Compares the bytes, because == would accept 0.0 in place of -0.0.
        EXPECT_EQ(std::memcmp(&got, &doubles[i], sizeof got), 0)
            << "double " << doubles[i] << " came back " << got;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float got = again.getFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0)
            << "float " << floats[i] << " came back " << got;
    }
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(again.getInteger("i" + std::to_string(i), 42), ints[i]);
    for (const auto& [key, value] : texts) EXPECT_EQ(again.getString(key, "missing"), value) << key;
    // Both booleans are read with the opposite default, so a missing key can't pass for the stored
    // value.
    EXPECT_TRUE(again.getBool("Guide_3_1001", false));
    EXPECT_FALSE(again.getBool("BAPMUS", true));
    double nan = std::numeric_limits<double>::quiet_NaN();
    again.setDouble("nan", nan);
    // NaN is not equal to itself, so it needs isnan. This one is read back from memory, without a
    // trip through the file.
    EXPECT_TRUE(std::isnan(again.getDouble("nan", 0.0)));
}

TEST(UserDefault, MissingKeysAndTextsOfAnotherTypeGiveTheDefault) {
    TempFolder dir;
    UserDefault settings(dir.file("s.xml"));
    settings.setString("word", "abc");
    settings.setString("decimal", "1.5");
    // Twenty digits exceed the range of int. The getter must return the default, not a clamped or
    // wrapped number.
    settings.setString("huge", "99999999999999999999");
    settings.setInteger("number", 5);

    EXPECT_EQ(settings.getInteger("absent", -3), -3);
    EXPECT_EQ(settings.getString("absent", "dflt"), "dflt");
    EXPECT_TRUE(settings.getBool("absent", true));
    EXPECT_EQ(settings.getInteger("word", -3), -3);
    // The whole text has to be an integer: "1.5" is not cut to 1, although getDouble below reads
    // it as 1.5.
    EXPECT_EQ(settings.getInteger("decimal", -3), -3);
    EXPECT_EQ(settings.getInteger("huge", -3), -3);
    EXPECT_EQ(settings.getDouble("word", 2.5), 2.5);
    // Asked with both defaults, to show that the result follows the default and is not a fixed
    // answer for unknown words.
    EXPECT_TRUE(settings.getBool("word", true));
    EXPECT_FALSE(settings.getBool("word", false));
    EXPECT_EQ(settings.getDouble("decimal", 0.0), 1.5);
    EXPECT_EQ(settings.getDouble("number", 0.0), 5.0);
    // Values can be read as text whatever setter stored them, so the integer 5 comes back as "5".
    EXPECT_EQ(settings.getString("number"), "5");
    EXPECT_FALSE(settings.contains("absent"));
    EXPECT_TRUE(settings.contains("word"));
}

TEST(UserDefault, OnlyFlushedValuesReachTheFileAndRemovedKeysLeaveIt) {
    TempFolder dir;
    const std::string path = dir.file("s.xml");
    UserDefault settings(path);
    settings.setString("UserPW", "clear");
    settings.setInteger("ChatRoom", 4);
    ASSERT_TRUE(settings.flush());

    settings.setInteger("ChatRoom", 9);  // not flushed
    // The second instance reads the file, which still holds 4, while the 9 exists only in the
    // memory of the first.
    EXPECT_EQ(UserDefault(path).getInteger("ChatRoom"), 4);
    // Reloading throws away the unflushed 9 and takes the 4 from the file again.
    EXPECT_TRUE(settings.reload());
    EXPECT_EQ(settings.getInteger("ChatRoom"), 4);

    settings.remove("UserPW");
    ASSERT_TRUE(settings.flush());
    // Searches the raw file, so a name left behind anywhere in it would be found, even where the
    // getters would not look.
    EXPECT_EQ(TempFolder::readAll(path).find("UserPW"), std::string::npos);
    EXPECT_FALSE(UserDefault(path).contains("UserPW"));
}

TEST(UserDefault, UnflushedChangesAreWrittenWhenTheInstanceGoes) {
    TempFolder dir;
    const std::string path = dir.file("s.xml");
    { UserDefault(path).setInteger("ChatType", 2); }
    // The temporary above is destroyed at the end of its statement, before this line opens the
    // file, so the 2 must have been written by its destructor.
    EXPECT_EQ(UserDefault(path).getInteger("ChatType"), 2);
}

TEST(UserDefault, FlushWritesAtomicallyLeavingNoTemporaryFileAndTracesTheWrite) {
    TempFolder dir;
    // Neither folder exists yet, so the first flush has to create both.
    const std::string path = dir.file("nested/folder/UserDefault.xml");
    engine::trace::Capture capture;
    UserDefault settings(path);
    // The value changes in each round, from 0 to 4, so each flush has something to write and five
    // writes are traced.
    for (int i = 0; i < 5; ++i) {
        settings.setInteger("n", i);
        ASSERT_TRUE(settings.flush());
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("nested/folder")))
        names.push_back(e.path().filename());
    // Exactly one name may remain. A temporary file left by any of the five writes would appear
    // next to it.
    EXPECT_EQ(names, std::vector<std::string>{"UserDefault.xml"});
    EXPECT_EQ(capture.named("file_written").size(), 5u);
    EXPECT_TRUE(settings.flush());  // nothing changed: no write
    EXPECT_EQ(capture.named("file_written").size(), 5u);
}

TEST(UserDefault, FailedFlushKeepsTheValuesAndSucceedsOnceTheFolderIsWritable) {
    TempFolder dir;
    // A plain file takes the name of the needed folder, so creating the folder fails whatever
    // rights the user running the test has.
    TempFolder::writeAll(dir.file("blocker"), "a file where the folder should be");
    const std::string path = dir.file("blocker/s.xml");
    UserDefault settings(path);
    settings.setString("PlayerID", "123456789");
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(settings.getString("PlayerID"), "123456789");

    std::filesystem::remove(dir.file("blocker"));
    // No setter is called in between, so this write succeeds only if the failed flush left the
    // change marked as unsaved.
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(UserDefault(path).getString("PlayerID"), "123456789");
}

TEST(UserDefault, CorruptFileIsSetAsideAndNeverOverwritten) {
    std::string deep;
    // Opening and closing tags match, so depth alone makes this text unacceptable.
    for (int i = 0; i < 20000; ++i) deep += "<x>";
    for (int i = 0; i < 20000; ++i) deep += "</x>";
    // The binary entry passes its length of 5, because a string built from the literal alone would
    // end at the leading zero byte and be empty.
    const std::vector<std::pair<const char*, std::string>> corrupt = {
        {"not XML", "this is not a settings file <<<"},
        {"empty", ""},
        {"another document", "<?xml version=\"1.0\"?><other><entry key=\"a\">1</entry></other>"},
        {"cut short", "<?xml version=\"1.0\"?><settings><entry key=\"a\">1</ent"},
        {"binary", std::string("\x00\x01\x02\xff\xfe", 5)},
        {"nested too deep", "<settings><entry key=\"a\">" + deep + "</entry></settings>"},
    };
    for (const auto& [what, bytes] : corrupt) {
        SCOPED_TRACE(what);
        // Declared before the settings and so destroyed after them, which keeps the folder in
        // place while their destructor runs.
        TempFolder dir;
        const std::string path = dir.file("UserDefault.xml");
        TempFolder::writeAll(path, bytes);

        // Must exist before the settings, whose constructor reads the file and reports the damage.
        engine::trace::Capture capture;
        UserDefault settings(path);
        // Some of the damaged texts do contain an entry "a", but nothing is salvaged from them.
        EXPECT_FALSE(settings.contains("a"));
        EXPECT_EQ(TempFolder::readAll(path + ".corrupt"), bytes);
        // The file is moved, not copied, which frees the path for new settings.
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(capture.named("settings_corrupt").size(), 1u);

        settings.setInteger("a", 2);
        ASSERT_TRUE(settings.flush());
        EXPECT_EQ(UserDefault(path).getInteger("a"), 2);
        // Writing new settings must leave the bytes set aside as they were.
        EXPECT_EQ(TempFolder::readAll(path + ".corrupt"), bytes);
    }
}

TEST(UserDefault, CorruptFileThatCannotBeMovedAsideIsLeftUntouched) {
    TempFolder dir;
    const std::string path = dir.file("UserDefault.xml");
    TempFolder::writeAll(path, "garbage");
    // A non-empty folder in the way makes the rename fail.
    std::filesystem::create_directories(path + ".corrupt/keep");
    UserDefault settings(path);
    settings.setInteger("a", 1);
    // The damaged bytes have no other copy here, so flush must report failure and not write over
    // them.
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(TempFolder::readAll(path), "garbage");
}

}  // namespace
