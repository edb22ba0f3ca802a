// Stories with the player's viewed marks, and the card-archive and optional-archive lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapsFixture.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQOptionZipFileDownloadListData.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/data/ZQZipFileDownloadListData.h"

namespace {

using maps_test::TablesTest;
using maps_test::TestStore;

// Covers the story table with the player's viewed marks, then the two lists of archives to
// download. Stories come from a file, while the marks are one text in the local store with a digit
// per story id. The fixture therefore hands the store to the story object before a test calls
// initXmlData, which loads both. The archive lists differ in that they read their file on
// construction, so each test writes the file first. The language is set to "ko" for the stories to
// show that paths and names follow it.
class Stories : public TablesTest {
 protected:
    void SetUp() override {
        TablesTest::SetUp();
        setStrings({{"Locale", "ko"}});
        writeFile("ZQ/ZQUserGameData.xml", "<ROOT/>");
        store_ = std::make_unique<TestStore>();
        stories_.setLocalStore(store_.get());
    }
    // Declared before stories_, so it is destroyed after the object that was given its pointer.
    std::unique_ptr<TestStore> store_;
    ZQStoryInfoData stories_;
};

// Built around the edge cases: five conditions where four are kept, two stories on map 5, an
// action type beyond the tables, and two archive names that lead out of their folder.
const char* const kStoryRows =
    "<ZQ_StoryInfo>"
    "<S ID=\"1\" mapID=\"5\" ConditionID=\"1:2:3:4:5\" storyType=\"0\" actionType=\"0\""
    " bgImage=\"ZQ/en/Image/story1.png\" textImg=\"ZQ/en/Image/text1.png\" bgSound=\"0\" "
    "zipFile=\"story_1.zip\">"
    "<Sound src=\"ZQ/Sound/1.mp3\" playTime=\"1.5\"/><Sound src=\"ZQ/Sound/2.mp3\"/></S>"
    "<S ID=\"2\" mapID=\"5\" storyType=\"1\" actionType=\"1\" bgImage=\"plain.png\" "
    "zipFile=\"../escape.zip\"/>"
    "<S ID=\"3\" mapID=\"6\" actionType=\"7\" zipFile=\"/abs.zip\"/>"
    "</ZQ_StoryInfo>";

TEST_F(Stories, RowsAreKeptInFileOrderByMapAndByActionType) {
    writeFile("ZQ/data/ZQ_StoryInfo.xml", kStoryRows);
    // Has to exist before the load, because the refused names are traced while the file is being
    // read.
    engine::trace::Capture capture;
    stories_.initXmlData();

    ASSERT_EQ(stories_.getStoryInfoList().size(), 3u);
    const _ST_STORY_INFO& first = stories_.getStoryInfoList()[0];
    EXPECT_EQ(std::vector<int>(first.conditions, first.conditions + 4), (std::vector<int>{1, 2, 3, 4}));
    // The "ZQ/en/" in the file is exchanged for the folder of the current language.
    EXPECT_EQ(first.bgImage, "ZQ/ko/Image/story1.png");
    EXPECT_EQ(first.textImage, "ZQ/ko/Image/text1.png");
    EXPECT_EQ(first.bgSound, "0");
    EXPECT_EQ(first.zipFile, "story_1.zip");
    ASSERT_EQ(first.sounds.size(), 2u);
    EXPECT_DOUBLE_EQ(first.sounds[0].playTime, 1.5);
    EXPECT_EQ(first.sounds[1].src, "ZQ/Sound/2.mp3");
    EXPECT_DOUBLE_EQ(first.sounds[1].playTime, 0.0);

    // The number passed in is a map id, not a story id: map 5 has stories 1 and 2, and the later
    // one is returned.
    EXPECT_EQ(stories_.getStoryInfobyID(5).storyId, 2) << "the last story of a map wins";
    // The tables are separate for each action type, so both stories of map 5 can be found, story 1
    // under type 0 and story 2 under type 1.
    EXPECT_EQ(stories_.getStoryInfoTable(0).at(5).storyId, 1);
    EXPECT_EQ(stories_.getStoryInfoTable(1).at(5).storyId, 2);
    EXPECT_TRUE(stories_.getStoryInfoTable(2).empty());
    EXPECT_TRUE(stories_.getStoryInfoTable(7).empty()) << "action types beyond 0 .. 2 have no table";
    // Action type 7 has no table, but the story is still found through its map.
    EXPECT_EQ(stories_.getStoryInfobyID(6).storyId, 3);
    EXPECT_EQ(stories_.getStoryInfobyID(99).storyId, 0);
    EXPECT_TRUE(stories_.getStoryInfobyID(99).sounds.empty());

    EXPECT_EQ(stories_.getStoryInfobyID(5).zipFile, "") << "an archive name leaving its folder is dropped";
    EXPECT_EQ(stories_.getStoryInfobyID(6).zipFile, "");
    EXPECT_EQ(capture.named("data_name_refused").size(), 2u);
}

TEST_F(Stories, WithoutStoredMarksEveryStoryIsUnseenAndFiveHundredZerosAreStored) {
    stories_.initXmlData();  // no story file: the tables stay empty, the marks still load
    EXPECT_EQ(unreadableFiles().size(), 1u);
    EXPECT_TRUE(stories_.getStoryInfoList().empty());
    ASSERT_NE(store_->getCharValue("ViewStory"), nullptr);
    // The marks are written to the store at the first load, before any story has been viewed.
    EXPECT_EQ(std::string(store_->getCharValue("ViewStory")), std::string(500, '0'));
    // -1, 500 and 1000 lie outside the 500 digits and read as not viewed.
    for (int id : {-1, 0, 1, 499, 500, 1000}) EXPECT_FALSE(stories_.getIsViewThisStoryByID(id)) << id;
}

// A story's id is the position of its digit, so 499 is the last one that can be marked. 500 and -2
// leave the text as it was, neither growing it nor touching a digit.
TEST_F(Stories, MarkingAStoryStoresItsDigitAndIdsPastTheMarksChangeNothing) {
    stories_.initXmlData();
    stories_.setViewThisStoryByID(3);
    stories_.setViewThisStoryByID(499);
    stories_.setViewThisStoryByID(500);
    stories_.setViewThisStoryByID(-2);
    EXPECT_TRUE(stories_.getIsViewThisStoryByID(3));
    EXPECT_TRUE(stories_.getIsViewThisStoryByID(499));
    EXPECT_FALSE(stories_.getIsViewThisStoryByID(500));
    EXPECT_FALSE(stories_.getIsViewThisStoryByID(4));
    std::string expected(500, '0');
    expected[3] = '1';
    expected[499] = '1';
    EXPECT_EQ(std::string(store_->getCharValue("ViewStory")), expected);

    // A new run reads the stored marks.
    store_ = std::make_unique<TestStore>();
    ZQStoryInfoData again;
    again.setLocalStore(store_.get());
    again.initXmlData();
    EXPECT_TRUE(again.getIsViewThisStoryByID(3));
    EXPECT_FALSE(again.getIsViewThisStoryByID(2));
}

// Any character but '0' counts as viewed, here the 'x' at position 1. The text has three
// characters, so id 3 is past its end and reads as not viewed.
TEST_F(Stories, AStoredTextOtherThanZeroReadsAsViewed) {
    store_->setCharValue("ViewStory", "0x0");
    stories_.initXmlData();
    EXPECT_FALSE(stories_.getIsViewThisStoryByID(0));
    EXPECT_TRUE(stories_.getIsViewThisStoryByID(1));
    EXPECT_FALSE(stories_.getIsViewThisStoryByID(3)) << "past the end of a short text";
}

TEST_F(TablesTest, CardArchiveNamesGetTheLanguageAndUnsafeNamesAreLeftOut) {
    setStrings({{"Locale", "ko"}});
    writeFile("ZQ/ko/data/ZQZipFileDownloadList.xml",
              "<ZQZipFileDownloadList>"
              "<F strFileNmae=\"card_%s_1.zip\"/><F strFileNmae=\"card_2.zip\"/>"
              "<F strFileNmae=\"../../card_3.zip\"/><F strFileNmae=\"%s/%s.zip\"/><F/>"
              "<F strFileNmae=\"%d%n%s.zip\"/>"
              "</ZQZipFileDownloadList>");
    writeFile("ZQ/ZQUserGameData.xml", "<ROOT/>");
    TestStore store;
    // The list is read here, so the language and the file have to be in place already.
    ZQZipFileDownloadListData list;
    list.setLocalStore(&store);
    // "%s" is replaced wherever it occurs, twice in "%s/%s.zip". The name that climbs out with
    // "../../" and the row without a name are dropped, while "%d" and "%n" stay as plain text.
    EXPECT_EQ(list.getDownloadFilenameList(),
              (std::vector<std::string>{"card_ko_1.zip", "card_2.zip", "ko/ko.zip", "%d%nko.zip"}))
        << "\"%s\" is filled in as text; nothing else in a name is a format";

    struct Case {
        const char* stored;  // null: key absent
        bool needed;
    };
    // An absent key and 0 both mean that the download is still needed. Any other number tried
    // here, even -1, counts as done.
    const Case cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {"2", false}, {"-1", false}};
    for (const Case& c : cases) {
        // Clears the value of the row before, so that the first case really has no key.
        store.removeElement("CardDownloadComplete");
        if (c.stored) store.setCharValue("CardDownloadComplete", c.stored);
        EXPECT_EQ(list.IsNeedDownload(), c.needed) << (c.stored ? c.stored : "absent");
    }
    list.DownloadComplete();
    EXPECT_EQ(store.getIntValue("CardDownloadComplete"), 1);
    EXPECT_FALSE(list.IsNeedDownload());
}

TEST_F(TablesTest, OptionalArchiveRowsAreMarkedInTheLoadedDocumentOnly) {
    const std::string file =
        "<ZQOptionZipFileDownloadList enable=\"1\">"
        "<F strFileNmae=\"voice.zip\"/>"
        "<F strFileNmae=\"..\\\\evil.zip\" downloaded=\"0\"/>"
        "<F strFileNmae=\"art_%s.zip\" downloaded=\"1\"/>"
        "<F strFileNmae=\"music.zip\" downloaded=\"2\"/>"
        "</ZQOptionZipFileDownloadList>";
    writeFile("ZQ/data/ZQOptionZipFileDownloadList.xml", file);
    ZQOptionZipFileDownloadListData list;
    EXPECT_TRUE(list.IsEnableZipDownload());
    EXPECT_EQ(list.getDownloadFilenameList(),
              (std::vector<std::string>{"voice.zip", "art_en.zip", "music.zip"}));
    // A row without the downloaded attribute needs its download, just like one with "0".
    EXPECT_TRUE(list.IsNeedDownload(0));
    EXPECT_FALSE(list.IsNeedDownload(1)) << "row 1 is art_en.zip: the refused row is not counted";
    EXPECT_FALSE(list.IsNeedDownload(2));
    // Three names are left after the refusal, so 3 is past the end; it is answered with false, as
    // is -1.
    EXPECT_FALSE(list.IsNeedDownload(3));
    EXPECT_FALSE(list.IsNeedDownload(-1));

    list.DownloadComplete(0);
    list.DownloadComplete(2);  // "2" is not "needs download": unchanged
    list.DownloadComplete(9);
    EXPECT_FALSE(list.IsNeedDownload(0));

    std::ifstream in(root_ / "ZQ/data/ZQOptionZipFileDownloadList.xml");
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The marks live in the loaded document, so a list constructed later from this file would
    // start without them.
    EXPECT_EQ(onDisk, file) << "the file is not rewritten";
}

TEST_F(TablesTest, UnreadableArchiveListsAreEmptyAndAnswerFalse) {
    writeFile("ZQ/data/ZQOptionZipFileDownloadList.xml", "<ZQOptionZipFileDownloadList enable=\"1\"><F");
    ZQOptionZipFileDownloadListData options;
    ZQZipFileDownloadListData cards;
    // One file breaks off in the middle of an element and the other does not exist. Both count as
    // unreadable.
    EXPECT_EQ(unreadableFiles().size(), 2u);
    EXPECT_TRUE(options.getDownloadFilenameList().empty());
    EXPECT_FALSE(options.IsEnableZipDownload());
    EXPECT_FALSE(options.IsNeedDownload(0));
    // Marking a row has to be tolerated even when there is no document to mark.
    options.DownloadComplete(0);
    EXPECT_TRUE(cards.getDownloadFilenameList().empty());

    writeFile("ZQ/data/ZQOptionZipFileDownloadList.xml", "<ZQOptionZipFileDownloadList enable=\"2\"/>");
    // A new object is needed because the list is read on construction. An enable of 2 is not 1 and
    // counts as off.
    ZQOptionZipFileDownloadListData disabled;
    EXPECT_FALSE(disabled.IsEnableZipDownload());
}

}  // namespace
