#pragma once
// A line of the chat history (table kind 2). A chat line shows the time (108), the text (107),
// the speech arrow (106), the display name (105), the picture frame (109), the player's picture
// (103, downloaded by its URL), the card frame (102) and the leader card's face (101, from the
// card table), laid out from the left for other players and mirrored from the right edge ("w")
// for this player's own lines; a notice (a line without a name) shows only the time and the
// text. A cell is sized by its text: the element's "cy", the text's height in a 500-wide box plus
// 26, and 68 more for a chat line (8 for a notice), heights kept per text so that a reload
// measures each text once. The newest line slides in when the element's "action" is set. GL
// thread.

#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "engine/Geometry.h"
#include "engine/TableViewCell.h"

namespace engine {
class Ref;
}
struct _ST_ChatData;

class ChatTableViewCell : public engine::TableViewCell {
 public:
    enum Tag { kCard = 101, kCardFrame = 102, kPicture = 103, kName = 105, kArrow = 106, kText = 107, kTime = 108,
               kPictureFrame = 109 };
    static constexpr float kTextWidth = 500;

    // This player's unique number (low 32 bits), set when a room is entered: lines holding it are
    // the player's own.
    static std::int32_t m_slMyUnique;

    static unsigned getCellCount(engine::Ref* chat);
    static engine::Size getCellSize(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static ChatTableViewCell* create(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    void updateData(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static void clickCell(engine::Ref*, engine::TableViewCell*) {}

    // The wrapped text's height in the history's font, measured once per text.
    static float lineTextHeight(const std::string& text);

    std::int32_t playerNumber() const { return m_nNumber; }

 private:
    void fill(const _ST_ChatData& line, unsigned index, bool newest, const TiXmlElement* element);
    std::int32_t m_nNumber = 0;
};
