// The card display setters of LayoutManager: each fills one element of a card's dialog (big card
// front and back, item and shop item cards, face and mini cells) and skips a missing child.

#include <string>

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Texture.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "manager/UiGameEnv.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"

namespace {

// Card data becomes pictures and texts in a dialog's children, which are found by fixed tags: the
// 200s hold pictures, the 300s texts. The setters build a path or string from a grade, rank,
// element or similar value and pass it to show or setLabel, which tolerate a missing dialog or
// child. Card facts and skill names come from the current UiGameEnv. A tag's meaning depends on
// the dialog: 330 is a stat on the big card, a cost or count on item cards and the over level in
// cells. Where two setters write one tag, the later call wins.
const engine::Vec2 kRightAnchor(1, 0.5f);

UiGameEnv& game() { return UiGameEnv::current(); }

const _ST_ZQ_CARD_INFO& cardInfo(int id) { return game().cardInfo(id); }

std::string string(const char* key) { return StringManager::getStringManager()->getStringValue(key); }

// Fills the "%s" of a path with the "Locale" string: if that were "en", "ZQ/%s/Image/" would give
// "ZQ/en/Image/". Callers append names and numbers afterwards, so those are not read as part of
// the format.
std::string localised(const std::string& format) {
    return SafeFormat::format(format, StringManager::getStringManager()->getStringValue("Locale"));
}

// Null for a null dialog, an unknown tag or a child that is not a BaseSprite, so one null test
// covers all three cases.
BaseSprite* picture(DefaultDialog* dialog, int tag) {
    return dialog ? dynamic_cast<BaseSprite*>(dialog->childByTag(tag)) : nullptr;
}

// False when the child is missing or the picture fails to load; the setters below ignore the
// result.
bool show(DefaultDialog* dialog, int tag, const std::string& path) {
    BaseSprite* sprite = picture(dialog, tag);
    return sprite && sprite->initWithFile(path);
}

// A null colour means "leave the tint as it is", not "reset to white".
void shade(engine::Node* node, const engine::Color3B* colour) {
    if (node && colour) node->setColor(*colour);
}

// The label of a text widget: the node itself, or for a button the first label below it.
engine::Node* labelOf(engine::Node* node, int depth = 0) {
    if (!node) return nullptr;
    if (dynamic_cast<engine::LabelTTF*>(node) || dynamic_cast<engine::LabelBMFont*>(node)) return node;
    // The starting node is depth 0. Nodes at depth 4 are still tested but not opened, so a label
    // can sit at most four levels down.
    if (depth >= 4) return nullptr;
    for (engine::Node* child : node->children())
        if (engine::Node* label = labelOf(child, depth + 1)) return label;
    return nullptr;
}

// Returns the label that took the text, not the widget around it, so callers can set the anchor or
// colour on the right node. Null means that nothing was written.
engine::Node* setText(engine::Node* node, const std::string& text) {
    engine::Node* label = labelOf(node);
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
    else if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(label))
        bitmap->setString(text);
    return label;
}

engine::Node* text(DefaultDialog* dialog, int tag) { return dialog ? dialog->childByTag(tag) : nullptr; }

// With rightAnchored the label's right edge stays at its position, and longer numbers grow to the
// left.
void setLabel(DefaultDialog* dialog, int tag, const std::string& value, bool rightAnchored = false) {
    engine::Node* label = setText(text(dialog, tag), value);
    if (label && rightAnchored) label->setAnchorPoint(kRightAnchor);
}

// A rectangle larger than the texture repeats it: 256 wide over a 64 wide texture shows four
// copies. Filter and wrap are set on the texture, so other sprites sharing it are affected too.
void tile(BaseSprite* sprite, float width, float height) {
    if (!sprite || !sprite->texture()) return;
    sprite->texture()->setFilter(engine::TextureFilter::Linear);
    sprite->texture()->setWrap(engine::TextureWrap::Repeat, engine::TextureWrap::Repeat);
    sprite->setTextureRect(engine::Rect(0, 0, width, height));
}

// The scale is target over content size: 250 points for a 100 wide node gives 2.5. An empty side
// gets scale 0 instead of a division by zero.
void stretch(engine::Node* node, float width, float height) {
    if (!node) return;
    const engine::Size size = node->contentSize();
    node->setScaleX(size.width > 0 ? width / size.width : 0);
    node->setScaleY(size.height > 0 ? height / size.height : 0);
}

void statLabel(DefaultDialog* dialog, int tag, int value, bool hide) {
    // A negative value means "no value" and returns before hide is looked at, leaving the label
    // untouched.
    if (value < 0) return;
    engine::Node* label = text(dialog, tag);
    if (!label) return;
    if (hide) {
        label->setVisible(false);
        return;
    }
    setText(label, SafeFormat::format("%d", value));
}

// Text followed by the skill's script when asked.
std::string withScript(std::string text, const _ST_SKILL_NAME& skill, bool script) {
    return script ? text + skill.script : text;
}

void moveUp(DefaultDialog* dialog, int tag, float points) {
    if (engine::Node* node = text(dialog, tag)) node->setPosition(node->position().x, node->position().y + points);
}

// The level text of a cell: "LevelString" with the level of the card's experience, red at the
// card's highest level.
void cellLevel(DefaultDialog* dialog, int tag, const OwnedCardFacts& card, const _ST_ZQ_CARD_INFO& info) {
    engine::Node* label = text(dialog, tag);
    // The level is worked out from experience through the card's level table, so nothing is
    // written until the card tables are loaded.
    if (!label || !game().hasCardTables()) return;
    const int level = game().cardLevel(card.experience, info.levelTable);
    setText(label, SafeFormat::format(string("LevelString"), level));
    if (level == info.levelMax) label->setColor(engine::Color3B(255, 0, 0));
}

void cellPictures(DefaultDialog* dialog, const _ST_ZQ_CARD_INFO& info, const engine::Color3B* colour) {
    if (BaseSprite* face = picture(dialog, 200)) {
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
        shade(face, colour);
    }
    // The order matters: entry i goes to tag 201 + i, so frame, rank and element land on 201, 202
    // and 203.
    const std::string paths[3] = {SafeFormat::format("ZQ/Image/ZQ_MiniCard_Frame_%d.png", int(info.rankGroup)),
                                  SafeFormat::format("ZQ/Image/ZQ_MiniCard_Rank_%d.png", int(info.rank)),
                                  SafeFormat::format("ZQ/Image/ZQ_MiniCard_Element_%d.png", int(info.element))};
    for (int i = 0; i < 3; ++i) {
        if (BaseSprite* sprite = picture(dialog, 201 + i)) {
            sprite->initWithFile(paths[i]);
            shade(sprite, colour);
        }
    }
}

void cellOverLevel(DefaultDialog* dialog, int tag, const OwnedCardFacts& card) {
    // Zero writes nothing, so the cell keeps the text it has.
    if (card.overLevel != 0) setLabel(dialog, tag, SafeFormat::format("+%d", int(card.overLevel)));
}

}  // namespace

// Maps a grade to the number in picture file names, skipping 3: grades 0, 1 and 2 stay as they
// are, 3 becomes 4 and 4 becomes 5.
int LayoutManager::cardGradeSet(int grade) { return grade >= 3 ? grade + 1 : grade; }

// The dialog is built without a parent and with an empty menu callback, so the caller has to add
// it to a node. Null when the document has no "DefaultDialog" element.
DefaultDialog* LayoutManager::creatZQCard(const TiXmlDocument* document) {
    TiXmlElement* element = layout::rootChild(const_cast<TiXmlDocument*>(document), "DefaultDialog");
    if (!element) return nullptr;
    return CreateDefaultDialog(nullptr, element, engine::MenuCallback());
}

void LayoutManager::SetCardImage(DefaultDialog* dialog, const std::string& path, const engine::Rect& rect) {
    BaseSprite* sprite = picture(dialog, 200);
    if (!sprite) return;
    // A rectangle with a zero side stands for the whole picture.
    if (rect.size.width != 0 && rect.size.height != 0)
        sprite->initWithFile(path, rect);
    else
        sprite->initWithFile(path);
}

void LayoutManager::SetCardFrame(DefaultDialog* dialog, int grade, const TiXmlElement* element) {
    BaseSprite* holder = picture(dialog, 200);
    if (!holder || !element) return;
    // "src" is replaced on a copy, so the caller's layout element stays unchanged and can serve
    // for another grade. The grade goes into the name directly, without cardGradeSet.
    std::unique_ptr<TiXmlElement> frame = layout::copy(element);
    frame->SetAttribute("src", SafeFormat::format("ZQ/Image/ZQ_UI_CardFrame_%d.png", grade));
    Scale9GridPopupDialog* nine = Scale9GridPopupDialog::create(holder, frame.get(), engine::MenuCallback());
    if (!nine) return;
    nine->initWithFile("ZQ/Image/zeropoint.png");
    // The frame becomes a child of the card image at tag 200, so it moves and scales with that
    // image. Each call adds another frame child.
    holder->addChild(nine, 0);
    nine->setAnchorPoint(engine::Vec2(0, 0));
    nine->setPosition(nine->getElementPosition());
    // Parts run row by row from the top left: part 5 is column 2, row 1, the right edge. They read
    // their source, "size", "w" and "h" from the element held by nine, so it must exist first.
    for (int part = 0; part < 9; ++part) CreateCustomUnitSprite(nine, nine->getElement(), part);
    nine->setVisible(!layout::has(frame.get(), "hide"));
}

void LayoutManager::SetCardFrameBack(DefaultDialog* dialog, int grade) {
    static const engine::Color3B kTints[5] = {{150, 148, 169}, {134, 165, 182}, {155, 99, 180}, {84, 112, 193},
                                              {112, 253, 253}};
    // The check protects the index into kTints, which has five entries; other grades leave the
    // whole back unchanged.
    if (grade < 0 || grade > 4) return;
    // The tint uses the plain grade, the files use the mapped number: grade 3 takes the fourth
    // tint but loads files ending in "4.png".
    const int n = cardGradeSet(grade);
    shade(picture(dialog, 219), &kTints[grade]);
    const std::string set = std::to_string(n) + ".png";
    show(dialog, 227, localised("ZQ/%s/Image/ZQ_UI_Level2_") + set);
    show(dialog, 214, localised("ZQ/%s/Image/ZQ_UI_cardLevel_") + set);
    show(dialog, 220, "ZQ/Image/ZQ_UI_anchorFrame_" + set);
    show(dialog, 221, "ZQ/Image/ZQ_UI_anchorFrame_" + set);
    show(dialog, 222, "ZQ/Image/ZQ_UI_cardBack_topFrame_" + set);
    show(dialog, 223, localised("ZQ/%s/Image/ZQ_UI_cost_") + set);
    // The "0_" is part of the file name, giving "ZQ_UI_SkillFrame0_4.png" for grade 3, beside
    // "ZQ_UI_SkillFrame1_4.png" on the next tag.
    show(dialog, 224, localised("ZQ/%s/Image/ZQ_UI_SkillFrame") + "0_" + set);
    show(dialog, 225, "ZQ/Image/ZQ_UI_SkillFrame1_" + set);
    for (int tag = 208; tag <= 211; ++tag) show(dialog, tag, "ZQ/Image/ZQ_UI_cardFrameAttributeBox_S_" + set);
}

// The pattern at 217 is repeated at its own scale, while 219 and 218 are stretched to the same
// area. All three need their pictures beforehand, as the texture and content size are read here.
void LayoutManager::SetCardPatternSize(DefaultDialog* dialog, float width, float height) {
    tile(picture(dialog, 217), width, height);
    stretch(picture(dialog, 219), width, height);
    stretch(picture(dialog, 218), width, height);
}

void LayoutManager::SetCardRank(DefaultDialog* dialog, int rank) {
    // Ranks outside 0 to 15 keep the picture already shown.
    if (rank < 0 || rank > 15) return;
    show(dialog, 215, SafeFormat::format("ZQ/Image/ZQ_UI_rank_%d.png", rank));
}

// Writes tag 214, which SetCardFrameBack also fills, so the order of these two calls decides which
// picture stays.
void LayoutManager::SetCardLevelMax(DefaultDialog* dialog, bool atHighest) {
    show(dialog, 214, SafeFormat::format("ZQ/Image/ZQ_UI_levelFrame_%d.png", atHighest ? 1 : 0));
}

void LayoutManager::SetCardLevel(DefaultDialog* dialog, int level, int highest, bool hide, bool single) {
    if (level < 1) return;
    engine::Node* label = text(dialog, 334);
    if (!label) return;
    if (hide) {
        label->setVisible(false);
        return;
    }
    // The single form shows "12" anchored at the right; the other shows "12/60" and leaves the
    // anchor alone.
    if (single) {
        if (engine::Node* shown = setText(label, SafeFormat::format("%d", level))) shown->setAnchorPoint(kRightAnchor);
    } else {
        setText(label, SafeFormat::format("%d/%d", level, highest));
    }
}

void LayoutManager::SetCardOverLevel(DefaultDialog* dialog, int overLevel, int highest, int grade, bool hide,
                                     bool single) {
    if (highest < 1) return;
    engine::Node* label = text(dialog, 337);
    // Hiding covers the text at 337 only; the status picture at 238 is not touched.
    if (hide) {
        if (label) label->setVisible(false);
        return;
    }
    if (single) {
        // Over level 0 is skipped in the single form, so no "+0" appears, but the pair form below
        // does write it, as in "0/5".
        if (overLevel < 1) return;
        if (engine::Node* shown = setText(label, SafeFormat::format("+%d", overLevel)))
            shown->setAnchorPoint(kRightAnchor);
        return;
    }
    show(dialog, 238, localised("ZQ/%s/Image/ZQ_UI_cardStatus_") + std::to_string(cardGradeSet(grade)) + ".png");
    setText(label, SafeFormat::format("%d/%d", overLevel, highest));
}

void LayoutManager::SetCardCountry(DefaultDialog* dialog, int country) {
    show(dialog, 202, SafeFormat::format("ZQ/Image/ZQ_UI_Country_%d.png", country));
    show(dialog, 203, localised("ZQ/%s/Image/ZQ_UI_countryText_") + SafeFormat::format("%d.png", country));
}

void LayoutManager::SetCardName(DefaultDialog* dialog, const std::string& nameImage) {
    show(dialog, 216, localised("ZQ/%s/Image/") + nameImage + ".png");
}

void LayoutManager::SetCardType(DefaultDialog* dialog, int type) {
    show(dialog, 212, localised("ZQ/%s/Image/ZQ_UI_font_cardType_") + SafeFormat::format("%d.png", type));
}

void LayoutManager::SetCardWeapon(DefaultDialog* dialog, int element) {
    show(dialog, 201, SafeFormat::format("ZQ/Image/ZQ_UI_cardElement_%d.png", element));
}

void LayoutManager::SetCardTitle(DefaultDialog* dialog, const std::string& title) { setLabel(dialog, 300, title); }

// The four stats share statLabel and take the consecutive tags 330 to 333.
void LayoutManager::SetCardSTA(DefaultDialog* dialog, int value, bool hide) { statLabel(dialog, 330, value, hide); }
void LayoutManager::SetCardATT(DefaultDialog* dialog, int value, bool hide) { statLabel(dialog, 331, value, hide); }
void LayoutManager::SetCardREC(DefaultDialog* dialog, int value, bool hide) { statLabel(dialog, 332, value, hide); }
void LayoutManager::SetCardDEX(DefaultDialog* dialog, int value, bool hide) { statLabel(dialog, 333, value, hide); }

void LayoutManager::SetCardCost(DefaultDialog* dialog, int cost) {
    setLabel(dialog, 336, SafeFormat::format("%d", cost), true);
}

void LayoutManager::SetCardSkill(DefaultDialog* dialog, int cardId, int overSkillLevel, int enemyId) {
    UiGameEnv& table = game();
    if (cardId <= 0 || !dialog || !table.hasCardTables()) return;
    const _ST_ZQ_CARD_INFO& info = table.cardInfo(cardId);
    // Personal and bond texts get their script only for a positive enemyId, while the partner text
    // below tests for non-zero. An enemyId of -1 therefore adds the script to the partner text
    // alone.
    const bool scripts = enemyId > 0;

    if (info.partnerSkills[0] != 0) {
        const _ST_SKILL_NAME skill = table.avatarSkillName(info.partnerSkills[0]);
        setLabel(dialog, 308,
                 withScript(SafeFormat::format(string("strLeaderText"), skill.name), skill, enemyId != 0));
    } else {
        // Without a partner skill, 308 gets no text and the personal line at 309 moves up. The
        // shift is relative to the current position, so it adds up over repeated calls on one
        // dialog.
        moveUp(dialog, 309, 16);
    }

    int personal = table.avatarSkillId(cardId, 0);
    _ST_SKILL_NAME skill = table.avatarSkillName(personal);
    // A card with no personal skill of its own falls back to the enemy's. Id and skill are
    // replaced together, so the test and the texts below speak of the same skill.
    if (personal < 1 && enemyId > 0) {
        personal = table.enemySkillId(enemyId);
        skill = table.enemySkillName(personal);
    }
    if (personal < 1) {
        setLabel(dialog, 309, string("strPersonalNoText") + skill.script);
        setText(text(dialog, 307), string("NoSkill"));
    } else {
        setLabel(dialog, 309, withScript(SafeFormat::format(string("strPersonalText"), skill.name), skill, scripts));
        // Both numbers count from 0 and are shown from 1: level 0 with an overSkillMax of 4 reads
        // "1/5".
        setText(text(dialog, 307), SafeFormat::format("%s %d/%d", string("strTextOverSkillLevel"), overSkillLevel + 1,
                                                      int(info.overSkillMax) + 1));
    }

    setLabel(dialog, 320, table.avatarSkillName(info.leaderSkill).name);
    // The tag advances only for filled entries, while the text keeps the entry's own number. With
    // skills in entries 1 and 3, tag 310 shows number 1 and tag 311 shows number 3, leaving no gap
    // between the lines.
    int next = 310;
    for (int i = 1; i <= 5; ++i) {
        const int id = info.leaderSkills[i - 1];
        if (id == 0) continue;
        const _ST_SKILL_NAME bond = table.avatarSkillName(id);
        setLabel(dialog, next++, withScript(SafeFormat::format(string("strBondText"), i), bond, scripts));
    }
}

void LayoutManager::SetBondSkillAvatar(DefaultDialog* dialog, int id1, int id2, int id3, int id4, int id5) {
    static const engine::Color3B kTints[4] = {{199, 4, 4}, {74, 255, 69}, {255, 225, 5}, {85, 243, 255}};
    UiGameEnv& table = game();
    if (!dialog || !table.hasCardTables()) return;
    // Slots pack the valid cards together: ids without a card are skipped and use up no slot. Five
    // slots cover tags 228 to 232, 233 to 237, 239 to 243 and 301 to 305; 238 is left out because
    // SetCardOverLevel uses it.
    int slot = 0;
    for (int id : {id1, id2, id3, id4, id5}) {
        const _ST_ZQ_CARD_INFO& info = table.cardInfo(id);
        if (info.cardId <= 0) continue;
        show(dialog, 239 + slot, SafeFormat::format("ZQ/Image/avatar/%s", info.smallIcon));
        BaseSprite* frame = picture(dialog, 233 + slot);
        // Without a frame sprite the slot does not advance, so the next card is tried at the same
        // tags.
        if (!frame) continue;
        frame->initWithFile("ZQ/Image/ZQ_EFF_battle_CharFrame.png");
        // Elements count from 1, hence the minus one; a value outside 1 to 4 keeps the frame's
        // present colour.
        if (info.element >= 1 && info.element <= 4) frame->setColor(kTints[info.element - 1]);
        show(dialog, 228 + slot, SafeFormat::format("ZQ/Image/ZQ_UI_cardRankBackText_%d.png", int(info.rank)));
        setLabel(dialog, 301 + slot, table.cardName(id));
        ++slot;
    }
}

void LayoutManager::SetItemCardImage(DefaultDialog* dialog, const std::string& name, const engine::Rect& rect) {
    SetCardImage(dialog, "ZQ/Image/" + name, rect);
}

void LayoutManager::SetItemCardCost(DefaultDialog* dialog, int cost) {
    setLabel(dialog, 302, string("strNeedPoint"));
    setLabel(dialog, 330, SafeFormat::format("%d", cost), true);
}

void LayoutManager::SetItemCardName(DefaultDialog* dialog, const std::string& name, const std::string* second) {
    setLabel(dialog, 300, name);
    // The second line is optional: null leaves tag 301 as it is, while an empty string clears it.
    if (second) setLabel(dialog, 301, *second);
}

void LayoutManager::SetItemCardPatternSize(DefaultDialog* dialog, float width, float height) {
    tile(picture(dialog, 201), width, height);
}

void LayoutManager::SetShopItemCardImage(DefaultDialog* dialog, const std::string& name) {
    show(dialog, 200, "ZQ/Image/" + name);
}

void LayoutManager::SetShopItemCardCount(DefaultDialog* dialog, int count) {
    setLabel(dialog, 330, SafeFormat::format("%d", count), true);
}

void LayoutManager::SetShopItemCardName(DefaultDialog* dialog, const std::string& name) {
    setLabel(dialog, 300, name);
}

void LayoutManager::setCardFace(DefaultDialog* dialog, const _ST_AVATAR& owned, int variant) {
    const OwnedCardFacts card = game().ownedCard(owned);
    // A record that yields no card id leaves the cell exactly as it was; nothing is cleared.
    if (!dialog || card.cardId <= 0) return;
    const engine::Color3B dark(50, 50, 50), dim(150, 150, 150);
    // Variant 0 gives the darkest tint, 1 and 2 the lighter grey, and 3 or more passes null, which
    // leaves the tints alone. Negative variants also fall under the lighter grey.
    const engine::Color3B* colour = variant == 0 ? &dark : variant <= 2 ? &dim : nullptr;
    const _ST_ZQ_CARD_INFO& info = cardInfo(card.cardId);
    cellPictures(dialog, info, colour);
    cellLevel(dialog, 300, card, info);
    cellOverLevel(dialog, 330, card);
}

void LayoutManager::setCardMini(DefaultDialog* dialog, const _ST_AVATAR& owned, bool bright) {
    static const engine::Color3B kGroupColours[5] = {{159, 159, 159}, {72, 223, 255}, {255, 72, 72}, {255, 255, 255},
                                                     {255, 205, 51}};
    const OwnedCardFacts card = game().ownedCard(owned);
    if (!dialog || card.cardId <= 0) return;
    const engine::Color3B dim(110, 110, 110);
    const engine::Color3B* colour = bright ? nullptr : &dim;
    const _ST_ZQ_CARD_INFO& info = cardInfo(card.cardId);
    // The background belongs to the dialog itself, not to a child, and is not given the dim
    // colour.
    dialog->initWithFile(SafeFormat::format("ZQ/Image/ZQ_MiniCard_BG_%d.png", int(info.rankGroup)));
    cellPictures(dialog, info, colour);
    if (BaseSprite* country = picture(dialog, 204)) {
        country->initWithFile(localised("ZQ/%s/Image/ZQ_MiniCard_Country_") +
                              SafeFormat::format("%d.png", int(info.country)));
        shade(country, colour);
    }
    if (engine::Node* name = text(dialog, 300)) {
        engine::Node* label = setText(name, game().cardName(info.scriptId));
        // The range check guards the index into kGroupColours; a group outside 0 to 4 keeps the
        // label's colour. The name is not dimmed when bright is false.
        if (label && info.rankGroup >= 0 && info.rankGroup <= 4) label->setColor(kGroupColours[info.rankGroup]);
    }
    // The level sits at 301 here because 300 holds the name; setCardFace, which shows no name,
    // uses 300.
    cellLevel(dialog, 301, card, info);
    cellOverLevel(dialog, 330, card);
}
