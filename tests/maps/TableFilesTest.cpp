// Where a master data table is read from and how it is opened: each source resolves to one
// place, and a file that is there but does not parse is reported like a missing one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapsFixture.h"
#include "engine/FileSystem.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/ZQCommunityURLData.h"
#include "game/zq/data/ZQMessageInfoData.h"
#include "game/zq/data/ZQStoryInfoData.h"

namespace {

using maps_test::TablesTest;

// Each row pairs a table with the number given to locate and the place expected. A number other
// than 0 goes in front of the extension, so AvatarLevel with 3 becomes AvatarLevel_3.xml. For pack
// tables the name stays relative; for the others it starts with the writable root, and localized
// ones also gain the language folder, here "en".
TEST_F(TablesTest, EachSourceResolvesToItsFolder) {
    // Joined to the relative paths below with no separator in between, so the comparison depends
    // on how the root itself ends.
    const std::string writable = engine::FileSystem::instance().writableRoot();
    struct Case {
        DataTableFile file;
        int number;
        std::string name;
        bool fromPack;
        std::string shownPath;
    } cases[] = {
        {DataTableFiles::kAvatarInfo, 0, "ZQ/data/AvatarInfo.xml", true, "ZQ/data/AvatarInfo.xml"},
        {DataTableFiles::kAvatarLevel, 3, "ZQ/data/AvatarLevel_3.xml", true, "ZQ/data/AvatarLevel_3.xml"},
        {DataTableFiles::kLocalizingInfo, 0, writable + "ZQ/data/LocalizingInfo.xml", false,
         writable + "ZQ/data/LocalizingInfo.xml"},
        {DataTableFiles::kCardInfoText, 0, writable + "ZQ/en/data/CardInfoText.xml", false,
         writable + "ZQ/en/data/CardInfoText.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.path);
        const DataTableLocation location = DataTableFiles::locate(c.file, c.number);
        EXPECT_EQ(location.name, c.name);
        EXPECT_EQ(location.fromPack, c.fromPack);
        EXPECT_EQ(location.shownPath, c.shownPath);
        EXPECT_FALSE(location.refused);
    }
}

TEST_F(TablesTest, ALanguageThatLeavesItsFolderIsRefusedAndNothingIsRead) {
    // This is the very place the language ".." would lead to. A plain join would find row 1 here,
    // so the empty URL below shows the file was not opened.
    writeFile("ZQ/../data/CommunityURL.xml",
              "<CommunityURL><U ID=\"1\" CommunityURL=\"https://x\"/></CommunityURL>");
    // Three ways out: climbing at once, climbing after a valid folder name, and a name that starts
    // with a slash.
    for (const char* locale : {"..", "en/../..", "/abs"}) {
        SCOPED_TRACE(locale);
        writeFile("ZQ/lang/data/ZQStringData.xml",
                  std::string("<String><GameString><String name=\"Locale\" value=\"") + locale +
                      "\"/></GameString></String>");
        // The language is taken from the string table, so it has to be loaded again after each
        // rewrite of that file and before locate is called.
        StringManager::getStringManager()->initData(std::string("ZQ/lang/data/ZQStringData.xml"), true);
        // Cleared in each round so that the count of 1 below belongs to this language alone.
        engine::MessageBox::clearHistory();
        EXPECT_TRUE(DataTableFiles::locate(DataTableFiles::kCommunityURL).refused);
        ZQCommunityURLData links;
        links.initXmlData();
        EXPECT_EQ(links.getURLbyKey(1), "");
        ASSERT_EQ(unreadableFiles().size(), 1u);
        // The refused path is reported as it was joined, with its ".." left in, not in a shortened
        // form.
        EXPECT_EQ(unreadableFiles()[0],
                  engine::FileSystem::instance().writableRoot() + "ZQ/" + locale + "/data/CommunityURL.xml");
    }
}

TEST_F(TablesTest, ATableThatDoesNotParseIsReportedOnceWithItsFullPathWhateverItsSource) {
    const std::string broken = "<Root><Row ID=\"1\"></Root>";
    // The row inside is complete and only the closing root tag is absent. A reader that kept rows
    // up to the error would return one message, which the empty list below rules out.
    writePack({{"ZQ/data/MessageInfo.xml", "<MessageInfo><M SendMP=\"1\"/>"}});
    writeFile("ZQ/data/ZQ_StoryInfo.xml", broken);
    writeFile("ZQ/en/data/CommunityURL.xml", broken);
    writeFile("ZQ/ZQUserGameData.xml", "<ROOT/>");
    maps_test::TestStore store;
    engine::MessageBox::clearHistory();

    ZQMessageInfoData messages;
    messages.initXmlData();
    ZQStoryInfoData stories;
    stories.setLocalStore(&store);
    stories.initXmlData();
    ZQCommunityURLData links;
    links.initXmlData();

    EXPECT_TRUE(messages.getMessageInfoList().empty()) << "no half-read rows";
    EXPECT_TRUE(stories.getStoryInfoList().empty());
    EXPECT_EQ(links.getURLbyKey(1), "");
    const std::string writable = engine::FileSystem::instance().writableRoot();
    // Comparing the whole list checks three things together: one report per table, in the order
    // the tables were loaded, and a pack table named without the writable root.
    EXPECT_EQ(unreadableFiles(),
              (std::vector<std::string>{"ZQ/data/MessageInfo.xml", writable + "ZQ/data/ZQ_StoryInfo.xml",
                                        writable + "ZQ/en/data/CommunityURL.xml"}));
    // The table was given a pointer to a store that belongs to this test, so it is detached while
    // both still exist.
    stories.setLocalStore(nullptr);
}

TEST_F(TablesTest, AttributeTextsAreReadWithTheirEscapesAndCharacterReferences) {
    // The declaration and the comment ahead of the root element must be skipped without counting
    // as a parse failure.
    writeFile("ZQ/en/data/CommunityURL.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- links -->\n"
              "<CommunityURL><U ID=\"1\" CommunityURL=\"https://a.example/?x=1&amp;y=&quot;2&quot;\"/>"
              "<U ID=\"2\" CommunityURL=\"line&#10;break &#xC5;\"/></CommunityURL>");
    ZQCommunityURLData links;
    links.initXmlData();
    EXPECT_EQ(links.getURLbyKey(1), "https://a.example/?x=1&y=\"2\"");
    // The decimal reference 10 becomes a line feed, and the hexadecimal C5 becomes the two UTF-8
    // bytes C3 85, not a single byte.
    EXPECT_EQ(links.getURLbyKey(2), "line\nbreak \xC3\x85");
    EXPECT_TRUE(unreadableFiles().empty());
}

}  // namespace
