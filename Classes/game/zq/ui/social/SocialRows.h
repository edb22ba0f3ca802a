#pragma once
// The player rows the social lists share (the friend search's results, the friend requests and
// the boast's friends): the player's level, nickname and PVP grade, the leader card's small face
// with its over-level and a long-touch area that shows the card, and the row's content cell of a
// list. GL thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "uicontrol/TargetingSprite.h"

namespace engine {
class Node;
}
class BaseListView;

namespace socialrows {

// What a row shows of a player.
struct PlayerFigures {
    std::int32_t exp = 0;
    std::int32_t pvpExp = 0;
    std::string nickName;
    std::int32_t cardId = 0;
    std::int32_t overLevel = 0;
};

// The labels' tags; the level's differs between the lists.
struct RowTags {
    int level = 300;
    int nickName = 301;
    int grade = 302;
};

// How long a press on the leader card must last to show it.
constexpr float kCardTouchSeconds = 0.4f;

// The level ("%d" of the level the experience gives), nickname and PVP grade labels of panel.
void drawLabels(engine::Node* panel, const PlayerFigures& player, RowTags tags);
// The leader card in panel: its face 200, attribute 201 and rank 203, the over-level 330 ("+%d",
// empty for 0), and the touch area 202 armed to report touchId to touch.
void drawCard(engine::Node* panel, std::int32_t cardId, std::int32_t overLevel, int touchId,
              const TargetingCallback& touch);
// Both in one panel. Missing children are skipped everywhere.
void drawPlayer(engine::Node* panel, const PlayerFigures& player, RowTags tags, int touchId,
                const TargetingCallback& touch);

// A leader card's touch as the social lists answer it: a long touch (3) shows the card (show) and
// claims nothing; a start, a tap and a release after a long touch are claimed; any other refused.
bool answerCardTouch(int event, const std::function<void()>& show);

// The card popup of a player's leader card over owner (member: the row it reports back).
void showLeaderCard(engine::Node* owner, std::int64_t uniqueNumber, std::int32_t cardId, std::int32_t exp,
                    std::int32_t overLevel, std::int32_t overSkill, int member);

// List view 1 rebuilt with cells rows, its own row clicks off: rows act through their buttons.
void rebuildList(int cells);

// The content (child 45000) of a drawn row of list; null when the row is not drawn.
engine::Node* contentOf(BaseListView* list, int row);

}  // namespace socialrows
