// Skill tables indexed by id: which elements become skills in which format, and the game's four
// tables read once from the resource pack.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SkillTestSupport.h"
#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/SkillTable.h"
#include "game/zq/data/SkillTables.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace {

using skills_test::parseXml;

// Checks how skill elements in XML become entries of a table indexed by id, first with SkillTable
// on its own and then with the shared SkillTables fed from a resource pack. This sample mixes both
// id formats with duplicates and unusable ids, and five skills come out of it. The pack tests
// write a zip into a temporary folder, open it, and let the first access to each table load it.
// Loaded tables, message history and the open pack are process-wide state, so the fixture resets
// them around each test.
const char* const kMixedTable =
    "<SkillList>"
    "  <Skill id=\"10001\" icon=\"1\"><F type=\"AP\"/></Skill>"
    "  <Skill ID=\"3001\" slIconNum=\"2\"/>"
    "  <Skill id=\"10001\" icon=\"99\"/>"               // duplicate: the first one stays
    "  <Skill id=\"0\" ID=\"3001\" slIconNum=\"98\"/>"  // duplicate older id
    "  <Skill id=\"20002\" ID=\"5\"/>"                  // "id" wins; never read as the older format
    "  <Skill id=\"0\"/>"                               // neither
    "  <Skill name=\"x\"/>"                             // neither
    "  <Skill ID=\"0\"/>"                               // a zero id is no skill
    "  <Skill id=\"abc\" ID=\"12005\"/>"                // an id that is no number: the older format
    "  <Other id=\"30003\"/>"                           // element names are not checked
    "</SkillList>";

// The five ids kept are 10001, 3001, 20002, 12005 and 30003. An id attribute that is zero or not a
// number falls back to ID, while a usable id hides ID completely, which is why 5 is not found.
TEST(SkillTable, EachElementIsReadInTheFormatItsIdNamesAndTheFirstOfAnIdWins) {
    auto document = parseXml(kMixedTable);
    SkillTable table;
    ASSERT_TRUE(table.build(*document));
    EXPECT_EQ(table.size(), 5u);

    ASSERT_NE(table.find(10001), nullptr);
    // The later element with the same id has icon 99, so 1 shows that the first was kept. In the
    // same way 3001 has icon 2 and not 98, although its duplicate also carries id="0".
    EXPECT_EQ(table.get(10001).icon, 1);
    EXPECT_EQ(table.get(10001).functions.size(), 1u);
    EXPECT_EQ(table.get(3001).icon, 2);
    EXPECT_EQ(table.get(3001).kind, 1) << "older format";
    // For the current-format ids in this test the kind equals the id divided by 10000: 20002 gives
    // 2 and 30003 gives 3. The older ids follow another rule, as 12005 gives 5.
    EXPECT_EQ(table.get(20002).kind, 2) << "current format";
    EXPECT_EQ(table.find(5), nullptr);
    EXPECT_EQ(table.get(12005).kind, 5);
    EXPECT_EQ(table.get(30003).kind, 3);

    EXPECT_EQ(table.find(0), nullptr) << "a card without a skill finds none";
    // Comparing addresses shows that a failed get returns the one shared empty skill. find returns
    // null instead, so it is the call that tells an absent id from a skill with default values.
    EXPECT_EQ(&table.get(0), &SkillTable::emptySkill());
    EXPECT_EQ(table.get(424242), _ST_SKILL());
}

TEST(SkillTable, OlderFormatFlagsComeFromTheTable) {
    // The list sits below another root element here, and build still has to find it. The same
    // element is then read by three tables, so the differing kinds 7, 11 and 19 come only from the
    // constructor flags.
    auto document = parseXml("<Root><SkillList><S ID=\"5\"/></SkillList></Root>");
    SkillTable cards;
    SkillTable enemies(true, false);
    SkillTable stages(false, true);
    for (SkillTable* table : {&cards, &enemies, &stages}) ASSERT_TRUE(table->build(*document));
    EXPECT_EQ(cards.get(5).kind, 7);
    EXPECT_EQ(enemies.get(5).kind, 11);
    EXPECT_TRUE(enemies.get(5).enemy);
    EXPECT_EQ(stages.get(5).kind, 19);
}

TEST(SkillTable, DocumentsWithoutASkillListGiveAnEmptyTable) {
    SkillTable table;
    auto good = parseXml("<SkillList><S id=\"10001\"/></SkillList>");
    ASSERT_TRUE(table.build(*good));
    ASSERT_EQ(table.size(), 1u);

    auto other = parseXml("<Skills><S id=\"10001\"/></Skills>");
    EXPECT_FALSE(table.build(*other));
    // A failed build also discards what the table held before, so no skills from the previous
    // document remain reachable.
    EXPECT_EQ(table.size(), 0u);

    // Filled again so that the zero after the empty document is the result of that build and not
    // left over from the one before.
    ASSERT_TRUE(table.build(*good));
    pugi::xml_document empty;
    EXPECT_FALSE(table.build(empty));
    EXPECT_EQ(table.size(), 0u);
}

// Gives each test its own folder and clears the singletons that would otherwise carry results from
// one test into the next.
class SkillTablesInPack : public ::testing::Test {
 protected:
    void SetUp() override {
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(root_.string() + "/");
        files.setAssetsRoot(root_.string() + "/");
        files.setCachesRoot(root_.string() + "/");
        engine::MessageBox::clearHistory();
        // Tables are kept after their first read, even when that read failed. Without this reset a
        // test could see the skills of an earlier pack.
        SkillTables::shared().reset();
    }
    void TearDown() override {
        SkillTables::shared().reset();
        // Runs before the members are destroyed, so the pack is closed while its temporary folder
        // still exists.
        CCPackFileSystem::getPackageManager()->zip_close();
        GameContext::removeCtx();
        engine::MessageBox::clearHistory();
    }

    void writePack(const tools::ZipBuilder& builder) {
        // A failed ASSERT leaves only this helper, so the pack is not opened but the calling test
        // continues. The file goes into the folder that SetUp made the root, which is why the bare
        // name is enough to open it.
        ASSERT_TRUE(builder.write((root_ / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    }

    // Must stay declared before root_, because members are initialised in declaration order and
    // root_ takes its path from this folder.
    testing_support::TempFolder folder_{"zq-skills"};
    const std::filesystem::path root_ = folder_.path();
};

TEST_F(SkillTablesInPack, EachTableIsReadOnceWithItsOwnFormatFlags) {
    // The opening tag <SkillList> is 11 characters long, so substr(11) below leaves the older
    // element and the closing tag. Put behind a new opening tag and a current-format element, they
    // form one list of two skills with ids 10001 and 5.
    const std::string older = "<SkillList><S ID=\"5\"/></SkillList>";
    writePack(tools::ZipBuilder()
                  .file(SkillTables::kAvatarSkillPath, "<SkillList><S id=\"10001\"/>" + older.substr(11))
                  .file(SkillTables::kEnemySkillPath, older)
                  .file(SkillTables::kMapSkillPath, older)
                  .file(SkillTables::kHiddenCardSkillPath, "<SkillList><S id=\"90001\"/></SkillList>"));
    // Has to exist before the first table is accessed, since loading happens on that access and
    // the load events are what the test counts.
    engine::trace::Capture capture;
    SkillTables& tables = SkillTables::shared();
    EXPECT_EQ(tables.avatarSkills().get(10001).kind, 1);
    EXPECT_EQ(tables.avatarSkills().get(5).kind, 7);
    EXPECT_EQ(tables.enemySkills().get(5).kind, 11);
    EXPECT_EQ(tables.mapSkills().get(5).kind, 19);
    EXPECT_EQ(tables.hiddenCardSkills().get(90001).kind, 9);
    for (int i = 0; i < 3; ++i) tables.avatarSkills().get(10001);

    const auto loads = capture.named("skill_table_loaded");
    ASSERT_EQ(loads.size(), 4u) << "one read per table, however many lookups";
    // Events come in the order of first access, so index 0 is the avatar table. Its two skills are
    // one from each format.
    EXPECT_EQ(loads[0].text("path"), SkillTables::kAvatarSkillPath);
    EXPECT_EQ(loads[0].integer("skills"), 2);
    EXPECT_EQ(loads[0].text("ok"), "true");
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

TEST_F(SkillTablesInPack, AMissingTableIsReportedOnceAndReadAgainAfterReset) {
    writePack(tools::ZipBuilder().file("ZQ/data/Other.xml", "<X/>"));
    SkillTables& tables = SkillTables::shared();
    EXPECT_EQ(tables.enemySkills().size(), 0u);
    // The second access finds the empty table already kept, so it neither reads the pack again nor
    // adds a second message.
    EXPECT_EQ(tables.enemySkills().get(110001), _ST_SKILL());
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "can not get file data");

    // The new pack reuses the file name, so the old one is closed before it is overwritten and
    // opened again.
    CCPackFileSystem::getPackageManager()->zip_close();
    writePack(
        tools::ZipBuilder().file(SkillTables::kEnemySkillPath, "<SkillList><S id=\"110001\"/></SkillList>"));
    EXPECT_EQ(tables.enemySkills().size(), 0u) << "kept until reset";
    tables.reset();
    // The reference taken before reset stays usable, as reset empties the shared object's tables
    // and does not replace the object. The message count below stays at 1 because this read
    // succeeds.
    EXPECT_TRUE(tables.enemySkills().get(110001).enemy);
    EXPECT_EQ(engine::MessageBox::history().size(), 1u);
}

TEST_F(SkillTablesInPack, ATableThatDoesNotParseIsReportedAsUnreadableAndStaysEmpty) {
    // The closing tag of the list is left out on purpose. pugixml keeps the nodes it parsed before
    // an error, so the size of 0 shows that the partial list, with its one skill, is not used.
    writePack(tools::ZipBuilder().file(SkillTables::kMapSkillPath, "<SkillList><S id=\"190001\"/>"));
    SkillTables& tables = SkillTables::shared();
    EXPECT_EQ(tables.mapSkills().size(), 0u);
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "can not get file data");
    EXPECT_EQ(engine::MessageBox::history()[0].text, SkillTables::kMapSkillPath);
}

}  // namespace
