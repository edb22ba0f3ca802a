#pragma once
// What the three story screens (the scenario, the talk and the full story) share: their
// parameter "back target:story id", the story's record found by its id, the entry (bars hidden,
// the story marked viewed, its music) and the leaving rules. GL thread only.

#include <memory>
#include <optional>
#include <string>

#include <tinyxml.h>

#include "engine/Callback.h"
#include "game/zq/data/ZQStoryInfoData.h"

class DefaultDialog;
namespace engine {
class Node;
}

namespace StoryScreen {

struct Opening {
    std::string backTarget;
    int storyId = 0;
};
// Item 0 is the back target, item 1 the story id; a missing or unreadable id reads as 0.
Opening parse(const std::string& parameter);

// The record of storyId (the stories are keyed by map; the screens are given the story's own id);
// none when the table has no such story.
std::optional<_ST_STORY_INFO> storyById(const ZQStoryInfoData& stories, int storyId);

// Entering a story: the full-screen look, and with a parameter the back target stored on screen's
// layout, the story marked viewed and its music started. Returns the story's record (none without
// a parameter or for an unknown id).
std::optional<_ST_STORY_INFO> enter(DefaultDialog* screen, const std::string& parameter);

// Where leaving goes, by what the back target names.
enum class Way { WorldMap, Result, MapInfo, Battle };
Way wayOf(const std::string& backTarget);

// Leaves the story: back to the world map, the result (fed "0") or the map information with the
// main menu's look restored, or on into the battle scene. Leave once: the caller guards repeats.
void leave(DefaultDialog* screen);

// Unpacks the story archive name (a plain relative name) of the writable folder writable into
// it, then blanks it and stamps the step. Every entry goes through the extractor's safe join, so
// nothing lands outside writable; a name the join refuses or an archive that fails to unpack
// (a bad entry, a cut archive) is neither blanked nor stamped, so the next visit fetches it
// again. False then.
bool unpackArchive(const std::string& writable, const std::string& name);

// The story's picture on the main menu's background (200): hidden, then after 0.1 s faded in over
// seconds, then then is called (at once when the frame has no background). False, and nothing
// happens, for a story without a picture ("0" or none): it goes no further.
bool showBackground(const _ST_STORY_INFO& story, float seconds, const engine::CallFuncCallback& then);

// A story file's number attribute (a decimal text); 0 when absent.
double number(const TiXmlElement* element, const char* name);

// node, hidden at once, shows after 0.1 s and fades in over seconds; nothing for null.
void fadeIn(engine::Node* node, float seconds);

// The story file "ZQ/<locale>/data/<name>" and its first top-level element named kind whose
// "storyID" is storyId (null when there is none). The document owns the element.
const TiXmlElement* storyElement(const TiXmlDocument* document, const char* kind, int storyId);
std::unique_ptr<TiXmlDocument> storyFile(const char* name);

}  // namespace StoryScreen
