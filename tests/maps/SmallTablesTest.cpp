// The small master tables: item purchases, languages and the default font, message points, the
// daily login bonus, coupon names, community links and the premium-currency prices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapsFixture.h"
#include "game/zq/data/ZQCommunityURLData.h"
#include "game/zq/data/ZQCouponEventData.h"
#include "game/zq/data/ZQDailyLoginBonusInfoData.h"
#include "game/zq/data/ZQItemData.h"
#include "game/zq/data/ZQLocaleData.h"
#include "game/zq/data/ZQMessageInfoData.h"
#include "game/zq/data/ZQSoulStarPriceTableData.h"
#include "platform/JavaChannels.h"
#include "platform/JsonRead.h"

namespace {

namespace fs = std::filesystem;
using maps_test::TablesTest;

// Feeds each small table a few handwritten rows and checks what its getters answer. A test writes
// the file to the pack or the writable folder, calls the table's init method and then queries it,
// so the file has to exist before the init call. What the tests pin down is mostly the behaviour
// at the edges: absent attributes, repeated ids, unknown keys and unreadable files. Tables differ
// in how they treat an absent attribute: message points, login bonus and prices take over the
// value of the row before, while coupon names and links do not. Unknown keys give 0, an empty
// string or an empty object.
TEST_F(TablesTest, ItemRowsAreCountedAndFoundAmongThoseOnSale) {
    writePack({{"ZQ/data/ZQ_ItemPurchase.xml",
                "<ItemPurchase>"
                "<Stamina><R ucSell=\"1\" slCount=\"1\" slSoulStar=\"5\"/><R ucSell=\"0\" slCount=\"5\" "
                "slSoulStar=\"20\"/>"
                "<R ucSell=\"1\" slCount=\"10\" slSoulStar=\"40\"/></Stamina>"
                "<Slot/>"
                "</ItemPurchase>"}});
    ZQItemData items;
    items.initXmData();
    // Three rows stand under Stamina, but the one with ucSell 0 is not on sale and is not counted.
    EXPECT_EQ(items.getItemPurchaseMaxCount("Stamina"), 2);
    // Numbers start at 1 and run over the rows on sale. Number 2 is therefore the third row of the
    // file, with a count of 10 and a price of 40, and number 3 does not exist.
    ASSERT_TRUE(items.getItemPurchaseInfobyID("Stamina", 2));
    EXPECT_STREQ(items.getItemPurchaseInfobyID("Stamina", 2).attribute("slCount").value(), "10");
    EXPECT_EQ(items.getItemPurchaseCountbyID("Stamina", 1), 1);
    EXPECT_EQ(items.getItemPurchasePricebyID("Stamina", 2), 40);
    EXPECT_FALSE(items.getItemPurchaseInfobyID("Stamina", 3));
    EXPECT_EQ(items.getItemPurchasePricebyID("Stamina", 3), 0);
    EXPECT_EQ(items.getItemPurchaseMaxCount("Slot"), 0);
    EXPECT_EQ(items.getItemPurchaseMaxCount("Unknown"), 0);
    // An empty item name is handled like an unknown one.
    EXPECT_EQ(items.getItemPurchaseCountbyID("", 1), 0);
}

TEST_F(TablesTest, WithoutAnItemFileEveryItemHasNoRows) {
    ZQItemData items;
    EXPECT_EQ(items.getItemPurchaseMaxCount("Stamina"), 0) << "before any load";
    items.initXmData();
    EXPECT_EQ(items.getItemPurchaseMaxCount("Stamina"), 0);
    EXPECT_FALSE(items.getItemPurchaseInfobyID("Stamina", 1));
    // One report for the one init call: the queries before and after it do not try to read the
    // file again.
    EXPECT_EQ(unreadableFiles().size(), 1u);
}

// The answers 2 and 0 pass through unchanged, while -1 and -7 both become 1. Four queries make
// four calls, so the answer is asked for afresh and not kept.
TEST_F(TablesTest, PlatformIsTheJavaPartsAnswerOrOneWhenItIsNegative) {
    ZQItemData items;
    for (int answer : {2, 0, -1, -7}) {
        maps_test::javaAnswer() = answer;
        EXPECT_EQ(items.getPlatformEnum(), answer < 0 ? 1 : answer);
    }
    EXPECT_EQ(callsOn(JavaChannel::kStorePlatform).size(), 4u);
}

// Two publishers with languages of their own. The second block has "en" twice, first disabled and
// then enabled, and a "ja" row whose enable is 2, to separate the search for a font from the count
// of enabled languages.
const char* const kLocales =
    "<Localizing>"
    "<MORVANESOFT><L ID=\"1\" LocalCode=\"en\" defaultFont=\"Other\" enable=\"1\"/></MORVANESOFT>"
    "<HALVO>"
    "<L ID=\"1\" LocalCode=\"ko\" defaultFont=\"Gothic\" enable=\"1\"/>"
    "<L ID=\"2\" LocalCode=\"en\" defaultFont=\"Serif\" enable=\"0\"/>"
    "<L ID=\"3\" LocalCode=\"en\" defaultFont=\"Late\" enable=\"1\"/>"
    "<L ID=\"4\" LocalCode=\"ja\" defaultFont=\"Mincho\" enable=\"2\"/>"
    "</HALVO>"
    "</Localizing>";

TEST_F(TablesTest, DefaultFontIsThatOfTheFirstLanguageOfThePublisherMatchingTheLocale) {
    writeFile("ZQ/data/LocalizingInfo.xml", kLocales);
    GameContext::getCtx()->setPublisher(1);
    ZQLocaleData locales;
    locales.initData();
    // The first "en" row wins although its enable is 0, so the flag plays no part in choosing the
    // font.
    EXPECT_EQ(locales.getCurDefaultFont(), "Serif");
    // "ko" and the second "en" count as enabled. The "ja" row does not, because its value is 2 and
    // not 1.
    EXPECT_EQ(locales.getTotalEnableLocaleCount(), 2);

    GameContext::getCtx()->setPublisher(0);
    // Loading again under another publisher replaces both the font and the count, which is 1 and
    // not 2 + 1.
    locales.initData();
    EXPECT_EQ(locales.getCurDefaultFont(), "Other");
    EXPECT_EQ(locales.getTotalEnableLocaleCount(), 1);
}

// The path is built from the row's code, as in "ZQ/ko/data/ZQStringData.xml". A code that is empty
// or would lead out of the folder gives an empty path, but the row is still found and keeps its
// font and flag. An id that belongs to another publisher is treated as unknown.
TEST_F(TablesTest, LanguagesAreLookedUpByIdAmongThePublishersOwn) {
    writeFile("ZQ/data/LocalizingInfo.xml",
              std::string("<Localizing><HALVO>"
                          "<L ID=\"1\" LocalCode=\"ko\" defaultFont=\"Gothic\" enable=\"1\"/>"
                          "<L ID=\"2\" LocalCode=\"en\" defaultFont=\"Serif\" enable=\"0\"/>"
                          "<L ID=\"2\" LocalCode=\"fr\" defaultFont=\"Late\" enable=\"1\"/>"
                          "<L ID=\"5\" LocalCode=\"../x\" defaultFont=\"F\" enable=\"1\"/>"
                          "<L ID=\"6\" LocalCode=\"\" enable=\"2\"/>"
                          "</HALVO><MORVANESOFT><L ID=\"9\" LocalCode=\"ja\" defaultFont=\"M\" enable=\"1\"/>"
                          "</MORVANESOFT></Localizing>"));
    GameContext::getCtx()->setPublisher(1);
    ZQLocaleData locales;
    locales.initData();
    struct Case {
        int id;
        bool found;
        const char* path;
        const char* font;
        bool enable;
    };
    const Case cases[] = {
        {1, true, "ZQ/ko/data/ZQStringData.xml", "Gothic", true},
        {2, true, "ZQ/en/data/ZQStringData.xml", "Serif", false},  // the first row of an id
        {5, true, "", "F", true},                                    // a code that leaves its folder
        {6, true, "", "", false},                                    // no code; "enable" 2 is not 1
        {9, false, "", "", false},                                   // another publisher's language
        {-1, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(locales.getLocaleInfobyID(c.id).has_value(), c.found);
        EXPECT_EQ(locales.getLocaleStringPathbyID(c.id), c.path);
        EXPECT_EQ(locales.getDefaultFontbyID(c.id), c.font);
        EXPECT_EQ(locales.getIsEnablebyID(c.id), c.enable);
    }
}

TEST_F(TablesTest, DefaultFontStaysWhenNoLanguageMatchesOrTheFileIsUnreadable) {
    writeFile("ZQ/data/LocalizingInfo.xml",
              "<Localizing><HALVO><L LocalCode=\"ko\" defaultFont=\"G\"/></HALVO></Localizing>");
    GameContext::getCtx()->setPublisher(1);
    ZQLocaleData locales;
    locales.initData();
    // The one language offered is "ko", which does not match, so the font keeps its initial empty
    // value.
    EXPECT_EQ(locales.getCurDefaultFont(), "");

    writeFile("ZQ/data/LocalizingInfo.xml", kLocales);
    locales.initData();
    // The file is taken away after a good load. The next load keeps the font "Serif" but empties
    // the list of languages, hence the count of 0.
    fs::remove(root_ / "ZQ/data/LocalizingInfo.xml");
    locales.initData();
    EXPECT_EQ(locales.getCurDefaultFont(), "Serif");
    EXPECT_EQ(locales.getTotalEnableLocaleCount(), 0);

    GameContext::getCtx()->setPublisher(7);  // no publisher element
    // The file is put back so that the 0 below comes from the unknown publisher and not from a
    // missing file.
    writeFile("ZQ/data/LocalizingInfo.xml", kLocales);
    locales.initData();
    EXPECT_EQ(locales.getTotalEnableLocaleCount(), 0);
}

TEST_F(TablesTest, RowsMissingAnAttributeKeepThePreviousRowsValue) {
    writePack(
        {{"ZQ/data/MessageInfo.xml",
          "<MessageInfo><R ReplyMP=\"2\"/><R SendMP=\"1\" ReceiveMP=\"3\"/><R ReplyMP=\"9\"/></MessageInfo>"},
         {"ZQ/data/DailyLoginBonusInfo.xml",
          "<DailyLoginBonusInfo><D slDays=\"1\" ucType=\"2\" slParam=\"100\"/><D slDays=\"2\"/>"
          "<D slDays=\"3\" ucType=\"0\" slParam=\"5\"/></DailyLoginBonusInfo>"}});
    ZQMessageInfoData messages;
    messages.initXmlData();
    const auto rows = messages.getMessageInfoList();
    ASSERT_EQ(rows.size(), 3u);
    // Fields start at 0 and an absent attribute leaves them as they were. The first row sets reply
    // to 2, the second adds send 1 and receive 3, and the third changes reply to 9, which gives
    // 0/2/0, 1/2/3 and 1/9/3.
    EXPECT_EQ(std::vector<int>({rows[0].sendPoints, rows[0].replyPoints, rows[0].receivePoints}),
              (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(std::vector<int>({rows[1].sendPoints, rows[1].replyPoints, rows[1].receivePoints}),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>({rows[2].sendPoints, rows[2].replyPoints, rows[2].receivePoints}),
              (std::vector<int>{1, 9, 3}));

    ZQDailyLoginBonusInfoData bonus;
    bonus.initXmlData();
    const auto days = bonus.getDailyLoginBonusInfolist();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[1].day, 2);
    // Day 2 names neither a type nor a parameter and takes 2 and 100 from day 1.
    EXPECT_EQ(days[1].rewardType, 2);
    EXPECT_EQ(days[1].parameter, 100);
    // A 0 that is written in the row is a value and replaces the 2 carried over.
    EXPECT_EQ(days[2].rewardType, 0);

    // Without the emptying, a second load would leave 3 + 3 = 6 rows.
    messages.initXmlData();
    EXPECT_EQ(messages.getMessageInfoList().size(), 3u) << "emptied before reading again";
}

TEST_F(TablesTest, CouponNamesAndCommunityLinksComeFromTheLocalisedFiles) {
    writeFile(
        "ZQ/en/data/EventCouponName.xml",
        "<EventCouponName><C Name=\"SPRING\"/><C/><C Name=\"\"/><C Name=\"AUTUMN\"/></EventCouponName>");
    writeFile("ZQ/en/data/CommunityURL.xml",
              "<CommunityURL><U ID=\"102\" CommunityURL=\"https://example.test/terms\"/>"
              "<U ID=\"102\" CommunityURL=\"https://example.test/other\"/><U ID=\"103\"/></CommunityURL>");
    ZQCouponEventData coupons;
    coupons.initXmlData();
    // The row without a Name attribute is left out, while the row with an empty one stays in the
    // list as an empty string.
    EXPECT_EQ(coupons.getCouponEventNameList(), (std::vector<std::string>{"SPRING", "", "AUTUMN"}));
    // The event flag starts as false even though names were loaded; it is set by the caller.
    EXPECT_FALSE(coupons.getIsCouponEventNow());
    coupons.setIsCouponEventNow(true);
    EXPECT_TRUE(coupons.getIsCouponEventNow());

    ZQCommunityURLData links;
    links.initXmlData();
    EXPECT_EQ(links.getURLbyKey(102), "https://example.test/terms") << "the first row of an id wins";
    // Row 103 has no link and gives an empty string; the link of the row before is not carried
    // over.
    EXPECT_EQ(links.getURLbyKey(103), "");
    EXPECT_EQ(links.getURLbyKey(1), "");
}

// No file is written here, so each of the five tables reports one unreadable file and stays empty.
TEST_F(TablesTest, UnreadableSmallTablesAreEmpty) {
    ZQMessageInfoData messages;
    ZQDailyLoginBonusInfoData bonus;
    ZQCouponEventData coupons;
    ZQCommunityURLData links;
    ZQSoulStarPriceTableData prices;
    messages.initXmlData();
    bonus.initXmlData();
    coupons.initXmlData();
    links.initXmlData();
    prices.initXmlData();
    EXPECT_TRUE(messages.getMessageInfoList().empty());
    EXPECT_TRUE(bonus.getDailyLoginBonusInfolist().empty());
    EXPECT_TRUE(coupons.getCouponEventNameList().empty());
    EXPECT_EQ(links.getURLbyKey(102), "");
    EXPECT_EQ(prices.getSoulStarPricebyID(5), 0);
    EXPECT_EQ(unreadableFiles().size(), 5u);
}

TEST_F(TablesTest, PriceRowsWithoutAnIdLandOnThePreviousId) {
    writePack({{"ZQ/data/SoulStarUsePriceTable.xml",
                "<SoulStarPriceTable><P Name=\"stamina\" ID=\"5\" slPrice=\"10\"/><P Name=\"again\" "
                "slPrice=\"12\"/>"
                "<P ID=\"19\"/><P ID=\"26\" slPrice=\"300\"/></SoulStarPriceTable>"}});
    ZQSoulStarPriceTableData prices;
    prices.initXmlData();
    // The second row has no ID and lands on 5, where its name and its price of 12 replace
    // "stamina" and 10.
    EXPECT_EQ(prices.getSoulStarPricebyID(5), 12);
    EXPECT_EQ(prices.priceTable().at(5).name, "again");
    EXPECT_EQ(prices.getSoulStarPricebyID(19), 12) << "the price carries over too";
    EXPECT_EQ(prices.getSoulStarPricebyID(26), 300);
    EXPECT_EQ(prices.getSoulStarPricebyID(4), 0);
}

TEST_F(TablesTest, TheLoginReplyReplacesThePriceTable) {
    writePack({{"ZQ/data/SoulStarUsePriceTable.xml",
                "<SoulStarPriceTable><P ID=\"99\" slPrice=\"1\"/></SoulStarPriceTable>"}});
    ZQSoulStarPriceTableData prices;
    prices.initXmlData();
    ASSERT_EQ(prices.getSoulStarPricebyID(99), 1);

    // The reply mixes good entries with odd ones: a number given as text, a missing ID, a name
    // given as a number, a plain string and an entry whose fields are an array and an object. None
    // of them stops the later entries from being read.
    auto reply = JsonRead::parseObject(
        R"({"raziderade_needs":[{"Name":"stamina","ID":5,"slNeedPoint":10},{"slNeedPoint":"15"},)"
        R"({"ID":"19"},{"ID":26,"slNeedPoint":300,"Name":7},"junk",{"ID":[1],"slNeedPoint":{}}]})");
    // Fatal, because the reply is dereferenced on the next line.
    ASSERT_TRUE(reply);
    prices.setLoadRazideRadeNeedsinfo(*reply);
    EXPECT_EQ(prices.getSoulStarPricebyID(99), 0) << "the whole table is replaced";
    // The second entry has no ID, so its "15" overwrites the 10 stored under 5. Entry 19 has no
    // points and takes over the same 15.
    EXPECT_EQ(prices.getSoulStarPricebyID(5), 15) << "an entry without an ID lands on the previous one";
    EXPECT_EQ(prices.priceTable().at(5).name, "") << "names start empty for every entry";
    EXPECT_EQ(prices.getSoulStarPricebyID(19), 15);
    EXPECT_EQ(prices.priceTable().at(26).name, "7");
    EXPECT_EQ(prices.priceTable().count(0), 1u) << "entries of the wrong type read as 0";

    // A successful reply that lacks the array still counts as a replacement, so the prices from
    // before are gone.
    prices.setLoadRazideRadeNeedsinfo(*JsonRead::parseObject(R"({"success":"true"})"));
    EXPECT_TRUE(prices.priceTable().empty()) << "a reply without the array empties the table";
}

}  // namespace
