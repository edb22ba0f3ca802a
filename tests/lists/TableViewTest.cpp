// The table widgets: the alignment parser, the text table's lines, the end-of-touch notice of
// ZQTableView, the cell classes by type, the battle's buff rows and the table popup.

#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "common/RecordingUiGameEnv.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Trace.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/TableCellClasses.h"
#include "uicontrol/cclistview/BuffTableViewCell.h"

using list_test::runFrames;
using list_test::touchDown;
using list_test::touchMove;
using list_test::touchUp;

namespace {

// The battle layer's side of the skill information list.
class BuffOwner : public engine::Layer, public BuffListOwner {
 public:
    // The table reads its rows through this reference, so a test changes what is shown by editing
    // the vector directly. The tests fill it before the table is built, because the cell count is
    // checked straight after the build.
    const std::vector<BuffRow>& getBuffRows() const override { return rows; }
    // A linear search in which the first skill with a matching id wins. The pointer leads into the
    // skills vector, so it must not be held across a change to that vector. A null result stands
    // for a skill the battle does not know, which has to give empty texts.
    const BuffSkill* getBuffSkill(const BuffRow& row) const override {
        for (const BuffSkill& skill : skills) {
            if (skill.id == row.skillId) return &skill;
        }
        return nullptr;
    }
    // Builds a name that shows which card id was asked for: an icon of 1234 gives "Card1234",
    // which the card line test then expects inside its formatted text.
    std::string getBuffCardName(int cardId) const override { return "Card" + std::to_string(cardId); }

    std::vector<BuffRow> rows;
    std::vector<BuffSkill> skills;
};

// Makes a row from its kind alone, since the kind decides which header text is shown. All other
// fields keep their defaults. The caster value matters to one case only, where 1 suppresses the
// separator line.
BuffRow header(int kind, int casterValueA = 0) {
    BuffRow row;
    row.skillKind = kind;
    row.casterValueA = casterValueA;
    return row;
}

class TableViewTest : public ui_test::UiTest {
 protected:
    // The base set-up has to run first, because the file, picture and scene helpers used below
    // belong to it. The strings differ from one another, so an expected text also proves which key
    // was looked up.
    void SetUp() override {
        UiTest::SetUp();
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
              "<String name=\"strSkillInfoMyteam\" value=\"My team\"/>"
              "<String name=\"strSkillInfoSecretPlan\" value=\"Strategy cards\"/>"
              "<String name=\"strSkillInfoEnemy\" value=\"Enemies\"/>"
              "<String name=\"strSkillInfoStage\" value=\"Stage\"/>"
              "<String name=\"strSkillInfoDropCard\" value=\"Dropped cards\"/>"
              "<String name=\"strSkillInfoCardInfo\" value=\"%s x%d\"/>"
              "<String name=\"strSkillInfoMapSkill\" value=\"%s for %d turns\"/>"
              "<String name=\"strSkillInfoMapSkillActive\" value=\"%s active %d\"/>"
              "</GameString></String>");
        // The strings can only be loaded once the file above has been written. Every label text
        // expected in these tests comes from this load.
        StringManager::getStringManager()->initData("strings.xml", true);
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/table.png", 20, 20);
        picture("ZQ/Image/ZQ_EFF_SkillLine.png", 12, 4);
        engine::Director::instance().runWithScene(scene_.get());
    }

    void TearDown() override {
        for (int type : {1, 2, 4}) EXPECT_TRUE(TableCellClasses::install(type, nullptr));
        UiTest::TearDown();
    }

    // The table is never handed its owner. Being in the scene is the only link between the two, so
    // this must be called before buildTable; without an owner the buff table has no rows. The
    // scene keeps the node, and the returned pointer is only borrowed.
    BuffOwner* addOwner() {
        auto* owner = engine::makeNode<BuffOwner>();
        scene_->addChild(owner);
        return owner;
    }

    // Builds ROOT/DefaultDialog with one table element under a dialog on the scene.
    engine::Node* buildTable(const std::string& table) {
        // The parsed document is kept in a member and not in a local, because tables still give
        // access to their XML element after the build. A second call replaces the document, so
        // tables of the first call should no longer be used.
        document_ = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\">" + table + "</DefaultDialog></ROOT>");
        // The returned dialog is the parent under which tests look up their table by tag:
        // DEFAULTDLG2 is found under 2000 and DEFAULTDLG3 under 3000.
        return manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(),
                                             document_.get());
    }

    // Type 3 selects the buff rows. The cell height of 30 is chosen to differ from the 40 and 48
    // of card lines and headers, so a test can tell when a row fell back to the size in the XML.
    static std::string buffTable() {
        return "<BaseTableView tag=\"DEFAULTDLG3\" src=\"ZQ/Image/table.png\" type=\"3\" x=\"0\" y=\"0\" w=\"600\" "
               "h=\"800\" cellw=\"600\" cellh=\"30\" cx=\"5\" cy=\"6\"/>";
    }
};

TEST_F(TableViewTest, alignment_names_are_matched_exactly_and_default_to_centre) {
    struct Case {
        const char* name;
        int value;
    };
    // The first five rows fix the numbers of the known names. The last four show that a different
    // case, an empty text, a null pointer and an unknown word all give 2, the same as "center", so
    // a caller cannot tell a bad name from a centred one.
    const Case cases[] = {{"left", 0},   {"right", 1}, {"center", 2}, {"top", 3}, {"bottom", 4},
                          {"Left", 2},   {"", 2},      {nullptr, 2},  {"middle", 2}};
    for (const Case& c : cases) EXPECT_EQ(String2AlligmentEnum(c.name), c.value) << (c.name ? c.name : "null");
}

TEST_F(TableViewTest, text_lines_split_at_every_cr_lf) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Only the pair CR LF separates lines; a lone LF or CR stays in the text. An empty line in the
    // middle is kept, but a separator at the very end opens no further line, so "a\r\n" is one
    // line and "\r\n" is one empty line. Even an empty text gives one line.
    const Case cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}}, {"a\r\n\r\nb", {"a", "", "b"}}, {"a\r\n", {"a"}},
        {"a\nb\rc", {"a\nb\rc"}},          {"", {""}},                    {"\r\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseTextTableView::splitLines(c.text), c.lines) << c.text;
}

TEST_F(TableViewTest, a_text_table_shows_its_first_line_at_the_top_and_wraps_long_lines) {
    engine::Node* root = buildTable(
        "<BaseTextTableView tag=\"DEFAULTDLG2\" fontName=\"Arial\" fontSize=\"20\" w=\"200\" h=\"600\" x=\"10\" "
        "y=\"10\" alignment=\"left\"/>");
    auto* table = dynamic_cast<BaseTextTableView*>(root->childByTag(2000));
    ASSERT_NE(table, nullptr);
    // The long line sits in the middle, so it has index 1 whether the lines are counted from the
    // top or from the bottom. That lets the height check below work independently of the reversed
    // order.
    table->dovisit(2000, "first\r\nsecond line that is far too long to fit into two hundred points\r\nthird");
    ASSERT_EQ(table->getTableView()->numberOfCells(), 3u);
    // The inner table view hangs directly under the dialog, not under the text table that drives
    // it, so looking for it among the text table's children would fail.
    EXPECT_EQ(table->getTableView()->parent(), root);
    // A missing cell or label gives "?" and not an empty text, so a failed lookup cannot pass for
    // an empty line.
    auto textAt = [&](unsigned idx) {
        const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(idx);
        auto* label = cell ? dynamic_cast<engine::LabelTTF*>(cell->childByTag(BaseTextTableView::kLabelTag)) : nullptr;
        return label ? label->string() : std::string("?");
    };
    // Takes the world height of the cell's own origin. The values are only compared with each
    // other, and a larger one is higher on the screen; -1 marks a missing cell.
    auto topOf = [&](unsigned idx) {
        const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(idx);
        return cell ? cell->convertToWorldSpace(engine::Vec2(0, 0)).y : -1.0f;
    };
    // Bottom-up order with the lines reversed: index 2 is the first line, highest on screen.
    EXPECT_EQ(textAt(2), "first");
    EXPECT_EQ(textAt(0), "third");
    EXPECT_GT(topOf(2), topOf(1));
    EXPECT_GT(topOf(1), topOf(0));
    const engine::Size one = table->tableCellSizeForIndex(table->getTableView(), 0);
    const engine::Size wrapped = table->tableCellSizeForIndex(table->getTableView(), 1);
    EXPECT_FLOAT_EQ(one.width, 200);
    // A second line roughly doubles the text height. A factor of 1.5 tells one line from two
    // without tying the test to exact font metrics.
    EXPECT_GT(wrapped.height, one.height * 1.5f);
}

TEST_F(TableViewTest, a_drag_on_a_table_posts_the_end_of_touch_and_a_tap_does_not) {
    auto* owner = addOwner();
    // Enough rows to make the content scroll: even at 30 points each they add up to 900, more than
    // the view height of 800.
    for (int i = 0; i < 30; ++i) owner->rows.push_back(header(5));
    engine::Node* root = buildTable(buffTable());
    auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->getTableView(), nullptr);
    // Touches are given in world coordinates, so the view's own rectangle is carried through its
    // transform before any touch point is derived from it.
    const engine::Rect view = table->getTableView()->nodeToWorldTransform().apply(
        engine::Rect(engine::Vec2(), table->getTableView()->viewSize()));
    const float x = view.midX();
    // The capture starts only after the table is built, so notices posted during the build are not
    // counted.
    engine::trace::Capture trace;
    // Recounts the whole capture on each call, so the number is a running total. The 0 after the
    // tap followed by 1 after the drag means that the drag posted exactly one notice, although it
    // moved twice.
    auto posted = [&] {
        int count = 0;
        for (const engine::TraceEvent& e : trace.named("notification"))
            count += e.text("name") == ZQTableView::kEndOfTouch;
        return count;
    };
    touchDown(x, view.maxY() - 10);
    touchUp(x, view.maxY() - 10);
    EXPECT_EQ(posted(), 0);
    // The finger travels 200 points in two steps, all inside the view, which is far enough to
    // count as a drag and not as a tap.
    touchDown(x, view.minY() + 100);
    touchMove(x, view.minY() + 200);
    touchMove(x, view.minY() + 300);
    touchUp(x, view.minY() + 300);
    EXPECT_EQ(posted(), 1);
}

TEST_F(TableViewTest, chat_types_without_the_chat_use_their_stand_ins_and_other_types_plain_cells) {
    struct Case {
        int type;
        unsigned rows;
        float height;
    };
    // Type 1 is the room list (rooms + 1 without a chat object: one row) of "cellw" x "cellh";
    // a type outside 1 to 4 counts as the room list with plain cells of that size.
    const Case cases[] = {{1, 1, 80}, {2, 0, 80}, {4, 0, 80}, {7, 1, 80}, {0, 1, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Takes the dialog of the previous case off the scene, so each type is judged with only
        // its own table present.
        scene_->removeAllChildren();
        engine::Node* root = buildTable("<BaseTableView tag=\"DEFAULTDLG3\" src=\"ZQ/Image/table.png\" type=\"" +
                                        std::to_string(c.type) +
                                        "\" w=\"600\" h=\"400\" cellw=\"600\" cellh=\"80\" cellBG=\"ZQ/Image/table.png\" "
                                        "cellx=\"3\" celly=\"4\"/>");
        auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->getTableView()->numberOfCells(), c.rows);
        // Types 2 and 4 have no rows here, so there is no cell whose size or background could be
        // checked.
        if (c.rows == 0) continue;
        const engine::Size size = table->tableCellSizeForIndex(table->getTableView(), 0);
        EXPECT_FLOAT_EQ(size.width, 600);
        EXPECT_FLOAT_EQ(size.height, c.height);
        const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->childCount(), 1u);  // the cell background
        // The background takes its position from "cellx" and "celly", here 3 and 4, and not from
        // the table's own position.
        EXPECT_EQ(cell->children()[0]->position(), engine::Vec2(3, 4));
    }
}

// A chat room list as the chat subsystem installs one: rooms + 1 rows.
class ManyRooms : public TableCellClass {
 public:
    explicit ManyRooms(unsigned rooms) : rooms_(rooms) {}
    // One row more than there are rooms, so the list is never empty: 3 rooms give 4 rows, and 0
    // rooms would still give one.
    unsigned getCellCount(engine::Ref*) const override { return rooms_ + 1; }
    // Returning false says that the class has no size of its own. The table then uses "cellw" and
    // "cellh", which is why the test expects 600 by 80.
    bool getCellSize(engine::Ref*, unsigned, const TiXmlElement*, engine::Size&) const override { return false; }
    engine::TableViewCell* create(engine::Ref*, unsigned, const TiXmlElement*) const override {
        return engine::TableViewCell::create();
    }
    void updateData(engine::TableViewCell*, engine::Ref*, unsigned, const TiXmlElement*) const override {}
    void clickCell(engine::Ref*, engine::TableViewCell*) const override {}

 private:
    unsigned rooms_;
};

TEST_F(TableViewTest, installed_cell_classes_replace_the_stand_ins_and_rows_stop_at_the_bound) {
    struct Case {
        unsigned rooms;
        unsigned rows;
    };
    // Three rooms give four rows. With 5000 rooms the class asks for 5001 rows and the table stops
    // at its own bound, so the limit is kept by the table and not by the cell class.
    const Case cases[] = {{3, 4}, {5000, BaseTableView::kMaxRows}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rooms);
        // The class is installed before the table is built, because the count is taken from
        // whichever class is registered for the type at that time.
        ASSERT_TRUE(TableCellClasses::install(1, std::make_shared<ManyRooms>(c.rooms)));
        scene_->removeAllChildren();
        engine::Node* root = buildTable("<BaseTableView tag=\"DEFAULTDLG3\" src=\"ZQ/Image/table.png\" type=\"1\" "
                                        "w=\"600\" h=\"400\" cellw=\"600\" cellh=\"80\"/>");
        auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getTableView()->numberOfCells(), c.rows);
        EXPECT_EQ(table->tableCellSizeForIndex(table->getTableView(), 0), engine::Size(600, 80));
    }
    EXPECT_FALSE(TableCellClasses::install(3, std::make_shared<ManyRooms>(1)));
    ASSERT_TRUE(TableCellClasses::install(1, nullptr));
    EXPECT_EQ(TableCellClasses::forType(1)->getCellCount(nullptr), 1u);
}

TEST_F(TableViewTest, buff_rows_show_headers_card_lines_and_empty_rows_by_kind) {
    auto* owner = addOwner();
    // One row for each way of display, chosen by kind: 9 and 150 are headers, 200 is a card line,
    // 0 is an empty row and 3 is a header again. The second row carries the caster value that
    // removes its line.
    owner->rows = {header(9), header(150, 1), header(200), header(0), header(3)};
    // The card line is put together from these two fields: the icon is the card id handed to the
    // owner for its name, and the tag is the number behind it, so 1234 and 3 give "Card1234 x3"
    // through the pattern "%s x%d".
    owner->rows[2].icon = 1234;
    owner->rows[2].buffIconTag = 3;
    engine::Node* root = buildTable(buffTable());
    auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getTableView()->numberOfCells(), 5u);
    // Missing cells and missing labels both read as an empty text, so the check of row 3 holds
    // whether an empty row has a blank label or none at all.
    auto label = [&](unsigned idx) {
        const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(idx);
        auto* text = cell ? dynamic_cast<engine::LabelTTF*>(cell->childByTag(BuffTableViewCell::kFirstLabelTag)) : nullptr;
        return text ? text->string() : std::string();
    };
    auto separator = [&](unsigned idx) {
        const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(idx);
        return cell && cell->childByTag(BuffTableViewCell::kSeparatorTag);
    };
    auto height = [&](unsigned idx) { return table->tableCellSizeForIndex(table->getTableView(), idx).height; };
    EXPECT_EQ(label(0), "Strategy cards");
    EXPECT_TRUE(separator(0));
    EXPECT_FLOAT_EQ(height(0), 48);
    EXPECT_EQ(label(1), "Dropped cards");
    EXPECT_FALSE(separator(1));  // caster value a of 1: no line
    EXPECT_EQ(label(2), "Card1234 x3");
    EXPECT_FLOAT_EQ(height(2), 40);
    EXPECT_EQ(label(3), "");
    EXPECT_FLOAT_EQ(height(3), 30);  // an empty row: "cellh"
    EXPECT_EQ(label(4), "My team");
}

TEST_F(TableViewTest, a_stage_skill_row_is_formatted_above_zero_but_sized_so_only_above_one) {
    auto* owner = addOwner();
    BuffSkill stage;
    stage.id = 77;
    stage.kind = 19;
    stage.name = "Rain";
    stage.script = "All blocks turn blue";
    owner->skills = {stage};
    // The two amounts lie on either side of one. The row of 0.5 is temporary and uses the turns
    // pattern, where the amount is cut to 0; the row of 2 is not temporary and uses the active
    // pattern.
    for (float amount : {0.5f, 2.0f}) {
        BuffRow row;
        row.skillId = 77;
        row.skillKind = 19;
        row.appliedAmount = amount;
        row.temporary = amount < 1 ? 1 : 0;
        owner->rows.push_back(row);
    }
    // The last argument chooses between the text to show, with false, and the text to measure,
    // with true. At 0.5 the two differ: shown it is "Rain for 0 turns", measured it is the plain
    // "Rain". At 2 both are formatted alike.
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[0], false).first, "Rain for 0 turns");
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[0], true).first, "Rain");
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[1], false).first, "Rain active 2");
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[1], true).first, "Rain active 2");
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[1], false).second, "All blocks turn blue");

    engine::Node* root = buildTable(buffTable());
    auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
    ASSERT_NE(table, nullptr);
    const engine::TableViewCell* cell = table->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    for (int tag : {BuffTableViewCell::kFirstLabelTag, BuffTableViewCell::kSecondLabelTag})
        EXPECT_NE(cell->childByTag(tag), nullptr) << tag;
    // One line of 24-point text: its height plus 4, whole, plus 44.
    const float line = engine::LabelTTF::create("Rain", "Helvetica", 24)->contentSize().height;
    // Row 0 is measured by the plain name, so the reference label uses that name too. Measuring it
    // here avoids a fixed font height: a line of 28 would give 32 and then 76.
    EXPECT_FLOAT_EQ(table->tableCellSizeForIndex(table->getTableView(), 0).height, std::floor(line + 4) + 44);
    // A skill the battle does not know shows empty texts.
    owner->rows[0].skillId = 5;
    // The texts are worked out from the row on each call, so changing the id takes effect without
    // rebuilding the table. The owner returns null for id 5.
    EXPECT_EQ(BuffTableViewCell::skillTexts(*owner, owner->rows[0], false).first, "");
}

TEST_F(TableViewTest, buff_rows_without_an_owner_are_none) {
    engine::Node* root = buildTable(buffTable());
    auto* table = dynamic_cast<BaseTableView*>(root->childByTag(3000));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getTableView()->numberOfCells(), 0u);
    // Without an owner there is no row to look at, so the size comes straight from the element's
    // "cellw" and "cellh", even for an index beyond the zero rows.
    EXPECT_EQ(BuffTableViewCell::getCellSize(nullptr, 0, table->getElement()), engine::Size(600, 30));
}

TEST_F(TableViewTest, a_table_popup_replaces_the_plain_popup_and_closing_it_detaches_the_chat) {
    picture("ZQ/Image/popup.png", 100, 100);
    write("plain.xml", "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\"/></ROOT>");
    write("chat.xml", "<ROOT><BaseTableView tag=\"CHATDLG\" src=\"ZQ/Image/table.png\" type=\"2\" w=\"500\" h=\"300\" "
                      "cellw=\"500\" cellh=\"40\"/></ROOT>");
    // A list on the screen, to see its touches switched off while the table is open.
    picture("ZQ/Image/frame.png", 64, 96);
    document_ = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\"><BaseListView "
                      "tag=\"BASELISTVIEW1\" src=\"ZQ/Image/zeropoint.png\" w=\"60\" h=\"60\" row=\"3\"><DefaultDialog "
                      "tag=\"LISTITEMDLG\" w=\"60\" h=\"20\"/></BaseListView></DefaultDialog></ROOT>");
    engine::Node* root = manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(),
                                                       document_.get());
    // Stands in for the game and records each table handed to the chat. It must exist before the
    // popup opens, or the first attachment would be missed.
    testing_support::RecordingUiGameEnv game;
    // A reference and not a copy, so entries recorded later show up in the checks below.
    const std::vector<BaseTableView*>& attached = game.chatTables;

    ASSERT_NE(manager().createPopupDialog(root, engine::MenuCallback(), "plain.xml"), nullptr);
    // A file that cannot be read gives null. The call after it still succeeds, so a failed attempt
    // does not block the next popup.
    EXPECT_EQ(manager().createBaseTableView(root, engine::MenuCallback(), "missing.xml"), nullptr);
    BaseTableView* table = manager().createBaseTableView(root, engine::MenuCallback(), "chat.xml");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(manager().getPlainPopupDialog(), nullptr);
    EXPECT_EQ(manager().getChatTable(), table);
    EXPECT_EQ(table->getTableView()->parent(), root);
    EXPECT_FALSE(manager().getListView1()->getListView()->isTouchEnabled());
    ASSERT_EQ(attached, (std::vector<BaseTableView*>{table}));

    manager().removePopupDialog(root);
    // Closing adds a null entry instead of removing the table's entry. The null tells the chat to
    // let go of the table, so it keeps no pointer to a popup that is gone.
    EXPECT_EQ(attached, (std::vector<BaseTableView*>{table, nullptr}));
    EXPECT_EQ(manager().getChatTable(), nullptr);
    EXPECT_TRUE(manager().getListView1()->getListView()->isTouchEnabled());
    // Draining the pool drops the references still waiting in it, so the final search sees the
    // tree as it stands after a frame has ended.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(root->childByTag(48000), nullptr);
}

}  // namespace
