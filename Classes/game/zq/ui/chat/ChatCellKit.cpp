/*
 * Finds a cell's child by its tag before making it, so that filling a cell again updates the same
 * nodes. The chat lookups are dynamic casts, which turn a null or foreign data source into null
 * for the cells to test.
 */
#include "game/zq/ui/chat/ChatCellKit.h"

#include "chat/ChatLayer.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "uicontrol/BaseSprite.h"

namespace chatcells {

const ChatLayer* chatOf(engine::Ref* dataSource) {
    return dynamic_cast<const ChatLayer*>(dataSource);
}

ChatLayer* mutableChatOf(engine::Ref* dataSource) {
    return dynamic_cast<ChatLayer*>(dataSource);
}

// Size, box width and z order count only when the label is made; a label found by its tag keeps
// its own.
engine::LabelTTF* label(engine::Node* cell, int tag, int z, float size, float boxWidth, const std::string& text) {
    if (!cell) return nullptr;
    if (auto* existing = dynamic_cast<engine::LabelTTF*>(cell->childByTag(tag))) {
        existing->setString(text);
        return existing;
    }
    engine::LabelTTF* made =
        boxWidth > 0 ? engine::LabelTTF::create(text, kFont, size, engine::Size(boxWidth, 0), engine::TextHAlignment::Left)
                     : engine::LabelTTF::create(text, kFont, size);
    if (made) cell->addChild(made, z, tag);
    return made;
}

engine::Sprite* picture(engine::Node* cell, int tag, int z, const std::string& file) {
    if (!cell) return nullptr;
    if (auto* existing = dynamic_cast<engine::Sprite*>(cell->childByTag(tag))) return existing;
    engine::Sprite* made = engine::Sprite::create(writablePath(file));
    if (made) cell->addChild(made, z, tag);
    return made;
}

float textHeight(const std::string& text, float size, float boxWidth) {
    // Built with the same font and box arguments as label(), so that the height fits what a cell
    // will show.
    engine::LabelTTF* probe =
        boxWidth > 0 ? engine::LabelTTF::create(text, kFont, size, engine::Size(boxWidth, 0), engine::TextHAlignment::Left)
                     : engine::LabelTTF::create(text, kFont, size);
    return probe ? probe->contentSize().height : 0;
}

}  // namespace chatcells
