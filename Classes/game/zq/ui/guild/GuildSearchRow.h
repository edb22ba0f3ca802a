#pragma once
// The search row of the guild lists that find guilds by name (the guild search and this week's
// ranking): list 2's one row with the caption 300 ("strNameText"), the edit box 340, search 105
// and the recommended guilds 106. Its buttons report plain ids (the guild rows report their
// list-cell group, so no row reads as a search button). A search needs kShortestSearch UTF-8
// characters; a shorter one is refused with "ChangeTeamNameError3". GL thread only.

#include <optional>
#include <string>

#include "engine/Callback.h"

namespace engine {
class Node;
}

namespace guildsearchrow {

constexpr int kSearch = 105;
constexpr int kRecommended = 106;
// The shortest search text sent, in characters.
constexpr int kShortestSearch = 3;

// The row (row 0 of list view 2); null when not drawn.
engine::Node* row();
// The caption, the buttons' plain ids and list 2's cell clicks off.
void prepare();
// The typed text to search for; nullopt for an empty box (nothing happens) or a text too short
// (refused with its popup over parent, presses to handler). Traced as "guild_search" (characters,
// sent).
std::optional<std::string> typedSearch(engine::Node* parent, const engine::MenuCallback& handler);

}  // namespace guildsearchrow
