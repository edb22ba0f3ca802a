/*
 * Checks the string table: loading name and value pairs from an XML file, looking them up, and
 * cutting list values into items, groups and numbers. A load replaces the whole table, and one
 * that fails leaves it empty. Failed loads and lookups show a message box, which the tests read
 * back from the captured trace events. Paths are relative to the writable root, here the fixtures
 * folder, or absolute, as the flag beside them says. The Locale entry of the loaded table also
 * steers how /en/ in paths is replaced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "manager/StringManager.h"

namespace {

// Ends with a slash because file names are appended to it directly.
const std::string kFixtures = std::string(ZQ_FIXTURES_DIR) + "/";

// A language source with a fixed answer, so a load without a path can be tested without a stored
// setting.
class FixedLanguage : public StringTableLanguage {
 public:
    explicit FixedLanguage(std::string path) : path_(std::move(path)) {}
    std::string languagePath() const override { return path_; }

 private:
    std::string path_;
};

class StringTable : public ::testing::Test {
 protected:
    void SetUp() override {
        previousWritable_ = engine::FileSystem::instance().writableRoot();
        engine::FileSystem::instance().setWritableRoot(kFixtures);
    }
    void TearDown() override { engine::FileSystem::instance().setWritableRoot(previousWritable_); }

    // Returns the boxes since the last capture_.clear(), so a test that counts them clears the
    // capture before the step it looks at.
    std::vector<engine::TraceEvent> boxes() const { return capture_.named("message_box"); }
    // A file of the given entries in the test's own folder; returns its path.
    std::string writeTable(const std::string& name, const std::string& entries) {
        // The entries go into the XML as they are, so the caller has to escape special characters.
        // The write is checked with EXPECT_TRUE because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        std::string path = folder_ / name;
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<String><GameString>" + entries +
                          "</GameString></String>\n";
        EXPECT_TRUE(engine::AtomicFile::write(path, xml));
        return path;
    }

    testing_support::TempFolder folder_{"zq-strings"};
    StringManager table_;
    engine::trace::Capture capture_;
    std::string previousWritable_;
};

TEST_F(StringTable, LoadsEntriesWithLaterDuplicatesWinningAndEscapesDecoded) {
    table_.initData("strings_en.xml", true);
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"Greeting", "Welcome back"},
        {"Escaped", "Tom & Jerry <3> \"quoted\" \xED\x95\x9C"},
        {"Hangul", "\xED\x95\x9C\xEA\xB8\x80\xEC\x9E\x84"},
        {"Locale", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(table_.getStringValue(c.name), c.value) << c.name;
    // Locale, AM, PM, ErrorCode, Greeting, Escaped, Hangul, Apostrophe; the nameless and valueless
    // entries are skipped.
    EXPECT_EQ(table_.size(), 8u);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StringTable, MissingOrEmptyValuedKeyShowsMessageBoxAndReadsEmpty) {
    table_.initData("strings_en.xml", true);
    for (const char* key : {"EmptyValue", "NoSuchKey"}) {
        capture_.clear();
        // An entry with an empty value is treated like a missing one: the same empty result and
        // the same box naming the key.
        EXPECT_EQ(table_.getStringValue(key), "");
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << key;
        EXPECT_EQ(shown[0].text("title"), "can not get XmlData");
        EXPECT_EQ(shown[0].text("text"), key);
    }
}

TEST_F(StringTable, UnreadableOrMalformedFileGivesMessageBoxAndEmptyTable) {
    struct Case {
        const char* file;
        bool relative;
    };
    // Kept in a named string because the case table stores its c_str() pointer, which has to stay
    // valid through the loop.
    const std::string absoluteMissing = kFixtures + "nowhere.xml";
    const Case cases[] = {
        {"strings_malformed.xml", true}, {"missing.xml", true}, {absoluteMissing.c_str(), false}};
    for (const Case& c : cases) {
        // A good table is loaded before each bad file, so size 0 afterwards proves that the failed
        // load dropped the old entries. The capture is cleared after it, leaving the failure's box
        // alone.
        table_.initData("strings_en.xml", true);
        capture_.clear();
        table_.initData(std::string(c.file), c.relative);
        EXPECT_EQ(table_.size(), 0u) << c.file;
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << c.file;
        EXPECT_EQ(shown[0].text("title"), "can not get file data");
        // A relative name is reported with the root in front, so the box shows the path that was
        // really tried.
        EXPECT_NE(shown[0].text("text").find(c.relative ? kFixtures + c.file : std::string(c.file)),
                  std::string::npos)
            << shown[0].text("text");
        EXPECT_EQ(table_.getStringValue("Greeting"), "") << c.file;
    }
}

TEST_F(StringTable, DocumentLoaderNeverReturnsNull) {
    auto good = table_.getXmlDocWithFile("strings_ko.xml", true);
    ASSERT_NE(good, nullptr);
    EXPECT_STREQ(good->child("String").child("GameString").child("String").attribute("value").value(), "ko");
    // A failed load gives an empty document instead of a null pointer, so callers can walk its
    // children without a check and find none.
    auto bad = table_.getXmlDocWithFile("missing.xml", true);
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->first_child());
}

TEST_F(StringTable, LoadWithoutPathUsesStoredLanguageAndReloadReplacesTable) {
    table_.initData("strings_en.xml", true);
    table_.setLanguageSource(std::make_unique<FixedLanguage>("strings_ko.xml"));
    // Without a path, the file name comes from the language source set on the line above, so the
    // source has to be set first.
    table_.initData(std::nullopt, true);
    EXPECT_EQ(table_.getStringValue("Locale"), "ko");
    EXPECT_EQ(table_.getStringValue("Greeting"), "\xEC\x95\x88\xEB\x85\x95");
    capture_.clear();
    EXPECT_EQ(table_.getStringValue("ErrorCode"), "");  // gone with the English table
    EXPECT_EQ(boxes().size(), 1u);

    // Without a stored language nothing can be loaded, and that is said.
    table_.setLanguageSource(nullptr);
    // The table holds Korean entries at this point; the load without a source empties it as well.
    capture_.clear();
    table_.initData(std::nullopt, true);
    EXPECT_EQ(table_.size(), 0u);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(StringTable, LongAndNonUtf8ValuesAreKeptWhole) {
    // 5000 characters would overrun a small fixed buffer. The Raw value has 0xC3 without a
    // continuation byte and 0xFF, which UTF-8 does not use, and both have to come through
    // unchanged.
    std::string big(5000, 'v');
    std::string path = writeTable("big.xml", "<String name=\"Big\" value=\"" + big +
                                                 "\"/><String name=\"Raw\" value=\"a\xC3\x28z\xFF\"/>");
    table_.initData(path, false);
    EXPECT_EQ(table_.getStringValue("Big"), big);
    EXPECT_EQ(table_.getStringValue("Raw"), "a\xC3\x28z\xFF");

    std::string item;
    // The item is number 1 because items count from 0 and "x" comes first.
    EXPECT_TRUE(table_.getStringByIndex("x:" + big, item, 1));
    EXPECT_EQ(item, big);
}

TEST_F(StringTable, ItemByIndexFollowsListAndLocaleRules) {
    table_.initData("strings_ko.xml", true);
    struct Case {
        const char* list;
        int index;
        bool found;
        const char* out;  // the expected output ("kept" when left as it was)
    };
    // Empty items keep their place, so "a:b:" has three items and "" has one. An index outside the
    // list returns false and leaves the output alone. With Locale ko, the first /en/ in the chosen
    // item becomes /ko/ and later ones stay, as in ZQ/ko/img/en/x.png; /eng/ does not match
    // because the slashes are part of the search.
    const Case cases[] = {
        {"a:b:c", 0, true, "a"},
        {"a:b:c", 2, true, "c"},
        {"a:b:c", 3, false, "kept"},
        {"a:b:c", -1, false, "kept"},
        {"a::c", 1, true, ""},
        {"a:b:", 2, true, ""},
        {"", 0, true, ""},
        {"Player's card:second", 0, true, "Player's card"},
        {"ZQ/en/img/en/x.png:y", 0, true, "ZQ/ko/img/en/x.png"},
        {"skip:/en/", 1, true, "/ko/"},
        {"ZQ/eng/x.png", 0, true, "ZQ/eng/x.png"},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(table_.getStringByIndex(c.list, out, c.index), c.found) << c.list << " #" << c.index;
        EXPECT_EQ(out, c.out) << c.list << " #" << c.index;
    }
    // An index out of range is an ordinary answer and shows no box, unlike a missing key.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StringTable, LocaleRuleWithoutLocaleKeepsPathAndSaysSo) {
    // The table has an entry, but none called Locale, so the replacement has no language to put
    // in.
    std::string path = writeTable("nolocale.xml", "<String name=\"A\" value=\"b\"/>");
    table_.initData(path, false);
    EXPECT_EQ(table_.localizePath("ZQ/en/a.png"), "ZQ/en/a.png");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text("text"), "Locale");
}

TEST_F(StringTable, ArraysAndGroupsDropEmptyPiecesAndReplaceOldContents) {
    struct Case {
        const char* list;
        bool groups;
        std::vector<std::string> expected;
    };
    // Empty pieces are dropped here, so positions can shift: in "a::b" the b is item 1, while
    // getStringByIndex would find it at index 2.
    const Case cases[] = {
        {"a::b", false, {"a", "b"}},
        {":a:", false, {"a"}},
        {"", false, {}},
        {"one", false, {"one"}},
        {"1:2;3:4", true, {"1:2", "3:4"}},
        {";;1:2;", true, {"1:2"}},
    };
    for (const Case& c : cases) {
        // The old content has to be gone afterwards, even when the list is empty and adds nothing.
        std::vector<std::string> out = {"stale"};
        if (c.groups)
            table_.getStringGroup(c.list, out);
        else
            table_.getStringArray(c.list, out);
        EXPECT_EQ(out, c.expected) << c.list;
    }
}

TEST_F(StringTable, NumberArraysFillOnlyTheSlotsTheListHas) {
    struct Case {
        const char* list;
        int count;
        std::vector<int> expected;  // four slots, preset to 9
    };
    // Empty or unreadable items keep their place and read as 0, so "1::3" gives 1, 0, 3. The
    // shorter of the list and the count decides how many slots are written: "1:2" with count 4
    // writes two. Numbers beyond the int range stop at its limits, and an empty list writes
    // nothing.
    const Case cases[] = {
        {"1:2:3", 3, {1, 2, 3, 9}},
        {"5:x:7", 3, {5, 0, 7, 9}},
        {"1:2", 4, {1, 2, 9, 9}},
        {"1:2:3:4", 2, {1, 2, 9, 9}},
        {"1::3", 3, {1, 0, 3, 9}},
        {" 12abc:-3", 2, {12, -3, 9, 9}},
        {"99999999999:-99999999999", 2, {INT_MAX, INT_MIN, 9, 9}},
        {"", 4, {9, 9, 9, 9}},
        {"1:2", 0, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        // The preset 9 shows which slots were left alone. The method gets a bare pointer, so the
        // count must not exceed the four slots behind it.
        std::vector<int> values(4, 9);
        table_.getStringByIntArray(c.list, values.data(), c.count);
        EXPECT_EQ(values, c.expected) << c.list;
    }

    std::vector<float> floats(4, 9.0f);
    table_.getStringByFloatArray("1.5:-2.25:x", floats.data(), 4);
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -2.25f, 0.0f, 9.0f}));
    // 1e39 is above the largest float, about 3.4e38, and reads as 0 instead of infinity. Count 3
    // leaves the last slot at its 9.
    table_.getStringByFloatArray("0x10:1e39:2", floats.data(), 3);
    EXPECT_EQ(floats, (std::vector<float>{0.0f, 0.0f, 2.0f, 9.0f})) << "decimal only, within the float range";
}

TEST(Utf8Length, CountsCharactersByLeadBytes) {
    struct Case {
        std::string text;
        int length;
    };
    // The lead byte tells how many bytes a character takes, and the count steps over them without
    // checking them. In "\x80\x80\x80" the first byte takes two and the last counts alone, giving
    // 2. "\xED\x95" announces three bytes but has two, and still counts as one. The explicit
    // length keeps the NUL in the last row, which counts as a character.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xED\x95\x9C\xEA\xB8\x80\xEC\x9E\x84", 3},  // three Hangul syllables
        {"\xC3\xA9", 1},
        {"\xF0\x9F\x98\x80", 1},
        {"a\xED\x95\x9C\xF0\x9F\x98\x80z", 4},
        {"\xED\x95", 1},      // cut short by the end
        {"\x80\x80\x80", 2},  // stray continuation bytes read as two-byte leads
        {"\xFF", 1},
        {std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(StringManager::getUTF8_Length(c.text), c.length);
}

}  // namespace
