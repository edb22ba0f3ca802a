/*
 * Sizes and draws the lines of the chat history. The table's size comes from getCellSize, which
 * measures the text without a cell, so its font size and box width must stay the same as those in
 * fill. updateData finds the line and fill stacks it upwards: the time, the text above it, then
 * the name and pictures at a height worked out from both. Children are kept by tag between fills,
 * so whatever depends on the line is set anew each time. Own lines are told apart by m_slMyUnique,
 * which ZqChat sets on entering a room.
 */
#include "game/zq/ui/chat/ChatTableViewCell.h"

#include <cmath>
#include <unordered_map>

#include "chat/ChatLayer.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/chat/ChatCellKit.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/Timer.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/RowSlideIn.h"

std::int32_t ChatTableViewCell::m_slMyUnique = 0;

namespace {

const engine::Color3B kOthersColour(254, 254, 254);
const engine::Color3B kOwnColour(254, 202, 40);
// The most texts whose heights are kept; the history holds 100 lines, so this spans a few
// histories before the cache starts over.
constexpr std::size_t kKeptHeights = 512;

// The sender's number is narrowed because m_slMyUnique holds only 32 bits; a wider number would
// not compare equal to it.
bool isOwn(const _ST_ChatData& line) {
    return static_cast<std::int32_t>(line.number) == ChatTableViewCell::m_slMyUnique;
}

constexpr const char* kAvatarFile = "ZQ_a0.png";
constexpr const char* kAvatar = "ZQ/Image/avatar/ZQ_a0.png";

// A picture child that may be downloaded: made showing the shared avatar, and sized to side points
// when a download arrives.
UnitSprite* downloadedPicture(engine::Node* cell, int tag, int z, int side) {
    if (auto* existing = dynamic_cast<UnitSprite*>(cell->childByTag(tag))) return existing;
    // The size travels in an element made here, since UnitSprite reads its fixed width and height
    // from one.
    TiXmlElement element("UnitSprite");
    element.SetAttribute("fix_w", side);
    element.SetAttribute("fix_h", side);
    UnitSprite* made = UnitSprite::create(nullptr, &element);
    if (!made) return nullptr;
    made->initWithFile(kAvatar);
    cell->addChild(made, z, tag);
    return made;
}

// The card table's row of a card it knows, else null.
const _ST_ZQ_CARD_INFO* knownCard(std::int32_t cardId) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game || cardId <= 0) return nullptr;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
    // The lookup gives a reference, so a miss cannot show as null: the row must carry the asked
    // id, and an icon name to load.
    return info.cardId == cardId && !info.smallIcon.empty() ? &info : nullptr;
}

// Scales each axis by itself to fill a square, so a 128 by 64 picture at side 62 gets 62/128 and
// 62/64. An empty size is skipped, as it would divide by zero.
void scaleTo(engine::Node* node, float side) {
    if (!node) return;
    const engine::Size size = node->contentSize();
    if (size.width > 0 && size.height > 0) node->setScale(side / size.width, side / size.height);
}

}  // namespace

float ChatTableViewCell::lineTextHeight(const std::string& text) {
    static std::unordered_map<std::string, float> heights;
    const auto found = heights.find(text);
    if (found != heights.end()) return found->second;
    // At 512 texts the whole cache is dropped and fills again as rows are measured. The text alone
    // can be the key because the font size and width are fixed here.
    if (heights.size() >= kKeptHeights) heights.clear();
    const float height = chatcells::textHeight(text, 24, kTextWidth);
    heights.emplace(text, height);
    return height;
}

unsigned ChatTableViewCell::getCellCount(engine::Ref* chat) {
    const ChatLayer* layer = chatcells::chatOf(chat);
    return layer ? static_cast<unsigned>(layer->getChatDataCount()) : 0;
}

engine::Size ChatTableViewCell::getCellSize(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    const float width = static_cast<float>(layout::integer(element, "cellw"));
    const ChatLayer* layer = chatcells::chatOf(chat);
    const _ST_ChatData* line = layer ? layer->getChatDataByIndex(index) : nullptr;
    if (!line) return engine::Size(width, static_cast<float>(layout::integer(element, "cellh")));
    const bool notice = line->name.empty() && !line->text.empty();
    // With cy 10 and a text 28 high, this is 10 + 54 + 68 = 132 for a chat line and 10 + 54 + 8 =
    // 72 for a notice.
    const float height = static_cast<float>(layout::integer(element, "cy")) +
                         std::floor(lineTextHeight(line->text) + 2 + 24) + (notice ? 8.0f : 68.0f);
    return engine::Size(width, height);
}

ChatTableViewCell* ChatTableViewCell::create(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    ChatTableViewCell* cell = engine::makeNode<ChatTableViewCell>();
    cell->updateData(chat, index, element);
    return cell;
}

void ChatTableViewCell::updateData(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    setVisible(true);
    const ChatLayer* layer = chatcells::chatOf(chat);
    const _ST_ChatData* line = layer ? layer->getChatDataByIndex(index) : nullptr;
    if (!line) return;
    fill(*line, index, index + 1 == layer->getChatDataCount(), element);
}

void ChatTableViewCell::fill(const _ST_ChatData& line, unsigned index, bool newest, const TiXmlElement* element) {
    const float cx = static_cast<float>(layout::integer(element, "cx"));
    const float cy = static_cast<float>(layout::integer(element, "cy"));
    const float w = static_cast<float>(layout::integer(element, "w"));
    m_nNumber = static_cast<std::int32_t>(line.number);
    const bool notice = line.name.empty();
    const bool own = !notice && isOwn(line);
    if (newest && layout::integer(element, "action") != 0) RowSlideIn::run(this, own ? -400.0f : 400.0f, index);

    // x offsets from cx for other players' lines; own lines are mirrored from the right edge.
    const auto x = [&](float offset) { return own ? w - cx - offset : cx + offset; };
    // An own line's nodes are anchored at their right edge, so that the mirrored offset measures
    // to the edge nearest the side they hang from.
    const engine::Vec2 anchor = own ? engine::Vec2(1, 0) : engine::Vec2(0, 0);
    const auto place = [&](engine::Node* node, float offset, float y) {
        if (!node) return;
        node->setAnchorPoint(anchor);
        node->setPosition(x(offset), cy + y);
    };

    // Made first because its height lifts the text, and the two together lift the rest.
    engine::LabelTTF* time = chatcells::label(this, kTime, 8, 20, 0, Timer::converttime_t2String_OnlyTime_AMPM(line.time));
    const float timeHeight = time ? time->contentSize().height : 0;
    place(time, 40, 0);
    engine::LabelTTF* text = chatcells::label(this, kText, 7, 24, kTextWidth, line.text);
    if (text) {
        // Set on each fill, since a reused cell may have shown a line of the other side.
        text->setHorizontalAlignment(own ? engine::TextHAlignment::Right : engine::TextHAlignment::Left);
        text->setColor(own ? kOwnColour : kOthersColour);
    }
    place(text, 40, timeHeight);

    if (notice) {
        // A reused cell may still hold these from a chat line; the time and text stay for the
        // notice.
        for (int tag : {kCard, kCardFrame, kPicture, kName, kArrow, kPictureFrame}) removeChildByTag(tag, true);
        return;
    }
    // The foot of the name and picture row, counted from cy. A time 23.5 high and a text 56 high
    // give 23 + 56 + 2 = 81, which puts the name at 97.
    const float b = std::floor(timeHeight) + (text ? text->contentSize().height : 0) + 2;

    engine::Sprite* arrow = chatcells::picture(this, kArrow, 6, "ZQ/Image/ZQ_Chat_Arrow.png");
    if (arrow) arrow->setFlipX(own);
    // Puts the arrow's top 2 below b: with b 81 and an arrow 20 high it starts at 59 and ends at
    // 79.
    place(arrow, 12, b - (arrow ? arrow->contentSize().height : 0) - 2);
    place(chatcells::label(this, kName, 5, 24, 0, line.name), 150, b + 16);
    engine::Sprite* pictureFrame = chatcells::picture(this, kPictureFrame, 9, "ZQ/Image/ZQ_FaceFrame_Silver.png");
    scaleTo(pictureFrame, 62);
    place(pictureFrame, 76, b - 2);
    // The player's picture, downloaded when it is not cached; the shared avatar without a URL.
    UnitSprite* picture = downloadedPicture(this, kPicture, 3, 56);
    if (picture) {
        // The avatar is put back explicitly, or a reused cell would keep the picture of the player
        // it showed before.
        if (line.url.empty()) picture->initWithFile(kAvatar);
        else picture->initWithDownloadedFileOrURL(line.url.c_str(), nullptr);
    }
    // Comes after the picture is chosen, because the factors are taken from the node's content
    // size at this moment.
    scaleTo(picture, 56);
    place(picture, 79, b + 1);
    engine::Sprite* cardFrame = chatcells::picture(this, kCardFrame, 2, "ZQ/Image/ZQ_menu_picture_frame3.png");
    scaleTo(cardFrame, 62);
    place(cardFrame, 12, b - 2);
    // The leader card's face when the card table knows the card (the shared avatar while it
    // downloads), else the shared avatar.
    UnitSprite* card = downloadedPicture(this, kCard, 1, 58);
    if (card) {
        const _ST_ZQ_CARD_INFO* info = knownCard(line.leaderCard);
        if (info) card->initWithDownloadedFaceFileOrURL(info->smallIcon, kAvatarFile, nullptr, nullptr);
        else card->initWithFile(kAvatar);
    }
    scaleTo(card, 58);
    place(card, 14, b);
}
