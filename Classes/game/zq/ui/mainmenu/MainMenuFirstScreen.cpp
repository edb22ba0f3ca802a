/*
 * Picks the layout the main menu opens with by testing the player's pending states in a fixed
 * order, where the first match wins. Choosing is not a pure query: the result and ranking flags
 * are cleared as their screens are chosen, so a second call can give another answer. With both
 * flags set and no unseen story, the first call gives the result and the second the ranking.
 */
#include "game/zq/ui/mainmenu/MainMenuFirstScreen.h"

#include <string>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"

namespace {

constexpr const char* kResultFile = "ZQBattle_ResultMiddleDialog.xml";
// Indexed by the story type, so the order matters: type 0 takes the first file and type 1 the
// second.
constexpr const char* kStoryFiles[] = {"ZQBattle_ScenarioMiddleDialog.xml", "ZQBattle_TalkingMiddleDialog.xml"};

MainMenuFirstScreen screen(MainMenuFirstScreen::Row row, std::string file, std::string parameter = {}) {
    MainMenuFirstScreen chosen;
    chosen.row = row;
    chosen.file = std::move(file);
    chosen.parameter = std::move(parameter);
    return chosen;
}

// The result row: the map's story when it has one of a known type that the player has not seen.
MainMenuFirstScreen resultOrStory(ZQUserGameData& game) {
    ZQStoryInfoData* stories = game.getZQStoryInfoData();
    const auto& byMap = stories->getStoryInfoTable();
    const auto found = byMap.find(game.getZQMapInfoData()->getCurMapID());
    if (found != byMap.end()) {
        const _ST_STORY_INFO& story = found->second;
        const bool known = story.storyType == 0 || story.storyType == 1;
        // The known test comes first and keeps the type within the two-entry file array. The
        // parameter joins the result layout and the story's id: story 12 gives
        // "ZQBattle_ResultMiddleDialog.xml:12".
        if (known && !stories->getIsViewThisStoryByID(story.storyId))
            return screen(MainMenuFirstScreen::Row::Story, kStoryFiles[story.storyType],
                          std::string(kResultFile) + ":" + std::to_string(story.storyId));
        // An unknown type is traced, then falls through to the plain result, so the player still
        // gets a screen.
        if (!known) engine::trace::emit("story_type_unknown", {{"story", story.storyId}, {"type", story.storyType}});
    }
    // The flag is cleared only on this path. When a story is chosen it stays set, so a later call
    // comes back here and gives the result once the story counts as viewed.
    game.getZQUserBattleData()->SetShowResult(false);
    return screen(MainMenuFirstScreen::Row::Result, kResultFile, "0");
}

}  // namespace

MainMenuFirstScreen chooseFirstScreen(ZQUserGameData& game) {
    using Row = MainMenuFirstScreen::Row;
    // Tested before the pending flags, which stay untouched and are answered by a later call once
    // the map card is no longer empty.
    if (game.getZQUserCommonData()->GetMapCard().empty()) return screen(Row::CardChoice, "");
    ZQUserBattleData* battle = game.getZQUserBattleData();
    if (battle->GetShowResult()) return resultOrStory(game);
    if (battle->GetShowRank()) {
        battle->SetShowRank(false);
        return screen(Row::Ranking, "ZQBattle_RankingzoneMiddleDialog.xml");
    }
    // Unlike the ranking flag, this one and the guild one below are only read here, so the same
    // screen is chosen again until other code changes them.
    if (game.getZQUserPVPData()->GetShowResult()) return screen(Row::PvpResult, "ZQPVP_ResultMiddleDialog.xml");
    if (game.getZQGuildData()->getBattleGuildPVP())
        return screen(Row::GuildWar, "ZQGuild_MenuBattleAttackMiddleDialog.xml");
    if (game.getZQMapInfoData()->getNewMapID() != ZQMapInfoData::kFirstMapId) return screen(Row::Home, "ZQMainMiddleDialog.xml");
    return screen(Row::WorldMap, "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml");
}
