#pragma once
// What the main menu opens first when its frame is built, chosen from the game data, first match
// wins:
//   1. the player owns no normal card: the first-card choice;
//   2. a campaign result is to be shown: the map's unseen story, which goes on to the result, else
//      the result itself (fed "0");
//   3. a ranking-zone result is to be shown: the ranking zone;
//   4. a PVP result is to be shown: the PVP result;
//   5. a guild-war fight is to be returned to: the guild war's battlefield;
//   6. the newest open map is not the first one: the home screen;
//   7. otherwise: the world map.
// GL thread only.

#include <string>

class ZQUserGameData;

struct MainMenuFirstScreen {
    enum class Row { CardChoice, Story, Result, Ranking, PvpResult, GuildWar, Home, WorldMap };

    Row row = Row::Home;
    // The middle layout to open (the first-card choice's is the layout manager's own loader).
    std::string file;
    // The parameter it is fed; empty for none.
    std::string parameter;
};

// Chooses the first screen and clears the flag its row consumes: the rank flag when the ranking
// zone opens, the result flag when the result opens without a story (a story leaves it set, so the
// story screen goes on to the result). Flags of later rows are left for the next frame build.
// A story of a type without a screen (neither scenario 0 nor talk 1) counts as no story: the
// result opens.
MainMenuFirstScreen chooseFirstScreen(ZQUserGameData& game);
