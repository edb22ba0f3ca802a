// The guild member detail popup: a member's standing, levels, last login and four cards.

#include <string>

#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/TutorialPopupSupport.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// The loop below reads member.cards up to this number, so the member record must hold at least
// that many card slots.
constexpr int kCardCells = 4;

// Writes text to the child with this tag, whichever of the two label classes the layout built it
// as. A null parent, a missing child or another node class is passed over silently, so a layout
// may leave a label out.
void setText(engine::Node* parent, int tag, const std::string& text) {
    engine::Node* node = parent ? parent->childByTag(tag) : nullptr;
    if (auto* label = dynamic_cast<UnitTTF*>(node)) {
        label->setString(text);
    } else if (auto* font = dynamic_cast<UnitBMFont*>(node)) {
        font->setString(text);
    }
}

// Fills one card cell from the card's master row. The touch area is armed before the table is
// looked up, so the cell still gets its callback when the game data is absent; the picture, texts
// and rank then stay as the layout made them.
void fillCard(engine::Node* cell, int index, const _ST_AVATAR& card, const TargetingCallback& cards,
              ZQUserGameData* game) {
    if (auto* touch = dynamic_cast<TargetingSprite*>(cell->childByTag(202)))
        touch->setData(index, layout::text(touch->getElement(), "src"), cards);
    ZQcardInfoData* table = game ? game->getZQcardInfoData() : nullptr;
    if (!table) return;
    const _ST_ZQ_CARD_INFO& info = table->getZQcardInfobyID(card.cardId);
    if (auto* face = dynamic_cast<BaseSprite*>(cell->childByTag(200)))
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
    if (auto* kind = dynamic_cast<UnitTTF*>(cell->childByTag(201))) {
        std::string name;
        const int type = table->getZQcardStatusbyID(card.cardId).cardType;
        // Card types count from 1 while the string array is indexed from 0, so type 3 takes entry
        // 2. When the lookup fails the label keeps its layout text.
        if (StringManager::getStringManager()->getStringByIndex(layout::text(kind->getElement(), "srcArray"), name,
                                                                type - 1))
            kind->setString(name);
    }
    if (auto* rank = dynamic_cast<UnitSprite*>(cell->childByTag(203)))
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", static_cast<int>(info.rank)));
    // Zero writes nothing, so the label keeps what the layout gave it instead of showing +0.
    if (card.overLevel != 0) setText(cell, 330, SafeFormat::format("+%d", static_cast<int>(card.overLevel)));
    const std::string& levelFormat = StringManager::getStringManager()->getStringValue("LevelString");
    setText(cell, 300, SafeFormat::format(levelFormat, table->getCardLevelbyEXP(card.exp, info.levelTable)));
}

}  // namespace

PopupDialog* ZQGuildData::showGuildAllianceDetailInfoPopup(engine::Node* parent, const engine::MenuCallback& buttons,
                                                           const TargetingCallback& cards,
                                                           const _ST_GUILDALLIANCE& member) {
    PopupDialog* popup = LayoutManager::getLayoutManager()->createPriorityPopupDialog(
        parent, buttons, kAllianceDetailPopup, PRIORITY_1STFLOOR);
    if (!popup) return nullptr;
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr;
    ZQPlayerData* players = game ? game->getZQPlayerData() : nullptr;

    setText(popup, 300, "[" + getPositionName(member.position) + "]" + member.nickName);
    setText(popup, 301, SafeFormat::format("%d", member.contributions));
    // Both values are derived from experience through the player tables; without those the two
    // labels keep their layout text.
    if (players) {
        setText(popup, 302, players->getPlayerBttleLevelInfobyEXP(member.pvpExp).name);
        setText(popup, 304, SafeFormat::format("%d", players->getPlayerLevelbyEXP(member.pveExp)));
    }
    setText(popup, 303, member.lastLogin);
    if (engine::Node* backdrop = popup->childByTag(200)) {
        TutorialPopupSupport::coverScreen(backdrop);
        backdrop->setOpacity(120);
    }
    int shown = 0;
    for (int i = 0; i < kCardCells; ++i) {
        const _ST_AVATAR& card = member.cards[i];
        engine::Node* cell = popup->childByTag(1000 * (i + 1));
        // An empty slot is skipped but not closed up: with cards in slots 0 and 2, cells 1000 and
        // 3000 are filled and the callback data is 0 and 2, matching member.cards.
        if (!cell || card.cardId <= 0) continue;
        fillCard(cell, i, card, cards, game);
        ++shown;
    }
    engine::trace::emit("guild_member_popup", {{"player", member.playerUnique}, {"cards", shown}});
    return popup;
}
