// The local key/value store: seeding, typed round trips across a restart, the file's shape, and
// what happens with a missing seed, a damaged file and keys that are no elements.
#include <tinyxml.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "GameDataFixture.h"
#include "engine/Trace.h"

namespace gamedata_test {
namespace {

// These tests run the local store against real files in a temporary writable folder and judge it
// by what its getters return, by the raw bytes on disk, by the message boxes shown and by the
// traced events. A test first plants or removes files, then calls open(), because the store file
// and the seed are read there. Setters act on the loaded store and save it, and restart() then
// shows what really reached the disk. After a restart the tests use the reference it returns or
// data_, not the one an earlier open() gave. A trace capture has to exist before the step whose
// events it should hold.
class LocalStoreTest : public GameDataTest {};

// Builds the deeply nested input below: repeated("<a>", 2) gives "<a><a>", and zero times gives an
// empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(LocalStoreTest, FirstOpenWritesTheSeedIntoTheWritableFolder) {
    // Without this check a store file left in the folder would make the later existence check pass
    // on its own.
    ASSERT_FALSE(fs::exists(storeFile()));
    // The capture starts before open() because the seed is written during that call.
    engine::trace::Capture trace;
    ZQUserGameData& data = open();
    ASSERT_TRUE(fs::exists(storeFile())) << "the seed is written even though nothing was set";
    EXPECT_EQ(data.storePath(), storeFile().string());
    EXPECT_STREQ(data.getCharValue("LANGUAGE"), "ZQ/en/data/ZQStringData.xml");
    EXPECT_EQ(data.getIntValue("DataVersion"), 1);
    EXPECT_TRUE(engine::MessageBox::history().empty());
    bool written = false;
    // The path is matched by its file name only, so the folder in front of it does not matter. One
    // matching write is enough; the number of writes is not checked here.
    for (const auto& event : trace.events()) {
        if (event.name == "file_written" &&
            event.text("path").find("ZQUserGameData.xml") != std::string::npos) {
            written = true;
        }
    }
    EXPECT_TRUE(written) << "the write is observable";
}

TEST_F(LocalStoreTest, ValuesRoundTripWithinARunAndAcrossARestart) {
    // As long as the card marks that the load chain test reads back under the same key. The
    // lambdas below capture it by reference, so it has to outlive the table.
    const std::string longText(2000, '0');
    // The check runs twice for each case, on the live store and on the restarted one, so it must
    // only read.
    struct Case {
        const char* name;
        std::function<void(ZQUserGameData&)> set;
        std::function<void(ZQUserGameData&)> check;
    };
    const Case cases[] = {
        {"integer", [](ZQUserGameData& d) { d.setIntValue("SOUNDBGM", 5); },
         [](ZQUserGameData& d) { EXPECT_EQ(d.getIntValue("SOUNDBGM"), 5); }},
        {"negative integer", [](ZQUserGameData& d) { d.setIntValue("LoginType", -1); },
         [](ZQUserGameData& d) { EXPECT_EQ(d.getIntValue("LoginType"), -1); }},
        {"integer limits",
         [](ZQUserGameData& d) {
             // Both ends of the 32-bit range have to survive the trip through text; a text beyond
             // that range reads as 0, as a later test shows.
             d.setIntValue("a", INT_MAX);
             d.setIntValue("b", INT_MIN);
         },
         [](ZQUserGameData& d) {
             EXPECT_EQ(d.getIntValue("a"), INT_MAX);
             EXPECT_EQ(d.getIntValue("b"), INT_MIN);
         }},
        {"ten-digit server time as a double, exactly",
         [](ZQUserGameData& d) { d.setDoubleValue("dtLastPlayPVP", 1709294400.25); },
         [](ZQUserGameData& d) { EXPECT_EQ(d.getDoubleValue("dtLastPlayPVP"), 1709294400.25); }},
        {"awkward doubles",
         [](ZQUserGameData& d) {
             // EXPECT_EQ compares doubles exactly, so the stored text needs enough digits: 0.1 has
             // no exact binary form and takes up to 17 significant digits to come back as the same
             // double. Printed with a fixed number of decimals, -1e-300 would collapse to zero.
             d.setDoubleValue("x", 0.1);
             d.setDoubleValue("y", -1e-300);
             d.setDoubleValue("z", std::numeric_limits<double>::max());
         },
         [](ZQUserGameData& d) {
             EXPECT_EQ(d.getDoubleValue("x"), 0.1);
             EXPECT_EQ(d.getDoubleValue("y"), -1e-300);
             EXPECT_EQ(d.getDoubleValue("z"), std::numeric_limits<double>::max());
         }},
        {"text with markup characters",
         [](ZQUserGameData& d) { d.setCharValue("dtNoticeLastViewDate", "a&b<c>\"d'e"); },
         [](ZQUserGameData& d) { EXPECT_STREQ(d.getCharValue("dtNoticeLastViewDate"), "a&b<c>\"d'e"); }},
        {"text with line breaks, tabs and runs of blanks",
         [](ZQUserGameData& d) { d.setCharValue("ViewStory", " a  b\n\tc\r\n "); },
         [](ZQUserGameData& d) { EXPECT_STREQ(d.getCharValue("ViewStory"), " a  b\n\tc\r\n "); }},
        {"UTF-8 text", [](ZQUserGameData& d) { d.setCharValue("PlayerID", "플레이어 1"); },
         [](ZQUserGameData& d) { EXPECT_STREQ(d.getCharValue("PlayerID"), "플레이어 1"); }},
        {"empty text is present, not absent",
         [](ZQUserGameData& d) { d.setCharValue("Dungeon_Enter_Key", ""); },
         [](ZQUserGameData& d) {
             // Null is how an absent key reads, so this separates a stored empty text from no
             // text. The ASSERT leaves only this lambda, which it may do because the lambda
             // returns void.
             ASSERT_NE(d.getCharValue("Dungeon_Enter_Key"), nullptr);
             EXPECT_STREQ(d.getCharValue("Dungeon_Enter_Key"), "");
         }},
        {"2000-character marks", [&](ZQUserGameData& d) { d.setCharValue("NewAvatar", longText); },
         [&](ZQUserGameData& d) { EXPECT_EQ(d.getCharValue("NewAvatar"), longText); }},
        {"overwrite keeps the last value",
         [](ZQUserGameData& d) {
             d.setIntValue("SOUNDEFF", 1);
             d.setIntValue("SOUNDEFF", 0);
         },
         [](ZQUserGameData& d) { EXPECT_EQ(d.getIntValue("SOUNDEFF"), 0); }},
        {"text stored as a version stamp reads as an integer",
         [](ZQUserGameData& d) { d.setCharValue("DataVersion", "18010820"); },
         [](ZQUserGameData& d) { EXPECT_EQ(d.getIntValue("DataVersion"), 18010820); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the seed again, so a value set by the case before cannot satisfy
        // this one.
        fs::remove_all(writable() / "ZQ");
        c.set(open());
        // The first check reads the store that took the set; the second reads one rebuilt from the
        // file, so a value kept only in memory passes here and fails there.
        c.check(*data_);
        c.check(restart());
    }
}

TEST_F(LocalStoreTest, AbsentKeysReadAsTheirAbsentValues) {
    ZQUserGameData& data = open();
    // For numbers an absent key looks the same as a stored 0; a caller that must tell them apart
    // has to use the text getter, which returns null.
    EXPECT_EQ(data.getIntValue("nothing"), 0);
    EXPECT_EQ(data.getDoubleValue("nothing"), 0.0);
    EXPECT_EQ(data.getCharValue("nothing"), nullptr);
    EXPECT_EQ(data.getIntValue(""), 0);
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

TEST_F(LocalStoreTest, NewKeyIsAppendedAsTheLastChildOfRoot) {
    open().setIntValue("bAppReview", 5);
    // The file is parsed directly here instead of through the getters, so its layout is checked
    // apart from the store's own reading code.
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(storeFile().string()));
    // ToElement() gives null when the last node is a comment or text, hence the check before the
    // pointer is used.
    const TiXmlElement* last = document.FirstChildElement("ROOT")->LastChild()->ToElement();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ValueStr(), "bAppReview");
    EXPECT_STREQ(last->Attribute("value"), "5");
    EXPECT_STREQ(document.FirstChildElement("ROOT")->FirstChildElement()->Value(), "DataVersion")
        << "seeded keys keep their order";
}

TEST_F(LocalStoreTest, RemoveWithoutASetLeavesTheFileUntilTheNextSet) {
    ZQUserGameData& data = open();
    data.setIntValue("CardDownloadComplete", 1);
    // Taken after the set, so this copy contains the key that is about to be removed.
    const std::string before = TempFolder::readAll(storeFile());
    data.removeElement("CardDownloadComplete");
    EXPECT_EQ(data.getCharValue("CardDownloadComplete"), nullptr);
    EXPECT_EQ(TempFolder::readAll(storeFile()), before);
    // Saving a different key writes out the whole store, and that carries the earlier removal to
    // disk. A run that ended before this line would leave the key in the file.
    data.setIntValue("SOUNDBGM", 1);
    EXPECT_EQ(TempFolder::readAll(storeFile()).find("CardDownloadComplete"), std::string::npos);
}

TEST_F(LocalStoreTest, MissingSeedShowsTheBoxAndSetsStillCreateTheStore) {
    // The seed has to go before open(), which is when it would be copied.
    fs::remove(assets() / "ZQUserGameData.xml");
    ZQUserGameData& data = open();
    const auto boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "can not get file data");
    EXPECT_EQ(boxes[0].text, "ZQUserGameData.xml");
    // LANGUAGE comes from the seed, so null here shows that the store started with no content.
    EXPECT_EQ(data.getCharValue("LANGUAGE"), nullptr);

    data.setCharValue("PlayerID", "guest-1");
    ASSERT_TRUE(fs::exists(storeFile())) << "a set on a store without ROOT is not lost";
    EXPECT_STREQ(restart().getCharValue("PlayerID"), "guest-1");
}

TEST_F(LocalStoreTest, DamagedStoreFileIsSetAsideAndTheStoreStartsFromTheSeed) {
    // Each text must fail to load as a store for a different reason, and all must end in the same
    // recovery.
    const std::string damaged[] = {
        "<ROOT><PlayerID value=\"abc\"/><strBillingData value=\"pro",  // cut short by a crash
        "",                                                            // emptied
        "\x01\x02 not xml at all",
        "<ROOT><a value=\"1\"></ROOT>",  // mismatched end tag
        // Nested far past any real store: parsing it would exhaust the stack at every start.
        "<ROOT>" + repeated("<a>", 100000) + "</ROOT>",
    };
    for (const std::string& bytes : damaged) {
        // Limits the label, since the nested case is 300,013 bytes long: 100,000 times three, plus
        // 13 for the ROOT tags.
        SCOPED_TRACE(bytes.substr(0, 80));
        fs::remove_all(writable() / "ZQ");
        TempFolder::writeAll(storeFile(), bytes);
        ZQUserGameData& data = open();
        EXPECT_EQ(TempFolder::readAll(storeFile().string() + ".corrupt"), bytes)
            << "the damaged file is kept for recovery";
        EXPECT_STREQ(data.getCharValue("LANGUAGE"), "ZQ/en/data/ZQStringData.xml");
        // The replacement must be writable too: a set and a restart show that the new file loads
        // normally.
        data.setIntValue("SOUNDBGM", 1);
        EXPECT_EQ(restart().getIntValue("SOUNDBGM"), 1);
    }
}

TEST_F(LocalStoreTest, StoreThatIsAFolderALinkOrPastItsSizeCapIsSetAsideAndTheStoreStartsFromTheSeed) {
    // Lies outside the ZQ folder that is cleared before each case, so removing that folder does
    // not remove the link's target.
    const fs::path elsewhere = writable() / "elsewhere.xml";
    // Well formed on purpose: if the link were followed, PlayerID would read "from-elsewhere"
    // instead of null.
    const std::string readable = "<ROOT><PlayerID value=\"from-elsewhere\"/></ROOT>";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(storeFile() / "inside"); }, "not_a_file"},
        {"a link to a readable store",
         [&] {
             TempFolder::writeAll(elsewhere, readable);
             // The parent folder was cleared with the rest, and create_symlink does not create
             // missing folders.
             fs::create_directories(storeFile().parent_path());
             fs::create_symlink(elsewhere, storeFile());
         },
         "link"},
        {"past the size cap",
         [&] {
             // The blanks alone fill the cap, so the tags push the file past it. The XML is
             // otherwise well formed, which leaves size as the only reason to reject it.
             TempFolder::writeAll(storeFile(), "<ROOT><PlayerID value=\"big\"/>" +
                                                   std::string(AbsUserGameData::kMaxStoreBytes, ' ') + "</ROOT>");
         },
         "too_large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(writable() / "ZQ");
        c.plant();
        engine::trace::Capture capture;
        ZQUserGameData& data = open();
        const auto unreadable = capture.named("store_file_unreadable");
        ASSERT_EQ(unreadable.size(), 1u);
        EXPECT_EQ(unreadable[0].text("reason"), c.reason);
        // symlink_status looks at the entry itself, so a link that was moved aside is found
        // whatever its target is.
        EXPECT_TRUE(fs::exists(fs::symlink_status(storeFile().string() + ".corrupt"))) << "set aside";
        EXPECT_EQ(data.getCharValue("PlayerID"), nullptr) << "nothing is read through it";
        EXPECT_STREQ(data.getCharValue("LANGUAGE"), "ZQ/en/data/ZQStringData.xml") << "the seed";
        data.setIntValue("SOUNDBGM", 1);
        // Following links here would let a link still in place pass as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(storeFile()))) << "saves go to a file of its own";
        EXPECT_EQ(restart().getIntValue("SOUNDBGM"), 1);
        // In the folder case the target does not exist yet, so the expected text is empty. From
        // the link case on it must still hold its first content, which shows that no save went
        // through the link.
        EXPECT_EQ(TempFolder::readAll(elsewhere.string()), fs::exists(elsewhere) ? readable : "");
        // Removed so that the next case cannot meet its "set aside" check with this leftover.
        fs::remove_all(storeFile().string() + ".corrupt");
    }
}

TEST_F(LocalStoreTest, DamagedStoreThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string bytes = "<ROOT><strBillingData value=\"proof";
    TempFolder::writeAll(storeFile(), bytes);
    // A folder in the way makes the rename fail.
    fs::create_directories(storeFile().string() + ".corrupt/keep");
    ZQUserGameData& data = open();
    data.setIntValue("SOUNDBGM", 1);
    // The returned false is how a caller learns that the purchase record did not reach the disk.
    EXPECT_FALSE(data.savePendingPurchase(PendingPurchaseRecord{}))
        << "the store refuses to write over the file";
    EXPECT_EQ(TempFolder::readAll(storeFile()), bytes);
    EXPECT_EQ(data.getIntValue("SOUNDBGM"), 1) << "the run goes on in memory";
}

TEST_F(LocalStoreTest, KeyThatIsNoElementIsReportedOnTextReadsAndNeverWritten) {
    // TinyXML gives a comment's text as its value, so a lookup by name can land on this comment
    // node, which has no value attribute to read or set.
    TempFolder::writeAll(storeFile(), "<ROOT><!--SOUNDBGM--><LANGUAGE value=\"x\"/></ROOT>");
    ZQUserGameData& data = open();
    const std::string before = TempFolder::readAll(storeFile());

    EXPECT_EQ(data.getIntValue("SOUNDBGM"), 0);
    EXPECT_EQ(data.getDoubleValue("SOUNDBGM"), 0.0);
    EXPECT_TRUE(engine::MessageBox::history().empty()) << "numeric reads stay silent";
    EXPECT_EQ(data.getCharValue("SOUNDBGM"), nullptr);
    const auto boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "can not get XmlData");
    EXPECT_EQ(boxes[0].text, "SOUNDBGM");

    // Both setters must leave the comment alone and add no second SOUNDBGM, so the file stays the
    // same byte for byte.
    data.setIntValue("SOUNDBGM", 1);
    data.setCharValue("SOUNDBGM", "1");
    EXPECT_EQ(TempFolder::readAll(storeFile()), before);
}

TEST_F(LocalStoreTest, KeysThatAreNoXmlNamesAreRefusedSoTheFileStaysReadable) {
    ZQUserGameData& data = open();
    // Written as a tag, "two words" would read as an element named two with a broken attribute,
    // and "a<b" would open a new tag; one such key would make the whole store unreadable at the
    // next start.
    for (const char* key : {"two words", "1st", "a<b", "", "-x", "a/b", "ü"}) {
        SCOPED_TRACE(key);
        data.setIntValue(key, 1);
        data.setCharValue(key, "v");
    }
    // Digits and underscores are fine after a leading letter. This accepted set also makes sure a
    // save happens after the refused ones.
    data.setIntValue("Guide_1_2", 7);
    TiXmlDocument document;
    EXPECT_TRUE(document.LoadFile(storeFile().string()));
    EXPECT_EQ(restart().getIntValue("Guide_1_2"), 7);
    EXPECT_FALSE(fs::exists(storeFile().string() + ".corrupt"));
}

TEST_F(LocalStoreTest, StoredTextsReadAsNumbersByTheirLeadingNumber) {
    TempFolder::writeAll(
        storeFile(),
        "<ROOT><a value=\"12abc\"/><b value=\" 7\"/><c value=\"x1\"/><d value=\"99999999999\"/>"
        "<e value=\"1.70929e+09\"/><f value=\"\"/><g/></ROOT>");
    ZQUserGameData& data = open();
    EXPECT_EQ(data.getIntValue("a"), 12);
    EXPECT_EQ(data.getIntValue("b"), 7);
    EXPECT_EQ(data.getIntValue("c"), 0);
    // The text is 99999999999, above INT_MAX at 2147483647; it is neither clamped nor wrapped.
    EXPECT_EQ(data.getIntValue("d"), 0) << "outside the 32-bit range";
    EXPECT_EQ(data.getDoubleValue("e"), 1.70929e9) << "values an older build wrote still read";
    EXPECT_EQ(data.getIntValue("f"), 0);
    EXPECT_EQ(data.getCharValue("g"), nullptr) << "an element without its value is absent";
}

TEST_F(LocalStoreTest, PendingPurchaseIsWrittenInOneWriteAndSurvivesARestart) {
    ZQUserGameData& data = open();
    PendingPurchaseRecord purchase;
    purchase.platform = 2;
    // Quotes have to be escaped inside an XML attribute, and the plus sign must not turn into a
    // blank on the way back.
    purchase.data = "{\"orderId\":\"GPA.1\",\"token\":\"a+b\"}";
    purchase.extraData = "c2lnbmF0dXJl+/=";
    purchase.itemIndex = 3;
    purchase.changeCount = 120;
    purchase.ageIndex = 2;
    // Started after open(), so the write of the seed is not counted below.
    engine::trace::Capture trace;
    ASSERT_TRUE(data.savePendingPurchase(purchase));
    int writes = 0;
    // The comparison adds 1 for each matching event. Saving field by field would give a higher
    // count, and a crash between two writes could then leave half a record.
    for (const auto& event : trace.events()) writes += event.name == "file_written";
    EXPECT_EQ(writes, 1);
    for (const auto& event : trace.events()) {
        for (const auto& field : event.fields) {
            // get_if returns null for fields that hold another type, so only text fields are
            // searched.
            if (auto* text = std::get_if<std::string>(&field.value)) {
                EXPECT_EQ(text->find("GPA.1"), std::string::npos) << "no proof text in " << event.name;
            }
        }
    }

    const PendingPurchaseRecord back = restart().loadPendingPurchase();
    EXPECT_TRUE(back.pending());
    EXPECT_EQ(back.platform, 2);
    EXPECT_EQ(back.data, purchase.data);
    EXPECT_EQ(back.extraData, purchase.extraData);
    EXPECT_EQ(back.itemIndex, 3);
    EXPECT_EQ(back.changeCount, 120);
    EXPECT_EQ(back.ageIndex, 2);
    // The record above never set this field, so it must come back as 0.
    EXPECT_EQ(back.sendPlayerUnique, 0);

    // Goes through data_ because the restart above came after the reference taken at the start of
    // the test.
    ASSERT_TRUE(data_->clearPendingPurchase());
    const PendingPurchaseRecord cleared = restart().loadPendingPurchase();
    EXPECT_FALSE(cleared.pending());
    EXPECT_EQ(cleared.changeCount, 0);
    EXPECT_STREQ(data_->getCharValue("strBillingData"), "") << "cleared means empty, not removed";
}

TEST_F(LocalStoreTest, PendingPurchaseNumbersReadAsZeroUnlessPositive) {
    TempFolder::writeAll(storeFile(),
                         "<ROOT><strBillingData value=\"p\"/><slRazideradeChangeCount value=\"-5\"/>"
                         "<slSelectAgeIndex value=\"abc\"/></ROOT>");
    // Three ways to reach 0: -5 is not positive, "abc" has no leading number, and the platform key
    // is not in the file at all.
    const PendingPurchaseRecord purchase = open().loadPendingPurchase();
    EXPECT_EQ(purchase.data, "p");
    EXPECT_EQ(purchase.changeCount, 0);
    EXPECT_EQ(purchase.ageIndex, 0);
    EXPECT_EQ(purchase.platform, 0);
}

TEST_F(LocalStoreTest, DataTablesOpenFromWritableStoragePackOrPathAndNeverNull) {
    TempFolder::writeAll(writable() / "ZQ/en/data/NormalMapName.xml",
                         "<ROOT><Map ID=\"3\" wstrBattleZoneName=\"Forest\"/></ROOT>");
    auto table = AbsUserGameData::getXmlDocWithFileNew("ZQ/en/data/NormalMapName.xml", true, false);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->child("ROOT").child("Map").attribute("wstrBattleZoneName").value(), "Forest");
    EXPECT_TRUE(engine::MessageBox::history().empty());

    TempFolder::writeAll(writable() / "broken.xml", "<ROOT><a></ROOT>");
    // The path shown in the box depends on the source: the full path for the writable folder, the
    // bare name for the pack. A file that exists but does not parse gives the same box as an
    // absent one.
    struct Missing {
        const char* name;
        bool writable;
        bool pack;
        std::string shownPath;
    } missing[] = {
        {"ZQ/data/absent.xml", true, false, writable().string() + "/ZQ/data/absent.xml"},
        {"ZQ/data/absent.xml", false, true, "ZQ/data/absent.xml"},
        {"broken.xml", true, false, writable().string() + "/broken.xml"},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.name);
        // Clears the box of the previous case, so the count of one below belongs to this call
        // alone.
        engine::MessageBox::clearHistory();
        auto document = AbsUserGameData::getXmlDocWithFileNew(m.name, m.writable, m.pack);
        ASSERT_NE(document, nullptr);
        EXPECT_FALSE(document->first_child()) << "the caller finds no elements";
        const auto boxes = engine::MessageBox::history();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "can not get file data");
        EXPECT_EQ(boxes[0].text, m.shownPath);
    }
}

}  // namespace
}  // namespace gamedata_test
