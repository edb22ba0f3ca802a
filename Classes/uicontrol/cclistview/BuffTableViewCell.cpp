/*
 * Turns one record of the owner's list into a cell and works out separately how high that cell
 * must be. Both paths decide in the same order: a skill id other than 0 makes a skill row,
 * otherwise the skill kind picks the card line, the header or nothing. updateData empties the cell
 * and build fills it, while getCellSize measures a label of its own without a cell, so a change to
 * font size, wrap width or offsets belongs in both. The owner is cast afresh on each call and not
 * kept.
 */
#include "uicontrol/cclistview/BuffTableViewCell.h"

#include <cmath>

#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "manager/StringManager.h"
#include "manager/UiGameEnv.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/RowSlideIn.h"

namespace {

constexpr const char* kFont = "Helvetica";
constexpr float kTextWidth = 560;
const engine::Color3B kHighlight(254, 202, 40);

const BuffListOwner* ownerOf(engine::Ref* owner) {
    return dynamic_cast<const BuffListOwner*>(owner);
}

const BuffRow* rowOf(const BuffListOwner& owner, unsigned row) {
    const std::vector<BuffRow>& rows = owner.getBuffRows();
    // The pointer reaches into the owner's vector, so it is good only until that list changes;
    // null stands for a row past the end.
    return row < rows.size() ? &rows[row] : nullptr;
}

engine::LabelTTF* wrapped(const std::string& text, float size) {
    // The width is fixed and the height of 0 leaves the label as high as its wrapped lines need,
    // which getCellSize and build then read back.
    return engine::LabelTTF::create(text, kFont, size, engine::Size(kTextWidth, 0), engine::TextHAlignment::Left);
}

engine::Node* placed(engine::Node* node, float x, float y) {
    if (!node) return nullptr;
    node->setAnchorPoint(engine::Vec2());
    node->setPosition(x, y);
    return node;
}

}  // namespace

std::string BuffListOwner::getBuffCardName(int cardId) const {
    return UiGameEnv::current().cardLineName(cardId);
}

const char* BuffTableViewCell::headerKey(int kind) {
    // The ranges join without gaps from 1 to 199, so 10 is still a strategy header and 11 already
    // an enemy one.
    if (kind >= 1 && kind <= 8) return "strSkillInfoMyteam";
    if (kind >= 9 && kind <= 10) return "strSkillInfoSecretPlan";
    if (kind >= 11 && kind <= 18) return "strSkillInfoEnemy";
    if (kind >= 19 && kind <= 99) return "strSkillInfoStage";
    if (kind >= 100 && kind <= 199) return "strSkillInfoDropCard";
    return "";
}

std::pair<std::string, std::string> BuffTableViewCell::skillTexts(const BuffListOwner& owner,
                                                                  const BuffRow& row, bool forSize) {
    const BuffSkill* skill = owner.getBuffSkill(row);
    if (!skill) return {std::string(), std::string()};
    std::string first = skill->name;
    // The two rules part at an amount of 1: the row then shows the count, while the sizing
    // measures the bare name.
    const bool counts = forSize ? row.appliedAmount > 1 : row.appliedAmount > 0;
    if (skill->kind == 19 && counts) {
        std::string format = StringManager::getStringManager()->getStringValue(
            row.temporary == 1 ? "strSkillInfoMapSkill" : "strSkillInfoMapSkillActive");
        // Without a string-table entry, a skill "Guard" with amount 3 reads "Guard (3)"; a
        // fraction in the amount is cut off.
        if (format.empty()) format = "%s (%d)";
        first = SafeFormat::format(format, skill->name, static_cast<int>(row.appliedAmount));
    }
    return {first, skill->script};
}

BuffTableViewCell* BuffTableViewCell::create(engine::Ref* owner, unsigned row, const TiXmlElement* element) {
    BuffTableViewCell* cell = engine::makeNode<BuffTableViewCell>();
    if (cell) cell->updateData(owner, row, element);
    return cell;
}

unsigned BuffTableViewCell::getCellCount(engine::Ref* owner) {
    const BuffListOwner* list = ownerOf(owner);
    return list ? static_cast<unsigned>(list->getBuffRows().size()) : 0;
}

engine::Size BuffTableViewCell::getCellSize(engine::Ref* owner, unsigned row, const TiXmlElement* element) {
    const engine::Size fallback(static_cast<float>(layout::integer(element, "cellw")),
                                static_cast<float>(layout::integer(element, "cellh")));
    const BuffListOwner* list = ownerOf(owner);
    const BuffRow* record = list ? rowOf(*list, row) : nullptr;
    if (!record) return fallback;
    const float width = static_cast<float>(layout::integer(element, "w"));
    if (record->skillId != 0) {
        std::string first = skillTexts(*list, *record, true).first;
        // A space in place of an empty name gives the label a line to measure.
        if (first.empty()) first = " ";
        engine::LabelTTF* label = wrapped(first, 24);
        const float h = label ? label->contentSize().height : 0;
        // A label 28 high gives floor(32) + 44 = 76; build derives its offset g from the same
        // floor(height + 4).
        return engine::Size(width, std::floor(h + 4) + 44);
    }
    if (record->skillKind != 0) return engine::Size(width, record->skillKind <= 199 ? 48.0f : 40.0f);
    return fallback;
}

void BuffTableViewCell::updateData(engine::Ref* owner, unsigned row, const TiXmlElement* element) {
    removeAllChildren(true);
    // A cell that is filled again may still be running the slide-in of its former row.
    stopAllActions();
    setVisible(true);
    if (const BuffListOwner* list = ownerOf(owner)) build(*list, row, element);
}

void BuffTableViewCell::build(const BuffListOwner& owner, unsigned row, const TiXmlElement* element) {
    const BuffRow* record = rowOf(owner, row);
    if (!record) return;
    const float cx = static_cast<float>(layout::integer(element, "cx"));
    const float cy = static_cast<float>(layout::integer(element, "cy"));
    StringManager* strings = StringManager::getStringManager();

    if (record->skillId != 0) {
        const bool last = row + 1 == owner.getBuffRows().size();
        if (last && layout::integer(element, "action") != 0) {
            // The newest row slides in from the side.
            const float away = row % 2 == 1 ? 400.0f : -400.0f;
            // Odd rows start from 400 and even ones from -400, so successive rows come in from
            // opposite sides.
            RowSlideIn::run(this, away, row);
        }
        const auto [first, second] = skillTexts(owner, *record, false);
        engine::LabelTTF* title = wrapped(first, 24);
        if (!title) return;
        title->setColor(kHighlight);
        addChild(placed(title, cx + 10, cy), 1, kFirstLabelTag);
        // Description and icon are set off from the title by its real height plus 4, so a title
        // that wraps to two lines pushes them further instead of running into them.
        const float g = std::floor(title->contentSize().height + 4);
        if (engine::LabelTTF* text = engine::LabelTTF::create(second, kFont, 22))
            addChild(placed(text, cx + 52, cy + g), 2, kSecondLabelTag);
        if (engine::Sprite* icon =
                engine::Sprite::create(writablePath("ZQ/Image/skill" + std::to_string(record->icon) + "_icon.png")))
            addChild(placed(icon, cx + 12, cy + g), 3, kIconTag);
        setContentSize(engine::Size(static_cast<float>(layout::integer(element, "w")), g + cy + 48));
        return;
    }
    if (record->skillKind >= 200) {
        const std::string line = SafeFormat::format(strings->getStringValue("strSkillInfoCardInfo"),
                                                    owner.getBuffCardName(record->icon), record->buffIconTag);
        if (engine::LabelTTF* label = engine::LabelTTF::create(line, kFont, 24))
            addChild(placed(label, cx + 10, cy), 1, kFirstLabelTag);
        setContentSize(engine::Size(static_cast<float>(layout::integer(element, "w")), cy + 40));
        return;
    }
    if (record->skillKind >= 1) {
        engine::LabelTTF* label = wrapped(strings->getStringValue(headerKey(record->skillKind)), 24);
        if (label) {
            label->setColor(kHighlight);
            addChild(placed(label, cx + 10, cy), 1, kFirstLabelTag);
        }
        if (record->casterValueA != 1) {
            const float scale = contentScale();
            const float width = static_cast<float>(layout::integer(element, "w"));
            if (engine::Scale9Sprite* line = engine::Scale9Sprite::create(writablePath("ZQ/Image/ZQ_EFF_SkillLine.png"))) {
                // The size is divided by the content scale but the position is not: with w 600 and
                // a scale of 2 the line is asked for as 300 x 1.
                line->setPreferredSize(engine::Size(width / scale, 2 / scale));
                line->setPosition(cx + width / 2, cy + 40);
                addChild(line, 2, kSeparatorTag);
            }
        }
        setContentSize(engine::Size(static_cast<float>(layout::integer(element, "w")), cy + 48));
    }
}
