#pragma once
// A row of the battle's skill information list (BaseTableView type 3). Each row is one lasting
// effect record of the owner's list:
//   skill id not 0                 a skill row: the skill's texts (a highlighted first line and a
//                                  description) and its icon;
//   skill id 0, skill kind >= 200  a card line: "strSkillInfoCardInfo" with the card's name (the
//                                  icon field holds the card id) and the buff icon tag;
//   skill id 0, kind 1 to 199      a section header (my team, strategy cards, enemies, stage,
//                                  dropped cards), with a separator line unless caster value a is 1;
//   anything else                  an empty row of the element's "cellw" x "cellh".
// The owner is the battle layer, which hands its lasting effects over as rows of this list's own
// kind; without an owner nothing is built. Rows out of the owner's list are empty rows. GL thread.

#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/Geometry.h"
#include "engine/TableViewCell.h"
// One row of the list: what a lasting effect shows of itself.
struct BuffRow {
    int skillId = 0;          // not 0: a skill row
    int skillKind = 0;        // with skill id 0: >= 200 a card line, 1 to 199 a section header
    int icon = 0;             // a skill row's icon number; a card line's card id
    int buffIconTag = 0;      // a card line's count
    int casterValueA = 0;     // a header's 1: no separator line
    float appliedAmount = 0;  // a stage skill's amount (its turns)
    int temporary = 0;        // 1: a stage skill counts its turns down
};

// The definition a skill row comes from, as the list shows it.
struct BuffSkill {
    int id = 0;
    int kind = 0;  // 19: a stage skill, whose amount the first text shows
    std::string name;
    std::string script;
};

// What the skill information list reads of its owner (the battle layer).
class BuffListOwner {
 public:
    virtual ~BuffListOwner() = default;
    // The rows, in order.
    virtual const std::vector<BuffRow>& getBuffRows() const = 0;
    // The definition a row comes from (the battle's skill lookup); null when there is none.
    virtual const BuffSkill* getBuffSkill(const BuffRow& row) const = 0;
    // The name a card line shows for a card id. The default asks the game's card tables
    // (UiGameEnv::cardLineName).
    virtual std::string getBuffCardName(int cardId) const;
};

class BuffTableViewCell : public engine::TableViewCell {
 public:
    static constexpr int kFirstLabelTag = 101;
    static constexpr int kSecondLabelTag = 102;
    static constexpr int kIconTag = 103;
    static constexpr int kSeparatorTag = 99;

    // A cell built for the row; owner may be null (or no BuffListOwner): an empty cell.
    static BuffTableViewCell* create(engine::Ref* owner, unsigned row, const TiXmlElement* element);
    BuffTableViewCell() = default;
    std::string className() const override { return "BuffTableViewCell"; }

    // Removes the content and builds it again for the row.
    void updateData(engine::Ref* owner, unsigned row, const TiXmlElement* element);
    static unsigned getCellCount(engine::Ref* owner);
    static engine::Size getCellSize(engine::Ref* owner, unsigned row, const TiXmlElement* element);
    static void clickCell(engine::Ref*, engine::TableViewCell*) {}

    // The string-table key of a header kind (1 to 199); empty for any other kind.
    static const char* headerKey(int kind);
    // The first and second texts of a skill row (forSize: the sizing rule for a stage skill's
    // amount, which counts only above 1).
    static std::pair<std::string, std::string> skillTexts(const BuffListOwner& owner, const BuffRow& row,
                                                          bool forSize);

 private:
    void build(const BuffListOwner& owner, unsigned row, const TiXmlElement* element);
};
